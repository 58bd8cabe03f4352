#include "menus/CWinSelectLanguage.h"

#include "menus/CAppMenusState.h"

CWinSelectLanguage::CWinSelectLanguage(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, "WinSelectLanguage", "ScrSelectLanguage.vrf") {}

CWinSelectLanguage::~CWinSelectLanguage() = default;

void CWinSelectLanguage::Update() {
    CAppStateWindow::Update();
    FinishStandInWindow(*this, CAppMenusState::Get().m_iSelectLanguageResult);
}
