#include "menus/CAppStateMenuFinalize.h"

#include "menus/CAppMenusState.h"

CAppStateMenuFinalize::CAppStateMenuFinalize(int iNumber) : CAppStateMenu("AppStateMenuFinalize", iNumber) {}

CAppStateMenuFinalize::~CAppStateMenuFinalize() = default;

void CAppStateMenuFinalize::Enter() {
    CAppStateMenu::Enter();
    LoadWindowNow();
}

void CAppStateMenuFinalize::Leave() {
    CAppStateMenu::Leave();
    m_bWindowsCreated = false;
}

void CAppStateMenuFinalize::Update() {
    CAppStateMenu::Update();
    SetResult(CAppMenusState::Get().m_iMenuFinalizeResult);
    SetFinished(true);
}

void CAppStateMenuFinalize::LoadWindowNow() {
    if (m_bWindowsCreated) return;
    CreatePopups();
    m_bWindowsCreated = true;
}
