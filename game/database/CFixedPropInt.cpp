/*
 * Reads an integer column from its INI section and parses the text by decimal rules that saturate
 * at the 32-bit limits.
 */
#include "game/database/CFixedPropInt.h"

#include <cstdint>

#include "game/database/CFixedDatabaseState.h"

CFixedPropInt::~CFixedPropInt() = default;

const VeskString& CFixedPropInt::GetTypeName() const { return CFixedDatabaseState::Get().m_kIntTypeName; }

void CFixedPropInt::Read(CVeskIniSection& kSection, MissingKey eMissing) {
    const char* pcText = FindValueText(kSection, "0", eMissing);
    // When FindValueText gives no text at all, the value is 0.
    m_iValue = pcText ? ParseValue(pcText) : 0;
}

int32_t CFixedPropInt::ParseValue(const char* pcText) {
    if (!pcText) return 0;
    const char* pc = pcText;
    while (*pc == ' ' || *pc == '\t' || *pc == '\r' || *pc == '\n' || *pc == '\v' || *pc == '\f') ++pc;
    bool bNegative = false;
    // Only one sign is taken: in "+-5" the second sign stops the digits, so the result is 0.
    if (*pc == '+' || *pc == '-') bNegative = *pc++ == '-';
    // Accumulated towards the limit so that a long run of digits in a data file cannot overflow.
    int64_t iValue = 0;
    // The negative limit is one larger: for "-2147483648" the limit is 2147483648, which negates
    // to INT32_MIN.
    const int64_t iLimit = bNegative ? -int64_t(INT32_MIN) : int64_t(INT32_MAX);
    for (; *pc >= '0' && *pc <= '9'; ++pc) {
        iValue = iValue * 10 + (*pc - '0');
        // Clamping inside the loop keeps iValue below ten times the limit, so "99999999999" ends
        // at 2147483647 without overflowing.
        if (iValue > iLimit) iValue = iLimit;
    }
    return static_cast<int32_t>(bNegative ? -iValue : iValue);
}

void CFixedPropIntType::Create(CVeskRCPtr<CFixedProperty>& out, const VeskString& kName) const {
    out = new CFixedPropInt(kName);
}
