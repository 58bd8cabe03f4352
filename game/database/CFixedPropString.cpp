#include "game/database/CFixedPropString.h"

#include "game/database/CFixedDatabaseState.h"

CFixedPropString::CFixedPropString(const VeskString& kName)
    : CFixedProperty(kName), m_kValue(CFixedDatabaseState::Get().m_kNoValue) {}

CFixedPropString::~CFixedPropString() = default;

const VeskString& CFixedPropString::GetTypeName() const { return CFixedDatabaseState::Get().m_kStringTypeName; }

void CFixedPropString::Read(CVeskIniSection& kSection) {
    m_kValue = ReadValueText(kSection, CFixedDatabaseState::Get().m_kNoValue.GetText());
}

void CFixedPropStringType::Create(CVeskRCPtr<CFixedProperty>& out, const VeskString& kName) const {
    out = new CFixedPropString(kName);
}
