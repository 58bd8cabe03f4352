#include "game/database/CFixedProperty.h"

#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "game/database/CFixedDatabaseState.h"

CFixedProperty::~CFixedProperty() = default;

const VeskString& CFixedProperty::GetTypeName() const { return CFixedDatabaseState::Get().m_kPropertyTypeName; }

VeskString CFixedProperty::ReadValueText(CVeskIniSection& kSection, const char* pcDefault) const {
    return VeskIniEntryValue(*kSection.GetOrAddStringEntry(m_kName.GetText(), pcDefault));
}
