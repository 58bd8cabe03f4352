/*
 * Shows the credits scene over the whole screen. Opening hides every background frame and shows
 * only the accept hint, and MenuSelect or MenuBack closes the window with a confirm sound.
 */
#include "menus/windows/CWinCredits.h"

#include "menu/controls/CVeskMenuControlInteractive.h"
#include "menus/CAppMenuLevel.h"
#include "menus/windows/CWinBackground.h"

CWinCredits::CWinCredits(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {}

CWinCredits::~CWinCredits() = default;

void CWinCredits::SetupNavigation() {
    // The credits fill the screen: no background frame behind them.
    for (int i = 0; i < CWinBackground::FRAME_COUNT; ++i) ShowBackgroundFrame(i, false);
    SetNavigationText(NAVIGATION_ACCEPT, true, VeskString(""));
    SetNavigationText(NAVIGATION_BACK, false, VeskString(""));
}

bool CWinCredits::OnActionReleased(int iAction) {
    // Any other action returns false, so it passes on unhandled.
    if (iAction != MENU_ACTION_SELECT && iAction != MENU_ACTION_BACK) return false;
    PlayConfirmSound();
    Close();
    return true;
}
