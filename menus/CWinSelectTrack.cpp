/*
 * The five fields get their names from kFieldNames when the window is constructed, and the array
 * is passed to AddFields when binding.
 */
#include "menus/CWinSelectTrack.h"

CWinSelectTrack::CWinSelectTrack(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    NameFields(m_akFields, kFieldNames);
}

CWinSelectTrack::~CWinSelectTrack() = default;

void CWinSelectTrack::BindFields() { AddFields(m_akFields); }
