#include "Libraries/vesksupport2/CVeskIniFileReaderInterface.h"

#include <cstring>

CVeskIniFileReaderInterface::~CVeskIniFileReaderInterface() = default;

// strcspn stops at the NUL too, and scans many bytes per step.
const char* CVeskIniFileReaderInterface::LineEnd(const char* cursor) { return cursor + strcspn(cursor, "\r\n"); }

const char* CVeskIniFileReaderInterface::CurrentLineEnd(const char* cursor) const {
    return cursor == m_pcLine ? m_pcLineEnd : LineEnd(cursor);
}

bool CVeskIniFileReaderInterface::StepLine(const VeskString& text, const char*& cursor) {
    bool found = true;
    if (!cursor) {
        cursor = text.GetText();
        found = *cursor != '\0';
    } else {
        if (*cursor == '\0') return false;
        const char* p = CurrentLineEnd(cursor);
        if (*p == '\r') {
            ++p;
            if (*p == '\n') ++p;
        } else if (*p == '\n') {
            ++p;
        }
        cursor = p;
    }
    Remember(cursor);
    return found;
}

void CVeskIniFileReaderInterface::Remember(const char* line) {
    m_pcLine = line;
    m_pcLineEnd = LineEnd(line);
}
