/*
 * Names the five navigation fields from kFieldNames when constructed and registers them all
 * together when binding.
 */
#include "menus/windows/CWinNavigation.h"

CWinNavigation::CWinNavigation(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    NameFields(m_akFields, kFieldNames);
}

CWinNavigation::~CWinNavigation() = default;

void CWinNavigation::BindFields() {
    AddFields(m_akFields);
}
