#pragma once
// The root of the game's state tree: phases 0 boot, 1 initialize (the menus), 2 run (one race),
// 3 finalize, 4 end. The menu mode and game mode that the boot reads choose the states of phases
// 1 to 3:
//   menu mode (phases 1 and 3): 0 the menus, 1 the text test menus, 2 none (initialize gives 1,
//   finalize 0), anything else no state;
//   game mode (phase 2): 0 a race, 1 the test run, 2 none, 3 a race straight after loading,
//   anything else no state.
#include "game/app/CAppStateApplication.h"

class CAppStateGame : public CAppStateApplication {
public:
    CAppStateGame() : CAppStateApplication("CAppStateGame", 0) {}
    ~CAppStateGame() override;

    CVeskRCPtr<CAppState> CreatePhase0(int iPhase) override;
    CVeskRCPtr<CAppState> CreatePhase1(int iPhase) override;
    CVeskRCPtr<CAppState> CreatePhase2(int iPhase) override;
    CVeskRCPtr<CAppState> CreatePhase3(int iPhase) override;

    // A phase that a mode leaves without a state would hold the root in it for ever, and the
    // program would never end: the root logs the modes and finishes instead.
    void Update() override;
};
