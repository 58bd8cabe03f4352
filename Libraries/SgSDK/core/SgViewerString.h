#pragma once
// Debugging lines of engine objects ("viewer strings"): a title per class and one line per member.
// Each function returns a new string from the allocator table (null when none can be had), which
// the caller appends to its array; SgDeleteViewerStrings frees a filled array's strings.
#include "Libraries/SgSDK/core/SgTArray.h"

// "--- %s ---" with the class name.
char* SgViewerTitle(const char* pcClassName);

char* SgViewerString(const char* pcName, bool bValue);                // "%s = true" / "%s = false"
char* SgViewerString(const char* pcName, unsigned char ucValue);      // "%s = %u"
char* SgViewerString(const char* pcName, short sValue);               // "%s = %hd"
char* SgViewerString(const char* pcName, unsigned short usValue);     // "%s = %hu"
char* SgViewerString(const char* pcName, int iValue);                 // "%s = %d"
char* SgViewerString(const char* pcName, unsigned int uiValue);       // "%s = %u"
char* SgViewerString(const char* pcName, float fValue);               // "%s = %g"
char* SgViewerString(const char* pcName, const void* pvValue);        // "%s = %p"

// Any other line, formatted as by printf.
char* SgViewerFormat(const char* pcFormat, ...) __attribute__((format(printf, 1, 2)));

// Frees every string of the array and empties it.
void SgDeleteViewerStrings(SgTArray<char*>& kStrings);
