#pragma once
// Phase 0 of the game: reads the menu and game modes of [Boot] into the data manager, then runs
// the intro sequence between two empty steps.
#include <cstdint>

#include "game/app/CAppState.h"

class CAppStateGameBoot : public CAppState {
public:
    explicit CAppStateGameBoot(int iNumber);
    ~CAppStateGameBoot() override;

    void Enter() override;
    void Update() override;

    // 0 and 3 an empty step, 2 the intro sequence; each replaces the child.
    void GoToStep(int iStep);

    int32_t GetMenuMode() const { return m_iMenuMode; }
    int32_t GetGameMode() const { return m_iGameMode; }

private:
    int32_t m_iMenuMode = 1;
    int32_t m_iGameMode = 1;
};
