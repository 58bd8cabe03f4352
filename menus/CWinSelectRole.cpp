/*
 * The two fields get their names from kFieldNames on construction, and the array is passed to
 * AddFields when binding.
 */
#include "menus/CWinSelectRole.h"

CWinSelectRole::CWinSelectRole(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    NameFields(m_akFields, kFieldNames);
}

CWinSelectRole::~CWinSelectRole() = default;

void CWinSelectRole::BindFields() { AddFields(m_akFields); }
