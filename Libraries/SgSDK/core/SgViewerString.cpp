/*
 * Builds the debugging lines of engine objects as new strings. Every overload hands a fixed printf
 * format and its arguments to SgViewerFormat, which measures the text, takes that many bytes plus
 * one from VeskMem and prints into them. Each string belongs to the caller until
 * SgDeleteViewerStrings gives it back to VeskMem.
 */
#include "Libraries/SgSDK/core/SgViewerString.h"

#include <cstdarg>
#include <cstdio>

#include "Libraries/vesksupport2/VeskMem.h"

namespace {

// vsnprintf uses up the list it reads, so the measuring pass works on a copy and the printing pass
// on the original. For example, "count = 3" measures 9 and takes 10 bytes. A negative length,
// meaning an encoding error, yields null.
char* FormatV(const char* pcFormat, va_list args) {
    va_list measure;
    va_copy(measure, args);
    const int iLength = vsnprintf(nullptr, 0, pcFormat, measure);
    va_end(measure);
    if (iLength < 0) return nullptr;
    char* pcText = static_cast<char*>(VeskMem::AllocObject(static_cast<size_t>(iLength) + 1));
    if (pcText) vsnprintf(pcText, static_cast<size_t>(iLength) + 1, pcFormat, args);
    return pcText;
}

}  // namespace

char* SgViewerFormat(const char* pcFormat, ...) {
    va_list args;
    va_start(args, pcFormat);
    char* pcText = FormatV(pcFormat, args);
    va_end(args);
    return pcText;
}

char* SgViewerTitle(const char* pcClassName) { return SgViewerFormat("--- %s ---", pcClassName); }

char* SgViewerString(const char* pcName, bool bValue) {
    return SgViewerFormat(bValue ? "%s = true" : "%s = false", pcName);
}
// The byte is widened to unsigned int because %u reads one.
char* SgViewerString(const char* pcName, unsigned char ucValue) {
    return SgViewerFormat("%s = %u", pcName, static_cast<unsigned int>(ucValue));
}
char* SgViewerString(const char* pcName, short sValue) { return SgViewerFormat("%s = %hd", pcName, sValue); }
char* SgViewerString(const char* pcName, unsigned short usValue) {
    return SgViewerFormat("%s = %hu", pcName, usValue);
}
char* SgViewerString(const char* pcName, int iValue) { return SgViewerFormat("%s = %d", pcName, iValue); }
char* SgViewerString(const char* pcName, unsigned int uiValue) {
    return SgViewerFormat("%s = %u", pcName, uiValue);
}
char* SgViewerString(const char* pcName, float fValue) {
    return SgViewerFormat("%s = %g", pcName, static_cast<double>(fValue));
}
char* SgViewerString(const char* pcName, const void* pvValue) { return SgViewerFormat("%s = %p", pcName, pvValue); }

void SgDeleteViewerStrings(SgTArray<char*>& kStrings) {
    for (unsigned int i = 0; i < kStrings.GetSize(); ++i) VeskMem::FreeObject(kStrings.GetAt(i));
    kStrings.RemoveAll();
}
