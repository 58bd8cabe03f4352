/*
 * Turns settings text into float and int values while telling failure apart, and logs one line
 * when a setting's text is no number. The two parsers feed the VeskSetting pair, which return
 * either the parsed value or the given fallback. The section helpers first let the section add a
 * missing key, then pass the entry's raw text through that pair. The file check reads the INI
 * file's own notes so that a missing file writes nothing.
 */
#include "Libraries/vesksupport2/VeskNumberText.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "Libraries/vesksupport2/VeskString.h"

// strtod reads into a double so that a value past float range is still finite and can be caught:
// "1e39" fails the FLT_MAX test, "1e400" comes back infinite and fails isfinite, and "2.5kg" gives
// 2.5.
bool VeskTextToFloat(const char* pcText, float& rfValue) {
    if (!pcText) return false;
    char* pcEnd = nullptr;
    const double dValue = std::strtod(pcText, &pcEnd);
    if (pcEnd == pcText || !std::isfinite(dValue) || std::fabs(dValue) > FLT_MAX) return false;
    rfValue = static_cast<float>(dValue);
    return true;
}

bool VeskTextToInt(const char* pcText, int& riValue) {
    if (!pcText) return false;
    char* pcEnd = nullptr;
    // strtoll sets errno only on failure, so errno is cleared first. A value that fits long long
    // but not int, such as "3000000000", fails the range test instead.
    errno = 0;
    const long long llValue = std::strtoll(pcText, &pcEnd, 10);
    if (pcEnd == pcText || errno == ERANGE || llValue < INT_MIN || llValue > INT_MAX) return false;
    riValue = static_cast<int>(llValue);
    return true;
}

float VeskSettingFloat(const char* pcText, float fFallback, const char* pcFile, const char* pcSection, const char* pcKey) {
    float fValue = 0.0f;
    if (VeskTextToFloat(pcText, fValue)) return fValue;
    VeskErrorLog(VeskString::Format("%s: [%s] %s=%s is not a number; %g is used", pcFile ? pcFile : "", pcSection ? pcSection : "",
                                    pcKey ? pcKey : "", pcText ? pcText : "", static_cast<double>(fFallback))
                     .GetText());
    return fFallback;
}

int VeskSettingInt(const char* pcText, int iFallback, const char* pcFile, const char* pcSection, const char* pcKey) {
    int iValue = 0;
    if (VeskTextToInt(pcText, iValue)) return iValue;
    VeskErrorLog(VeskString::Format("%s: [%s] %s=%s is not a whole number; %d is used", pcFile ? pcFile : "",
                                    pcSection ? pcSection : "", pcKey ? pcKey : "", pcText ? pcText : "", iFallback)
                     .GetText());
    return iFallback;
}

float VeskSectionFloatOrAdd(CVeskIniSection* pkSection, const char* pcKey, float fHeld, const char* pcFile) {
    if (!pkSection) return fHeld;
    // The getter writes a missing key as the file keeps it; its text is what counts.
    pkSection->GetFloatOrAdd(pcKey, fHeld);
    const VeskString* pkEntry = pkSection->FindEntry(pcKey);
    // If the entry is still absent after the add, the held value comes back without a log line.
    if (!pkEntry) return fHeld;
    return VeskSettingFloat(VeskIniEntryValue(*pkEntry).GetText(), fHeld, pcFile, pkSection->GetName().GetText(), pcKey);
}

int VeskSectionIntOrAdd(CVeskIniSection* pkSection, const char* pcKey, int iHeld, const char* pcFile) {
    if (!pkSection) return iHeld;
    pkSection->GetIntOrAdd(pcKey, iHeld);
    const VeskString* pkEntry = pkSection->FindEntry(pcKey);
    if (!pkEntry) return iHeld;
    return VeskSettingInt(VeskIniEntryValue(*pkEntry).GetText(), iHeld, pcFile, pkSection->GetName().GetText(), pcKey);
}

void VeskCheckSettingsFileHoldsSettings(const CVeskIniFile* pkIni, const char* pcOutcome) {
    if (!pkIni || pkIni->HoldsSetting()) return;
    // A file not found is read as empty with that one note; any other empty file was there. Its
    // reader stops at the first NUL byte, so random bytes often leave no line to note at all.
    const VeskString kMissing = VeskString::Format("File not found '%s'", pkIni->GetPath().GetText());
    // Each note must match the reader's wording for a missing file byte for byte; if none does,
    // the file is reported as present but holding nothing.
    for (int i = 0; i < pkIni->GetMessageCount(); ++i) {
        if (pkIni->GetMessage(i) == kMissing) return;
    }
    VeskErrorLog(VeskString::Format("%s: holds no setting that could be read; %s",
                                    pkIni->GetPath().GetText(), pcOutcome)
                     .GetText());
}
