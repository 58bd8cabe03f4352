/*
 * The three fields are named BtnYes, BtnNo and LblInfo on construction, and BindFields registers
 * them in that order. Each getter casts its field's control.
 */
#include "menus/CWinYesNo.h"

CWinYesNo::CWinYesNo(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    m_kYes.SetName(VeskString("BtnYes"));
    m_kNo.SetName(VeskString("BtnNo"));
    m_kInfo.SetName(VeskString("LblInfo"));
}

CWinYesNo::~CWinYesNo() = default;

void CWinYesNo::BindFields() {
    AddField(&m_kYes);
    AddField(&m_kNo);
    AddField(&m_kInfo);
}
