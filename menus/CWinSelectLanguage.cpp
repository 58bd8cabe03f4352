#include "menus/CWinSelectLanguage.h"

#include "menus/CAppMenusState.h"

CWinSelectLanguage::CWinSelectLanguage(CAppStateMenu* pkOwner) : CAppStateWindowBase(pkOwner, "WinSelectLanguage", "ScrSelectLanguage.vrf") {}

CWinSelectLanguage::~CWinSelectLanguage() = default;

int CWinSelectLanguage::StandInResult() const { return CAppMenusState::Get().m_iSelectLanguageResult; }
