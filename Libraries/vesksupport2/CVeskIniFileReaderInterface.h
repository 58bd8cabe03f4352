#pragma once
// A source of INI lines. Implementations hold the whole text in one string; the parser walks it
// line by line with a cursor into that text and parses each line in place.
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/VeskString.h"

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
    const char* CurrentLineEnd(const char* cursor) const;
    // Where the line after the one ending at end (at its CR, LF or NUL) starts: past a CR LF, a
    // lone CR or a lone LF; at the NUL itself, which ends the text.
    // Branches, not sums of the bytes' tests: a text's line ends are nearly all alike, so the
    // branches are foreseen, and a parser's next line does not wait for these bytes to be read.
    static const char* NextLine(const char* end) {
        if (*end == '\r') {
            if (__builtin_expect(end[1] == '\n', 1)) return end + 2;
            return end + 1;
        }
        if (*end == '\n') return end + 1;
        return end;
    }

protected:
    bool StepLine(const VeskString& text, const char*& cursor);

private:
    // The line StepLine moved to and where it ends.
    void Remember(const char* line);
    const char* m_pcLine = nullptr;
    const char* m_pcLineEnd = nullptr;
    // The text StepLine walks, up to its first NUL.
    const char* m_pcText = nullptr;
    const char* m_pcTextEnd = nullptr;
};
