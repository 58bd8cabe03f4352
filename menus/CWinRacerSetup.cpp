/*
 * The seven carousel fields get their names from kFieldNames on construction, and the array is
 * passed to AddFields when binding.
 */
#include "menus/CWinRacerSetup.h"

CWinRacerSetup::CWinRacerSetup(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    NameFields(m_akFields, kFieldNames);
}

CWinRacerSetup::~CWinRacerSetup() = default;

void CWinRacerSetup::BindFields() { AddFields(m_akFields); }
