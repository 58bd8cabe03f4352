#include "menus/CAppStateMenu.h"

#include "game/app/CApplication.h"

CAppStateMenu::CAppStateMenu(const char* pcName, int iNumber) : CAppState(pcName, iNumber) {}

CAppStateMenu::~CAppStateMenu() = default;

void CAppStateMenu::Enter() {}

void CAppStateMenu::Leave() { m_kScreenFade.Stop(); }

void CAppStateMenu::Update() {
    float fFrameTime = 0.0f;
    if (CApplication* pkApplication = GetApplication()) fFrameTime = pkApplication->GetGameTime(false)->m_fFrameTime;
    m_kScreenFade.Update(fFrameTime);
    CAppState::Update();
}

void CAppStateMenu::Render(int iPass) {
    CAppState::Render(iPass);
    m_kScreenFade.Render(iPass);
}

void CAppStateMenu::CreatePopups() { m_bPopupsCreated = true; }
