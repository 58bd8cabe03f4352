#pragma once
// Phase 2 of the text test flow: no race. Its Enter marks it finished, which Start undoes, so it
// also finishes at its first update and the flow goes on to its finalize.
#include "game/app/CAppState.h"

class CAppStateFakeGameRun : public CAppState {
public:
    explicit CAppStateFakeGameRun(int iNumber) : CAppState("AppStateFakeGameRun", iNumber) {}
    ~CAppStateFakeGameRun() override;

    void Enter() override { SetFinished(true); }
    void Update() override { SetFinished(true); }
};
