#pragma once
// One race of a league.
// Its columns follow "Id" in this order.
#include "game/database/CFixedPropFK.h"
#include "game/database/CFixedPropInt.h"
#include "game/database/CFixedRecord.h"

class CFDLeagueRace : public CFixedRecord {
public:
    CFDLeagueRace();
    ~CFDLeagueRace() override;

    // Key of the Track table.
    CFixedPropFK* GetTrackId() const { return m_pkTrackId; }
    CFixedPropInt* GetTimeOfDay() const { return m_pkTimeOfDay; }
    CFixedPropInt* GetLaps() const { return m_pkLaps; }

private:
    // Held by the property array.
    CFixedPropFK* m_pkTrackId = nullptr;
    CFixedPropInt* m_pkTimeOfDay = nullptr;
    CFixedPropInt* m_pkLaps = nullptr;
};

// The record the game creates; it adds nothing.
class CLeagueRace : public CFDLeagueRace {
public:
    ~CLeagueRace() override;
};
