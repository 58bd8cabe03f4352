/*
 * Classifies the pattern once in SetPattern into one of five kinds and stores it trimmed and
 * without its deciding star, so Match only switches on the kind and runs one comparison. The case
 * flag picks byte-exact or case-ignoring comparison at match time.
 */
#include "Libraries/vesksupport2/CVeskWildcard.h"

#include <cstring>

#include "Libraries/vesksupport2/VeskStringHelpers.h"

CVeskWildcard::CVeskWildcard(const VeskString& pattern) : m_iKind(KIND_NONE), m_iCaseFlag(0) { SetPattern(pattern); }

bool CVeskWildcard::SetPattern(const VeskString& pattern) {
    m_kPattern = pattern;
    m_kPattern.TrimLeft();
    m_kPattern.TrimRight();
    const int length = m_kPattern.GetLength();
    if (length == 0) {
        m_iKind = KIND_NONE;
    } else if (m_kPattern == "*") {
        m_iKind = KIND_ALL;
    } else if (m_kPattern.GetAt(0) == '*') {
        // A star at the end then stays as an ordinary character of the text searched for.
        m_iKind = KIND_CONTAINS;
        m_kPattern.Delete(0, 1);
    } else if (m_kPattern.GetAt(length - 1) == '*') {
        m_iKind = KIND_PREFIX;
        m_kPattern.Delete(length - 1, 1);
    } else if (m_kPattern.Find("*") >= 0) {
        m_iKind = KIND_NONE;
    } else {
        m_iKind = KIND_EXACT;
    }
    return m_iKind != KIND_NONE;
}

bool CVeskWildcard::Match(const char* name) const {
    if (!name) name = "";
    const char* pattern = m_kPattern.GetText();
    const bool exact = m_iCaseFlag != 0;
    switch (m_iKind) {
        case KIND_ALL:
            return true;
        case KIND_PREFIX:
            // Without case, the case-ignoring search must hit at the name's own first character; a
            // hit further in is no prefix match.
            return exact ? strncmp(name, pattern, static_cast<size_t>(m_kPattern.GetLength())) == 0
                         : StrStrNoCase(name, pattern) == name;
        case KIND_CONTAINS:
            return (exact ? strstr(name, pattern) : StrStrNoCase(name, pattern)) != nullptr;
        case KIND_EXACT:
            return StrCmpFlag(name, pattern, exact ? 1 : 0) == 0;
        default:
            return false;
    }
}
