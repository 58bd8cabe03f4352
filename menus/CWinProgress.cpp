/*
 * The three fields get their names from kFieldNames on construction, and the array is passed to
 * AddFields when binding.
 */
#include "menus/CWinProgress.h"

CWinProgress::CWinProgress(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    NameFields(m_akFields, kFieldNames);
}

CWinProgress::~CWinProgress() = default;

void CWinProgress::BindFields() { AddFields(m_akFields); }
