#include "Libraries/vesksupport2/CVeskIniFileReaderInterface.h"

CVeskIniFileReaderInterface::~CVeskIniFileReaderInterface() = default;

const char* CVeskIniFileReaderInterface::LineEnd(const char* cursor) {
    while (*cursor && *cursor != '\r' && *cursor != '\n') ++cursor;
    return cursor;
}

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
