// Where a car is on the track: its registration at the nearest waypoint and the look-ahead links
// along the road, and the respawn onto a free flagged waypoint.
#include <gtest/gtest.h>

#include <cmath>

#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/ai/CAIVehicleDriverOpponent.h"
#include "game/vehicles/CWaypointLink.h"
#include "tests/game/vehicles/VehicleTrackFixtures.h"

namespace {

class VehicleWaypointsTest : public VehicleTrackTest {
protected:
    // A car with one link each way, registered at waypoint i.
    CVehicle* CarAt(const char* pcName, int i, bool bPlayer = false) {
        CVehicle* pkCar = Car(pcName, WaypointPosition(i) + SgPoint3(0, 0, 100), bPlayer);
        pkCar->SetLookAheadCounts(1, 1);
        pkCar->m_kPosition = WaypointPosition(i);
        pkCar->UpdateWaypoints(m_spLevel.Get());
        return pkCar;
    }
    static void ExpectNear(const SgPoint3& kA, const SgPoint3& kB, const char* pcWhat) {
        EXPECT_NEAR(kA.x, kB.x, 0.01f) << pcWhat;
        EXPECT_NEAR(kA.y, kB.y, 0.01f) << pcWhat;
        EXPECT_NEAR(kA.z, kB.z, 0.01f) << pcWhat;
    }
    // The car stands 2 metres above the waypoint, facing along the road to the neighbour.
    void ExpectRespawnedAt(CVehicle* pkCar, int iWaypoint, int iToward) {
        ExpectNear(BodyPosition(pkCar), WaypointPosition(iWaypoint) + SgPoint3(0, 0, 20), "position");
        SgPoint3 kDirection = WaypointPosition(iToward) - WaypointPosition(iWaypoint);
        kDirection.Unitize();
        ExpectNear(BodyForward(pkCar), kDirection, "heading");
    }
};

}  // namespace

TEST_F(VehicleWaypointsTest, ACarIsRegisteredAtPreviousCurrentAndNextAndFollowsTheRoad) {
    CVehicle* pkCar = Car("car", SgPoint3(0, 0, 100), false);
    // The constructor's own link only: registered at the nearest waypoint.
    pkCar->m_kPosition = WaypointPosition(5);
    pkCar->UpdateWaypoints(m_spLevel.Get());
    EXPECT_EQ(Occupancy(), "0000010000000000");
    pkCar->SetLookAheadCounts(1, 1);
    EXPECT_EQ(Occupancy(), "0000000000000000");
    pkCar->UpdateWaypoints(m_spLevel.Get());
    EXPECT_EQ(Occupancy(), "0000111000000000");
    EXPECT_EQ(pkCar->GetCurrentWaypoint(), Waypoint(5));
    // Near waypoint 15 the links wrap round the ring; the nearest search starts at the current one.
    pkCar->m_kPosition = WaypointPosition(15) + SgPoint3(5, 5, 0);
    pkCar->UpdateWaypoints(m_spLevel.Get());
    EXPECT_EQ(Occupancy(), "1000000000000011");
    EXPECT_EQ(pkCar->GetForwardLink(0).GetWaypoint(), Waypoint(0));
    EXPECT_EQ(pkCar->GetBackwardLink(0).GetWaypoint(), Waypoint(14));
    pkCar->ClearWaypointLinks();
    EXPECT_EQ(Occupancy(), "0000000000000000");
    // Longer look-aheads go two steps each way; a removed car leaves every waypoint.
    pkCar->SetLookAheadCounts(2, 2);
    pkCar->UpdateWaypoints(m_spLevel.Get());
    EXPECT_EQ(Occupancy(), "1100000000000111");
    pkCar->MarkForRemoval();
    Frames(1);
    EXPECT_EQ(Occupancy(), "0000000000000000");
}

TEST_F(VehicleWaypointsTest, AtTheEndOfAnOpenChainTheLinksBeyondItStayEmpty) {
    Waypoint(15)->m_pkNext = nullptr;
    Waypoint(0)->m_pkPrevious = nullptr;
    CVehicle* pkCar = CarAt("car", 15);
    pkCar->SetLookAheadCounts(1, 3);
    pkCar->UpdateWaypoints(m_spLevel.Get());
    EXPECT_EQ(Occupancy(), "0000000000000011");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pkCar->GetForwardLink(i).GetWaypoint(), nullptr) << i;
    EXPECT_EQ(pkCar->GetBackwardLink(0).GetWaypoint(), Waypoint(14));
    // Without waypoints near (an empty system) every link stays empty.
    pkCar->ClearWaypointLinks();
    pkCar->UpdateWaypoints(nullptr);
    EXPECT_EQ(pkCar->GetCurrentWaypoint(), nullptr);
}

TEST_F(VehicleWaypointsTest, ALinkWhoseOwnerIsGoneIsNeitherAddedNorRemoved) {
    CWaypointLink kLink;
    CVehicle* pkCar = new CVehicle("car", nullptr);
    kLink.SetOwner(pkCar);
    kLink.SetWaypoint(Waypoint(3));
    EXPECT_EQ(Waypoint(3)->GetLinkCount(), 1);
    // The same waypoint again changes nothing; another moves the registration.
    kLink.SetWaypoint(Waypoint(3));
    EXPECT_EQ(Waypoint(3)->GetLinkCount(), 1);
    kLink.SetWaypoint(Waypoint(4));
    EXPECT_EQ(Occupancy(), "0000100000000000");
    // A new owner takes the registration over at the same waypoint.
    CVehicle* pkOther = new CVehicle("other", nullptr);
    kLink.SetOwner(pkOther);
    ASSERT_EQ(Waypoint(4)->GetLinkCount(), 1);
    EXPECT_EQ(Waypoint(4)->m_kOccupants[0].Get(), pkOther);
    Waypoint(4)->RemoveLink(pkOther);
    delete pkOther;
    EXPECT_FALSE(kLink.IsOwnerAlive());
    Waypoint(4)->AddLink(pkCar);
    kLink.SetWaypoint(Waypoint(6));
    kLink.Clear();
    EXPECT_EQ(kLink.GetWaypoint(), Waypoint(4));
    EXPECT_EQ(Occupancy(), "0000100000000000");
    Waypoint(4)->RemoveLink(pkCar);
    delete pkCar;
}

TEST_F(VehicleWaypointsTest, RespawnNearTheCarTakesThePlayersPreviousOrAnotherCarsNextWaypoint) {
    CVehicle* pkPlayer = Car("player", WaypointPosition(5) + SgPoint3(0, 0, 3), true);
    CVehicle* pkAI = Car("ai", WaypointPosition(9) + SgPoint3(0, 0, 3), false);
    pkPlayer->Respawn(-1, true, true);
    ExpectRespawnedAt(pkPlayer, 4, 5);
    pkAI->Respawn(-1, false, true);
    ExpectRespawnedAt(pkAI, 10, 9);
    // A player at a waypoint without a previous one stays with it.
    Waypoint(12)->m_pkPrevious = nullptr;
    CVehicle* pkLone = Car("lone", WaypointPosition(12) + SgPoint3(0, 0, 3), true);
    pkLone->Respawn(-1, true, true);
    ExpectRespawnedAt(pkLone, 12, 13);
}

TEST_F(VehicleWaypointsTest, AnOccupiedOrUnflaggedCandidateSendsTheSearchThroughTheChunks) {
    CVehicle* pkCar = Car("car", SgPoint3(0, 0, 500), false);
    struct Case {
        const char* pcWhat;
        int iWaypoint;
        bool bFlagChoice;
        int iExpected;
    };
    // Chunk 2 holds waypoints 4 and 5, chunk 3 waypoints 6 and 7.
    CVehicle* pkBlocker = CarAt("blocker", 4);  // occupies 3, 4 and 5
    Waypoint(6)->m_iRouteMask = kRespawnFlag | kRespawnAltFlag;
    Waypoint(7)->m_iRoadSide = 0;
    Waypoint(9)->m_iRouteMask = kRespawnAltFlag;
    const Case akCases[] = {
        {"free and flagged", 10, true, 10},
        {"occupied: the first free one of the chunk or a later one", 4, true, 6},
        {"bit 3 only", 4, false, 6},
        {"bit 2 does not count for the second choice", 8, false, 9},
        {"bit 3 does not count for the first", 9, true, 8},
    };
    for (const Case& k : akCases) {
        SCOPED_TRACE(k.pcWhat);
        pkCar->Respawn(k.iWaypoint, true, k.bFlagChoice);
        ExpectRespawnedAt(pkCar, k.iExpected, k.iExpected + 1);
    }
    // The search wraps round the ring: from chunk 7 on only waypoint 6 carries bit 3.
    Waypoint(9)->m_iRouteMask = 0;
    pkCar->Respawn(14, false, false);
    ExpectRespawnedAt(pkCar, 6, 5);
    // A chunk number outside the list starts at chunk 0; waypoint 1 is on the other side.
    Waypoint(6)->m_iRouteMask = kRespawnFlag;
    Waypoint(0)->m_iRouteMask = 0;
    Waypoint(1)->m_iRoadSide = 0;
    Waypoint(12)->m_iChunk = 99;
    Waypoint(12)->m_iRouteMask = 0;
    pkCar->Respawn(12, true, true);
    ExpectRespawnedAt(pkCar, 2, 3);
    (void)pkBlocker;
}

TEST_F(VehicleWaypointsTest, WithoutAFreeFlaggedWaypointOrAValidIndexTheCarStays) {
    CVehicle* pkCar = Car("car", SgPoint3(0, 0, 500), false);
    CVehicle* pkOther = Car("other", SgPoint3(0, 0, 900), false);
    const SgPoint3 kStart = BodyPosition(pkCar);
    for (int i = 0; i < kWaypoints; ++i) Waypoint(i)->AddLink(pkOther);
    for (int iIndex : {3, -1}) {
        pkCar->Respawn(iIndex, true, true);
        ExpectNear(BodyPosition(pkCar), kStart, "every waypoint occupied");
    }
    for (int i = 0; i < kWaypoints; ++i) Waypoint(i)->RemoveLink(pkOther);
    // An index outside the table ends the respawn as a missing waypoint would.
    for (int iIndex : {kWaypoints, 1000, -7}) {
        pkCar->Respawn(iIndex, true, true);
        ExpectNear(BodyPosition(pkCar), kStart, "bad index");
    }
}

TEST_F(VehicleWaypointsTest, RespawnRunsAgainstTheRoadInBritishMode) {
    // British mode: route key 0; the waypoints on side 1 no longer count.
    CVeskRCPtr<CVeskIniFile> spIni = new CVeskIniFile("british.ini");
    spIni->GetOrAddSection("WaypointSystem")->GetBoolOrAdd("BritishMode", true);
    Waypoints()->ReadSettings(spIni);
    CVehicle* pkCar = Car("car", WaypointPosition(3) + SgPoint3(0, 0, 3), false);
    const SgPoint3 kStart = BodyPosition(pkCar);
    pkCar->Respawn(-1, true, true);
    ExpectNear(BodyPosition(pkCar), kStart, "no waypoint of route 0");
    Waypoint(11)->m_iRoadSide = 0;
    pkCar->Respawn(-1, true, true);
    ExpectRespawnedAt(pkCar, 12, 13);
}

TEST_F(VehicleWaypointsTest, AnAIDriverReadsTheChunkOfItsCarsCurrentWaypoint) {
    CAIVehicleDriverOpponent kDriver("ai", nullptr, 0, 1, CAIVehicleDriverOpponent::KIND_RACER);
    EXPECT_EQ(kDriver.GetCurrentChunkNumber(), -1);
    CVehicle* pkCar = Car("car", SgPoint3(0, 0, 100), false);
    kDriver.SetVehicle(pkCar);
    EXPECT_EQ(kDriver.GetCurrentChunkNumber(), -1);
    pkCar->m_kPosition = WaypointPosition(5);
    pkCar->UpdateWaypoints(m_spLevel.Get());
    EXPECT_EQ(kDriver.GetCurrentChunkNumber(), 2);
}
