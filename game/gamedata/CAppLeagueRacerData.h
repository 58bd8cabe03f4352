#pragma once
// One racer of the league run: sixteen values that the menus fill. The first is the racer's
// player id; the first four, the sixth, seventh and eighth become the race's player info.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskObject.h"

class CAppLeagueRacerData : public CVeskObjectNoCopy {
public:
    static constexpr int kValueCount = 16;

    int32_t m_aiValues[kValueCount] = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};

    int32_t GetPlayerId() const { return m_aiValues[0]; }
    // 3 police car, 4 fugitive.
    int32_t GetRole() const { return m_aiValues[6]; }

    // The outcome of the last race, written by the race's finish: 0 placed, 1 wrecked, 2 out of
    // time (or, for the placements the menus force, the state they give); place from 1.
    int32_t m_iResultState = 0;
    float m_fResultTime = 0.0f;
    float m_fResultBestLap = 0.0f;
    int32_t m_iResultPlace = 0;
};
