/*
 * The constructor names each field from kFieldNames by enum index. BindFields then registers every
 * field with the base window in that same order.
 */
#include "menus/CWinNavigation.h"

CWinNavigation::CWinNavigation(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, "WinNavigation", "ScrNavigation.vrf") {
    for (int i = 0; i < FIELD_COUNT; ++i) m_akFields[i].SetName(VeskString(kFieldNames[i]));
}

CWinNavigation::~CWinNavigation() = default;

void CWinNavigation::BindFields() {
    for (CVeskMenuControlField& kField : m_akFields) AddField(&kField);
}
