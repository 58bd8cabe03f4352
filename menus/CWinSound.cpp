/*
 * The two carousels get their names from kFieldNames on construction and are passed to AddFields
 * when binding.
 */
#include "menus/CWinSound.h"

CWinSound::CWinSound(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    NameFields(m_akFields, kFieldNames);
}

CWinSound::~CWinSound() = default;

void CWinSound::BindFields() { AddFields(m_akFields); }
