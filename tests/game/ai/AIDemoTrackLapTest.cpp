// End to end: a computer driver whose only goal is the drive goal laps the generated demo track
// in the generated demo car on the real physics, headless on a fixed 1/60 s clock; twice, the
// same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "Libraries/SgSDK/core/SgPoint2.h"
#include "game/ai/CAIGoalComposite.h"
#include "game/ai/CAIGoalDrive.h"
#include "game/ai/CAIVehicleDriver.h"
#include "game/ai/CAIVehicleDriverOpponent.h"
#include "game/physics/CPhysicsDataSet.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/track/CVeskWaypointSystem.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/CVehicleType.h"
#include "game/vehicles/controls/CVehicleController.h"
#include "game/world/CRaceGameLevel.h"
#include "shell/CVeskSgSceneUtil.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"
#include "tests/game/ai/AIDriverFixtures.h"
#include "tests/game/objects/GameSceneFileTest.h"
#include "tests/game/vehicles/DemoTrackLapFixture.h"
#include "tests/tools/DemoTrackRace.h"
#include "tools/demodata/PelvorDemoData.h"
#include "tools/demodata/PelvorDemoTrack.h"

namespace AIDemoTrackLapTestFile {

namespace {

constexpr float kStep = 1.0f / 60.0f;

// The drive goal from the default goal list; nothing before the start or after the race.
class LapDriver : public CAIVehicleDriver {
public:
    LapDriver() : CAIVehicleDriver(VeskString("Driver2"), nullptr, 2) {}
    void UpdateBeforeStart(const CVeskGameFrameInfo&) override {}
    void UpdateFinished(const CVeskGameFrameInfo&) override {}
    void UpdateRaceOver(const CVeskGameFrameInfo&) override {}
    void UpdateWrecked(const CVeskGameFrameInfo&) override {}
};

// Round the ring along the waypoints with a maximum speed and nothing else.
class CappedDriver : public LapDriver {
public:
    explicit CappedDriver(float fMaxSpeed) : m_fMaxSpeed(fMaxSpeed) {}
    void UpdateRacing(const CVeskGameFrameInfo& kInfo) override {
        DriveAlongWaypoints(kInfo, -1, 0, false, 1.0f, 1.0f, m_fMaxSpeed, false);
    }

private:
    float m_fMaxSpeed;
};

// What one run did: the ring waypoints in order of first visit, samples of the car's position,
// the frames it took, the farthest it got from the nearest waypoint and the time allowed.
struct LapRun {
    std::vector<int> kFirstVisits;
    std::vector<SgPoint3> kSamples;
    int iFrames = 0;
    int iMaxFrames = 0;
    float fFarthest = 0.0f;
    bool bLapped = false;
};

float FlatDistance(const SgPoint3& kA, const SgPoint3& kB) { return std::hypot(kA.x - kB.x, kA.y - kB.y); }

class AIDemoTrackLapTest : public DemoTrackLapTest {
protected:
    void SetUp() override {
        DemoTrackLapTest::SetUp();
        const std::string kGame = m_kRoots.Game();
        ASSERT_TRUE(PelvorDemoData::WriteCurveData(kGame));
        // The ring is 30 m across: the demo car races it as a kart, 100 km/h at most and without
        // turbo. (With the turbo the whole ring of dense waypoints counts as straight, and the
        // boosted car leaves the narrow road.)
        Patch(kGame + "/data/vehicle/democar_up0.ini", "MaxSpeed=220", "MaxSpeed=100");
        Patch(kGame + "/data/vehicle/democar_up0.ini", "MaxTurboBoostFactor=1.5", "MaxTurboBoostFactor=1.0");
    }
    static void Patch(const std::string& kPath, const std::string& kFrom, const std::string& kTo) {
        std::ifstream kIn(kPath);
        std::stringstream kText;
        kText << kIn.rdbuf();
        std::string k = kText.str();
        const size_t iAt = k.find(kFrom);
        ASSERT_NE(iAt, std::string::npos) << kFrom;
        k.replace(iAt, kFrom.size(), kTo);
        std::ofstream(kPath, std::ios::trunc) << k;
    }
    // The driver on the car through the gear-assisted controller, racing from now.
    static void StartDriving(CRaceGameLevel* pkLevel, CVehicle* pkCar, CAIVehicleDriver* pkDriver) {
        auto* pkController = new CVehicleController(pkCar);
        pkController->SetStrategy(new GearAssistStrategy(pkController, pkCar, pkDriver->GetDriveSystemType()));
        pkDriver->SetController(pkController);
        pkLevel->AddObject(pkDriver);
        pkLevel->SetRaceState(CVehicleDriver::RACE_STATE_RACING);
    }
    // One fixed step of the level ending at the time.
    void Step(CRaceGameLevel* pkLevel, float fTime) { UpdateLevel(pkLevel, fTime, kStep); }
    LapRun Drive() {
        LapRun kRun;
        DemoTrackRace kRace;
        CRaceGameLevel* pkLevel = nullptr;
        CVehicleType* pkType = LoadRace(kRace, pkLevel);
        if (!pkType) return kRun;
        CVeskWaypointSystem* pkWaypoints = pkLevel->GetWaypointSystem();
        const int iCount = pkWaypoints->GetWaypointCount();
        EXPECT_EQ(iCount, PelvorDemoData::kTrackChunks * PelvorDemoData::kWaypointsPerChunk);
        // The demo ring is open to racers.
        for (int i = 0; i < iCount; ++i) pkWaypoints->GetWaypoint(i)->m_iRouteMask |= CAIVehicleDriver::WT_ALLOW_RACERS;
        const CVeskGameObjectWaypoint* pkStart = pkWaypoints->GetWaypoint(0);
        CVehicle* pkCar = CreateCarAtWaypoint(pkLevel, pkType);
        if (!pkCar) return kRun;

        auto* pkDriver = new LapDriver;
        pkDriver->CreateGoals();
        pkDriver->ReadDrivingModel(PelvorDemoData::kDemoCarName);
        EXPECT_EQ(pkDriver->GetGoalManager().GetRoot()->GetCount(), 1);
        EXPECT_NE(dynamic_cast<CAIGoalDrive*>(pkDriver->GetGoalManager().GetRoot()->GetChild(0)), nullptr);
        StartDriving(pkLevel, pkCar, pkDriver);

        // The file's top speeds in km/h, as the car reports them.
        EXPECT_FLOAT_EQ(pkCar->GetMaxSpeedKmh(), 100.0f);
        EXPECT_FLOAT_EQ(pkCar->GetMaxReverseSpeedKmh(), -40.0f);
        // Three times the time a lap takes at the top speed.
        const float fLapLength = 2.0f * 3.14159265f * PelvorDemoData::kTrackRadius;
        const float fTopSpeed =
            pkCar->GetMaxSpeedKmh() * CAIVehicleDriver::KMH_TO_MS * CAIVehicleDriver::UnitsPerMetre(pkLevel);
        EXPECT_GT(fTopSpeed, 0.0f);
        kRun.iMaxFrames = fTopSpeed > 0.0f ? static_cast<int>(std::ceil(3.0f * fLapLength / fTopSpeed / kStep)) : 0;

        std::set<int> kSeen;
        float fTime = 0.0f;
        for (int iFrame = 0; iFrame < kRun.iMaxFrames; ++iFrame) {
            fTime += kStep;
            Step(pkLevel, fTime);
            if (const CVeskGameObjectWaypoint* pkAt = pkCar->GetCurrentWaypoint(); pkAt && kSeen.insert(pkAt->m_iIndex).second)
                kRun.kFirstVisits.push_back(pkAt->m_iIndex);
            const CVeskGameObjectWaypoint* pkNearest = pkWaypoints->FindNearestWaypoint(pkCar->m_kPosition, -1);
            if (pkNearest) kRun.fFarthest = std::max(kRun.fFarthest, FlatDistance(pkNearest->m_kPosition, pkCar->m_kPosition));
            if (iFrame % 60 == 0) kRun.kSamples.push_back(pkCar->m_kPosition);
            kRun.iFrames = iFrame + 1;
            if (static_cast<int>(kSeen.size()) == iCount && pkCar->GetCurrentWaypoint() == pkStart) {
                kRun.bLapped = true;
                break;
            }
        }
        return kRun;
    }
};

}  // namespace

TEST_F(AIDemoTrackLapTest, TheDriveGoalLapsTheDemoTrackOnTheRoadTheSameWayTwice) {
    const LapRun kFirst = Drive();
    ASSERT_TRUE(kFirst.bLapped) << "frames " << kFirst.iFrames << " of " << kFirst.iMaxFrames << ", waypoints seen "
                                << kFirst.kFirstVisits.size();
    // Every waypoint of the ring in order, from the start round to the one before it.
    const int iCount = PelvorDemoData::kTrackChunks * PelvorDemoData::kWaypointsPerChunk;
    ASSERT_EQ(static_cast<int>(kFirst.kFirstVisits.size()), iCount);
    for (int i = 0; i < iCount; ++i) EXPECT_EQ(kFirst.kFirstVisits[static_cast<size_t>(i)], i);
    EXPECT_LT(kFirst.fFarthest, PelvorDemoData::kRoadHalfWidth + PelvorDemoData::kDemoCarHalfSize[0])
        << "frames " << kFirst.iFrames;
    const LapRun kSecond = Drive();
    EXPECT_EQ(kSecond.iFrames, kFirst.iFrames);
    EXPECT_EQ(kSecond.kFirstVisits, kFirst.kFirstVisits);
    ASSERT_EQ(kSecond.kSamples.size(), kFirst.kSamples.size());
    for (size_t i = 0; i < kFirst.kSamples.size(); ++i) EXPECT_EQ(kSecond.kSamples[i], kFirst.kSamples[i]) << i;
}

// The maximum handed to the path following holds on the real physics: the car comes up to it and
// does not run on past it. (The kart has no turbo, so the ring's straights do not raise it.)
TEST_F(AIDemoTrackLapTest, AMaximumSpeedOnTheWaypointsIsReachedAndHeld) {
    constexpr float kMaxSpeed = 10.0f;
    DemoTrackRace kRace;
    CRaceGameLevel* pkLevel = nullptr;
    CVehicleType* pkType = LoadRace(kRace, pkLevel);
    ASSERT_NE(pkType, nullptr);
    CVeskWaypointSystem* pkWaypoints = pkLevel->GetWaypointSystem();
    CVehicle* pkCar = CreateCarAtWaypoint(pkLevel, pkType);
    ASSERT_NE(pkCar, nullptr);
    auto* pkDriver = new CappedDriver(kMaxSpeed);
    pkDriver->ReadDrivingModel(PelvorDemoData::kDemoCarName);
    StartDriving(pkLevel, pkCar, pkDriver);

    float fTime = 0.0f;
    float fTopSpeed = 0.0f;
    float fLowestLater = 1000.0f;
    float fFarthest = 0.0f;
    for (int iFrame = 0; iFrame < static_cast<int>(25.0f / kStep); ++iFrame) {
        fTime += kStep;
        Step(pkLevel, fTime);
        fTopSpeed = std::max(fTopSpeed, pkCar->GetSpeed());
        if (fTime > 10.0f) fLowestLater = std::min(fLowestLater, pkCar->GetSpeed());
        const CVeskGameObjectWaypoint* pkNearest = pkWaypoints->FindNearestWaypoint(pkCar->m_kPosition, -1);
        if (pkNearest) fFarthest = std::max(fFarthest, FlatDistance(pkNearest->m_kPosition, pkCar->m_kPosition));
    }
    EXPECT_LT(fTopSpeed, kMaxSpeed * 1.05f);
    EXPECT_GT(fLowestLater, kMaxSpeed * 0.8f);
    EXPECT_LT(fFarthest, PelvorDemoData::kRoadHalfWidth + PelvorDemoData::kDemoCarHalfSize[0]);
}

TEST_F(AIDemoTrackLapTest, AnOpponentOnItsRoofRespawnsOnTheRingFacingAlongItAndDrivesOn) {
    DemoTrackRace kRace;
    VeskString kError;
    SgPointer<RecordingRenderer> spRenderer = new RecordingRenderer;
    ASSERT_TRUE(kRace.Load(m_pkApplication, PelvorDemoData::kTrackScenePath, PelvorDemoData::kTrackIniPath, spRenderer,
                           kError))
        << kError.GetText();
    auto* pkLevel = dynamic_cast<CRaceGameLevel*>(kRace.GetLevel());
    ASSERT_NE(pkLevel, nullptr);
    auto* pkType = dynamic_cast<CVehicleType*>(pkLevel->FindObjectType(VeskString("Vehicle")));
    ASSERT_NE(pkType, nullptr);
    CVeskWaypointSystem* pkWaypoints = pkLevel->GetWaypointSystem();
    const int iCount = pkWaypoints->GetWaypointCount();
    for (int i = 0; i < iCount; ++i) pkWaypoints->GetWaypoint(i)->m_iRouteMask |= CAIVehicleDriver::WT_ALLOW_RACERS;
    const CVeskGameObjectWaypoint* pkStart = pkWaypoints->GetWaypoint(0);
    const SgPoint3 kAhead = pkStart->m_pkNext->m_kPosition - pkStart->m_kPosition;

    // Dropped wheels up onto the road.
    CVehicleType::CCreateArgs kArgs;
    kArgs.m_kVehicleName = PelvorDemoData::kDemoCarName;
    kArgs.m_kPosition = pkStart->m_kPosition + SgPoint3(0.0f, 0.0f, 8.0f);
    SgMatrix3 kHeading;
    kHeading.MakeZRotation(SignedAngle2D(SgPoint2(0.0f, 1.0f), SgPoint2(kAhead.x, kAhead.y)));
    SgMatrix3 kRoof;
    const float fAheadLength = std::hypot(kAhead.x, kAhead.y);
    kRoof.MakeRotation(3.14159265f, kAhead.x / fAheadLength, kAhead.y / fAheadLength, 0.0f);
    kArgs.m_kRotation = kRoof * kHeading;
    CVeskGameObjectDescription kContext;
    kContext.m_pkLevel = pkLevel;
    kContext.m_pkApplication = m_pkApplication;
    CVehicle* pkCar = pkType->CreateVehicle(kArgs, kContext);
    ASSERT_NE(pkCar, nullptr);
    pkLevel->AddObject(pkCar);
    pkCar->SetEnabled(true);

    auto* pkDriver = new CAIVehicleDriverOpponent(VeskString("Driver2"), nullptr, 2, 1,
                                                  CAIVehicleDriverOpponent::KIND_RACER);
    pkDriver->CreateGoals();
    pkDriver->ReadDrivingModel(PelvorDemoData::kDemoCarName);
    StartDriving(pkLevel, pkCar, pkDriver);

    float fTime = 0.0f;
    float fOnRoof = 0.0f;
    auto Run = [&](float fSeconds, bool bUntilRespawn) {
        for (int i = 0; i < static_cast<int>(fSeconds / kStep); ++i) {
            fTime += kStep;
            Step(pkLevel, fTime);
            fOnRoof = pkDriver->GetUpsideDownTime();
            if (bUntilRespawn && pkDriver->GetRespawnCount() > 0) return;
        }
    };
    Run(10.0f, true);
    ASSERT_EQ(pkDriver->GetRespawnCount(), 1) << "on its roof for " << fOnRoof << " s at " << fTime << " s";
    EXPECT_GT(fOnRoof, pkDriver->m_fMaxUpsideDownTime);
    EXPECT_LT(fOnRoof, pkDriver->m_fMaxUpsideDownTime + 0.1f);

    // Settled after the pause: upright on the ring, facing along it.
    Run(1.0f, false);
    const CVeskGameObjectWaypoint* pkNearest = pkWaypoints->FindNearestWaypoint(pkCar->m_kPosition, -1);
    ASSERT_NE(pkNearest, nullptr);
    EXPECT_LT(FlatDistance(pkNearest->m_kPosition, pkCar->m_kPosition),
              PelvorDemoData::kRoadHalfWidth + PelvorDemoData::kDemoCarHalfSize[0]);
    EXPECT_GT(pkCar->GetRotation().GetEntry(2, 2), 0.9f);
    SgPoint3 kForward;
    pkCar->GetRotation().GetCol(1, kForward);
    SgPoint3 kAlong = pkNearest->m_pkNext->m_kPosition - pkNearest->m_kPosition;
    kAlong.z = 0.0f;
    EXPECT_GT(kForward.Dot(kAlong) / kAlong.Length(), 0.8f);
    const int iAfterRespawn = pkNearest->m_iIndex;

    // And on along the ring.
    Run(4.0f, false);
    pkNearest = pkWaypoints->FindNearestWaypoint(pkCar->m_kPosition, -1);
    ASSERT_NE(pkNearest, nullptr);
    const int iAdvanced = (pkNearest->m_iIndex - iAfterRespawn + iCount) % iCount;
    EXPECT_GE(iAdvanced, 3);
    EXPECT_LT(iAdvanced, iCount / 2);
    EXPECT_EQ(pkDriver->GetRespawnCount(), 1);
}

}  // namespace AIDemoTrackLapTestFile
