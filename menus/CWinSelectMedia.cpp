/*
 * The four fields get their names from kFieldNames when the window is constructed, and the array
 * is passed to AddFields when binding.
 */
#include "menus/CWinSelectMedia.h"

CWinSelectMedia::CWinSelectMedia(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    NameFields(m_akFields, kFieldNames);
}

CWinSelectMedia::~CWinSelectMedia() = default;

void CWinSelectMedia::BindFields() { AddFields(m_akFields); }
