#pragma once
// Phase 3 of the text test flow: result 0, so the game ends after the test run.
#include "game/app/CAppState.h"

class CAppStateFakeGameFinalize : public CAppState {
public:
    explicit CAppStateFakeGameFinalize(int iNumber) : CAppState("AppStateFakeGameFinalize", iNumber) {}
    ~CAppStateFakeGameFinalize() override;

    void Enter() override { SetFinished(true); }
};
