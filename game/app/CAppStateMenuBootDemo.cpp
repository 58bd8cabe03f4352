/*
 * Drives the boot's intro sequence as a chain of steps: GoToStep sets up a step. Steps with
 * nothing to wait for call NextStep at once. The others hand a window or the video sub state to
 * the child slot and wait for Update to see it finished. The memory card and language windows are
 * built in Enter and the title screen on first use; all three are held until Leave or destruction.
 * From the title screen the chain either loops back to the videos or ends with result 1.
 */
#include "game/app/CAppStateMenuBootDemo.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "game/app/CAppSubStateIntro.h"
#include "game/app/CApplication.h"
#include "game/app/CApplicationState.h"
#include "input/CVeskDirectInputDevice.h"
#include "input/CVeskInputManager.h"
#include "menus/CAppStateMenuInitialize.h"
#include "shell/CVeskSgRendererSettings.h"

CAppStateMenuBootDemo::CAppStateMenuBootDemo() : CAppStateMenu("AppStateMenuBootDemo", 2) {}

CAppStateMenuBootDemo::~CAppStateMenuBootDemo() {
    // Stops the state before dropping the windows it may still hold as its child.
    Stop();
    m_spMemoryCard.Release();
    m_spSelectLanguage.Release();
    m_spSplash.Release();
}

void CAppStateMenuBootDemo::LoadMenuSounds() {
    CApplication* pkApp = GetApplication();
    if (!pkApp) return;
    pkApp->GetSoundManager().StopAllSounds();
    // Without an application neither the stop nor the loading happens.
    CAppStateMenuInitialize::LoadMenuSounds();
}

void CAppStateMenuBootDemo::Enter() {
    // The menu context is set before the base Enter runs.
    CAppDataManager::Get().GetMenuData().SetMenuContext(CAppMenuData::MENU_CONTEXT_BOOT);
    CAppStateMenu::Enter();
    CreatePopups();
    LoadMenuSounds();
    m_spMemoryCard = new CWinMemoryCard(this);
    m_spSelectLanguage = new CWinSelectLanguage(this);
    m_spMemoryCard->Load();
    m_spSelectLanguage->Load();
    // m_iStep starts at 0, so this first step never hits the same-step check.
    GoToStep(STEP_LANGUAGE);
}

void CAppStateMenuBootDemo::Leave() {
    CAppStateMenu::Leave();
    if (CApplication* pkApp = GetApplication()) pkApp->GetSoundManager().StopAllSounds();
    m_spMemoryCard.Release();
    m_spSelectLanguage.Release();
    m_spSplash.Release();
}

void CAppStateMenuBootDemo::SelectLanguage() {
    CApplication* pkApp = GetApplication();
    CVeskIniFile* pkIni = pkApp ? pkApp->GetApplicationIni() : nullptr;
    const int iValue = pkIni ? pkIni->GetInt("general", "Language", 0) : 0;
    CAppDataManager& kData = CAppDataManager::Get();
    // A value outside Dutch to German falls back to English. Miles per hour follow the raw value,
    // not the chosen language, so the fallback alone does not turn them on.
    const bool bKnown = iValue >= CAppDataManager::LANGUAGE_DUTCH && iValue <= CAppDataManager::LANGUAGE_GERMAN;
    kData.SetLanguage(bKnown ? iValue : CAppDataManager::LANGUAGE_ENGLISH);
    if (iValue == CAppDataManager::LANGUAGE_ENGLISH) kData.SetMilesPerHour(1);
    kData.LoadLanguageTexts();
}

void CAppStateMenuBootDemo::SetDisplay() {
    CApplication* pkApp = GetApplication();
    if (!pkApp) return;
    CAppGameDataOptions& kOptions = pkApp->GetDataManager().GetGameData().GetOptions();
    auto* pkKeyboard = dynamic_cast<CVeskDirectInputDevice*>(pkApp->GetInputManager()->GetDevice(VeskInputKeyboard, 0));
    // Both keys must read exactly 1.0. The forced resolution and depth go into the saved options,
    // not just into this run's renderer.
    if (pkKeyboard && pkKeyboard->GetPropertyValue(kSafeDisplayKey1) == 1.0f &&
        pkKeyboard->GetPropertyValue(kSafeDisplayKey2) == 1.0f) {
        kOptions.m_iResolutionIndex = kSafeResolutionIndex;
        kOptions.m_iColorDepth = 0;
    }
    // When IsShowDialog holds, the options keep any change above but the renderer is left as it
    // is.
    if (pkApp->IsShowDialog()) return;
    CVeskSgRendererSettings kSettings = pkApp->GetRendererSettings();
    kSettings.m_kVendor = VeskString("");
    kSettings.m_iResolution = kOptions.m_iResolutionIndex;
    kSettings.m_iDepth = kOptions.m_iColorDepth;
    kSettings.m_bHardware = true;
    kSettings.m_bFullScreen = true;
    CApplicationState::CheckAndChangeRenderer(*pkApp, kSettings);
}

void CAppStateMenuBootDemo::GoToStep(int32_t iStep) {
    // Repeating the current step does nothing, so a step's child is not rebuilt.
    if (iStep == m_iStep) return;
    m_iStep = iStep;
    // The language step keeps the child slot as it is, since it has no child of its own.
    if (iStep != STEP_LANGUAGE) SetChildState(nullptr);
    switch (iStep) {
        case STEP_LANGUAGE:
            SelectLanguage();
            // Calls back into GoToStep at once, so Enter already ends at the memory card step.
            NextStep();
            break;
        case STEP_MEMORY_CARD:
            m_spMemoryCard->SetMode(CWinMemoryCard::kModeLoad);
            SetChildState(m_spMemoryCard.Get());
            break;
        case STEP_INTRO: {
            CApplication* pkApp = GetApplication();
            CVeskIniFile* pkIni = pkApp ? pkApp->GetApplicationIni() : nullptr;
            // With the intro off, the step is skipped here, before any sub state is made.
            if (pkIni && pkIni->GetBool("General", "DisableIntro", false)) {
                NextStep();
            } else {
                SetChildState(new CAppSubStateIntro);
            }
            break;
        }
        case STEP_DISPLAY:
            SetDisplay();
            NextStep();
            break;
        case STEP_SPLASH:
            LoadMenuSounds();
            // The title screen window is made once and reused when the videos loop back to it.
            if (!m_spSplash.IsValid()) {
                m_spSplash = new CWinSplash(this);
                m_spSplash->Load();
            }
            SetChildState(m_spSplash.Get());
            break;
        case STEP_END:
            SetResult(1);
            SetFinished(true);
            break;
        default: break;
    }
}

void CAppStateMenuBootDemo::NextStep() {
    switch (m_iStep) {
        case STEP_LANGUAGE: GoToStep(STEP_MEMORY_CARD); break;
        case STEP_MEMORY_CARD:
            GoToStep(STEP_INTRO);
            // Sounds are stopped only after the intro step has been set up.
            if (CApplication* pkApp = GetApplication()) pkApp->GetSoundManager().StopAllSounds();
            break;
        case STEP_INTRO: GoToStep(STEP_DISPLAY); break;
        case STEP_DISPLAY: GoToStep(STEP_SPLASH); break;
        case STEP_SPLASH:
            // Only a title screen that timed out goes back to the videos; any other result ends
            // the sequence.
            GoToStep(m_spSplash.IsValid() && m_spSplash->GetResult() == CWinSplash::kResultTimedOut ? STEP_INTRO : STEP_END);
            break;
        default: break;
    }
}

void CAppStateMenuBootDemo::Update() {
    CAppStateMenu::Update();
    const CAppState* pkChild = GetChildState();
    if (pkChild && pkChild->IsFinished()) NextStep();
}

void CAppStateMenuBootDemo::Render(int iPass) {
    // During the videos only the unfinished child draws, not the menu.
    if (m_iStep != STEP_INTRO) {
        CAppStateMenu::Render(iPass);
        return;
    }
    CAppState* pkChild = GetChildState();
    if (pkChild && !pkChild->IsFinished()) pkChild->Render(iPass);
}
