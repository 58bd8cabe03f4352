#pragma once
// A default high score: the best lap of a track.
// Its columns follow "Id" in this order.
#include "game/database/CFixedPropFK.h"
#include "game/database/CFixedPropInt.h"
#include "game/database/CFixedPropString.h"
#include "game/database/CFixedRecord.h"

class CFDTrackBestLapTime : public CFixedRecord {
public:
    CFDTrackBestLapTime();
    ~CFDTrackBestLapTime() override;

    // Key of the Track table.
    CFixedPropFK* GetTrackId() const { return m_pkTrackId; }
    // Hundredths of a second.
    CFixedPropInt* GetBestLapTime() const { return m_pkBestLapTime; }
    // The holder's name.
    CFixedPropString* GetName() const { return m_pkName; }

private:
    // Held by the property array.
    CFixedPropFK* m_pkTrackId = nullptr;
    CFixedPropInt* m_pkBestLapTime = nullptr;
    CFixedPropString* m_pkName = nullptr;
};

// The record the game creates; it adds nothing.
class CTrackBestLapTime : public CFDTrackBestLapTime {
public:
    ~CTrackBestLapTime() override;
};
