#include "menus/CWinInfo.h"

CWinInfo::CWinInfo(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, "WinInfo", "PupInfo.vrf") {
    m_kInfo.SetName(VeskString("LblInfo"));
}

CWinInfo::~CWinInfo() = default;

void CWinInfo::BindFields() { AddField(&m_kInfo); }
