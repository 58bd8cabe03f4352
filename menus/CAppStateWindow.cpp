/*
 * Adds to the window state what every menu window shares. It shows or hides the owner's background
 * frames and sets the navigation bar's hints. It plays the one-shot menu sounds and runs a screen
 * fade of its own. A window whose scene gave no window control is handled here: Enter logs it and
 * sets the back result, and Update finishes the state.
 */
#include "menus/CAppStateWindow.h"

#include <algorithm>

#include "Libraries/vesksupport2/VeskLog.h"
#include "game/app/CApplication.h"
#include "game/gamedata/CAppDataManager.h"
#include "menu/controls/CVeskMenuControlForm.h"
#include "menu/controls/CVeskMenuControlLabel.h"
#include "menus/CAppStateMenu.h"
#include "menus/MenuText.h"
#include "menus/windows/CWinBackground.h"
#include "menus/windows/CWinNavigation.h"
#include "sound/CSndEnginePC.h"

namespace {
// Without a sound engine nothing plays.
void PlayOneShot(const char* pcType) {
    if (CSndEnginePC* pkEngine = GetSndEngine()) pkEngine->PlayOneShot(VeskString(pcType));
}

// A control missing from the scene is skipped instead of dereferenced.
void SetVisible(CVeskMenuControl* pkControl, bool bVisible) {
    if (pkControl) pkControl->SetVisible(bVisible);
}
}  // namespace

CAppStateWindow::CAppStateWindow(CAppStateMenu* pkOwner, const char* pcTypeName, const char* pcSceneFile)
    : CAppStateWindowBase(pkOwner, pcTypeName, pcSceneFile) {}

CAppStateWindow::~CAppStateWindow() = default;

void CAppStateWindow::Enter() {
    CAppStateWindowBase::Enter();
    if (GetWindowControl()) return;
    // The log names the window, its scene file and the loader's message, which LoadScene left
    // empty on success or when no window type was found.
    VeskErrorLog(VeskString::Format("Menu window %s cannot be shown: no window control from %s (%s)", GetName().GetText(),
                                    GetSceneFileName().GetText(), GetLoadMessage().GetText())
                     .GetText());
    SetWindowResult(kResultBack);
}

void CAppStateWindow::Update() {
    // The base update is skipped, so no input or sub state runs for a window that was never built.
    if (!GetWindowControl()) {
        SetFinished(true);
        return;
    }
    CAppStateWindowBase::Update();
    float fFrameTime = 0.0f;
    // Without an application the frame time stays 0 and the fade does not advance.
    if (CApplication* pkApplication = GetApplication()) fFrameTime = pkApplication->GetGameTime(false)->m_fFrameTime;
    m_kScreenFade.Update(fFrameTime);
}

void CAppStateWindow::Render(int iPass) {
    CAppStateWindowBase::Render(iPass);
    m_kScreenFade.Render(iPass);
}

void CAppStateWindow::ShowBackgroundFrame(int iIndex, bool bVisible) {
    // Nothing happens without an owner or a background window.
    CWinBackground* pkBackground = GetOwner() ? GetOwner()->GetBackgroundWindow() : nullptr;
    if (pkBackground) SetVisible(pkBackground->GetFrame(iIndex), bVisible);
}

void CAppStateWindow::ShowOnlyBackgroundFrames(std::initializer_list<int> kShown) {
    // Every index up to FRAME_COUNT is visited, so a frame left out of the list is hidden. With
    // {1, 4}, frames 1 and 4 are shown and 0, 2 and 3 are hidden.
    for (int i = 0; i < CWinBackground::FRAME_COUNT; ++i)
        ShowBackgroundFrame(i, std::find(kShown.begin(), kShown.end(), i) != kShown.end());
}

void CAppStateWindow::ShowDialogFrames() { ShowOnlyBackgroundFrames({FRAME_WHITE_BORDER, FRAME_TRANSPARENT}); }

void CAppStateWindow::SetNavigationTextID(int iItem, bool bVisible, int32_t iTextId) {
    // The text id is looked up in the current language before it is passed on.
    SetNavigationText(iItem, bVisible, GetLanguageText(iTextId));
}

void CAppStateWindow::SetNavigationText(int iItem, bool bVisible, const VeskString& kText) {
    CWinNavigation* pkNavigation = GetOwner() ? GetOwner()->GetNavigationWindow() : nullptr;
    // Without an owner or a navigation window neither item changes.
    if (!pkNavigation) return;
    switch (iItem) {
        case NAVIGATION_ACCEPT:
            SetVisible(pkNavigation->GetAcceptFrame(), bVisible);
            // The label is set even when the frame is hidden.
            SetLabelText(pkNavigation->GetAcceptLabel(), kText);
            break;
        case NAVIGATION_BACK: {
            const bool bFrench = CAppDataManager::Get().GetLanguage() == CAppDataManager::LANGUAGE_FRENCH;
            SetVisible(pkNavigation->GetCancelFrameFR(), bFrench && bVisible);
            SetVisible(pkNavigation->GetCancelFrameUK(), !bFrench && bVisible);
            SetLabelText(pkNavigation->GetCancelLabel(), kText);
            break;
        }
        // Items other than 0 and 1 are ignored.
        default: break;
    }
}

void CAppStateWindow::PlayConfirmSound(CVeskMenuNode*) { PlayOneShot("Confirm"); }
void CAppStateWindow::PlayCancelSound(CVeskMenuNode*) { PlayOneShot("Cancel"); }
void CAppStateWindow::PlayDeniedSound(CVeskMenuNode*) { PlayOneShot("Denied"); }
void CAppStateWindow::PlaySelectionSound(CVeskMenuNode*) { PlayOneShot("Selection"); }
void CAppStateWindow::PlayFocusSound(CVeskMenuNode*) { PlayOneShot("Focus"); }
