#pragma once
// Phase 1 of the text test flow: the fake menu, then its options; the options' "Back" shows the
// fake menu again, their "Run Game" starts the test run (result 1).
#include "game/app/CAppState.h"

class CAppStateFakeGameInitialize : public CAppState {
public:
    explicit CAppStateFakeGameInitialize(int iNumber);
    ~CAppStateFakeGameInitialize() override;

    void Enter() override;
    void Update() override;
};
