#include "Libraries/vesksupport2/CVeskIniFileReaderInterface.h"

#include <cstring>

#include "Libraries/vesksupport2/VeskStringHelpers.h"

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
        m_pcText = cursor;
        m_pcTextEnd = cursor + strlen(cursor);
        found = cursor != m_pcTextEnd;
    } else {
        if (*cursor == '\0') return false;
        cursor = NextLine(CurrentLineEnd(cursor));
    }
    Remember(cursor);
    return found;
}

// Within the text stepped through, its end is known and the search needs no NUL test.
void CVeskIniFileReaderInterface::Remember(const char* line) {
    m_pcLine = line;
    m_pcLineEnd = (line >= m_pcText && line <= m_pcTextEnd) ? VeskFindEither(m_pcText, line, m_pcTextEnd, '\r', '\n')
                                                            : LineEnd(line);
}
