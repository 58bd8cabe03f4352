#pragma once
// A championship of four leagues, and what completing it unlocks (plain Ids, not keys).
// Its columns follow "Id" in this order.
#include "game/database/CFixedPropFK.h"
#include "game/database/CFixedPropInt.h"
#include "game/database/CFixedRecord.h"

class CFDChampionship : public CFixedRecord {
public:
    CFDChampionship();
    ~CFDChampionship() override;

    // Key of the League table.
    CFixedPropFK* GetLeague1Id() const { return m_pkLeague1Id; }
    // Key of the League table.
    CFixedPropFK* GetLeague2Id() const { return m_pkLeague2Id; }
    // Key of the League table.
    CFixedPropFK* GetLeague3Id() const { return m_pkLeague3Id; }
    // Key of the League table.
    CFixedPropFK* GetLeague4Id() const { return m_pkLeague4Id; }
    CFixedPropInt* GetUnlockCarId() const { return m_pkUnlockCarId; }
    CFixedPropInt* GetUnlockTrackId() const { return m_pkUnlockTrackId; }
    CFixedPropInt* GetUnlockThumbnailMovieId() const { return m_pkUnlockThumbnailMovieId; }
    CFixedPropInt* GetUnlockThumbnailPictureId() const { return m_pkUnlockThumbnailPictureId; }

private:
    // Held by the property array.
    CFixedPropFK* m_pkLeague1Id = nullptr;
    CFixedPropFK* m_pkLeague2Id = nullptr;
    CFixedPropFK* m_pkLeague3Id = nullptr;
    CFixedPropFK* m_pkLeague4Id = nullptr;
    CFixedPropInt* m_pkUnlockCarId = nullptr;
    CFixedPropInt* m_pkUnlockTrackId = nullptr;
    CFixedPropInt* m_pkUnlockThumbnailMovieId = nullptr;
    CFixedPropInt* m_pkUnlockThumbnailPictureId = nullptr;
};

// The record the game creates; it adds nothing.
class CChampionship : public CFDChampionship {
public:
    ~CChampionship() override;
};
