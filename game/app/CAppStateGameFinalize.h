#pragma once
// Phase 3 with the menus: turns the choice made after the race into the root's next phase.
#include <cstdint>

#include "game/app/CAppState.h"

class CAppStateGameFinalize : public CAppState {
public:
    explicit CAppStateGameFinalize(int iNumber);
    ~CAppStateGameFinalize() override;

    // The root reads the result whether or not the state is finished.
    void Enter() override;

    // 1 and 3 another race (1); 2, 4, 5 and 6 back to the menus (2); anything else the end (0).
    static int ResultOfChoice(int32_t iPostRaceChoice);
};
