#pragma once
// A physics level over a small race track for the vehicle tests: a ring of chunks with two
// waypoints each, linked both ways, on road side 1 and carrying the first respawn flag, under the
// race visibility manager; test cars are balls made through the "TestCar" type.
#include <cmath>
#include <string>

#include "game/physics/CPhysicalObject.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/track/CVeskRaceChunkVizMgr.h"
#include "game/track/CVeskWaypointSystem.h"
#include "game/track/SgVeskWaypointsStreamable.h"
#include "tests/game/props/RaceObjectFixtures.h"
#include "tests/game/track/TrackSceneFixtures.h"

class VehicleTrackTest : public RaceObjectsTest {
protected:
    static constexpr int kChunks = 8;
    static constexpr int kWaypointsPerChunk = 2;
    static constexpr int kWaypoints = kChunks * kWaypointsPerChunk;
    static constexpr float kRadius = 1000.0f;
    static constexpr int32_t kRespawnFlag = 1 << 2;
    static constexpr int32_t kRespawnAltFlag = 1 << 3;

    void SetUp() override {
        RaceObjectsTest::SetUp();
        RaceTrack kTrack(kChunks, kRadius);
        SgVeskWaypointsStreamable* pkCollection = new SgVeskWaypointsStreamable;
        pkCollection->SetName("WaypointCollection");
        for (int i = 0; i < kWaypoints; ++i) {
            CVeskGameObjectWaypoint* pkWaypoint = pkCollection->WaypointAt(i);
            pkWaypoint->m_iIndex = i;
            pkWaypoint->m_iChunk = i / kWaypointsPerChunk;
            pkWaypoint->m_iRoadSide = 1;
            pkWaypoint->m_iRouteMask = kRespawnFlag;
            pkWaypoint->m_kPosition = WaypointPosition(i);
        }
        for (int i = 0; i < kWaypoints; ++i) {
            pkCollection->WaypointAt(i)->m_pkNext = pkCollection->WaypointAt((i + 1) % kWaypoints);
            pkCollection->WaypointAt(i)->m_pkPrevious = pkCollection->WaypointAt((i + kWaypoints - 1) % kWaypoints);
        }
        kTrack.m_spRoot->AttachChild(pkCollection);
        m_spRoot->AttachChild(kTrack.m_spRoot);
        m_spRoot->Update(0.0f, true);
        Put(game + "/track.ini", "[ChunkSystem]\n");
        m_spManager = new CVeskRaceChunkVizMgr(CVeskRaceChunkVizMgrParams());
        m_spManager->SetIniName("track.ini");
        const CVeskGameFrameInfo kInfo = FrameInfo(m_spLevel.Get());
        m_spLevel->SetVizMgr(m_spManager.Get(), &kInfo);
        ASSERT_EQ(Waypoints()->GetWaypointCount(), kWaypoints);
        ASSERT_EQ(m_spManager->GetChunkSystem()->GetChunkCount(), kChunks);
    }
    void TearDown() override {
        m_spManager = nullptr;
        RaceObjectsTest::TearDown();
    }

    // Half-way between chunk starts' angles: waypoint i lies in chunk i / 2.
    static SgPoint3 WaypointPosition(int i) {
        const float fAngle = kTwoPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(kWaypoints);
        return SgPoint3(kRadius * std::cos(fAngle), kRadius * std::sin(fAngle), 0.0f);
    }
    CVeskWaypointSystem* Waypoints() const { return m_spLevel->GetWaypointSystem(); }
    CVeskGameObjectWaypoint* Waypoint(int i) const { return Waypoints()->GetWaypoint(i); }
    // The link count of every waypoint, in index order.
    std::string Occupancy() const {
        std::string k;
        for (int i = 0; i < kWaypoints; ++i) k += static_cast<char>('0' + Waypoint(i)->GetLinkCount());
        return k;
    }
    // The body's pose as the kit has it now.
    static SgPoint3 BodyPosition(CVehicle* pkCar) {
        pkCar->GetPhysicalObject()->UpdateFromSimulation();
        return pkCar->GetPhysicalObject()->GetPosition();
    }
    static SgPoint3 BodyForward(CVehicle* pkCar) {
        pkCar->GetPhysicalObject()->UpdateFromSimulation();
        SgPoint3 kForward;
        pkCar->GetPhysicalObject()->GetRotation().GetCol(1, kForward);
        return kForward;
    }

    CVeskRCPtr<CVeskRaceChunkVizMgr> m_spManager;
};
