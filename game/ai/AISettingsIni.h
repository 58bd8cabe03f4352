#pragma once
// The computer drivers' settings files: a number missing from its section is added there with the
// value in force, written "%f", so a saved file shows every setting.
class CVeskGameLevel;
class CVeskIniSection;

float AIReadFloat(CVeskIniSection* pkSection, const char* pcKey, float fValue);

// The difficulty's part of a settings file's name; a difficulty out of range takes the nearest.
const char* AIDifficultyName(int iDifficulty);
// Whether the level is a race level at night.
bool AIIsNightTime(const CVeskGameLevel* pkLevel);
// The [Phantom] section's maximum speed and offset, added with their defaults when missing. A
// maximum speed of 0 would divide by zero wherever the offset is scaled by the speed: it gives
// speed 1 and offset 0.
void AIReadPhantomSettings(CVeskIniSection* pkPhantom, float& rfMaxSpeed, float& rfMaxOffset);
