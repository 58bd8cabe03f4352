/*
 * Builds a debug race record: a key into the Track table, then integers for play mode, lap count,
 * car count and best lap time.
 */
#include "game/database/CFDRace.h"

CFDRace::CFDRace() {
    m_pkTrackId = Add<CFixedPropFKType>("TrackId");
    m_pkTrackId->SetTargetTable("Track");
    m_pkPlayMode = Add<CFixedPropIntType>("PlayMode");
    m_pkLapCount = Add<CFixedPropIntType>("LapCount");
    m_pkRaceCarCount = Add<CFixedPropIntType>("RaceCarCount");
    m_pkBestLapTime = Add<CFixedPropIntType>("BestLapTime");
}

CFDRace::~CFDRace() = default;

CRace::~CRace() = default;
