/*
 * Names its one label field LblInfo when built and registers it in BindFields.
 */
#include "menus/CWinInfo.h"

CWinInfo::CWinInfo(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    m_kInfo.SetName(VeskString("LblInfo"));
}

CWinInfo::~CWinInfo() = default;

void CWinInfo::BindFields() { AddField(&m_kInfo); }
