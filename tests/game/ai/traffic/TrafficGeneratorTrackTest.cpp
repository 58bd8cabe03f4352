// The traffic generator on the generated traffic track, loaded as the demo race loads a track, on
// the real physics: a car it spawns lands on the road facing its successor and drives off.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>
#include <filesystem>
#include <fstream>

#include "Libraries/SgSDK/geometry/SgGeometry.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/ai/traffic/CAICheapTrafficVehicle.h"
#include "game/ai/traffic/CAICheapTrafficVehicleUpdateState.h"
#include "game/ai/traffic/CAITrafficGenerator.h"
#include "game/physics/CPhysicsDataSet.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/track/CVeskRaceChunk.h"
#include "game/track/CVeskRaceChunkSystem.h"
#include "game/track/CVeskRaceChunkVizMgr.h"
#include "game/track/CVeskWaypointSystem.h"
#include "game/vehicles/CVehicleUpdateStateBase.h"
#include "game/vehicles/controls/CVehicleDriver.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicle.h"
#include "game/world/CRaceGameLevel.h"
#include "shell/CVeskSgApplication.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"
#include "tests/game/objects/GameSceneFileTest.h"
#include "tests/tools/DemoTrackRace.h"
#include "tools/demodata/PelvorDemoData.h"
#include "tools/demodata/PelvorDemoTrack.h"
#include "tools/demodata/PelvorDemoTraffic.h"
#include "tools/demodata/PelvorDemoTrafficTrack.h"

namespace TrafficGeneratorTrackTestFile {

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Player 1 is a point on the ring driving along it; the chunks are the track's.
class PointPlayerGenerator : public CAITrafficGenerator {
public:
    bool GetPlayer(const CVeskGameFrameInfo&, CTrafficPlayer* pkPlayer) const override {
        *pkPlayer = m_kPlayer;
        return m_kPlayer.m_pkWaypoint != nullptr;
    }
    CTrafficPlayer m_kPlayer;
};

class TrafficTrackTest : public GameSceneFileTest {
protected:
    void SetUp() override {
        GameSceneFileTest::SetUp();
        const std::string kGame = m_kRoots.Game();
        std::filesystem::create_directories(kGame + "/data/tracks/traffic");
        std::filesystem::create_directories(kGame + "/data/ini");
        WriteSceneFile(m_kRoots, PelvorDemoData::kTrafficTrackScenePath,
                       {PelvorDemoData::BuildTrafficTrackScene(PelvorDemoData::TrafficRing())});
        WriteVrf(PelvorDemoData::kSkySceneName, {PelvorDemoData::BuildDemoSkyScene()});
        std::ofstream(kGame + "/" + PelvorDemoData::kTrafficTrackIniPath) << PelvorDemoData::TrafficTrackIniText();
        std::ofstream(kGame + "/" + PelvorDemoData::kMaterialIniPath) << PelvorDemoData::DemoMaterialIniText();
        ASSERT_TRUE(PelvorDemoData::WriteTrafficCar(kGame));
        ASSERT_TRUE(PelvorDemoData::WriteVehicleGraphicsIni(kGame));
    }
    void TearDown() override {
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

// Every geometry of the model under the node gets the label, so that its draws can be counted.
void LabelModel(RecordingRenderer& kRenderer, SgAVObject* pkObject, const char* pcLabel) {
    if (auto* pkGeometry = SgDynamicCast<SgGeometry>(pkObject)) {
        if (pkGeometry->GetModelData()) kRenderer.Label(pkGeometry->GetModelData(), pcLabel);
        return;
    }
    if (auto* pkNode = SgDynamicCast<SgNode>(pkObject)) {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) LabelModel(kRenderer, pkNode->GetAt(i), pcLabel);
    }
}

// The draws of labelled geometry whose world bound's centre lies within the reach of the point:
// the pool's cars share their geometry, so the label alone does not tell them apart.
int CountDrawsNear(const std::vector<std::string>& kLog, const char* pcLabel, const SgPoint3& kPoint, float fReach) {
    int iCount = 0;
    for (const std::string& kLine : kLog) {
        const size_t uiBound = kLine.rfind(" B(");
        if (kLine.find(pcLabel) == std::string::npos || uiBound == std::string::npos) continue;
        SgPoint3 kCentre;
        if (std::sscanf(kLine.c_str() + uiBound, " B(%f,%f,%f)", &kCentre.x, &kCentre.y, &kCentre.z) != 3) continue;
        iCount += (kCentre - kPoint).Length() <= fReach ? 1 : 0;
    }
    return iCount;
}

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
    CVeskIniFileSystem::GetDefault()->GetFileRef(spTrackIni, PelvorDemoData::kTrafficTrackIniPath);
    ASSERT_TRUE(spTrackIni.Get());
    kTraffic.Initialize(spTrackIni.Get(), kInfo);
    // One type, padded to "MaxDensity".
    ASSERT_EQ(kTraffic.GetPoolCount(), PelvorDemoData::kTrafficMaxDensity);
    for (int i = 0; i < kTraffic.GetPoolCount(); ++i) {
        EXPECT_FALSE(kTraffic.GetPoolCar(i)->IsActive());
        EXPECT_GE(kTraffic.GetPoolCar(i)->m_fCruisingSpeed, static_cast<float>(PelvorDemoData::kTrafficMinSpeed));
        EXPECT_LE(kTraffic.GetPoolCar(i)->m_fCruisingSpeed, static_cast<float>(PelvorDemoData::kTrafficMaxSpeed));
    }

    // Player 1 at the start, driving along the ring.
    const CVeskGameObjectWaypoint* pkStart = pkWaypoints->GetWaypoint(0);
    kTraffic.m_kPlayer.m_pkWaypoint = pkStart;
    kTraffic.m_kPlayer.m_kPosition = pkStart->m_kPosition;
    kTraffic.m_kPlayer.m_kVelocity = pkStart->m_pkNext->m_kPosition - pkStart->m_kPosition;
    pkLevel->SetRaceState(CVehicleDriver::RACE_STATE_RACING);
    CAICheapTrafficVehicle* pkCar = nullptr;
    float fTime = 0.0f;
    for (int i = 0; i < 120 && !pkCar; ++i) {
        fTime += kStep;
        kInfo.m_fTime = fTime;
        pkLevel->Update(kInfo);
        kTraffic.Update(kInfo);
        if (kTraffic.GetActiveCount() > 0) pkCar = kTraffic.GetActiveCar(0);
    }
    ASSERT_NE(pkCar, nullptr);
    const CTrafficCounters& kCounters = kTraffic.GetCounters();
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
    pkCar->GetRotation().GetCol(2, kUp);
    pkCar->GetRotation().GetCol(1, kForward);
    EXPECT_GT(kUp.z, 0.99f);
    // The box's centre is its node: dropped 1 unit above the ground it sinks in and rises to rest
    // on its face (pressed a little into the floor by its hold-down force).
    EXPECT_NEAR(pkCar->m_kPosition.z, PelvorDemoData::kDemoTrafficHalfSize[2], 2.0f);
    const SgPoint3 kAlong = pkAt->m_pkNext->m_kPosition - pkAt->m_kPosition;
    EXPECT_GT(kForward.Dot(kAlong) / kAlong.Length(), 0.95f);
    const SgPoint3 kOff = pkCar->m_kPosition - pkAt->m_kPosition;
    EXPECT_LT(std::hypot(kOff.x, kOff.y), PelvorDemoData::TrafficRing().m_fRoadHalfWidth);
    const SgPoint3 kMoved = pkCar->m_kPosition - kPlaced;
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
                    const CVeskRaceChunk* pkTo = pkChunks->GetChunk(((c + iSign * g) % n + n) % n);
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
    const int iTraffic = spTrackIni->FindSection("Traffic")->GetEntryCount();
    const int iTypes = spTrackIni->FindSection("TrafficTypes")->GetEntryCount();
    CVeskGameFrameInfo kInfo;
    kInfo.m_pkApplication = m_pkApplication;
    kInfo.m_pkLevel = pkLevel;
    CAITrafficGenerator kTraffic;
    kTraffic.Initialize(spTrackIni.Get(), kInfo);
    EXPECT_EQ(spTrackIni->FindSection("Traffic")->GetEntryCount(), iTraffic);
    EXPECT_EQ(spTrackIni->FindSection("TrafficTypes")->GetEntryCount(), iTypes);
    EXPECT_TRUE(kTraffic.GetSettings().m_bEnabled);
    EXPECT_EQ(kTraffic.GetSettings().m_iMaxDensity, PelvorDemoData::kTrafficMaxDensity);
    ASSERT_EQ(kTraffic.GetTypes().size(), 1u);
    EXPECT_STREQ(kTraffic.GetTypes()[0].m_kColorText.GetText(), PelvorDemoData::kDemoTrafficSound);
    EXPECT_EQ(kTraffic.GetTypes()[0].m_iCount, PelvorDemoData::kTrafficMaxDensity);
}

// The program draws a traffic car's model, not its box: culling the model through the track's
// visibility manager and camera is what marks the car seen and runs its detail state. Out of the
// camera's view, or 2000 units off, the car goes unseen and the generator takes it back.
TEST_F(TrafficTrackTest, DrawingAFrameWithTheCarInViewMarksItSeenAndOutOfViewUnseen) {
    ASSERT_TRUE(PelvorDemoData::WriteVehicleGraphicsScene(m_kRoots.Game()));
    DemoTrackRace kRace;
    CRaceGameLevel* pkLevel = Load(kRace);
    ASSERT_NE(pkLevel, nullptr);
    CVeskWaypointSystem* pkWaypoints = pkLevel->GetWaypointSystem();
    ASSERT_GT(pkWaypoints->GetWaypointCount(), 0);
    PointPlayerGenerator kTraffic;
    CVeskRCPtr<CVeskIniFile> spTrackIni;
    CVeskIniFileSystem::GetDefault()->GetFileRef(spTrackIni, PelvorDemoData::kTrafficTrackIniPath);
    ASSERT_TRUE(spTrackIni.Get());
    CVeskGameFrameInfo kInfo;
    kInfo.m_pkApplication = m_pkApplication;
    kInfo.m_pkLevel = pkLevel;
    kInfo.m_fFrameStep = DemoTrackRace::kFrameStep;
    kTraffic.Initialize(spTrackIni.Get(), kInfo);
    const CVeskGameObjectWaypoint* pkStart = pkWaypoints->GetWaypoint(0);
    kTraffic.m_kPlayer.m_pkWaypoint = pkStart;
    kTraffic.m_kPlayer.m_kPosition = pkStart->m_kPosition;
    kTraffic.m_kPlayer.m_kVelocity = pkStart->m_pkNext->m_kPosition - pkStart->m_kPosition;
    pkLevel->SetRaceState(CVehicleDriver::RACE_STATE_RACING);

    // The level's update and the generator's, as the race level runs them; the camera is set
    // afterwards, as the race's director sets it before the frame is drawn.
    SgCamera* pkCamera = kRace.GetCamera();
    const auto Frame = [&](bool bRender, const SgPoint3& kFrom, const SgPoint3& kAt) {
        kRace.Update();
        kInfo.m_fTime += DemoTrackRace::kFrameStep;
        kTraffic.Update(kInfo);
        pkCamera->SetRotate(SgMatrix3::IDENTITY);
        pkCamera->SetTranslate(kFrom);
        pkCamera->Update(kInfo.m_fTime);
        ASSERT_TRUE(pkCamera->LookAtWorldPoint(kAt, SgPoint3(0.0f, 0.0f, 1.0f)));
        m_spRenderer->ClearLog();
        if (bRender) kRace.Render();
    };
    const SgPoint3 kNowhere(0.0f, 0.0f, 0.0f);
    CAICheapTrafficVehicle* pkCar = nullptr;
    for (int i = 0; i < 120 && !pkCar; ++i) {
        Frame(false, kNowhere, SgPoint3(1.0f, 0.0f, 0.0f));
        if (kTraffic.GetActiveCount() > 0) pkCar = kTraffic.GetActiveCar(0);
    }
    ASSERT_NE(pkCar, nullptr);
    CVeskGameObjectGraphicalVehicle* pkGraphics = pkCar->GetGraphicalPart();
    ASSERT_NE(pkGraphics, nullptr);
    ASSERT_NE(pkGraphics->GetRoot(), nullptr);
    // The model and the box both hang under the scene's root; the box is never drawn.
    EXPECT_EQ(pkGraphics->GetRoot()->GetParent(), pkLevel->GetScene()->GetRoot());
    EXPECT_EQ(pkCar->GetNode()->GetParent(), pkLevel->GetScene()->GetRoot());
    LabelModel(*m_spRenderer, pkGraphics->GetRoot(), "trafficmodel");
    LabelModel(*m_spRenderer, pkCar->GetNode(), "trafficbox");
    const auto Drawn = [&](const char* pcLabel) {
        return CountDrawsNear(m_spRenderer->Log(), pcLabel, pkCar->m_kPosition, 40.0f);
    };
    CAICheapTrafficVehicleUpdateState* pkState = pkCar->GetUpdateState();
    ASSERT_NE(pkState, nullptr);
    for (int i = 0; i < 25; ++i) Frame(false, kNowhere, SgPoint3(1.0f, 0.0f, 0.0f));
    ASSERT_TRUE(pkCar->IsActive());
    EXPECT_FALSE(pkCar->IsSeen());
    EXPECT_EQ(pkState->GetChoiceCount(), 0);

    const auto Behind = [pkCar](float fDistance) {
        SgPoint3 kForward;
        pkCar->GetRotation().GetCol(1, kForward);
        return pkCar->m_kPosition - kForward * fDistance + SgPoint3(0.0f, 0.0f, 20.0f);
    };
    // Close behind it, looking at it: drawn, seen, at the highest detail; its lights and wheels run.
    Frame(true, Behind(80.0f), pkCar->m_kPosition);
    EXPECT_GT(Drawn("trafficmodel"), 0);
    EXPECT_EQ(Drawn("trafficbox"), 0);
    EXPECT_TRUE(pkCar->IsSeen());
    EXPECT_FLOAT_EQ(pkCar->GetUnseenTime(), 0.0f);
    EXPECT_EQ(pkState->GetDetailLevel(), CVehicleUpdateStateBase::LEVEL_MAX);
    EXPECT_EQ(pkState->GetChoiceCount(), 1);
    EXPECT_EQ(pkState->GetWheelTurnCount(), 1);
    EXPECT_EQ(pkState->GetLightingCount(), 1);
    EXPECT_FALSE(pkState->IsFirstUpdate());

    // Looking away: nothing asks the car; it stays once-seen and its unseen time grows.
    const int iChoices = pkState->GetChoiceCount();
    for (int i = 0; i < 10; ++i) {
        const SgPoint3 kFrom = Behind(80.0f);
        Frame(true, kFrom, kFrom + (kFrom - pkCar->m_kPosition));
        EXPECT_EQ(Drawn("trafficmodel"), 0) << i;
    }
    EXPECT_EQ(pkState->GetChoiceCount(), iChoices);
    EXPECT_EQ(pkState->GetWheelTurnCount(), 1);
    EXPECT_TRUE(pkCar->IsSeen());
    EXPECT_NEAR(pkCar->GetUnseenTime(), 10 * DemoTrackRace::kFrameStep, 1e-4f);

    // 2100 units off, in view: asked, but at the lowest level it counts as unseen and is not drawn.
    Frame(true, Behind(2100.0f), pkCar->m_kPosition);
    EXPECT_EQ(Drawn("trafficmodel"), 0);
    EXPECT_EQ(pkState->GetChoiceCount(), iChoices + 1);
    EXPECT_EQ(pkState->GetDetailLevel(), CVehicleUpdateStateBase::LEVEL_MIN);
    EXPECT_NEAR(pkCar->GetUnseenTime(), 11 * DemoTrackRace::kFrameStep, 1e-4f);

    // Unseen longer than "MaxInvisibleTime": the generator takes it back, and a car in the pool is
    // not drawn even in full view.
    const int iUnseen = kTraffic.GetCounters().m_aiRemovals[CTrafficCounters::REMOVED_UNSEEN];
    for (int i = 0; i < 100 && pkCar->IsActive(); ++i) Frame(true, Behind(2100.0f), pkCar->m_kPosition);
    ASSERT_FALSE(pkCar->IsActive());
    EXPECT_EQ(kTraffic.GetCounters().m_aiRemovals[CTrafficCounters::REMOVED_UNSEEN], iUnseen + 1);
    EXPECT_GT(pkCar->GetUnseenTime(), kTraffic.GetSettings().m_fMaxInvisibleTime);
    const int iChoicesInPool = pkState->GetChoiceCount();
    Frame(true, Behind(80.0f), pkCar->m_kPosition);
    EXPECT_EQ(Drawn("trafficmodel"), 0);
    EXPECT_EQ(pkState->GetChoiceCount(), iChoicesInPool);
}

}  // namespace TrafficGeneratorTrackTestFile
