/*
 * Builds a league record: a description Id and race type, three foreign key lists, then integers
 * for the target, police, traffic and the four unlocked Ids.
 */
#include "game/database/CFDLeague.h"

CFDLeague::CFDLeague() {
    m_pkDescriptionID = Add<CFixedPropIntType>("DescriptionID");
    m_pkRaceType = Add<CFixedPropIntType>("RaceType");
    m_pkAvailableCarIds = Add<CFixedPropFKListType>("AvailableCarIds");
    // The target name must equal a table's name exactly, because FindTable compares names with ==;
    // any other name leaves every link of this list null after binding.
    m_pkAvailableCarIds->SetTargetTable("Cars");
    m_pkOpponentCarIds = Add<CFixedPropFKListType>("OpponentCarIds");
    m_pkOpponentCarIds->SetTargetTable("Cars");
    m_pkRaceIds = Add<CFixedPropFKListType>("RaceIds");
    // This list points at LeagueRace, not Cars, so its links are bound to league race records.
    m_pkRaceIds->SetTargetTable("LeagueRace");
    m_pkTarget = Add<CFixedPropIntType>("Target");
    m_pkPolice = Add<CFixedPropIntType>("Police");
    m_pkTraffic = Add<CFixedPropIntType>("Traffic");
    m_pkUnlockCarId = Add<CFixedPropIntType>("UnlockCarId");
    m_pkUnlockTrackId = Add<CFixedPropIntType>("UnlockTrackId");
    m_pkUnlockThumbnailMovieId = Add<CFixedPropIntType>("UnlockThumbnailMovieId");
    m_pkUnlockThumbnailPictureId = Add<CFixedPropIntType>("UnlockThumbnailPictureId");
}

CFDLeague::~CFDLeague() = default;

CLeague::~CLeague() = default;
