/*
 * Picks the concrete state for each phase of the root from the two modes stored in the data
 * manager, and ends the game when a phase gets no state. The boot of phase 0 is fixed; the modes
 * it stores decide phases 1 to 3, and a mode value without a case gives null.
 */
#include "game/app/CAppStateGame.h"

#include "Libraries/vesksupport2/VeskLog.h"
#include "game/app/CAppStateFakeGameFinalize.h"
#include "game/app/CAppStateFakeGameInitialize.h"
#include "game/app/CAppStateFakeGameRun.h"
#include "game/app/CAppStateGameBoot.h"
#include "game/app/CAppStateGameFinalize.h"
#include "game/app/CAppStateGameInitialize.h"
#include "game/app/CAppStateNull.h"
#include "game/gamedata/CAppDataManager.h"
#include "game/race/CAppStateGameRun.h"

CAppStateGame::~CAppStateGame() = default;

CVeskRCPtr<CAppState> CAppStateGame::CreatePhase0(int iPhase) { return new CAppStateGameBoot(iPhase); }

CVeskRCPtr<CAppState> CAppStateGame::CreatePhase1(int iPhase) {
    switch (CAppDataManager::Get().m_iMenuMode) {
        case 0: return new CAppStateGameInitialize(iPhase);
        case 1: return new CAppStateFakeGameInitialize(iPhase);
        // With no menus this is a finished empty state whose result 1 goes straight on to the race
        // phase.
        case 2: return new CAppStateNull(iPhase, 1);
        default: return nullptr;
    }
}

CVeskRCPtr<CAppState> CAppStateGame::CreatePhase2(int iPhase) {
    switch (CAppDataManager::Get().m_iGameMode) {
        case 0:
        // Mode 3 uses the same race state as mode 0.
        case 3: return new CAppStateGameRun(iPhase);
        case 1: return new CAppStateFakeGameRun(iPhase);
        case 2: return new CAppStateNull(iPhase, 0);
        default: return nullptr;
    }
}

CVeskRCPtr<CAppState> CAppStateGame::CreatePhase3(int iPhase) {
    switch (CAppDataManager::Get().m_iMenuMode) {
        case 0: return new CAppStateGameFinalize(iPhase);
        case 1: return new CAppStateFakeGameFinalize(iPhase);
        case 2: return new CAppStateNull(iPhase, 0);
        default: return nullptr;
    }
}

void CAppStateGame::Update() {
    CAppStateApplication::Update();
    // A finished root, or one with a child still running, is the normal case; only an unfinished
    // root left without a child falls through to the log.
    if (IsFinished() || GetChildState()) return;
    const CAppDataManager& kData = CAppDataManager::Get();
    VeskErrorLog(VeskString::Format("CAppStateGame: no state for menu mode %d and game mode %d; the game ends",
                                    static_cast<int>(kData.m_iMenuMode), static_cast<int>(kData.m_iGameMode))
                     .GetText());
    SetFinished(true);
}
