#include "menus/CAppStateMenuInitialize.h"

#include "menus/CAppMenusState.h"

CAppStateMenuInitialize::CAppStateMenuInitialize(int iNumber) : CAppStateMenu("AppStateMenuInitialize", iNumber) {}

CAppStateMenuInitialize::~CAppStateMenuInitialize() = default;

void CAppStateMenuInitialize::Update() {
    CAppStateMenu::Update();
    SetResult(CAppMenusState::Get().m_iMenuInitializeResult);
    SetFinished(true);
}
