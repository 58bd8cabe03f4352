#pragma once
// After the finish: the computer takes over the cars, the results are recorded and the post-race
// menu is shown. Its autopilots and menu are prepared ahead, after loading.
#include "game/race/CAppRaceSubState.h"

class CAppSubStateGameFinished : public CAppRaceSubState {
public:
    explicit CAppSubStateGameFinished(CGameControllerBase* pkController);
    ~CAppSubStateGameFinished() override;

    void Prepare();
    void ReleasePrepared();
    bool IsPrepared() const { return m_bPrepared; }

    void Enter() override;
    void Leave() override;

private:
    bool m_bPrepared = false;
};
