#pragma once
// The computer drivers' settings files: a number missing from its section is added there with the
// value in force, written "%f", so a saved file shows every setting. Text that is no number (NaN
// and the infinities included) keeps the value in force, with an "Error.log" line naming the
// section, the key and the text.
class CVeskGameLevel;
class CVeskIniFile;
class CVeskIniSection;

// The name the drivers' "Error.log" lines give their settings files.
inline constexpr const char* kAISettingsName = "AI settings";

float AIReadFloat(CVeskIniSection* pkSection, const char* pcKey, float fValue);
// The same for a whole number, written "%d".
int AIReadInt(CVeskIniSection* pkSection, const char* pcKey, int iValue);
// A number read as a float and truncated, its default written as the text given: a number an int
// cannot hold keeps the value in force too.
int AIReadTruncated(CVeskIniSection* pkSection, const char* pcKey, int iValue, const char* pcDefaultText);

// A settings file that is there but holds not one "key=value" line that could be read (random
// bytes, text of another kind) gives the driver its defaults: one "Error.log" line names it. Call
// it before the driver adds its defaults; a missing file is no fault, its defaults are written.
void AICheckSettingsFile(const CVeskIniFile* pkIni);

// The difficulty's part of a settings file's name; a difficulty out of range takes the nearest.
const char* AIDifficultyName(int iDifficulty);
// Whether the level is a race level at night.
bool AIIsNightTime(const CVeskGameLevel* pkLevel);
// The [Phantom] section's maximum speed and offset, added with their defaults when missing. A
// maximum speed of 0 would divide by zero wherever the offset is scaled by the speed: it gives
// speed 1 and offset 0.
void AIReadPhantomSettings(CVeskIniSection* pkPhantom, float& rfMaxSpeed, float& rfMaxOffset);
