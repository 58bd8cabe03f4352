/*
 * Scans the user data from its start on every Find, line by line. Blanks and empty lines are
 * skipped, '[' opens a section, and a line starting with a letter or digit is a key = value pair.
 * A line starting with '/' is passed over, and anything else is a syntax error. ValueEquals and
 * GetString build on Find. The cursor and error count are reset by each Find, so nothing carries
 * over between searches except what GetErrorCount reports.
 */
#include "Libraries/vesksupport2/CVeskUserDataReader.h"

#include <cstring>

#include "Libraries/vesksupport2/VeskStringHelpers.h"

namespace {

// '\n' is not a blank, because line feeds separate records and are skipped on their own.
bool IsBlankChar(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool IsLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

int Length(const char* text) { return text ? static_cast<int>(strlen(text)) : 0; }

// Names match ignoring case and only at equal length.
bool NameEquals(const char* name, int length, const char* wanted) {
    const char* w = wanted ? wanted : "";
    const int wantedLength = Length(w);
    // Lengths are compared first, so "Col" does not match "Color" even though its characters are a
    // prefix.
    return length == wantedLength && StrNCmpFlag(name, length, w, wantedLength, 0) == 0;
}

// The length of [start, end) without its trailing blanks.
int TrimmedLength(const char* start, const char* end) {
    while (end > start && IsBlankChar(end[-1])) --end;
    return static_cast<int>(end - start);
}

}  // namespace

CVeskUserDataReader::CVeskUserDataReader(const char* text)
    : m_pText(text ? text : ""), m_pCursor(m_pText), m_iErrorCount(0) {}

void CVeskUserDataReader::SkipBlanks() {
    while (IsBlankChar(*m_pCursor)) ++m_pCursor;
}

void CVeskUserDataReader::SkipLineFeeds() {
    while (*m_pCursor == '\n') ++m_pCursor;
}

void CVeskUserDataReader::SkipLine() {
    while (*m_pCursor && *m_pCursor != '\n') ++m_pCursor;
    SkipLineFeeds();
}

bool CVeskUserDataReader::SyntaxError() {
    ++m_iErrorCount;
    return false;
}

bool CVeskUserDataReader::Find(const char* section, const char* key, const char** valueStart, int* valueLength) {
    if (valueStart) *valueStart = nullptr;
    if (valueLength) *valueLength = 0;
    // Each search starts over from the text's first byte, so calls may come in any order.
    m_iErrorCount = 0;
    m_pCursor = m_pText;
    bool inside = false;
    bool seenSection = false;
    for (;;) {
        SkipBlanks();
        const char c = *m_pCursor;
        if (c == '[') {
            // The wanted section ended without the key; a later section of the same name is not
            // searched.
            if (inside) return false;
            ++m_pCursor;
            SkipBlanks();
            const char* name = m_pCursor;
            while (*m_pCursor && *m_pCursor != ']' && *m_pCursor != '\n') ++m_pCursor;
            const int nameLength = TrimmedLength(name, m_pCursor);
            // An empty or blank-only name such as "[ ]" is an error, and so is a name not closed
            // on its line.
            if (nameLength == 0) return SyntaxError();
            if (*m_pCursor != ']') return SyntaxError();
            ++m_pCursor;
            inside = NameEquals(name, nameLength, section);
            seenSection = true;
            while (IsBlankChar(*m_pCursor) || *m_pCursor == '\n') ++m_pCursor;
        } else if (IsLetterOrDigit(c)) {
            // A key line before the first section header is an error, even when no section would
            // want it.
            if (!seenSection) return SyntaxError();
            const char* name = m_pCursor;
            while (*m_pCursor && *m_pCursor != '=' && *m_pCursor != '\n') ++m_pCursor;
            // A key line without '=', such as "width 5", is an error both inside and outside the
            // wanted section.
            if (*m_pCursor != '=') return SyntaxError();
            // Key names are trimmed of trailing blanks, so "width = 5" matches the key "width"
            // with the value "5".
            if (inside && NameEquals(name, TrimmedLength(name, m_pCursor), key)) {
                ++m_pCursor;
                SkipBlanks();
                const char* value = m_pCursor;
                while (*m_pCursor && *m_pCursor != '\n') ++m_pCursor;
                if (valueStart) *valueStart = value;
                if (valueLength) *valueLength = TrimmedLength(value, m_pCursor);
                return true;
            }
            SkipLine();
        } else if (c == '\n') {
            SkipLineFeeds();
        } else if (c == '/') {
            // '/' starts a comment line; only its first character is checked.
            SkipLine();
        } else if (c == '\0') {
            return false;
        } else {
            return SyntaxError();
        }
    }
}

bool CVeskUserDataReader::ValueEquals(const char* section, const char* key, const char* text, int caseFlag) {
    const char* value = nullptr;
    int length = 0;
    if (!Find(section, key, &value, &length)) return false;
    const char* wanted = text ? text : "";
    const int wantedLength = Length(wanted);
    return length == wantedLength && StrNCmpFlag(value, length, wanted, wantedLength, caseFlag) == 0;
}

bool CVeskUserDataReader::GetString(const char* section, const char* key, const char* defaultValue, VeskString& value) {
    const char* start = nullptr;
    int length = 0;
    if (!Find(section, key, &start, &length)) {
        value = defaultValue;
        return false;
    }
    value = VeskString(start, 0, length);
    return true;
}
