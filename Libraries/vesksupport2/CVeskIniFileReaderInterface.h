#pragma once
// A source of INI lines. Implementations hold the whole text in one string; the parser walks it
// line by line with a cursor into that text and parses each line in place.
#include <cstring>

#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"

class CVeskIniFileReaderInterface : public CVeskObjectNoCopy {
public:
    virtual ~CVeskIniFileReaderInterface();
    virtual bool Open() = 0;
    // Moves the cursor to the next line: a null cursor goes to the start of the text (false for
    // an empty text), any other moves past the current line's end (false at the end of the text).
    // A line ends at CR LF, a lone CR, a lone LF or the end of the text; the text ends at its
    // first NUL.
    virtual bool ReadLine(const char*& cursor) = 0;
    virtual void Close() = 0;
    // The text ReadLine walks with StepLine, when the reader holds it whole; a parser may then
    // walk it by the same rules itself. Null for readers that make their lines another way.
    virtual const VeskString* GetLineText() const { return nullptr; }

    // Where the line starting at the cursor ends (at its CR, LF or NUL).
    static const char* LineEnd(const char* cursor);
    // The same; readers that step with StepLine know it already for the line they moved to.
    // In line: the parser asks for it on every line.
    const char* CurrentLineEnd(const char* cursor) const {
        return cursor == m_pcLine ? m_pcLineEnd : LineEnd(cursor);
    }

protected:
    inline bool StepLine(const VeskString& text, const char*& cursor);

private:
    // The line StepLine moved to and where it ends.
    inline void Remember(const char* line);
    const char* m_pcLine = nullptr;
    const char* m_pcLineEnd = nullptr;
    // The text StepLine walks, up to its first NUL.
    const char* m_pcText = nullptr;
    const char* m_pcTextEnd = nullptr;
};

bool CVeskIniFileReaderInterface::StepLine(const VeskString& text, const char*& cursor) {
    bool found = true;
    if (!cursor) {
        cursor = text.GetText();
        m_pcText = cursor;
        m_pcTextEnd = cursor + strlen(cursor);
        found = cursor != m_pcTextEnd;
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

// Within the text stepped through, its end is known and the search needs no NUL test.
void CVeskIniFileReaderInterface::Remember(const char* line) {
    m_pcLine = line;
    m_pcLineEnd = (line >= m_pcText && line <= m_pcTextEnd) ? VeskFindEither(m_pcText, line, m_pcTextEnd, '\r', '\n')
                                                            : LineEnd(line);
}
