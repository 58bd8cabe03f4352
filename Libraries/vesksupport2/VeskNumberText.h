#pragma once
// Numbers of settings files read the way atof and atoi read them (leading blanks, the number, the
// rest of the text ignored), except that a text which is no number at all, is not finite, or lies
// outside the type's range is told apart instead of turning into 0 or an undefined conversion.
class CVeskIniFile;
class CVeskIniSection;

// False for a text without a leading number, and for NaN or an infinity (1e39 included).
bool VeskTextToFloat(const char* pcText, float& rfValue);
// False for a text without a leading whole number, and for one outside the int range.
bool VeskTextToInt(const char* pcText, int& riValue);

// The text's number, or the fallback with one "Error.log" line naming the file, the section, the
// key and the text.
float VeskSettingFloat(const char* pcText, float fFallback, const char* pcFile, const char* pcSection, const char* pcKey);
int VeskSettingInt(const char* pcText, int iFallback, const char* pcFile, const char* pcSection, const char* pcKey);

// A key of the section read the way its GetFloatOrAdd and GetIntOrAdd read it (a missing key is
// added with the value held), except that text which is no number keeps the value held, with the
// "Error.log" line above.
float VeskSectionFloatOrAdd(CVeskIniSection* pkSection, const char* pcKey, float fHeld, const char* pcFile);
int VeskSectionIntOrAdd(CVeskIniSection* pkSection, const char* pcKey, int iHeld, const char* pcFile);

// One "Error.log" line "<path>: holds no setting that could be read; <pcOutcome>" when the file
// is there but not one "key=value" line of it could be read (random bytes, text of another kind).
// A missing file is no fault: nothing is written.
void VeskCheckSettingsFileHoldsSettings(const CVeskIniFile* pkIni, const char* pcOutcome);
