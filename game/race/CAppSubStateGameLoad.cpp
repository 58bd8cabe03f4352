/*
 * Loads a race across frames. Enter starts the timer and the loading screen and makes the level
 * step the child. Each Update reads the current step from the child's number, runs that step on
 * the controller, advances the screen and puts in the next step's child. A missing child reads as
 * done and finishes the sub-state. Leave logs the time, releases the screen and purges shared
 * textures.
 */
#include "game/race/CAppSubStateGameLoad.h"

#include "Libraries/SgSDK/core/SgSharedTextureMap.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/app/CAppStateNull.h"
#include "game/app/CAppStateWrappingGameState.h"
#include "game/objects/CVeskGameLevelStateCreateObjects.h"
#include "game/race/CAppLevel.h"
#include "platform/win32/Win32Time.h"

namespace {

// The values are the children's numbers, as Update's switch reads them.
enum LoadStep {
    STEP_LEVEL = 1,
    STEP_SOUND = 2,
    STEP_TRACK_SETTINGS = 3,
    STEP_PRELOAD = 4,
    STEP_OBJECTS = 5,
    STEP_PLAYERS = 6,
    STEP_VISIBILITY = 8,
    STEP_FINISH = 9,
    STEP_DONE = 10,
};

}  // namespace

CAppSubStateGameLoad::CAppSubStateGameLoad(CGameControllerBase* pkController)
    : CAppRaceSubState("AppSubStateGameLoad", 1, pkController) {}

CAppSubStateGameLoad::~CAppSubStateGameLoad() {
    Stop();
    m_kLoadingScreen.Release();
}

void CAppSubStateGameLoad::Enter() {
    CAppRaceSubState::Enter();
    // A failed counter read leaves 0, which makes Leave skip the timing log.
    if (!QueryPerformanceCounter(&m_iLoadStart)) m_iLoadStart = 0;
    m_kLoadingScreen.Start(kTotalSteps);
    m_kLoadingScreen.Advance();
    Step(STEP_LEVEL);
    // The run phase enters this state in its update and the frame is drawn before this state's
    // first update: the screen's level runs once now, or its window, never updated, is not drawn.
    m_kLoadingScreen.Update();
}

void CAppSubStateGameLoad::Leave() {
    int64_t iNow = 0;
    int64_t iFrequency = 0;
    if (m_iLoadStart != 0 && QueryPerformanceCounter(&iNow) && QueryPerformanceFrequency(&iFrequency) && iFrequency > 0) {
        VeskDebugLog(VeskString::Format("Race loading took %.3f s",
                                        static_cast<double>(iNow - m_iLoadStart) / static_cast<double>(iFrequency))
                         .GetText());
    }
    m_iLoadStart = 0;
    m_kLoadingScreen.Release();
    SetChildState(nullptr);
    // Textures that only the loader's shared map still holds belonged to the screen.
    SgPurgeSharedTextures();
}

void CAppSubStateGameLoad::Step(int iStep) {
    // Every step but the object creation is a null state that carries only the step's number.
    SetChildState(iStep == STEP_OBJECTS ? CreateObjectsState() : new CAppStateNull(iStep));
}

CAppState* CAppSubStateGameLoad::CreateObjectsState() {
    CGameControllerBase* pkController = GetController();
    CAppLevel* pkLevel = pkController ? pkController->GetAppLevel() : nullptr;
    // Without a level, a null state still carries number 5, so the step sequence is kept.
    if (!pkLevel) return new CAppStateNull(STEP_OBJECTS);
    auto* pkCreate = new CVeskGameLevelStateCreateObjects(pkLevel);
    CVeskArray<VeskString> kOrder;
    kOrder.Add(VeskString("Physics"));
    pkCreate->SetCreationOrder(kOrder);
    return new CAppStateWrappingGameState(pkCreate, STEP_OBJECTS);
}

void CAppSubStateGameLoad::Update() {
    CAppState::Update();
    CAppState* pkChild = GetChildState();
    CGameControllerBase* pkController = GetController();
    CLoadingScreen& kScreen = m_kLoadingScreen;
    // No child reads as STEP_DONE, which reaches the default case and finishes.
    const int iStep = pkChild ? pkChild->GetNumber() : STEP_DONE;
    const bool bChildFinished = !pkChild || pkChild->IsFinished();
    switch (iStep) {
        case STEP_LEVEL:
            // The level step repeats each frame while LoadLevelStep returns true, advancing the
            // screen every time.
            if (!pkController || !pkController->LoadLevelStep()) Step(STEP_SOUND);
            kScreen.Advance();
            break;
        case STEP_SOUND:
            if (pkController) pkController->LoadSound();
            kScreen.Advance();
            Step(STEP_TRACK_SETTINGS);
            break;
        case STEP_TRACK_SETTINGS:
            if (pkController) pkController->LoadTrackSettings();
            kScreen.Advance();
            Step(STEP_PRELOAD);
            break;
        case STEP_PRELOAD:
            if (pkController) pkController->Preload();
            kScreen.Advance();
            Step(STEP_OBJECTS);
            break;
        case STEP_OBJECTS:
            if (bChildFinished) {
                // When creation ends, the bar is set just below the ceiling, or just below the
                // total if that is smaller, then advanced; with 100 steps it is set to 94 before
                // the Advance. While creation runs, the bar advances one per frame but stops at
                // 95.
                kScreen.SetCurrent(kScreen.GetTotal() >= kCreationCeiling + 1 ? kCreationCeiling - 1 : kScreen.GetTotal() - 1);
                kScreen.Advance();
                Step(STEP_PLAYERS);
            } else if (kScreen.GetCurrent() < kCreationCeiling) {
                kScreen.Advance();
            }
            break;
        case STEP_PLAYERS:
            if (pkController) pkController->CreatePlayers();
            kScreen.Advance();
            Step(STEP_VISIBILITY);
            break;
        case STEP_VISIBILITY:
            // These two steps call the controller each frame until their child reports finished.
            if (pkController) pkController->CreateVisibility();
            if (bChildFinished) {
                Step(STEP_FINISH);
                kScreen.Advance();
            }
            break;
        case STEP_FINISH:
            if (pkController) pkController->FinishLoading();
            if (bChildFinished) {
                Step(STEP_DONE);
                kScreen.Advance();
            }
            break;
        default: SetFinished(true); break;
    }
    // The screen updates every frame, after the step has run.
    kScreen.Update();
}

void CAppSubStateGameLoad::Render(int iPass) {
    // Nothing is drawn once the screen's level is gone.
    if (m_kLoadingScreen.HasLevel()) m_kLoadingScreen.Render(iPass);
}
