#pragma once
// The level of a race: beyond the framework level it keeps the drivers taking part (racing, human,
// police), the ambient traffic generator (none when the race has no traffic), the track's time of
// day and a texture cache. The race controller derives its own level from it and fills the driver
// lists while it builds the race.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/world/CTimeOfDaySettings.h"
#include "shell/CVeskSgTextureCache.h"

class CTrafficGenerator;

class CRaceGameLevel : public CVeskGameLevel {
public:
    // Takes ownership of the generator (null for a race without traffic).
    explicit CRaceGameLevel(CTrafficGenerator* pkTrafficGenerator);
    ~CRaceGameLevel() override;

    void Suspend() override;
    void Resume(void* pvArgument) override;
    // The framework level's update, then the traffic's.
    void Update(const CVeskGameFrameInfo& kInfo) override;
    void Render(const CVeskGameFrameInfo& kInfo, int iPass) override;
    // The track chunk the race starts in; the race controller's level knows its start line.
    virtual int GetStartChunkIndex();
    // The waypoint nearest the race's start, kNoWaypoint here; the race controller's level knows it.
    static constexpr int kNoWaypoint = -1;
    virtual int GetStartWaypoint();

    CVeskArray<CVeskObjectRef>& GetRacingDrivers() { return m_kRacingDrivers; }
    // The human players' drivers; they are in the racing list too.
    CVeskArray<CVeskObjectRef>& GetHumanDrivers() { return m_kHumanDrivers; }
    CVeskArray<CVeskObjectRef>& GetPoliceDrivers() { return m_kPoliceDrivers; }
    CTrafficGenerator* GetTrafficGenerator() const { return m_pkTrafficGenerator; }
    CTimeOfDaySettings* GetTimeOfDaySettings() const { return m_spTimeOfDay.Get(); }
    CVeskSgTextureCache* GetTextureCache() const { return m_spTextureCache.Get(); }
    // Set while the race itself runs (after the countdown), cleared again before the next start.
    bool IsRaceRunning() const { return m_iRaceRunning != 0; }
    void SetRaceRunning(bool bRunning) { m_iRaceRunning = bRunning ? 1 : 0; }
    // 0 before the race, 1 racing, 2 race over.
    int GetRaceState() const { return m_iRaceRunning; }
    void SetRaceState(int iState) { m_iRaceRunning = iState; }

private:
    CVeskArray<CVeskObjectRef> m_kRacingDrivers;
    CVeskArray<CVeskObjectRef> m_kHumanDrivers;
    CVeskArray<CVeskObjectRef> m_kPoliceDrivers;
    CTrafficGenerator* m_pkTrafficGenerator;
    int32_t m_iRaceRunning = 0;
    CVeskRCPtr<CTimeOfDaySettings> m_spTimeOfDay;
    CVeskRCPtr<CVeskSgTextureCache> m_spTextureCache;
};
