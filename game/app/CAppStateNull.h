#pragma once
// The state that is finished from the start and does nothing: an empty phase, or the end.
#include "game/app/CAppState.h"

class CAppStateNull : public CAppState {
public:
    explicit CAppStateNull(int iNumber = 0, int iResult = 0);
    ~CAppStateNull() override;

    bool IsFinished() const override { return true; }
    void SetFinished(bool) override {}
    void Enter() override {}
    void Leave() override {}
    void Update() override {}
    void Render(int) override {}
    void ProcessInput() override {}
    void PostUpdate() override {}
};
