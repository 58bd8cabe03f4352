/*
 * On each update the base window update runs first. Then FinishStandInWindow is called with the
 * splash result that CAppMenusState holds.
 */
#include "menus/CWinSplash.h"

#include "menus/CAppMenusState.h"

CWinSplash::CWinSplash(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {}

CWinSplash::~CWinSplash() = default;

void CWinSplash::Update() {
    CAppStateWindow::Update();
    FinishStandInWindow(*this, CAppMenusState::Get().m_iSplashResult);
}
