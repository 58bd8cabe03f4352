/*
 * On each update the base window update runs first. Then FinishStandInWindow is called with the
 * language selection result held by CAppMenusState.
 */
#include "menus/CWinSelectLanguage.h"

#include "menus/CAppMenusState.h"

CWinSelectLanguage::CWinSelectLanguage(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {}

CWinSelectLanguage::~CWinSelectLanguage() = default;

void CWinSelectLanguage::Update() {
    CAppStateWindow::Update();
    FinishStandInWindow(*this, CAppMenusState::Get().m_iSelectLanguageResult);
}
