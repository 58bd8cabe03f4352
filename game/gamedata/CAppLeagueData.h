#pragma once
// The league run that the menus set up and from which each race of the run takes its settings.
// Its fields carry the run settings' values of the same names.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObject.h"
#include "game/gamedata/CAppLeagueRacerData.h"
#include "game/gamedata/CAppLeagueTrackData.h"

class CAppLeagueData : public CVeskObjectNoCopy {
public:
    CAppLeagueData() = default;
    ~CAppLeagueData();
    CAppLeagueData(const CAppLeagueData&) = delete;
    CAppLeagueData& operator=(const CAppLeagueData&) = delete;

    // The start values; the target time is kept.
    void Reset();
    // Lets go of the races and racers.
    void Unload();
    // The racer whose player id is the argument, or null.
    CAppLeagueRacerData* FindRacer(int32_t iPlayerId) const;

    // Owned; the menus fill them.
    void AddRace(CAppLeagueTrackData* pkRace) { m_kRaces.Add(pkRace); }
    void AddRacer(CAppLeagueRacerData* pkRacer) { m_kRacers.Add(pkRacer); }
    int GetRaceCount() const { return m_kRaces.GetCount(); }
    CAppLeagueTrackData* GetRace(int iIndex) const { return m_kRaces[iIndex]; }
    int GetRacerCount() const { return m_kRacers.GetCount(); }
    CAppLeagueRacerData* GetRacer(int iIndex) const { return m_kRacers[iIndex]; }

    // 0 quick race, 1 league.
    int32_t m_iRunMode = 0;
    int32_t m_iPlayMode = 0;
    int32_t m_iPlayerMode = 0;
    // The run value the race set-up hands over.
    int32_t m_iPlayerSetting = 1;
    int32_t m_iDamageEnabled = 1;
    // 1: a time trial races the ghost car.
    int32_t m_iRaceSetting = 1;
    int32_t m_iCatchUpAllowed = 1;
    uint8_t m_byTraffic = 0;
    uint8_t m_byPolice = 0;
    float m_fTargetTime = 0.0f;
    // Index of the race finished last.
    int32_t m_iLastFinishedRace = 0;
    // Index of the next race.
    int32_t m_iCurrentRace = 0;
    // What finishing the run unlocks, shown by the menus afterwards: car, track and media Ids, the
    // reverse direction of the tracks, the final bonus.
    int32_t m_iPendingCar = 0;
    int32_t m_iPendingTrack = 0;
    uint8_t m_byPendingReverse = 0;
    uint8_t m_byPendingFinalBonus = 0;
    int32_t m_iPendingMedia = 0;
    // Set by the judgement of a league when that win completed the championship: its unlock pages
    // then hand on to the championship's. A championship won before shows its pages no more,
    // whatever its completed flag says.
    uint8_t m_byPendingChampionship = 0;
    // 1 to 5 while a race runs: the menus end the race with that outcome.
    int32_t m_iPendingResult = 0;

private:
    CVeskArray<CAppLeagueTrackData*> m_kRaces;
    CVeskArray<CAppLeagueRacerData*> m_kRacers;
};
