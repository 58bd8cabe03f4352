#include "Libraries/vesksupport2/VeskNumberText.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "Libraries/vesksupport2/VeskLog.h"
#include "Libraries/vesksupport2/VeskString.h"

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
