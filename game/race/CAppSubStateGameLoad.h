#pragma once
// Loads the race one step per frame behind the loading screen. The child's number is the step:
// 1 the level (several frames), 2 the sounds, 3 the track settings, 4 the preload list, 5 the
// level's objects (several frames), 6 the players, 8 the visibility, 9 the end of loading, 10 done.
// "Debug.log" gets the time from the first loading step to the race's first frame, when the
// loader gives way.
#include <cstdint>

#include "game/race/CAppRaceSubState.h"
#include "game/race/CLoadingScreen.h"

class CAppSubStateGameLoad : public CAppRaceSubState {
public:
    static constexpr int kTotalSteps = 100;
    // The progress the object creation may reach before it has finished.
    static constexpr int kCreationCeiling = 95;

    explicit CAppSubStateGameLoad(CGameControllerBase* pkController);
    ~CAppSubStateGameLoad() override;

    void Enter() override;
    void Leave() override;
    void Update() override;
    void Render(int iPass) override;

    CLoadingScreen& GetLoadingScreen() { return m_kLoadingScreen; }

protected:
    // The level's incremental object creation ("Physics" first) as a child numbered 5.
    virtual CAppState* CreateObjectsState();

private:
    void Step(int iStep);

    CLoadingScreen m_kLoadingScreen;
    // The performance counter when loading began; 0 before Enter.
    int64_t m_iLoadStart = 0;
};
