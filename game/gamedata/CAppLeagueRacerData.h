#pragma once
// One racer of the league run: sixteen values that the menus fill. The first is the racer's
// player id; the first four, the sixth, seventh and eighth become the race's player info.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskObject.h"

class CAppLeagueRacerData : public CVeskObjectNoCopy {
public:
    static constexpr int kValueCount = 16;

    int32_t m_aiValues[kValueCount] = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};
};
