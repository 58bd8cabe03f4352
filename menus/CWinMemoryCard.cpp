#include "menus/CWinMemoryCard.h"

#include "menus/CAppMenusState.h"

CWinMemoryCard::CWinMemoryCard(CAppStateMenu* pkOwner) : CAppStateWindowBase(pkOwner, "WinMemoryCard", "PupMemoryCard.vrf") {}

CWinMemoryCard::~CWinMemoryCard() = default;

int CWinMemoryCard::StandInResult() const { return CAppMenusState::Get().m_iMemoryCardResult; }
