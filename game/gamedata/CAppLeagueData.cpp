/*
 * Resets the league run's settings and owns its race and racer lists. Reset and the destructor
 * both end in Unload, which deletes every race and racer. FindRacer scans the racers in insertion
 * order and returns the first one whose player id matches.
 */
#include "game/gamedata/CAppLeagueData.h"

CAppLeagueData::~CAppLeagueData() { Unload(); }

void CAppLeagueData::Reset() {
    m_iRunMode = 0;
    m_iPlayMode = 0;
    m_iPlayerMode = 0;
    m_iPlayerSetting = 1;
    m_iDamageEnabled = 1;
    m_iRaceSetting = 1;
    m_iCatchUpAllowed = 1;
    m_byTraffic = 0;
    m_byPolice = 0;
    m_iLastFinishedRace = 0;
    m_iCurrentRace = 0;
    m_iPendingCar = 0;
    m_iPendingTrack = 0;
    m_byPendingReverse = 0;
    m_byPendingFinalBonus = 0;
    m_iPendingMedia = 0;
    m_byPendingChampionship = 0;
    m_iPendingResult = 0;
    // Runs after the fields, so a reset also destroys whatever the menus added.
    Unload();
}

void CAppLeagueData::Unload() {
    for (int i = 0; i < m_kRaces.GetCount(); ++i) delete m_kRaces[i];
    for (int i = 0; i < m_kRacers.GetCount(); ++i) delete m_kRacers[i];
    m_kRaces.Clear(true);
    m_kRacers.Clear(true);
}

CAppLeagueRacerData* CAppLeagueData::FindRacer(int32_t iPlayerId) const {
    for (int i = 0; i < m_kRacers.GetCount(); ++i) {
        // With duplicate ids, the racer added earliest wins.
        if (m_kRacers[i]->GetPlayerId() == iPlayerId) return m_kRacers[i];
    }
    return nullptr;
}
