#include "menus/CAppStateMenuPause.h"

#include "menus/CAppMenusState.h"

CAppStateMenuPause::CAppStateMenuPause(int iNumber) : CAppStateMenu("AppStateMenuPause", iNumber) {}

CAppStateMenuPause::~CAppStateMenuPause() = default;

void CAppStateMenuPause::Enter() {
    CAppStateMenu::Enter();
    if (!m_bWindowsCreated) CreateWindows();
}

void CAppStateMenuPause::Update() {
    CAppStateMenu::Update();
    SetResult(CAppMenusState::Get().m_iMenuPauseResult);
    SetFinished(true);
}

void CAppStateMenuPause::CreateWindows() {
    if (m_bWindowsCreated) return;
    CreatePopups();
    m_bWindowsCreated = true;
}
