/*
 * On each update the base window update runs first. Then FinishStandInWindow is called with the
 * memory card result held by CAppMenusState.
 */
#include "menus/CWinMemoryCard.h"

#include "menus/CAppMenusState.h"

CWinMemoryCard::CWinMemoryCard(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {}

CWinMemoryCard::~CWinMemoryCard() = default;

void CWinMemoryCard::Update() {
    CAppStateWindow::Update();
    FinishStandInWindow(*this, CAppMenusState::Get().m_iMemoryCardResult);
}
