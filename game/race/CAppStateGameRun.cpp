/*
 * Top-level race state. Enter builds a fresh controller and starts the load child. After that,
 * Update advances through load, intro, line up, countdown, race, finished and end, each time the
 * current child reports it has finished. GoToSubState sets the level flags, the directors' phase,
 * the music and the group volumes for each step. The race and finished sub-states are kept and
 * reused; every other child is made anew. Leave and the destructor release the sub-states before
 * the controller they were given.
 */
#include "game/race/CAppStateGameRun.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/app/CAppStateNull.h"
#include "game/app/CApplication.h"
#include "game/race/CAppGameCtrl1PlayerRace.h"
#include "game/race/CAppStateWaitForSkip.h"
#include "game/race/CAppSubStateGameLoad.h"
#include "game/world/CRaceGameLevel.h"
#include "menus/cheats/CAppMenuActionHandlerCheat.h"

namespace {

// Groups the race turns down for the outro and back up at its end.
constexpr float kOutroGameFxVolume = 0.33f;
// Duration of each music fade used below.
constexpr float kMusicFadeSeconds = 0.3f;

// Null without an application; every sound step below is then skipped.
CAppSoundManager* RunSoundManager() {
    CApplication* pkApp = GetApplication();
    return pkApp ? &pkApp->GetSoundManager() : nullptr;
}

}  // namespace

CAppStateGameRun::CAppStateGameRun(int iNumber) : CAppState("AppStateGameRun", iNumber) {}

CAppStateGameRun::~CAppStateGameRun() {
    // Stop runs before anything it might use is released.
    Stop();
    ReleaseOutro();
    m_spRaceSubState.Release();
    m_spFinishedSubState.Release();
    m_spController.Release();
}

CVeskRCPtr<CGameControllerBase> CAppStateGameRun::CreateController() { return new CAppGameCtrl1PlayerRace; }

bool CAppStateGameRun::IsDemoRun() const {
    const CGameRunSettings* pkSettings = CAppDataManager::Get().GetRunSettings();
    // A run counts as a demo only when run settings exist and the flag is non-zero.
    return pkSettings && pkSettings->m_byDemoRun != 0;
}

void CAppStateGameRun::SelectPhase(const char* pcPhase) {
    if (!m_spController.IsValid()) return;
    const auto& kDirectors = m_spController->GetDirectors();
    for (int i = 0; i < kDirectors.GetCount(); ++i) {
        // Null entries are skipped; every other entry is treated as a cinematic director.
        if (auto* pkDirector = static_cast<CVeskGameObjectCinematicDirector*>(kDirectors[i].Get()))
            pkDirector->SelectPhase(pcPhase);
    }
}

void CAppStateGameRun::ReleaseOutro() {
    m_spOutro.Release();
}

void CAppStateGameRun::Enter() {
    // A new controller on every entry, so nothing carries over from a previous race.
    m_spController = CreateController();
    CApplication* pkApp = GetApplication();
    CVeskIniFile* pkIni = pkApp ? pkApp->GetApplicationIni() : nullptr;
    if (CVeskIniSection* pkGeneral = pkIni ? pkIni->GetOrAddSection("General") : nullptr) {
        // Stays false when the application INI is missing.
        m_bLevelIntroduction = pkGeneral->GetBoolOrAdd("EnableLevelIntroduction", false);
    }
    SetActionHandler(new CAppMenuActionHandlerCheat);
    GoToSubState(SUB_LOAD);
}

void CAppStateGameRun::Leave() {
    // The pause menu is detached before the race sub-state is released.
    if (m_spRaceSubState.IsValid()) m_spRaceSubState->SetPauseMenu(nullptr);
    m_spRaceSubState.Release();
    if (m_spFinishedSubState.IsValid()) m_spFinishedSubState->ReleasePrepared();
    m_spFinishedSubState.Release();
    if (m_spController.IsValid()) {
        // Shutdown (music) runs before the level is let go, and both before the controller
        // reference is dropped.
        m_spController->Shutdown();
        m_spController->ReleaseLevel();
    }
    m_spController.Release();
    SetActionHandler(nullptr);
    SetChildState(nullptr);
}

void CAppStateGameRun::GoToSubState(int iSubState) {
    CAppSoundManager* pkSound = RunSoundManager();
    CGameControllerBase* pkController = m_spController.Get();
    CRaceGameLevel* pkLevel = pkController ? pkController->GetLevel() : nullptr;
    const bool bDemo = IsDemoRun();
    // Steps can chain recursively in one call. For a demo without an introduction, SUB_INTRO goes
    // to SUB_LINE_UP, which goes straight on to SUB_COUNTDOWN.
    switch (iSubState) {
        case SUB_LOAD: SetChildState(new CAppSubStateGameLoad(pkController)); break;
        case SUB_INTRO:
            if (pkLevel) {
                pkLevel->SetRaceRunning(false);
                pkLevel->SetPhysicsRunning(true);
            }
            // The clock is restarted here because a later step may have stopped it.
            if (pkController) pkController->SetClockStopped(false);
            if (pkSound) pkSound->GetMusic().Restart();
            if (m_bLevelIntroduction) {
                SelectPhase("Intro");
                SetChildState(new CAppStateWaitForSkip(SUB_INTRO, pkController));
            } else {
                GoToSubState(SUB_LINE_UP);
            }
            break;
        case SUB_LINE_UP:
            if (bDemo) {
                GoToSubState(SUB_COUNTDOWN);
            } else {
                SelectPhase("Line up");
                SetChildState(new CAppStateWaitForSkip(SUB_LINE_UP, pkController));
            }
            break;
        case SUB_COUNTDOWN:
            SelectPhase("Countdown");
            // Music drops to half during the countdown and returns to full in the race; demo runs
            // leave the music alone.
            if (!bDemo && pkSound) pkSound->GetMusic().FadeTo(0.5f, kMusicFadeSeconds);
            SetChildState(new CAppStateWaitForSkip(SUB_COUNTDOWN, pkController));
            break;
        case SUB_RACE:
            if (pkLevel) pkLevel->SetRaceRunning(true);
            SelectPhase("Race");
            if (!bDemo && pkSound) pkSound->GetMusic().FadeTo(1.0f, kMusicFadeSeconds);
            // Usually already built with its pause menu by PrepareSubStates; one made here gets no
            // pause menu.
            if (!m_spRaceSubState.IsValid()) m_spRaceSubState = new CAppSubStateGamePlay(pkController);
            SetChildState(m_spRaceSubState.Get());
            break;
        case SUB_FINISHED:
            if (!bDemo && pkSound) {
                pkSound->GetMusic().FadeTo(0.0f, kMusicFadeSeconds);
                // Game effects drop to 0.33 and turbo goes silent. SUB_END restores both to 1.0.
                pkSound->SetGroupVolume(CAppSoundManager::GROUP_GAMEFX, kOutroGameFxVolume);
                pkSound->SetGroupVolume(CAppSoundManager::GROUP_TURBO, 0.0f);
                ReleaseOutro();
                m_spOutro = pkSound->CreateSource("OUTRO", 0);
                // The music is stopped only when the outro source could be created.
                if (m_spOutro.IsValid()) {
                    m_spOutro->Play(false);
                    pkSound->GetMusic().Stop();
                }
            }
            if (!m_spFinishedSubState.IsValid()) m_spFinishedSubState = new CAppSubStateGameFinished(pkController);
            SetChildState(m_spFinishedSubState.Get());
            break;
        case SUB_END:
            if (pkSound) pkSound->GetMusic().Stop();
            if (m_spOutro.IsValid()) m_spOutro->Stop();
            ReleaseOutro();
            if (pkSound) {
                // All sounds are stopped before the three groups go back to full volume.
                pkSound->StopAllSounds();
                pkSound->SetGroupVolume(CAppSoundManager::GROUP_GAMEFX, 1.0f);
                pkSound->SetGroupVolume(CAppSoundManager::GROUP_GAMESOUND, 1.0f);
                pkSound->SetGroupVolume(CAppSoundManager::GROUP_TURBO, 1.0f);
            }
            SetChildState(new CAppStateNull(SUB_END));
            break;
        default: break;
    }
}

// Runs once loading has finished. It builds the race sub-state with its pause menu and the
// prepared finished sub-state, so the race needs no further loading. Unused INI files are then
// purged.
void CAppStateGameRun::PrepareSubStates() {
    if (!m_spRaceSubState.IsValid()) {
        m_spRaceSubState = new CAppSubStateGamePlay(m_spController.Get());
        if (!m_spRaceSubState->GetPauseMenu()) {
            CVeskRCPtr<CAppStateMenuPause> spPause = new CAppStateMenuPause(1);
            spPause->CreateWindows();
            m_spRaceSubState->SetPauseMenu(spPause.Get());
        }
    }
    if (!m_spFinishedSubState.IsValid()) {
        m_spFinishedSubState = new CAppSubStateGameFinished(m_spController.Get());
        m_spFinishedSubState->Prepare();
    }
    if (CVeskIniFileSystem* pkInis = CVeskIniFileSystem::GetDefault()) pkInis->PurgeUnused();
}

void CAppStateGameRun::Update() {
    // The base update runs the current child first; its finished flag is checked afterwards.
    CAppState::Update();
    const CAppState* pkChild = GetChildState();
    if (!pkChild || !pkChild->IsFinished()) return;
    switch (pkChild->GetNumber()) {
        case SUB_LOAD:
            PrepareSubStates();
            // Game mode 3 goes straight to the race, skipping intro, line up and countdown.
            GoToSubState(CAppDataManager::Get().m_iGameMode == 3 ? SUB_RACE : SUB_INTRO);
            break;
        case SUB_INTRO: GoToSubState(SUB_LINE_UP); break;
        case SUB_LINE_UP: GoToSubState(SUB_COUNTDOWN); break;
        case SUB_COUNTDOWN: GoToSubState(SUB_RACE); break;
        // A non-zero race result shows the finished screen; zero goes directly to the end.
        case SUB_RACE: GoToSubState(pkChild->GetResult() != 0 ? SUB_FINISHED : SUB_END); break;
        case SUB_FINISHED: GoToSubState(SUB_END); break;
        // Only the end child finishing ends this state itself.
        case SUB_END: SetFinished(true); break;
        default: break;
    }
}
