/*
 * Names every league field from kFieldNames when built and registers all of them in BindFields.
 */
#include "menus/CWinLeague.h"

CWinLeague::CWinLeague(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    NameFields(m_akFields, kFieldNames);
}

CWinLeague::~CWinLeague() = default;

void CWinLeague::BindFields() { AddFields(m_akFields); }
