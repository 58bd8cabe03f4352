#pragma once
// One race of the league run: its track, time of day and laps.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskObject.h"

class CAppLeagueTrackData : public CVeskObjectNoCopy {
public:
    int32_t m_iTrackId = 0;
    int32_t m_iTimeOfDay = 0;
    int32_t m_iLaps = 0;
};
