#pragma once
// The intro (2), line-up (3) and countdown (4) of a race: runs the race until the skip key or
// the end of a director's phase. The countdown cannot be skipped.
#include "game/race/CAppRaceSubState.h"

class CAppStateWaitForSkip : public CAppRaceSubState {
public:
    CAppStateWaitForSkip(int iNumber, CGameControllerBase* pkController);
    ~CAppStateWaitForSkip() override;

    void Enter() override;
    void Leave() override;
    void Update() override;
    void Render(int iPass) override;
};
