/*
 * Builds a default best lap record: a key into the Track table, the lap time as an integer, then
 * the holder's name.
 */
#include "game/database/CFDTrackBestLapTime.h"

CFDTrackBestLapTime::CFDTrackBestLapTime() {
    m_pkTrackId = Add<CFixedPropFKType>("TrackId");
    m_pkTrackId->SetTargetTable("Track");
    m_pkBestLapTime = Add<CFixedPropIntType>("BestLapTime");
    m_pkName = Add<CFixedPropStringType>("Name");
}

CFDTrackBestLapTime::~CFDTrackBestLapTime() = default;

CTrackBestLapTime::~CTrackBestLapTime() = default;
