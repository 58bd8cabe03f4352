#pragma once
// Tests names against a pattern with at most one "*", at its start or its end: "*" alone takes
// every name, "text*" names that begin with the text, "*text" names that contain it, and a
// pattern without a star the name itself. Any other pattern takes nothing.
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/VeskString.h"

class CVeskWildcard : public CVeskObject {
public:
    enum Kind {
        KIND_NONE = 0,
        KIND_ALL = 1,
        KIND_PREFIX = 2,
        KIND_CONTAINS = 3,
        KIND_EXACT = 4,
    };

    explicit CVeskWildcard(const VeskString& pattern);

    // Classifies the pattern, blanks at both ends trimmed; returns whether it can match anything.
    bool SetPattern(const VeskString& pattern);
    // A null name is the empty name.
    bool Match(const char* name) const;

    // 0 (the default) compares ignoring case; any other value byte-exact.
    void SetCaseFlag(int caseFlag) { m_iCaseFlag = caseFlag; }
    int GetCaseFlag() const { return m_iCaseFlag; }
    int GetKind() const { return m_iKind; }
    // The trimmed pattern, without the star that made it a beginning or an anywhere match.
    const VeskString& GetPattern() const { return m_kPattern; }

private:
    VeskString m_kPattern;
    int m_iKind;
    int m_iCaseFlag;
};
