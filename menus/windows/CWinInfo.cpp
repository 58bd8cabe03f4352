/*
 * Runs the info popup. The mode set before opening decides which hints SetupNavigation shows. A
 * released action becomes an answer that is stored, set as the state result and closes the popup.
 */
#include "menus/windows/CWinInfo.h"

#include "menu/controls/CVeskMenuControlInteractive.h"
#include "menus/CAppMenuLevel.h"

CWinInfo::CWinInfo(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    m_kInfo.SetName(VeskString("LblInfo"));
}

CWinInfo::~CWinInfo() = default;

void CWinInfo::BindFields() { AddField(&m_kInfo); }

void CWinInfo::SetupNavigation() {
    switch (m_iMode) {
        case kModeMessage:
            SetNavigationTextID(NAVIGATION_ACCEPT, true, kTextContinue);
            SetNavigationText(NAVIGATION_BACK, false, VeskString(""));
            break;
        case kModeQuestion:
            SetNavigationTextID(NAVIGATION_ACCEPT, true, kTextAccept);
            SetNavigationTextID(NAVIGATION_BACK, true, kTextBack);
            break;
        // Any other mode shows no hints from here, and OnActionReleased then gives no answer.
        default: break;
    }
}

bool CWinInfo::OnActionReleased(int iAction) {
    if (iAction != MENU_ACTION_SELECT && iAction != MENU_ACTION_BACK) return false;
    // MenuBack on a message matches no branch, so it is swallowed without an answer and the popup
    // stays open.
    if (iAction == MENU_ACTION_SELECT && m_iMode == kModeMessage) Answer(kAnswerAcknowledged);
    else if (iAction == MENU_ACTION_SELECT && m_iMode == kModeQuestion) Answer(kAnswerAccepted);
    else if (iAction == MENU_ACTION_BACK && m_iMode == kModeQuestion) Answer(kAnswerBack);
    return true;
}

void CWinInfo::Answer(int32_t iAnswer) {
    m_iAnswer = iAnswer;
    SetResult(iAnswer);
    Close();
}
