/*
 * Shows completion and play time only while card 0 holds a saved game, and resets all progress on
 * a yes. Enter creates the memory-card window; OnPopupResult resets the game data, puts that
 * window in save mode and marks a save pending, and Update then runs it as the child state. When
 * the child finishes, Update restores the menu's saving flag, takes the save state from the menu
 * data and redraws the labels and hints. While no save runs, Update reads the card each frame and
 * redraws the labels when its state changes.
 */
#include "menus/windows/options/CWinProgress.h"

#include <vector>

#include "Libraries/vesksupport2/CVeskMemoryCard.h"
#include "Libraries/vesksupport2/CVeskMemoryCardManager.h"
#include "game/gamedata/CAppDataManager.h"
#include "menu/controls/CVeskMenuControlInteractive.h"
#include "menus/CAppMenuLevel.h"
#include "menus/MenuText.h"
#include "menus/windows/CWinBackground.h"
#include "menus/windows/CWinMemoryCard.h"

namespace {
// Shown in both value labels whenever no saved game is known.
constexpr const char* kNoValue = "-";
constexpr int kProgressFrameBackground = 0;
}  // namespace

CWinProgress::CWinProgress(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    NameFields(m_akFields, kFieldNames);
}

CWinProgress::~CWinProgress() = default;

void CWinProgress::Enter() {
    CAppStateWindow::Enter();
    // A new window is made on each Enter, and Leave releases it.
    m_spMemoryCard = new CWinMemoryCard(GetOwner());
    m_spMemoryCard->Load();
}

void CWinProgress::Leave() {
    CAppStateWindow::Leave();
    // A save left running goes with its window.
    SetChildState(nullptr);
    // Cleared so that no later Update starts a save with the released window.
    m_byCardPending = 0;
    m_spMemoryCard.Release();
}

void CWinProgress::BindFields() { AddFields(m_akFields); }

void CWinProgress::RegisterEvents() {
    CVeskMenuControlButton* pkReset = GetResetButton();
    if (!pkReset) return;
    pkReset->AddPressedEvent(CVeskMenuEvent::Bind<CWinProgress, &CWinProgress::OnResetPressed>(this));
    pkReset->GetFocussedProperty()->GetChangedEvents().Add(
        CVeskMenuEvent::Bind<CAppStateWindow, &CAppStateWindow::PlayFocusSound>(this));
}

void CWinProgress::OnResetPressed(CVeskMenuNode*) {
    PlayConfirmSound();
    // The question depends on the shown state; in SAVE_STATE_NONE the press only plays the sound.
    if (m_iShownSaveState == SAVE_STATE_NO_SAVE) {
        ShowPopupText(POPUP_YES_NO, kResetNoSaveTextId);
    } else if (m_iShownSaveState == SAVE_STATE_SAVED) {
        ShowPopupText(POPUP_YES_NO, kResetSavedTextId);
    }
}

void CWinProgress::SetupNavigation() {
    ShowOnlyBackgroundFrames({kProgressFrameBackground, FRAME_WHITE_BORDER});
    SetNavigationTextID(NAVIGATION_ACCEPT, true, kAcceptTextId);
    SetNavigationTextID(NAVIGATION_BACK, true, kBackTextId);
}

void CWinProgress::OnOpened() {
    // OnOpenedLate writes the labels from this state.
    m_iShownSaveState = DetermineSaveState();
    if (CVeskMenuControlButton* pkReset = GetResetButton()) pkReset->SetFocus(true);
}

void CWinProgress::OnOpenedLate() {
    if (m_iShownSaveState == SAVE_STATE_SAVED) {
        const CAppGameDataInfo& kInfo = CAppDataManager::Get().GetGameData().GetInfo();
        SetLabelText(GetCompletedValueLabel(),
                     FillLanguageText(GetLanguageText(kCompletedTextId), {FormatNumber(kInfo.m_iCompletion)}));
        SetLabelText(GetTimePlayedValueLabel(), FormatPlayTime(kInfo.m_fPlayTime));
    } else {
        SetLabelText(GetCompletedValueLabel(), VeskString(kNoValue));
        SetLabelText(GetTimePlayedValueLabel(), VeskString(kNoValue));
    }
}

void CWinProgress::OnPopupResult(int iAnswer) {
    // Refreshed on every answer, a no included.
    m_iShownSaveState = DetermineSaveState();
    if (iAnswer != kAnswerYes) return;
    CAppDataManager::Get().GetGameData().Reset();
    // Pending is set even without a card window; Update starts a save only while the window is
    // valid.
    if (m_spMemoryCard.IsValid()) m_spMemoryCard->SetMode(CWinMemoryCard::kModeSave);
    m_byCardPending = 1;
}

bool CWinProgress::OnActionReleased(int iAction) {
    // Other actions return false and are not consumed.
    if (iAction != MENU_ACTION_BACK) return false;
    PlayCancelSound();
    Close();
    return true;
}

void CWinProgress::Update() {
    CAppStateWindow::Update();
    if (IsFinished() || GetSubState() != Active) return;
    CAppMenuData& kMenuData = CAppDataManager::Get().GetMenuData();
    CAppState* pkChild = GetChildState();
    if (!pkChild) {
        // The menu's saving flag is kept before the save starts and put back when it finishes;
        // returning skips the card poll for this frame.
        if (m_byCardPending && m_spMemoryCard.IsValid()) {
            m_bySavingFlag = static_cast<uint8_t>(kMenuData.GetSavingFlag());
            SetChildState(m_spMemoryCard.Get());
            return;
        }
        const int32_t iState = DetermineSaveState();
        if (iState != m_iShownSaveState) {
            m_iShownSaveState = iState;
            OnOpenedLate();
        }
        return;
    }
    // A child that is still running, or any child while no save is pending, is left alone.
    if (m_byCardPending && pkChild->IsFinished()) {
        kMenuData.SetSavingFlag(m_bySavingFlag);
        m_byCardPending = 0;
        SetChildState(nullptr);
        m_iShownSaveState = kMenuData.m_iSaveState;
        OnOpenedLate();
        // The hints are set again once the child is gone.
        SetupNavigation();
    }
}

int32_t CWinProgress::DetermineSaveState() {
    CAppDataManager& kData = CAppDataManager::Get();
    CVeskMemoryCard* pkCard = CVeskMemoryCardManager::GetCard(0);
    int32_t iState = SAVE_STATE_NONE;
    if (pkCard && pkCard->IsReady()) {
        const CAppGameData& kGame = kData.GetGameData();
        // A ready card with no free space stays SAVE_STATE_NONE.
        if (pkCard->GetFreeSpace() != 0)
            iState = pkCard->Exists(kGame.GetFileName().GetText(), kGame.GetVersion()) ? SAVE_STATE_SAVED : SAVE_STATE_NO_SAVE;
    } else if (pkCard) {
        const int iError = pkCard->GetLastError();
        // A card that is not ready counts as no save only on these three errors; any other error,
        // or no card at all, gives SAVE_STATE_NONE.
        if (iError == CVeskMemoryCard::ERROR_NO_CARD || iError == CVeskMemoryCard::ERROR_LOAD_FAILED ||
            iError == CVeskMemoryCard::ERROR_SAVE_FAILED)
            iState = SAVE_STATE_NO_SAVE;
    }
    kData.GetMenuData().m_iSaveState = iState;
    return iState;
}
