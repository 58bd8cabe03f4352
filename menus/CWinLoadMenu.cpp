/*
 * Drives the menu load screen: each Update runs the one load step GetStep picks, then StoreStep
 * records the next step as the window result and moves the progress slider. Steps build and load
 * the info and yes/no popups, load track and car images through the data manager, build each menu
 * window of kWindowSteps into its slot of the initialize state, and last load the menu sounds and
 * close the window. The owner is passed both to the base and kept as m_pkInitialize, which
 * receives what the steps build.
 */
#include "menus/CWinLoadMenu.h"

#include <iterator>

#include "game/gamedata/CAppDataManager.h"
#include "menus/CAppStateMenuInitialize.h"
#include "menus/MenuText.h"
#include "menus/windows/CWinBackground.h"
#include "menus/windows/CWinCredits.h"
#include "menus/windows/CWinInfo.h"
#include "menus/windows/CWinMain.h"
#include "menus/windows/CWinMemoryCard.h"
#include "menus/windows/CWinYesNo.h"
#include "menus/windows/league/CWinChampionship.h"
#include "menus/windows/league/CWinLeague.h"
#include "menus/windows/media/CWinMediaView.h"
#include "menus/windows/media/CWinSelectMedia.h"
#include "menus/windows/options/CWinControllerPC.h"
#include "menus/windows/options/CWinDisplay.h"
#include "menus/windows/options/CWinProgress.h"
#include "menus/windows/options/CWinSound.h"
#include "menus/windows/race/CWinHighscore.h"
#include "menus/windows/race/CWinRacerSetup.h"
#include "menus/windows/race/CWinSelectCar.h"
#include "menus/windows/race/CWinSelectRole.h"
#include "menus/windows/race/CWinSelectTrack.h"

namespace {
// Each instantiation builds one window type, giving the table a plain function pointer per window.
template <class T>
CAppStateWindow* MakeWindow(CAppStateMenu* pkOwner) {
    return new T(pkOwner);
}

// The windows of steps 6 to 21, in step order, with their slots.
struct WindowStep {
    CAppStateMenuInitialize::Slot eSlot;
    CAppStateWindow* (*pfnMake)(CAppStateMenu*);
};
// The table's first entry runs at step 6, after the popup and image steps.
constexpr int32_t kFirstWindowStep = 6;
constexpr WindowStep kWindowSteps[] = {
    {CAppStateMenuInitialize::SLOT_CHAMPIONSHIP, &MakeWindow<CWinChampionship>},
    {CAppStateMenuInitialize::SLOT_CONTROLLER, &MakeWindow<CWinControllerPC>},
    {CAppStateMenuInitialize::SLOT_CREDITS, &MakeWindow<CWinCredits>},
    {CAppStateMenuInitialize::SLOT_DISPLAY, &MakeWindow<CWinDisplay>},
    {CAppStateMenuInitialize::SLOT_HIGHSCORE, &MakeWindow<CWinHighscore>},
    {CAppStateMenuInitialize::SLOT_LEAGUE, &MakeWindow<CWinLeague>},
    {CAppStateMenuInitialize::SLOT_PROGRESS, &MakeWindow<CWinProgress>},
    {CAppStateMenuInitialize::SLOT_MAIN, &MakeWindow<CWinMain>},
    {CAppStateMenuInitialize::SLOT_MEMORY_CARD, &MakeWindow<CWinMemoryCard>},
    {CAppStateMenuInitialize::SLOT_RACER_SETUP, &MakeWindow<CWinRacerSetup>},
    {CAppStateMenuInitialize::SLOT_SELECT_CAR, &MakeWindow<CWinSelectCar>},
    {CAppStateMenuInitialize::SLOT_SELECT_MEDIA, &MakeWindow<CWinSelectMedia>},
    {CAppStateMenuInitialize::SLOT_MEDIA_VIEW, &MakeWindow<CWinMediaView>},
    {CAppStateMenuInitialize::SLOT_SELECT_ROLE, &MakeWindow<CWinSelectRole>},
    {CAppStateMenuInitialize::SLOT_SELECT_TRACK, &MakeWindow<CWinSelectTrack>},
    {CAppStateMenuInitialize::SLOT_SOUND, &MakeWindow<CWinSound>},
};
// With sixteen entries this is 21; kSoundStep comes right after, so a table entry added here must
// move kSoundStep too, or the switch would take that step for the sounds.
constexpr int32_t kLastWindowStep = kFirstWindowStep + static_cast<int32_t>(std::size(kWindowSteps)) - 1;
constexpr int32_t kSoundStep = 22;
}  // namespace

CWinLoadMenu::CWinLoadMenu(CAppStateMenuInitialize* pkOwner)
    : CAppStateWindow(pkOwner, kTypeName, kSceneFile), m_pkInitialize(pkOwner) {
    NameFields(m_akFields, kFieldNames);
}

CWinLoadMenu::~CWinLoadMenu() = default;

void CWinLoadMenu::BindFields() { AddFields(m_akFields); }

// While loading, no background frame and neither navigation prompt is shown.
void CWinLoadMenu::SetupNavigation() {
    for (int i = 0; i < CWinBackground::FRAME_COUNT; ++i) ShowBackgroundFrame(i, false);
    SetNavigationText(NAVIGATION_ACCEPT, false, VeskString(""));
    SetNavigationText(NAVIGATION_BACK, false, VeskString(""));
}

// Resets the texts and empties the bar each time the window opens.
void CWinLoadMenu::OnOpening() {
    SetLabelText(GetLoadTitleLabel(), VeskString(""));
    SetLabelText(GetInfoLabel(), VeskString(""));
    SetLabelTextID(GetLoadingLabel(), kLoadingTextId);
    if (CVeskMenuControlSlider* pkSlider = GetProgressSlider()) pkSlider->SetValue(0);
}

// With no focused control, RouteAction has nothing past the window's hook to send actions to.
void CWinLoadMenu::OnOpened() { ClearFocus(); }

// One load step runs per Update, after the base window has updated.
void CWinLoadMenu::Update() {
    CAppStateWindow::Update();
    RunStep();
}

void CWinLoadMenu::StoreStep(int32_t iStep) {
    SetWindowResult(iStep);
    // Multiplying before dividing keeps integer division from dropping to 0: with a maximum of
    // 100, step 6 of a count of 24 gives 600 / 24 = 25.
    if (CVeskMenuControlSlider* pkSlider = GetProgressSlider()) pkSlider->SetValue(iStep * pkSlider->GetMaximum() / kStepCount);
}

void CWinLoadMenu::RunStep() {
    const int32_t iStep = GetStep();
    CAppDataManager& kData = CAppDataManager::Get();
    switch (iStep) {
        // Step 0 loads nothing and only moves on to step 1.
        case 0: StoreStep(1); return;
        case 1: {
            // There is no step 2: the bar jumps from 1 to 3.
            CVeskRCPtr<CWinInfo> spInfo = new CWinInfo(m_pkInitialize);
            spInfo->Load();
            // Without an initialize state the popup is still built and loaded but handed to no
            // one.
            if (m_pkInitialize) m_pkInitialize->SetInfoPopup(spInfo.Get());
            StoreStep(3);
            return;
        }
        case 3: {
            CVeskRCPtr<CWinYesNo> spYesNo = new CWinYesNo(m_pkInitialize);
            spYesNo->Load();
            if (m_pkInitialize) m_pkInitialize->SetYesNoPopup(spYesNo.Get());
            StoreStep(4);
            return;
        }
        case 4:
            kData.GetMenuData().LoadTrackImages(kData.GetDatabase());
            StoreStep(5);
            return;
        case 5:
            kData.GetMenuData().LoadCarImages(kData.GetDatabase());
            StoreStep(6);
            return;
        // The final step; storing kStepCount fills the bar, since kStepCount times the maximum
        // over kStepCount is the maximum.
        case kSoundStep:
            CAppStateMenuInitialize::LoadMenuSounds();
            Close();
            StoreStep(kStepCount);
            return;
        default: break;
    }
    // Step 2, negative steps and steps after kSoundStep do nothing here.
    if (iStep < kFirstWindowStep || iStep > kLastWindowStep) return;
    // Step 6 takes entry 0, the championship window for SLOT_CHAMPIONSHIP, and step 21 takes entry
    // 15, the sound window.
    const WindowStep& kWindowStep = kWindowSteps[iStep - kFirstWindowStep];
    CVeskRCPtr<CAppStateWindow> spWindow = kWindowStep.pfnMake(m_pkInitialize);
    spWindow->Load();
    if (m_pkInitialize) m_pkInitialize->SetWindow(kWindowStep.eSlot, spWindow.Get());
    StoreStep(iStep + 1);
}
