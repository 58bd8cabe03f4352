#include "Libraries/vesksupport2/CVeskIniFileReaderInterface.h"

#include <cstring>

CVeskIniFileReaderInterface::~CVeskIniFileReaderInterface() = default;

// strcspn stops at the NUL too, and scans many bytes per step.
const char* CVeskIniFileReaderInterface::LineEnd(const char* cursor) { return cursor + strcspn(cursor, "\r\n"); }

const char* CVeskIniFileReaderInterface::CurrentLineEnd(const char* cursor) {
    if (cursor != m_pcLine) {
        m_pcLine = cursor;
        m_pcLineEnd = LineEnd(cursor);
    }
    return m_pcLineEnd;
}

bool CVeskIniFileReaderInterface::StepLine(const VeskString& text, const char*& cursor) {
    if (!cursor) {
        // A new pass, perhaps over a new text.
        m_pcLine = m_pcLineEnd = nullptr;
        cursor = text.GetText();
        return *cursor != '\0';
    }
    if (*cursor == '\0') return false;
    const char* p = CurrentLineEnd(cursor);
    if (*p == '\r') {
        ++p;
        if (*p == '\n') ++p;
    } else if (*p == '\n') {
        ++p;
    }
    cursor = p;
    return true;
}
