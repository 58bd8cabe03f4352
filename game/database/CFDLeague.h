#pragma once
// A league: its cars, its races, and what completing it unlocks (plain Ids, not keys).
// Its columns follow "Id" in this order.
#include "game/database/CFixedPropFKList.h"
#include "game/database/CFixedPropInt.h"
#include "game/database/CFixedRecord.h"

class CFDLeague : public CFixedRecord {
public:
    CFDLeague();
    ~CFDLeague() override;

    CFixedPropInt* GetDescriptionID() const { return m_pkDescriptionID; }
    CFixedPropInt* GetRaceType() const { return m_pkRaceType; }
    // Keys of the Cars table.
    CFixedPropFKList* GetAvailableCarIds() const { return m_pkAvailableCarIds; }
    // Keys of the Cars table.
    CFixedPropFKList* GetOpponentCarIds() const { return m_pkOpponentCarIds; }
    // Keys of the LeagueRace table.
    CFixedPropFKList* GetRaceIds() const { return m_pkRaceIds; }
    CFixedPropInt* GetTarget() const { return m_pkTarget; }
    // 1: police present.
    CFixedPropInt* GetPolice() const { return m_pkPolice; }
    // 1: traffic present.
    CFixedPropInt* GetTraffic() const { return m_pkTraffic; }
    CFixedPropInt* GetUnlockCarId() const { return m_pkUnlockCarId; }
    CFixedPropInt* GetUnlockTrackId() const { return m_pkUnlockTrackId; }
    CFixedPropInt* GetUnlockThumbnailMovieId() const { return m_pkUnlockThumbnailMovieId; }
    CFixedPropInt* GetUnlockThumbnailPictureId() const { return m_pkUnlockThumbnailPictureId; }

private:
    // Held by the property array.
    CFixedPropInt* m_pkDescriptionID = nullptr;
    CFixedPropInt* m_pkRaceType = nullptr;
    CFixedPropFKList* m_pkAvailableCarIds = nullptr;
    CFixedPropFKList* m_pkOpponentCarIds = nullptr;
    CFixedPropFKList* m_pkRaceIds = nullptr;
    CFixedPropInt* m_pkTarget = nullptr;
    CFixedPropInt* m_pkPolice = nullptr;
    CFixedPropInt* m_pkTraffic = nullptr;
    CFixedPropInt* m_pkUnlockCarId = nullptr;
    CFixedPropInt* m_pkUnlockTrackId = nullptr;
    CFixedPropInt* m_pkUnlockThumbnailMovieId = nullptr;
    CFixedPropInt* m_pkUnlockThumbnailPictureId = nullptr;
};

// The record the game creates; it adds nothing.
class CLeague : public CFDLeague {
public:
    ~CLeague() override;
};
