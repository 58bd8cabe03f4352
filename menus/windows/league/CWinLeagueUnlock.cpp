#include "menus/windows/league/CWinLeagueUnlock.h"

#include "game/gamedata/CAppDataManager.h"
#include "game/gamedata/CAppLeagueData.h"
#include "menu/controls/CVeskMenuControlInteractive.h"
#include "menus/MenuText.h"

CWinLeagueUnlock::CWinLeagueUnlock(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile), m_kPages(*this) {}

CWinLeagueUnlock::~CWinLeagueUnlock() = default;

void CWinLeagueUnlock::BindFields() { m_kPages.BindFields(); }

void CWinLeagueUnlock::SetupNavigation() {
    ShowDialogFrames();
    SetNavigationTextID(NAVIGATION_ACCEPT, true, kAcceptTextId);
    SetNavigationText(NAVIGATION_BACK, false, VeskString(""));
}

void CWinLeagueUnlock::OnOpening() {
    CAppDataManager& kData = CAppDataManager::Get();
    CAppLeagueData& kRun = kData.GetLeagueData();
    // Only the win that completed the championship leads on to its pages: a league of a championship
    // completed before, won again with its unlocks still locked, shows those unlocks alone.
    SetWindowResult(kRun.m_byPendingChampionship != 0 ? kResultChampionship : kResultNothing);
    if (kRun.m_iPendingCar != 0) {
        m_kPages.ShowCarPage(kRun.m_iPendingCar);
        kRun.m_iPendingCar = 0;
        if (kRun.m_iPendingTrack != 0) SetWindowResult(kResultMore);
    } else if (kRun.m_iPendingTrack != 0) {
        m_kPages.ShowTrackPage(kRun.m_iPendingTrack);
        kRun.m_iPendingTrack = 0;
    }
}

bool CWinLeagueUnlock::OnActionReleased(int iAction) {
    if (iAction != MENU_ACTION_SELECT) return false;
    PlayConfirmSound();
    if (GetWindowResult() == kResultMore)
        OnOpening();
    else
        Close();
    return true;
}
