/*
 * Gives the foreign key its own type name, which key binding matches on, and the factory that
 * makes keys by name.
 */
#include "game/database/CFixedPropFK.h"

#include "game/database/CFixedDatabaseState.h"

CFixedPropFK::~CFixedPropFK() = default;

const VeskString& CFixedPropFK::GetTypeName() const { return CFixedDatabaseState::Get().m_kFKTypeName; }

void CFixedPropFKType::Create(CVeskRCPtr<CFixedProperty>& out, const VeskString& kName) const {
    out = new CFixedPropFK(kName);
}
