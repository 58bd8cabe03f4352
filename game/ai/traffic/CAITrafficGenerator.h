#pragma once
// The ambient traffic of a race: a fixed pool of cheap traffic cars made while the race loads.
// Cars are placed on free traffic waypoints 9 to 11 chunks from player 1 and more than 2500 units
// away, on the side the player drives towards, and taken back into the pool when they fall out of
// range unseen, stay unseen too long or stand still. What it did is counted for the tests and the
// race report.
#include <vector>

#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/ai/traffic/CAITrafficGeneratorBase.h"
#include "shell/CVeskSgGeometryCache.h"

class CAICheapTrafficVehicle;
class CVeskGameObjectWaypoint;
class CVeskRaceChunk;

// What the generator needs of player 1's car.
struct CTrafficPlayer {
    const CVeskGameObjectWaypoint* m_pkWaypoint = nullptr;
    SgPoint3 m_kPosition{0.0f, 0.0f, 0.0f};
    SgPoint3 m_kVelocity{0.0f, 0.0f, 0.0f};
    // The race record's wrong-way flag.
    bool m_bWrongWay = false;
};

// The generator's record of what happened.
struct CTrafficCounters {
    enum RemovalRule { REMOVED_OUT_OF_RANGE, REMOVED_UNSEEN, REMOVED_STUCK, REMOVAL_RULES };
    struct CSpawn {
        // Chunks from player 1's chunk to the spawn chunk, signed by the direction searched.
        int m_iChunkOffset = 0;
        // Game units from player 1's car to the spawn waypoint.
        float m_fDistance = 0.0f;
    };

    int m_iSpawns = 0;
    int m_aiRemovals[REMOVAL_RULES] = {};
    int m_iMostActive = 0;
    std::vector<CSpawn> m_kSpawns;
};

class CAITrafficGenerator : public CAITrafficGeneratorBase {
public:
    // Spawn places lie farther than this from player 1's car (and their chunk's start too).
    static constexpr float SPAWN_MIN_DISTANCE = 2500.0f;
    static constexpr int SPAWN_FIRST_OFFSET = 9;
    static constexpr float RAY_LENGTH = 200.0f;
    static constexpr float RAY_LIFT = 1.0f;
    // A car out of range goes when it was never seen or not for this long.
    static constexpr float OUT_OF_RANGE_UNSEEN_TIME = 0.75f;
    static constexpr float STUCK_TIME = 3.0f;
    static constexpr int CAR_DETAIL = 2;
    // The waypoint flag traffic drives on.
    static constexpr int WT_ALLOW_TRAFFIC = 0x2;

    CAITrafficGenerator();
    ~CAITrafficGenerator() override;

    void CreatePool(const CVeskGameFrameInfo& kInfo) override;
    bool Spawn(int iMaximum, const CVeskGameFrameInfo& kInfo) override;
    float GetActiveFraction() const override;
    void RemoveCars(const CVeskGameFrameInfo& kInfo) override;

    // A car joins the pool inactive, as the pool building leaves each one.
    void AddToPool(CAICheapTrafficVehicle* pkCar);
    // The mode of a spawn: 2 or 0 (far) when player 1 drives along its lane, else 3 or 1; the draw
    // chooses (even: 2 or 3). 2 and 3 spawn on route key 1.
    int ChooseMode(const CTrafficPlayer& kPlayer, const CVeskGameFrameInfo& kInfo) const;
    // The first free traffic waypoint of the chunks searched for the mode, with the chunk offset
    // it was found at; null when the search gives up.
    CVeskGameObjectWaypoint* FindSpawnWaypoint(int iMode, const CTrafficPlayer& kPlayer, const CVeskGameFrameInfo& kInfo,
                                               int* piChunkOffset) const;
    // A waypoint cars may appear on: its key, free, open to traffic, far enough, with free
    // traffic waypoints two steps ahead (at least one) and free ones two steps behind.
    static bool IsSpawnPlace(const CVeskGameObjectWaypoint* pkWaypoint, int iRouteKey, const SgPoint3& kPlayerPosition);

    int GetActiveCount() const { return m_kActive.GetCount(); }
    int GetPoolCount() const { return m_kPool.GetCount(); }
    CAICheapTrafficVehicle* GetActiveCar(int i) const;
    CAICheapTrafficVehicle* GetPoolCar(int i) const;
    const CTrafficCounters& GetCounters() const { return m_kCounters; }
    // The three values the race keeps for traffic it does not use here.
    int GetReserved(int i) const { return m_aiReserved[i]; }

protected:
    // Player 1's car: the first human driver's; false without one.
    virtual bool GetPlayer(const CVeskGameFrameInfo& kInfo, CTrafficPlayer* pkPlayer) const;
    // The race's chunks; none without a chunk system.
    virtual int GetChunkCount(const CVeskGameFrameInfo& kInfo) const;
    virtual const CVeskRaceChunk* GetChunk(const CVeskGameFrameInfo& kInfo, int iIndex) const;

    CVeskArray<CVeskObjectRef> m_kActive;
    CVeskArray<CVeskObjectRef> m_kPool;

private:
    void Remove(int iActive, int iRule);

    CVeskRCPtr<CVeskSgGeometryCache> m_spGeometryCache;
    int m_aiReserved[3] = {5, 10, -1};
    CTrafficCounters m_kCounters;
};
