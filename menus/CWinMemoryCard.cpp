#include "menus/CWinMemoryCard.h"

#include "menus/CAppMenusState.h"

CWinMemoryCard::CWinMemoryCard(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, "WinMemoryCard", "PupMemoryCard.vrf") {}

CWinMemoryCard::~CWinMemoryCard() = default;

void CWinMemoryCard::Update() {
    CAppStateWindow::Update();
    FinishStandInWindow(*this, CAppMenusState::Get().m_iMemoryCardResult);
}
