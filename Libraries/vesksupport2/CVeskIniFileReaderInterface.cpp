#include "Libraries/vesksupport2/CVeskIniFileReaderInterface.h"

#include <cstring>

CVeskIniFileReaderInterface::~CVeskIniFileReaderInterface() = default;

// strcspn stops at the NUL too, and scans many bytes per step.
const char* CVeskIniFileReaderInterface::LineEnd(const char* cursor) { return cursor + strcspn(cursor, "\r\n"); }

bool CVeskIniFileReaderInterface::StepLine(const VeskString& text, const char*& cursor) {
    if (!cursor) {
        cursor = text.GetText();
        return *cursor != '\0';
    }
    if (*cursor == '\0') return false;
    const char* p = LineEnd(cursor);
    if (*p == '\r') {
        ++p;
        if (*p == '\n') ++p;
    } else if (*p == '\n') {
        ++p;
    }
    cursor = p;
    return true;
}
