#include "menus/CWinSplash.h"

#include "menus/CAppMenusState.h"

CWinSplash::CWinSplash(CAppStateMenu* pkOwner) : CAppStateWindowBase(pkOwner, "WinSplash", "ScrSplashScreen.vrf") {}

CWinSplash::~CWinSplash() = default;

int CWinSplash::StandInResult() const { return CAppMenusState::Get().m_iSplashResult; }
