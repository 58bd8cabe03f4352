/*
 * Builds a league race record: a key into the Track table, then the time of day and the lap count.
 */
#include "game/database/CFDLeagueRace.h"

CFDLeagueRace::CFDLeagueRace() {
    m_pkTrackId = Add<CFixedPropFKType>("TrackId");
    m_pkTrackId->SetTargetTable("Track");
    m_pkTimeOfDay = Add<CFixedPropIntType>("TimeOfDay");
    m_pkLaps = Add<CFixedPropIntType>("Laps");
}

CFDLeagueRace::~CFDLeagueRace() = default;

CLeagueRace::~CLeagueRace() = default;
