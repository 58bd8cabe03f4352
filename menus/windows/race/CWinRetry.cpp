/*
 * Asks after a race whether to race again, on the shared info popup scene. The label gets the
 * question as the window opens, and a released MenuSelect or MenuBack sets the result, plays its
 * sound and closes.
 */
#include "menus/windows/race/CWinRetry.h"

#include "menu/controls/CVeskMenuControlInteractive.h"
#include "menus/CAppMenuLevel.h"
#include "menus/MenuText.h"
#include "menus/windows/CWinBackground.h"

CWinRetry::CWinRetry(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    m_kInfo.SetName(VeskString("LblInfo"));
}

CWinRetry::~CWinRetry() = default;

void CWinRetry::BindFields() { AddField(&m_kInfo); }

void CWinRetry::SetupNavigation() {
    ShowDialogFrames();
    SetNavigationTextID(NAVIGATION_ACCEPT, true, kAcceptTextId);
    SetNavigationTextID(NAVIGATION_BACK, true, kBackTextId);
}

void CWinRetry::OnOpening() { SetLabelTextID(GetInfoLabel(), kQuestionTextId); }

bool CWinRetry::OnActionReleased(int iAction) {
    if (iAction == MENU_ACTION_SELECT) {
        SetWindowResult(kResultRetry);
        PlayConfirmSound();
    } else if (iAction == MENU_ACTION_BACK) {
        SetWindowResult(kResultNoRetry);
        PlayCancelSound();
    } else {
        // Other actions stay unhandled and leave the window open.
        return false;
    }
    Close();
    return true;
}
