/*
 * Implements the text column. The value starts as the shared no-value text, and Read replaces it
 * with the key's text; with MISSING_KEY_ADDED a missing key is first appended with that same text,
 * which is then read back.
 */
#include "game/database/CFixedPropString.h"

#include "game/database/CFixedDatabaseState.h"

// Every new property starts with the shared default text, so a record that never reads already
// holds its default.
CFixedPropString::CFixedPropString(const VeskString& kName)
    : CFixedProperty(kName), m_kValue(CFixedDatabaseState::Get().m_kNoValue) {}

CFixedPropString::~CFixedPropString() = default;

const VeskString& CFixedPropString::GetTypeName() const { return CFixedDatabaseState::Get().m_kStringTypeName; }

void CFixedPropString::Read(CVeskIniSection& kSection, MissingKey eMissing) {
    const VeskString& kNoValue = CFixedDatabaseState::Get().m_kNoValue;
    // With MISSING_KEY_DEFAULT a missing key gives null here, and the section stays unchanged.
    const char* pcText = FindValueText(kSection, kNoValue.GetText(), eMissing);
    // A missing key shares the one default text.
    if (pcText) {
        m_kValue = pcText;
    } else {
        m_kValue = kNoValue;
    }
}

void CFixedPropStringType::Create(CVeskRCPtr<CFixedProperty>& out, const VeskString& kName) const {
    out = new CFixedPropString(kName);
}
