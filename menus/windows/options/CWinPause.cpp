/*
 * Wires the pause window so that each of its three buttons sets a result and the two volume
 * carousels write straight into the stored options and the sound manager. OnOpening fills the
 * carousels from the options with m_bShowingStored set, so their item-change handlers return at
 * once, and then applies the stored volumes itself. Resume closes at once; restart and exit set
 * the result first and then ask, and OnPopupResult closes only on a yes.
 */
#include "menus/windows/options/CWinPause.h"

#include <cmath>

#include "game/app/CApplication.h"
#include "game/gamedata/CAppDataManager.h"
#include "menus/MenuText.h"

namespace {
// The single options record that the carousel handlers write and ApplyVolumes reads.
CAppGameDataOptions& Options() { return CAppDataManager::Get().GetGameData().GetOptions(); }

// Does nothing when the carousel is missing.
void ShowItem(CVeskMenuControlCarouselText* pkCarousel, int32_t iItem) {
    if (pkCarousel) pkCarousel->SelectItem(iItem);
}
}  // namespace

CWinPause::CWinPause(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    NameFields(m_akFields, kFieldNames);
}

CWinPause::~CWinPause() = default;

void CWinPause::BindFields() { AddFields(m_akFields); }

int32_t CWinPause::VolumeItem(float fVolume) {
    // Rounds half up: 0.25 gives floor(2.5 + 0.5) = 3, and 0.24 gives floor(2.9) = 2. The test
    // below is a negated >= so that NaN, which fails every comparison, also gives item 0.
    const float fItem = std::floor(static_cast<float>(kVolumeSteps) * fVolume + 0.5f);
    // A saved file may hold any number: it shows as the nearest item.
    if (!(fItem >= 0.0f)) return 0;
    // Values above the last item are clamped: 1.5 gives 15, which shows as item 10.
    return fItem > static_cast<float>(kVolumeSteps) ? kVolumeSteps : static_cast<int32_t>(fItem);
}

// Not clamped: item 4 gives 0.4, and an item outside 0..10 gives a volume outside 0..1.
float CWinPause::ItemVolume(int32_t iItem) { return static_cast<float>(iItem) / static_cast<float>(kVolumeSteps); }

void CWinPause::RegisterEvents() {
    // Every interactive field plays the focus sound; fields of another kind, such as the exit
    // label, give null and are skipped.
    for (const CVeskMenuControlField& kField : m_akFields) {
        if (auto* pkControl = FieldControl<CVeskMenuControlInteractive>(kField))
            pkControl->GetFocussedProperty()->GetChangedEvents().Add(
                CVeskMenuEvent::Bind<CAppStateWindow, &CAppStateWindow::PlayFocusSound>(this));
    }
    if (CVeskMenuControlButton* pkButton = GetButton(BTN_RESUME))
        pkButton->AddPressedEvent(CVeskMenuEvent::Bind<CWinPause, &CWinPause::OnResumePressed>(this));
    if (CVeskMenuControlButton* pkButton = GetButton(BTN_RESTART))
        pkButton->AddPressedEvent(CVeskMenuEvent::Bind<CWinPause, &CWinPause::OnRestartPressed>(this));
    if (CVeskMenuControlButton* pkButton = GetButton(BTN_EXIT))
        pkButton->AddPressedEvent(CVeskMenuEvent::Bind<CWinPause, &CWinPause::OnExitPressed>(this));
    // Each volume carousel also stores and applies its volume when its item changes.
    if (CVeskMenuControlCarouselText* pkMusic = GetMusicCarousel())
        pkMusic->GetCurrentItemProperty()->GetChangedEvents().Add(
            CVeskMenuEvent::Bind<CWinPause, &CWinPause::OnMusicChanged>(this));
    if (CVeskMenuControlCarouselText* pkSound = GetSoundCarousel())
        pkSound->GetCurrentItemProperty()->GetChangedEvents().Add(
            CVeskMenuEvent::Bind<CWinPause, &CWinPause::OnSoundChanged>(this));
}

void CWinPause::SetupNavigation() {
    ShowDialogFrames();
    SetNavigationTextID(NAVIGATION_ACCEPT, true, kAcceptTextId);
    // The back hint is hidden.
    SetNavigationText(NAVIGATION_BACK, false, VeskString(""));
}

void CWinPause::OnOpening() {
    const CAppGameDataOptions& kOptions = Options();
    // Showing the stored volumes is no change of the player's: the stored values stay exact.
    m_bShowingStored = true;
    ShowItem(GetMusicCarousel(), VolumeItem(kOptions.m_fMusicVolume));
    ShowItem(GetSoundCarousel(), VolumeItem(kOptions.m_fEffectsVolume));
    m_bShowingStored = false;
    // The guarded handlers did nothing during the fill, so the sound manager gets the stored
    // volumes here.
    ApplyVolumes();
    SetLabelTextID(GetExitLabel(), IsLeagueRun() ? kExitLeagueTextId : kExitTextId);
}

void CWinPause::OnOpened() {
    if (CVeskMenuControlButton* pkResume = GetButton(BTN_RESUME)) pkResume->SetFocus(true);
}

void CWinPause::OnResumePressed(CVeskMenuNode*) {
    PlayConfirmSound();
    // Kept for GetPauseResult as well as handed to the window result.
    m_iResult = kResultResume;
    SetWindowResult(m_iResult);
    Close();
}

void CWinPause::OnRestartPressed(CVeskMenuNode*) {
    PlayConfirmSound();
    m_iResult = kResultRestart;
    SetWindowResult(m_iResult);
    ShowPopupText(POPUP_YES_NO, kRestartQuestionTextId);
}

void CWinPause::OnExitPressed(CVeskMenuNode*) {
    PlayConfirmSound();
    m_iResult = kResultExit;
    SetWindowResult(m_iResult);
    ShowPopupText(POPUP_YES_NO, IsLeagueRun() ? kExitLeagueQuestionTextId : kExitQuestionTextId);
}

// Any answer but kAnswerYes (2) leaves the window open.
void CWinPause::OnPopupResult(int iAnswer) {
    // "No" keeps the result the button set until another button is pressed.
    if (iAnswer == kAnswerYes) Close();
}

void CWinPause::OnMusicChanged(CVeskMenuNode*) {
    if (m_bShowingStored) return;
    // Item 7, for example, stores 0.7 before it is applied.
    if (CVeskMenuControlCarouselText* pkMusic = GetMusicCarousel())
        Options().m_fMusicVolume = ItemVolume(pkMusic->GetCurrentItemProperty()->Get(2));
    ApplyVolumes();
    PlaySelectionSound();
}

void CWinPause::OnSoundChanged(CVeskMenuNode*) {
    if (m_bShowingStored) return;
    if (CVeskMenuControlCarouselText* pkSound = GetSoundCarousel())
        Options().m_fEffectsVolume = ItemVolume(pkSound->GetCurrentItemProperty()->Get(2));
    ApplyVolumes();
    PlaySelectionSound();
}

void CWinPause::ApplyVolumes() {
    CApplication* pkApp = GetApplication();
    // Without an application nothing is applied, and the options keep what was stored.
    if (!pkApp) return;
    const CAppGameDataOptions& kOptions = Options();
    pkApp->GetSoundManager().GetMusic().SetVolume(kOptions.m_fMusicVolume);
    pkApp->GetSoundManager().SetGroupVolume(CAppSoundManager::GROUP_SFX, kOptions.m_fEffectsVolume);
}

// Any nonzero run mode counts as a league run.
bool CWinPause::IsLeagueRun() { return CAppDataManager::Get().GetLeagueData().m_iRunMode != 0; }
