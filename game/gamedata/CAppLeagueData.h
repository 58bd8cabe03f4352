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

    int32_t m_iRunMode = 0;
    int32_t m_iPlayMode = 0;
    int32_t m_iPlayerMode = 0;
    int32_t m_iPlayerSetting = 1;
    int32_t m_iDamageEnabled = 1;
    int32_t m_iRaceSetting = 1;
    int32_t m_iCatchUpAllowed = 1;
    uint8_t m_byTraffic = 0;
    uint8_t m_byPolice = 0;
    float m_fTargetTime = 0.0f;
    int32_t m_iValue1 = 0;
    // Index into the races.
    int32_t m_iCurrentRace = 0;
    int32_t m_iValue2 = 0;
    int32_t m_iValue3 = 0;
    uint8_t m_byFlag1 = 0;
    uint8_t m_byFlag2 = 0;
    // 1 to 5 while a race runs: the menus end the race with that outcome.
    int32_t m_iPendingResult = 0;

private:
    CVeskArray<CAppLeagueTrackData*> m_kRaces;
    CVeskArray<CAppLeagueRacerData*> m_kRacers;
};
