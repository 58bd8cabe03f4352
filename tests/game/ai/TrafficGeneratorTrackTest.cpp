// The traffic generator on the generated traffic track, loaded as the demo race loads a track, on
// the real physics: a car it spawns lands on the road facing its successor and drives off.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "tests/tools/DemoTrackRace.h"
#include "game/ai/CAICheapTrafficVehicle.h"
#include "game/ai/CAITrafficGenerator.h"
#include "game/physics/CPhysicsDataSet.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/track/CVeskRaceChunk.h"
#include "game/track/CVeskRaceChunkSystem.h"
#include "game/track/CVeskRaceChunkVizMgr.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/track/CVeskWaypointSystem.h"
#include "game/vehicles/CVehicleDriver.h"
#include "game/world/CRaceGameLevel.h"
#include "shell/CVeskSgApplication.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"
#include "tests/game/objects/GameSceneFileTest.h"
#include "tools/demodata/PelvorDemoData.h"
#include "tools/demodata/PelvorDemoTrack.h"
#include "tools/demodata/PelvorDemoTraffic.h"
#include "tools/demodata/PelvorDemoTrafficTrack.h"

namespace TrafficGeneratorTrackTestFile {

namespace {

// One frame at sixty frames a second; the loops below count time in these steps.
constexpr float kStep = 1.0f / 60.0f;

// Player 1 is a point on the ring driving along it; the chunks are the track's.
class PointPlayerGenerator : public CAITrafficGenerator {
public:
    // Hands the generator the player the test stored; it reports a player only once m_pkWaypoint
    // is set, so before that the generator sees none.
    bool GetPlayer(const CVeskGameFrameInfo&, CTrafficPlayer* pkPlayer) const override {
        *pkPlayer = m_kPlayer;
        return m_kPlayer.m_pkWaypoint != nullptr;
    }
    CTrafficPlayer m_kPlayer;
};

class TrafficTrackTest : public GameSceneFileTest {
protected:
    // Directories are made first because the scene and ini files below are written into them, and
    // std::ofstream does not create missing folders.
    void SetUp() override {
        GameSceneFileTest::SetUp();
        const std::string kGame = m_kRoots.Game();
        std::filesystem::create_directories(kGame + "/data/tracks/traffic");
        std::filesystem::create_directories(kGame + "/data/ini");
        WriteSceneFile(m_kRoots, PelvorDemoData::kTrafficTrackScenePath,
                       {PelvorDemoData::BuildTrafficTrackScene(PelvorDemoData::TrafficRing())});
        WriteVrf(PelvorDemoData::kSkySceneName, {PelvorDemoData::BuildDemoSkyScene()});
        // The track ini and material ini are written as text under the game root, at the same
        // relative paths that Load and the tests pass on.
        std::ofstream(kGame + "/" + PelvorDemoData::kTrafficTrackIniPath) << PelvorDemoData::TrafficTrackIniText();
        std::ofstream(kGame + "/" + PelvorDemoData::kMaterialIniPath) << PelvorDemoData::DemoMaterialIniText();
        ASSERT_TRUE(PelvorDemoData::WriteTrafficCar(kGame));
        ASSERT_TRUE(PelvorDemoData::WriteVehicleGraphicsIni(kGame));
    }
    void TearDown() override {
        // The renderer and the physics data set are let go before the base teardown runs.
        m_spRenderer = nullptr;
        CPhysicsDataSet::Release();
        GameSceneFileTest::TearDown();
    }

    // The race level of the track, or null with a failed test.
    CRaceGameLevel* Load(DemoTrackRace& kRace) {
        VeskString kError;
        m_spRenderer = new RecordingRenderer;
        EXPECT_TRUE(kRace.Load(m_pkApplication, PelvorDemoData::kTrafficTrackScenePath, PelvorDemoData::kTrafficTrackIniPath,
                               m_spRenderer, kError))
            << kError.GetText();
        return dynamic_cast<CRaceGameLevel*>(kRace.GetLevel());
    }

    SgPointer<RecordingRenderer> m_spRenderer;
};

}  // namespace

TEST_F(TrafficTrackTest, ASpawnedCarLandsOnTheRoadFacingItsSuccessorAndDrivesOff) {
    DemoTrackRace kRace;
    CRaceGameLevel* pkLevel = Load(kRace);
    ASSERT_NE(pkLevel, nullptr);
    CVeskWaypointSystem* pkWaypoints = pkLevel->GetWaypointSystem();
    ASSERT_GT(pkWaypoints->GetWaypointCount(), 0);

    CVeskGameFrameInfo kInfo;
    kInfo.m_pkApplication = m_pkApplication;
    kInfo.m_pkLevel = pkLevel;
    kInfo.m_fFrameStep = kStep;
    PointPlayerGenerator kTraffic;
    CVeskRCPtr<CVeskIniFile> spTrackIni;
    // The track ini is fetched through the default ini file system, the same one the race load
    // used, and handed to Initialize.
    CVeskIniFileSystem::GetDefault()->GetFileRef(spTrackIni, PelvorDemoData::kTrafficTrackIniPath);
    ASSERT_TRUE(spTrackIni.Get());
    kTraffic.Initialize(spTrackIni.Get(), kInfo);
    // One type, padded to "MaxDensity".
    ASSERT_EQ(kTraffic.GetPoolCount(), PelvorDemoData::kTrafficMaxDensity);
    // Every pooled car starts inactive, with a cruising speed inside the demo's minimum and
    // maximum traffic speed.
    for (int i = 0; i < kTraffic.GetPoolCount(); ++i) {
        EXPECT_FALSE(kTraffic.GetPoolCar(i)->IsActive());
        EXPECT_GE(kTraffic.GetPoolCar(i)->m_fCruisingSpeed, static_cast<float>(PelvorDemoData::kTrafficMinSpeed));
        EXPECT_LE(kTraffic.GetPoolCar(i)->m_fCruisingSpeed, static_cast<float>(PelvorDemoData::kTrafficMaxSpeed));
    }

    // Player 1 at the start, driving along the ring.
    const CVeskGameObjectWaypoint* pkStart = pkWaypoints->GetWaypoint(0);
    // The player stands on waypoint 0 with its velocity pointing at the next waypoint, so the
    // generator sees it driving along the ring.
    kTraffic.m_kPlayer.m_pkWaypoint = pkStart;
    kTraffic.m_kPlayer.m_kPosition = pkStart->m_kPosition;
    kTraffic.m_kPlayer.m_kVelocity = pkStart->m_pkNext->m_kPosition - pkStart->m_kPosition;
    pkLevel->SetRaceState(CVehicleDriver::RACE_STATE_RACING);
    CAICheapTrafficVehicle* pkCar = nullptr;
    float fTime = 0.0f;
    // At most 120 frames, two seconds, are run until the first car becomes active; the level is
    // updated before the generator in each frame.
    for (int i = 0; i < 120 && !pkCar; ++i) {
        fTime += kStep;
        kInfo.m_fTime = fTime;
        pkLevel->Update(kInfo);
        kTraffic.Update(kInfo);
        if (kTraffic.GetActiveCount() > 0) pkCar = kTraffic.GetActiveCar(0);
    }
    ASSERT_NE(pkCar, nullptr);
    const CTrafficCounters& kCounters = kTraffic.GetCounters();
    // Exactly one spawn is recorded, 9 to 11 chunks from the player and farther than
    // SPAWN_MIN_DISTANCE.
    ASSERT_EQ(kCounters.m_kSpawns.size(), 1u);
    EXPECT_GE(kCounters.m_kSpawns[0].m_iChunkOffset, 9);
    EXPECT_LE(kCounters.m_kSpawns[0].m_iChunkOffset, 11);
    EXPECT_GT(kCounters.m_kSpawns[0].m_fDistance, CAITrafficGenerator::SPAWN_MIN_DISTANCE);
    const SgPoint3 kPlaced = pkCar->m_kPosition;
    // Dropped from "SpawnHeight" onto the floor, lifted by the ray's 1.0.
    EXPECT_NEAR(kPlaced.z, 1.0f, 1e-3f);

    // Five seconds to settle and set off; it keeps its place in the pool's books meanwhile.
    for (int i = 0; i < 300; ++i) {
        fTime += kStep;
        kInfo.m_fTime = fTime;
        pkLevel->Update(kInfo);
        kTraffic.Update(kInfo);
        ASSERT_EQ(kTraffic.GetActiveCount() + kTraffic.GetPoolCount(), PelvorDemoData::kTrafficMaxDensity);
    }
    ASSERT_TRUE(pkCar->IsActive());
    const CVeskGameObjectWaypoint* pkAt = pkCar->GetCurrentWaypoint();
    ASSERT_NE(pkAt, nullptr);
    // On its wheels on the road, heading along the ring.
    SgPoint3 kUp, kForward;
    // Column 2 of the rotation is the car's up axis and column 1 its forward axis.
    pkCar->GetRotation().GetCol(2, kUp);
    pkCar->GetRotation().GetCol(1, kForward);
    EXPECT_GT(kUp.z, 0.99f);
    // The box's centre is its node: dropped 1 unit above the ground it sinks in and rises to rest
    // on its face (pressed a little into the floor by its hold-down force).
    EXPECT_NEAR(pkCar->m_kPosition.z, PelvorDemoData::kDemoTrafficHalfSize[2], 2.0f);
    const SgPoint3 kAlong = pkAt->m_pkNext->m_kPosition - pkAt->m_kPosition;
    // The cosine between forward and the direction to the next waypoint must exceed 0.95, within
    // about 18 degrees.
    EXPECT_GT(kForward.Dot(kAlong) / kAlong.Length(), 0.95f);
    const SgPoint3 kOff = pkCar->m_kPosition - pkAt->m_kPosition;
    // Only the horizontal distance is measured, so height above the waypoint does not count
    // against the road half-width.
    EXPECT_LT(std::hypot(kOff.x, kOff.y), PelvorDemoData::TrafficRing().m_fRoadHalfWidth);
    const SgPoint3 kMoved = pkCar->m_kPosition - kPlaced;
    // More than 100 units of horizontal travel since placement, and a forward local speed above 1,
    // show it drove off rather than only settling.
    EXPECT_GT(std::hypot(kMoved.x, kMoved.y), 100.0f);
    EXPECT_GT(pkCar->GetLocalVelocity().y, 1.0f);
}

TEST_F(TrafficTrackTest, EverySpawnOffsetLiesFarEnoughAndReadingAddsNoKey) {
    DemoTrackRace kRace;
    CRaceGameLevel* pkLevel = Load(kRace);
    ASSERT_NE(pkLevel, nullptr);
    const CVeskRaceChunkSystem* pkChunks = kRace.GetVizMgr()->GetChunkSystem();
    const PelvorDemoData::TrafficRing kRing;
    ASSERT_EQ(pkChunks->GetChunkCount(), kRing.m_iChunks);
    // Both loop bounds come from the generated ring, which the chunk system must match.
    const int n = kRing.m_iChunks;
    for (int c = 0; c < n; ++c) {
        const CVeskRaceChunk* pkFrom = pkChunks->GetChunk(c);
        ASSERT_EQ(pkFrom->m_kWaypoints.GetCount(), kRing.m_iWaypointsPerChunk) << c;
        for (int i = 0; i < pkFrom->m_kWaypoints.GetCount(); ++i) {
            const CVeskGameObjectWaypoint* pkPlayer = pkFrom->m_kWaypoints[i];
            EXPECT_EQ(pkPlayer->m_iRoadSide, 1);
            EXPECT_EQ(pkPlayer->m_iRouteMask & (PelvorDemoData::kWaypointAllowTraffic | PelvorDemoData::kWaypointSpawnTraffic),
                      PelvorDemoData::kWaypointAllowTraffic | PelvorDemoData::kWaypointSpawnTraffic);
            // Anywhere in the chunk, 9 to 11 chunks either way lie beyond 2500 units.
            for (int g = 9; g <= 11; ++g) {
                for (int iSign : {-1, 1}) {
                    // The chunk index wraps round the ring both ways: with n = 20, c = 3 and g = 9
                    // backwards, (-6 % 20 + 20) % 20 gives chunk 14.
                    const CVeskRaceChunk* pkTo = pkChunks->GetChunk(((c + iSign * g) % n + n) % n);
                    // Both the chunk's start and each of its waypoints must lie beyond
                    // SPAWN_MIN_DISTANCE from every waypoint of the player's chunk.
                    EXPECT_GT((pkTo->m_kStart - pkPlayer->m_kPosition).Length(), CAITrafficGenerator::SPAWN_MIN_DISTANCE);
                    for (int k = 0; k < pkTo->m_kWaypoints.GetCount(); ++k)
                        EXPECT_GT((pkTo->m_kWaypoints[k]->m_kPosition - pkPlayer->m_kPosition).Length(),
                                  CAITrafficGenerator::SPAWN_MIN_DISTANCE);
                }
            }
        }
    }

    CVeskRCPtr<CVeskIniFile> spTrackIni;
    CVeskIniFileSystem::GetDefault()->GetFileRef(spTrackIni, PelvorDemoData::kTrafficTrackIniPath);
    ASSERT_TRUE(spTrackIni.Get());
    // Entry counts are taken before Initialize and compared after it, so reading the settings must
    // not add keys to the ini.
    const int iTraffic = spTrackIni->FindSection("Traffic")->GetEntryCount();
    const int iTypes = spTrackIni->FindSection("TrafficTypes")->GetEntryCount();
    CVeskGameFrameInfo kInfo;
    kInfo.m_pkApplication = m_pkApplication;
    kInfo.m_pkLevel = pkLevel;
    CAITrafficGenerator kTraffic;
    kTraffic.Initialize(spTrackIni.Get(), kInfo);
    EXPECT_EQ(spTrackIni->FindSection("Traffic")->GetEntryCount(), iTraffic);
    EXPECT_EQ(spTrackIni->FindSection("TrafficTypes")->GetEntryCount(), iTypes);
    // One traffic type, enabled, whose count fills MaxDensity; its m_kColorText is checked against
    // the demo's traffic sound constant.
    EXPECT_TRUE(kTraffic.GetSettings().m_bEnabled);
    EXPECT_EQ(kTraffic.GetSettings().m_iMaxDensity, PelvorDemoData::kTrafficMaxDensity);
    ASSERT_EQ(kTraffic.GetTypes().size(), 1u);
    EXPECT_STREQ(kTraffic.GetTypes()[0].m_kColorText.GetText(), PelvorDemoData::kDemoTrafficSound);
    EXPECT_EQ(kTraffic.GetTypes()[0].m_iCount, PelvorDemoData::kTrafficMaxDensity);
}

}  // namespace TrafficGeneratorTrackTestFile
