/*
 * Names the three carousel fields when built and registers them in BindFields.
 */
#include "menus/CWinDisplay.h"

CWinDisplay::CWinDisplay(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    NameFields(m_akFields, kFieldNames);
}

CWinDisplay::~CWinDisplay() = default;

void CWinDisplay::BindFields() { AddFields(m_akFields); }
