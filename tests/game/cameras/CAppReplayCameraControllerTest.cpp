// The finish's replay cameras: the kind table, the stretches of track each camera covers, where a
// placed camera stands (track frame, angle, distance, clipping against the physics world), and the
// hand-over of the controller's follow property while the car drives through the stretches. The
// track is a ring of chunks whose first fifteen starts lie on the x axis, 100 units apart, so that
// the track frame there is plain: right -y, ahead +x, up +z.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/cameras/CAppCameraPropertyFollowVehicle.h"
#include "game/cameras/CAppCameraPropertyStaticCam.h"
#include "game/cameras/CAppReplayCameraController.h"
#include "game/gamedata/CAppDataManager.h"
#include "game/gamedata/CGameRunSettings.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/track/CVeskRaceChunkVizMgr.h"
#include "game/track/SgVeskChunkListStreamable.h"
#include "game/vehicles/CAppPlayerVehicle.h"
#include "shell/CVeskSgApplication.h"
#include "tests/game/cameras/CameraTestKinds.h"
#include "tests/game/props/RaceObjectFixtures.h"
#include "tests/support/TempDir.h"

namespace CAppReplayCameraControllerTestFile {

namespace {

constexpr int kChunks = 32;
constexpr float kTolerance = 1e-3f;
// The physics kit's collision margin: rays stop this far (game units) in front of a face.
constexpr float kMargin = 0.15f;

// Chunks 0 to 15 along y = 0 at x = 100 i; the rest back along y = 1000.
SgPoint3 ChunkStart(int i) {
    return i < 16 ? SgPoint3(100.0f * static_cast<float>(i), 0.0f, 0.0f)
                  : SgPoint3(100.0f * static_cast<float>(31 - i), 1000.0f, 0.0f);
}

void ExpectPoint(const SgPoint3& kActual, const SgPoint3& kExpected, const std::string& kWhat, float fTolerance = kTolerance) {
    EXPECT_NEAR(kActual.x, kExpected.x, fTolerance) << kWhat;
    EXPECT_NEAR(kActual.y, kExpected.y, fTolerance) << kWhat;
    EXPECT_NEAR(kActual.z, kExpected.z, fTolerance) << kWhat;
}

SgTriShapeData* MakeBoxData(const SgPoint3& kCentre, const SgPoint3& kHalf) {
    std::vector<SgPoint3> kCorners;
    for (int i = 0; i < 8; ++i)
        kCorners.push_back(kCentre + SgPoint3((i & 1) ? kHalf.x : -kHalf.x, (i & 2) ? kHalf.y : -kHalf.y,
                                              (i & 4) ? kHalf.z : -kHalf.z));
    return MakeMeshData(kCorners, {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                   2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
}

// A racing car the test puts at a waypoint by hand.
class TrackCar : public CAppPlayerVehicle {
public:
    TrackCar() : CAppPlayerVehicle(VeskString("Car_1"), nullptr) {}
    void StandAt(CVeskGameObjectWaypoint* pkWaypoint) { m_kWaypointLink.SetWaypoint(pkWaypoint); }
};

class ReplayCameraTest : public RaceObjectsTest {
protected:
    void SetUp() override {
        RaceObjectsTest::SetUp();
        CVeskIniFileSystem::DestroyDefault();
        SgPointer<SgNode> spTrack = MakeNode("Track");
        SgPointer<SgNode> spGroup = MakeNode("Chunks");
        auto* pkList = new SgVeskChunkListStreamable;
        pkList->SetName("ChunkDefList");
        for (int i = 0; i < kChunks; ++i) {
            CVeskChunkDef kDef;
            kDef.m_iIndex = i;
            kDef.m_kStart = ChunkStart(i);
            pkList->GetDefinitions().Add(kDef);
        }
        spGroup->AttachChild(pkList);
        for (int i = 0; i < kChunks; ++i) spGroup->AttachChild(MakeNode(VeskString::Format("ChunkRoot[%d]", i).GetText()));
        spTrack->AttachChild(spGroup);
        m_spRoot->AttachChild(spTrack);
        m_spRoot->Update(0.0f, true);
        Put(game + "/track.ini", "[ChunkSystem]\n");
        m_spManager = new CVeskRaceChunkVizMgr(CVeskRaceChunkVizMgrParams());
        m_spManager->SetIniName("track.ini");
        const CVeskGameFrameInfo kInfo = FrameInfo(m_spLevel.Get());
        m_spLevel->SetVizMgr(m_spManager.Get(), &kInfo);
        ASSERT_EQ(m_spManager->GetChunkSystem()->GetChunkCount(), kChunks);
        for (int i = 0; i < kChunks; ++i) {
            m_akWaypoints[i].m_iIndex = i;
            m_akWaypoints[i].m_iChunk = i;
        }
        m_pkCar = new TrackCar;
        m_pkCar->SetNode(MakeNode("Car_1"));
        m_spLevel->AddObject(m_pkCar);
        CAppDataManager::Get().GetRunSettings()->GetTrackIniFile(m_spTrackIni);
        ASSERT_TRUE(m_spTrackIni.IsValid());
    }
    void TearDown() override {
        // The waypoints go before the level and its car.
        if (m_pkCar) m_pkCar->StandAt(nullptr);
        m_spController.Release();
        m_spTrackIni.Release();
        m_spLevel->SetVizMgr(nullptr, nullptr);
        m_spManager = nullptr;
        CVeskIniFileSystem::DestroyDefault();
        RaceObjectsTest::TearDown();
    }

    // A section "ReplayCam<i>" of the run's track INI with the entries.
    void Section(int i, std::initializer_list<std::pair<const char*, const char*>> kEntries) {
        CVeskIniSection* pkSection = m_spTrackIni->GetOrAddSection(VeskString::Format("ReplayCam%d", i).GetText());
        for (const auto& kEntry : kEntries) pkSection->AddEntry(kEntry.first, VeskString(kEntry.second));
    }
    // A wall of the physics world: a box of the half sizes around the centre.
    void Wall(const SgPoint3& kCentre, const SgPoint3& kHalf) {
        AddProp(MakeShapeNode("wall", "[Physics]\r\nfeed=triangles\r\ntype=floor\r\n", MakeBoxData(kCentre, kHalf)));
    }
    CAppReplayCameraController& Read() {
        m_spController = new CAppReplayCameraController;
        m_spController->SetVehicle(m_pkCar);
        m_spController->ReadReplayCameras(m_spTrackIni.Get(), m_spLevel.Get());
        return *m_spController;
    }
    // Read, with what it wrote to "Error.log".
    CAppReplayCameraController& ReadLogging(std::string& rkLog) {
        TempDir kWork(true);
        VeskLogResetForTests();
        CAppReplayCameraController& kController = Read();
        VeskLogShutdown();
        rkLog = ReadWholeFile("Error.log");
        VeskLogResetForTests();
        return kController;
    }
    // Built as the race director builds the finish: the chase camera first, then initialised.
    CAppReplayCameraController& Build() {
        m_spController = new CAppReplayCameraController;
        m_spController->SetVehicle(m_pkCar);
        m_spController->AddProperty(new LoggedStaticProperty("sky", &m_kCameraLog), 3, 1);
        m_spController->AddProperty(new LoggedProperty("chase", &m_kCameraLog), 1, 0);
        m_spController->Initialize();
        return *m_spController;
    }
    // The car at the chunk's waypoint (-1: at none) for one update of the controller.
    void DriveTo(int iChunk) {
        m_pkCar->StandAt(iChunk >= 0 ? &m_akWaypoints[iChunk] : nullptr);
        m_spController->Update(FrameInfo(m_spLevel.Get()), nullptr);
    }

    CVeskRCPtr<CVeskRaceChunkVizMgr> m_spManager;
    CVeskRCPtr<CVeskIniFile> m_spTrackIni;
    CVeskGameObjectWaypoint m_akWaypoints[kChunks];
    TrackCar* m_pkCar = nullptr;
    CVeskRCPtr<CAppReplayCameraController> m_spController;
    CameraLog m_kCameraLog;
};

}  // namespace

TEST(ReplayCameraTypes, TheFiveNamesInAnyCaseAndAnUnknownNameAsDefault) {
    struct Row {
        const char* pcType;
        int iKind;
    };
    const Row akRows[] = {{"Default", 0},      {"Static View", 1}, {"STATIC ZOOM", 2}, {"dynamic view", 3},
                          {"Dynamic Rail", 4}, {"Helicopter", 0},  {"", 0}};
    for (const Row& kRow : akRows) EXPECT_EQ(CAppReplayCameraController::KindOfType(kRow.pcType), kRow.iKind) << kRow.pcType;
    const CAppReplayCameraController::CReplayCameraTypesPairList kList;
    EXPECT_STREQ(kList.GetName().GetText(), "ReplayCameraType");
    EXPECT_EQ(kList.GetCount(), 5);
}

TEST_F(ReplayCameraTest, ACameraCoversTheChunksStrictlyWithinItsRangeAndTheFirstReadWinsWhereTheyOverlap) {
    Section(25, {{"Type", "Dynamic View"}});
    Section(20, {{"Range", "10"}});
    // Beyond the track's chunks: never read.
    Section(40, {{"Range", "100"}});
    CAppReplayCameraController& kController = Read();
    ASSERT_EQ(kController.GetReplayCameraCount(), 2);
    EXPECT_EQ(kController.GetReplayCamera(0).m_iTrackIndex, 20);
    EXPECT_EQ(kController.GetReplayCamera(1).m_iTrackIndex, 25);
    struct Row {
        int iChunk;
        int iCamera;
    };
    const Row akRows[] = {{10, -1}, {11, 0}, {20, 0}, {26, 0}, {29, 0}, {30, 1}, {34, 1}, {35, -1}, {15, 0}, {16, 0}};
    for (const Row& kRow : akRows) EXPECT_EQ(kController.FindCamera(kRow.iChunk), kRow.iCamera) << kRow.iChunk;
}

TEST_F(ReplayCameraTest, APlacedCameraStandsInTheTrackFrameTurnedByItsAngleAtItsDistance) {
    // Vector (1, 0, 1) in the track frame is right and up: (0, -1, 1) / sqrt 2, 100 units away,
    // then turned about z the engine's way: (x, y) -> (x cos a + y sin a, -x sin a + y cos a).
    const float fD = 70.710678f;
    struct Row {
        int iChunk;
        const char* pcAngle;
        SgPoint3 kOffset;
    };
    const Row akRows[] = {
        {5, "0", SgPoint3(0.0f, -fD, fD)},
        {6, "-30", SgPoint3(0.5f * fD, -0.8660254f * fD, fD)},
        {7, "330", SgPoint3(0.5f * fD, -0.8660254f * fD, fD)},
        {8, "725", SgPoint3(-0.0871557f * fD, -0.9961947f * fD, fD)},
        {9, "5", SgPoint3(-0.0871557f * fD, -0.9961947f * fD, fD)},
        {10, "90", SgPoint3(-fD, 0.0f, fD)},
    };
    for (const Row& kRow : akRows) Section(kRow.iChunk, {{"Vector", "1, 0, 1"}, {"Angle", kRow.pcAngle}, {"Distance", "100"}});
    // Where the road turns back: the frame follows the chunk starts (ahead -x from chunk 16 on).
    Section(17, {{"Vector", "1,0,0"}, {"Distance", "50"}});
    // A position given outright: angle, distance and the missing z ignored.
    Section(12, {{"Vector", "12.5,-3"}, {"IsVectorPosition", "1"}, {"Angle", "90"}, {"Distance", "100"}});
    // Nothing given: the chunk's start, the defaults.
    Section(13, {});
    const int iEntriesBefore = m_spTrackIni->FindSection("ReplayCam13")->GetEntryCount();

    CAppReplayCameraController& kController = Read();
    ASSERT_EQ(kController.GetReplayCameraCount(), 9);
    for (int i = 0; i < 6; ++i) {
        const Row& kRow = akRows[i];
        ExpectPoint(kController.GetReplayCamera(i).m_kPosition, ChunkStart(kRow.iChunk) + kRow.kOffset,
                    std::string("angle ") + kRow.pcAngle);
    }
    ExpectPoint(kController.GetReplayCamera(6).m_kPosition, SgPoint3(12.5f, -3.0f, 0.0f), "vector position");
    const CAppReplayCamera& kDefaults = kController.GetReplayCamera(7);
    EXPECT_EQ(kDefaults.m_iTrackIndex, 13);
    EXPECT_EQ(kDefaults.m_iRange, 10);
    EXPECT_EQ(kDefaults.m_fFactor, 10.0f);
    EXPECT_EQ(kDefaults.m_iKind, CAppReplayCameraController::KIND_DEFAULT);
    EXPECT_EQ(kDefaults.m_iDisableClipping, 0);
    ExpectPoint(kDefaults.m_kPosition, ChunkStart(13), "defaults");
    // Chunk 17 runs from (1400, 1000) to (1300, 1000): its right is +y.
    ExpectPoint(kController.GetReplayCamera(8).m_kPosition, ChunkStart(17) + SgPoint3(0.0f, 50.0f, 0.0f), "turned road");
    // Read without writing.
    EXPECT_EQ(m_spTrackIni->FindSection("ReplayCam13")->GetEntryCount(), iEntriesBefore);
}

TEST_F(ReplayCameraTest, APositionBehindAWallIsPulledOntoItUnlessClippingIsOffOrThePositionIsGiven) {
    // Walls across the right side of chunks 3 and 4, their near faces 48 units from the road.
    Wall(SgPoint3(300.0f, -50.0f, 0.0f), SgPoint3(20.0f, 2.0f, 20.0f));
    Wall(SgPoint3(400.0f, -50.0f, 0.0f), SgPoint3(20.0f, 2.0f, 20.0f));
    Section(3, {{"Vector", "1,0,0"}, {"Distance", "100"}});
    Section(4, {{"Vector", "1,0,0"}, {"Distance", "100"}, {"DisableClipping", "1"}});
    Section(5, {{"Vector", "300,-100,0"}, {"IsVectorPosition", "1"}});
    CAppReplayCameraController& kController = Read();
    ASSERT_EQ(kController.GetReplayCameraCount(), 3);
    ExpectPoint(kController.GetReplayCamera(0).m_kPosition, SgPoint3(300.0f, -48.0f, 0.0f), "clipped", kMargin + kTolerance);
    ExpectPoint(kController.GetReplayCamera(1).m_kPosition, SgPoint3(400.0f, -100.0f, 0.0f), "clipping off");
    EXPECT_EQ(kController.GetReplayCamera(1).m_iDisableClipping, 1);
    ExpectPoint(kController.GetReplayCamera(2).m_kPosition, SgPoint3(300.0f, -100.0f, 0.0f), "given position");
}

TEST_F(ReplayCameraTest, ALevelWithoutTheChunkManagerReadsNoCameras) {
    Section(5, {{"Type", "Static View"}});
    m_spLevel->SetVizMgr(nullptr, nullptr);
    EXPECT_EQ(Read().GetReplayCameraCount(), 0);
    EXPECT_EQ(Build().GetReplayCameraCount(), 0);
}

TEST_F(ReplayCameraTest, DrivingThroughTheStretchesHandsTheFollowPlaceToEachKindAndBackToTheChaseCamera) {
    Section(20, {{"Type", "static zoom"}, {"Factor", "3"}, {"Vector", "1,0,0"}, {"Distance", "40"}});
    Section(25, {{"Type", "Dynamic View"}, {"Vector", "5,6,7"}, {"IsVectorPosition", "1"}, {"DisableClipping", "1"}});
    // Held as the race director holds it while it builds its controllers.
    CVeskRCPtr<CVeskIniFile> spSettings;
    CVeskIniFileSystem::OpenRef(spSettings, CVeskSgApplication::DataPath("ini", "CinematicDirector.ini").GetText());
    CAppReplayCameraController& kController = Build();
    ASSERT_EQ(kController.GetReplayCameraCount(), 2);
    CVeskCameraProperty* pkChase = kController.FindDynamicProperty("Follow");
    ASSERT_NE(pkChase, nullptr);
    EXPECT_EQ(kController.GetKindProperty(0), pkChase);
    for (int iKind : {1, 2, 4}) {
        auto* pkStatic = dynamic_cast<CAppCameraPropertyStaticCam*>(kController.GetKindProperty(iKind));
        ASSERT_NE(pkStatic, nullptr) << iKind;
        EXPECT_STREQ(pkStatic->GetName().GetText(), "StaticCam");
        EXPECT_EQ(pkStatic->GetTarget(), m_pkCar);
    }
    auto* pkDynamic = dynamic_cast<CAppCameraPropertyFollowVehicle*>(kController.GetKindProperty(3));
    ASSERT_NE(pkDynamic, nullptr);
    EXPECT_EQ(pkDynamic->GetVehicle(), m_pkCar);
    // The dynamic camera's section gains its defaults in memory; the file is not saved here.
    const CVeskIniSection* pkDynamicSection = spSettings->FindSection("DynamicReplayCam");
    ASSERT_NE(pkDynamicSection, nullptr);
    EXPECT_GT(pkDynamicSection->GetEntryCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(user + "/data/ini/CinematicDirector.ini"));

    kController.Activate(FrameInfo(m_spLevel.Get()), nullptr);
    m_kCameraLog.clear();
    // Outside every stretch: nothing switches.
    DriveTo(5);
    EXPECT_EQ(kController.GetCurrentReplayCamera(), -1);
    EXPECT_EQ(kController.FindDynamicProperty("Follow"), pkChase);

    DriveTo(12);
    EXPECT_EQ(kController.GetCurrentReplayCamera(), 0);
    auto* pkZoom = static_cast<CAppCameraPropertyStaticCam*>(kController.GetKindProperty(2));
    EXPECT_EQ(kController.FindDynamicProperty("Follow"), pkZoom);
    EXPECT_EQ(kController.GetUpdateOrder()[0].m_pkProperty, pkZoom);
    EXPECT_EQ(kController.GetRenderOrder()[0].m_pkProperty, pkZoom);
    EXPECT_TRUE(pkZoom->IsZoom());
    EXPECT_EQ(pkZoom->GetZoomFactor(), 3.0f);
    ExpectPoint(pkZoom->GetRelativePosition(), kController.GetReplayCamera(0).m_kPosition, "zoom camera");
    // Chunk 20 lies on the way back (ahead -x), so its right is +y.
    ExpectPoint(pkZoom->GetRelativePosition(), ChunkStart(20) + SgPoint3(0.0f, 40.0f, 0.0f), "zoom camera in the track frame");

    // Within both stretches the first read keeps the place; past the first, the second takes it.
    DriveTo(26);
    EXPECT_EQ(kController.GetCurrentReplayCamera(), 0);
    DriveTo(31);
    EXPECT_EQ(kController.GetCurrentReplayCamera(), 1);
    EXPECT_EQ(kController.FindDynamicProperty("Follow"), pkDynamic);
    ExpectPoint(pkDynamic->GetRelativePosition(), SgPoint3(5.0f, 6.0f, 7.0f), "dynamic camera");
    EXPECT_FALSE(pkDynamic->IsCollisionPullInEnabled());

    // Without a waypoint the chase camera is back, Reset by the hand-over.
    m_kCameraLog.clear();
    DriveTo(-1);
    EXPECT_EQ(kController.GetCurrentReplayCamera(), -1);
    EXPECT_EQ(kController.FindDynamicProperty("Follow"), pkChase);
    EXPECT_EQ(kController.GetUpdateOrder()[0].m_pkProperty, pkChase);
    EXPECT_NE(std::find(m_kCameraLog.begin(), m_kCameraLog.end(), "chase reset"), m_kCameraLog.end());
    EXPECT_NE(std::find(m_kCameraLog.begin(), m_kCameraLog.end(), "chase update"), m_kCameraLog.end());
}

TEST_F(ReplayCameraTest, AWaypointWithNoCamerasReadLeavesTheCurrentCameraAsItIs) {
    CAppReplayCameraController& kController = Build();
    ASSERT_EQ(kController.GetReplayCameraCount(), 0);
    kController.Activate(FrameInfo(m_spLevel.Get()), nullptr);
    m_kCameraLog.clear();
    DriveTo(20);
    EXPECT_EQ(kController.GetCurrentReplayCamera(), -1);
    EXPECT_EQ(std::find(m_kCameraLog.begin(), m_kCameraLog.end(), "chase reset"), m_kCameraLog.end());
}

TEST_F(ReplayCameraTest, AnUnknownTypeIsReadAsTheChaseCameraAndLogged) {
    Section(7, {{"Type", "Helicopter"}, {"Vector", "1,0,0"}, {"Distance", "10"}});
    std::string kLog;
    CAppReplayCameraController& kController = ReadLogging(kLog);
    ASSERT_EQ(kController.GetReplayCameraCount(), 1);
    EXPECT_EQ(kController.GetReplayCamera(0).m_iKind, CAppReplayCameraController::KIND_DEFAULT);
    EXPECT_NE(kLog.find("ReplayCam7"), std::string::npos) << kLog;
    EXPECT_NE(kLog.find("Helicopter"), std::string::npos) << kLog;
}

TEST_F(ReplayCameraTest, DamagedNumbersGiveTheDefaultsWithAnErrorLineAndARangeAtTheEndOfIntCoversEveryChunk) {
    Section(3, {{"Range", "2147483647"}, {"Type", "Static View"}, {"Vector", "1,0,0"}, {"Distance", "nan"}, {"Angle", "inf"}});
    Section(9, {{"Range", "lots"}, {"Type", "Static Zoom"}, {"Factor", "nan"}, {"Vector", "1,0,0"}, {"Distance", "1e39"}});
    std::string kLog;
    CAppReplayCameraController& kController = ReadLogging(kLog);
    ASSERT_EQ(kController.GetReplayCameraCount(), 2);
    const CAppReplayCamera& kWide = kController.GetReplayCamera(0);
    const CAppReplayCamera& kZoom = kController.GetReplayCamera(1);
    EXPECT_EQ(kWide.m_iRange, 2147483647);
    EXPECT_EQ(kZoom.m_iRange, 10);
    EXPECT_EQ(kZoom.m_fFactor, 10.0f);
    // Distance 0 by default: the cameras stand at their chunk's start.
    ExpectPoint(kWide.m_kPosition, ChunkStart(3), "wide");
    ExpectPoint(kZoom.m_kPosition, ChunkStart(9), "zoom");
    for (const int iChunk : {-5, 0, 31, 2000000000}) EXPECT_EQ(kController.FindCamera(iChunk), 0) << iChunk;
    for (const char* pcLine : {"Replay camera: [ReplayCam3] Distance=nan is not a number", "[ReplayCam3] Angle=inf",
                               "[ReplayCam9] Range=lots is not a whole number", "[ReplayCam9] Factor=nan",
                               "[ReplayCam9] Distance=1e39"})
        EXPECT_NE(kLog.find(pcLine), std::string::npos) << pcLine << "\n" << kLog;
}

}  // namespace CAppReplayCameraControllerTestFile
