#pragma once
// A race of the debug start menu, on a track.
// Its columns follow "Id" in this order.
#include "game/database/CFixedPropFK.h"
#include "game/database/CFixedPropInt.h"
#include "game/database/CFixedRecord.h"

class CFDRace : public CFixedRecord {
public:
    CFDRace();
    ~CFDRace() override;

    // Key of the Track table.
    CFixedPropFK* GetTrackId() const { return m_pkTrackId; }
    CFixedPropInt* GetPlayMode() const { return m_pkPlayMode; }
    CFixedPropInt* GetLapCount() const { return m_pkLapCount; }
    CFixedPropInt* GetRaceCarCount() const { return m_pkRaceCarCount; }
    CFixedPropInt* GetBestLapTime() const { return m_pkBestLapTime; }

private:
    // Held by the property array.
    CFixedPropFK* m_pkTrackId = nullptr;
    CFixedPropInt* m_pkPlayMode = nullptr;
    CFixedPropInt* m_pkLapCount = nullptr;
    CFixedPropInt* m_pkRaceCarCount = nullptr;
    CFixedPropInt* m_pkBestLapTime = nullptr;
};

// The record the game creates; it adds nothing.
class CRace : public CFDRace {
public:
    ~CRace() override;
};
