#pragma once
// Finds one value in the short INI-style text that scene nodes carry as user data, scanning the
// text in place. The syntax is stricter than an INI file's: any unexpected line ends the search
// and counts as a syntax error, so callers fall back to their defaults.
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/VeskString.h"

class CVeskUserDataReader : public CVeskObject {
public:
    // The text is not copied and must outlive the reader; null reads as the empty text.
    explicit CVeskUserDataReader(const char* text);

    // True when the key stands in the first section of that name (both ignoring case). The value
    // is then the run of characters at *valueStart, *valueLength long, inside the text and not
    // NUL-terminated; on false they are null and 0.
    bool Find(const char* section, const char* key, const char** valueStart, int* valueLength);
    // True when the key is found and its value equals the text (byte-exact when caseFlag is 1).
    bool ValueEquals(const char* section, const char* key, const char* text, int caseFlag);
    // Stores the value, or the default when the key is not found, and returns whether it was found.
    bool GetString(const char* section, const char* key, const char* defaultValue, VeskString& value);

    // Syntax errors met by the last search (0 or 1: the first one ends the search).
    int GetErrorCount() const { return m_iErrorCount; }

private:
    void SkipBlanks();
    void SkipLineFeeds();
    void SkipLine();
    bool SyntaxError();

    const char* m_pText;
    const char* m_pCursor;
    int m_iErrorCount;
};
