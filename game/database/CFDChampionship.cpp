/*
 * Registers the championship record's eight columns in order: four foreign keys, each pointed at
 * the League table as soon as it is added, then four unlock Ids.
 */
#include "game/database/CFDChampionship.h"

CFDChampionship::CFDChampionship() {
    m_pkLeague1Id = Add<CFixedPropFKType>("League1Id");
    m_pkLeague1Id->SetTargetTable("League");
    m_pkLeague2Id = Add<CFixedPropFKType>("League2Id");
    m_pkLeague2Id->SetTargetTable("League");
    m_pkLeague3Id = Add<CFixedPropFKType>("League3Id");
    m_pkLeague3Id->SetTargetTable("League");
    m_pkLeague4Id = Add<CFixedPropFKType>("League4Id");
    m_pkLeague4Id->SetTargetTable("League");
    // The unlock columns are added as plain integers, with no target table set.
    m_pkUnlockCarId = Add<CFixedPropIntType>("UnlockCarId");
    m_pkUnlockTrackId = Add<CFixedPropIntType>("UnlockTrackId");
    m_pkUnlockThumbnailMovieId = Add<CFixedPropIntType>("UnlockThumbnailMovieId");
    m_pkUnlockThumbnailPictureId = Add<CFixedPropIntType>("UnlockThumbnailPictureId");
}

CFDChampionship::~CFDChampionship() = default;

CChampionship::~CChampionship() = default;
