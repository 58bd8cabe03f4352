/*
 * Names every field from kFieldNames when built and registers them all in BindFields.
 */
#include "menus/CWinChampionship.h"

CWinChampionship::CWinChampionship(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    NameFields(m_akFields, kFieldNames);
}

CWinChampionship::~CWinChampionship() = default;

void CWinChampionship::BindFields() { AddFields(m_akFields); }
