// End to end on the generated demo data: a car made through its type from the generated vehicle
// files, on the generated track with its physics floor, driven by a plain test driver (half
// throttle, steering at its forward look-ahead waypoint, respawning when stuck) once round the
// waypoint ring, headless on a fixed 1/60 s clock; twice, the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "Libraries/SgSDK/core/SgPoint2.h"
#include "game/hud/CAppOverlayVehicleReader.h"
#include "game/physics/CPhysicsDataSet.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/track/CVeskWaypointSystem.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/CVehicleType.h"
#include "game/vehicles/controls/CVehicleController.h"
#include "game/vehicles/controls/CVehicleControllerStrategy.h"
#include "game/vehicles/controls/CVehicleDriver.h"
#include "game/world/CRaceGameLevel.h"
#include "shell/CVeskSgSceneUtil.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"
#include "tests/game/objects/GameSceneFileTest.h"
#include "tests/game/vehicles/DemoTrackLapFixture.h"
#include "tests/tools/DemoTrackRace.h"
#include "tools/demodata/PelvorDemoData.h"
#include "tools/demodata/PelvorDemoTrack.h"

namespace VehicleDemoLapTestFile {

namespace {

constexpr float kStep = 1.0f / 60.0f;
// Long enough for a lap at half throttle with a few respawns.
constexpr int kMaxFrames = 60 * 120;

// Half throttle towards the waypoint ahead; a car that stands or lies on its roof too long is put
// back on the road.
class TestDriver : public CVehicleDriver {
public:
    TestDriver() : CVehicleDriver(1, "TestDriver", nullptr) {}
    void UpdateRacing(const CVeskGameFrameInfo& kInfo) override {
        CVehicle* pkCar = GetVehicle();
        if (!pkCar) return;
        m_fSinceRespawn += kInfo.m_fFrameStep;
        if ((GetNotMovingTime() > m_fPerhapsStuckTime || GetUpsideDownTime() > m_fMaxUpsideDownTime) &&
            m_fSinceRespawn > m_fPerhapsStuckTime) {
            pkCar->Respawn(-1, true, true);
            m_fSinceRespawn = 0.0f;
            ++m_iRespawns;
        }
        const CVeskGameObjectWaypoint* pkTarget =
            pkCar->GetForwardLinkCount() > 0 ? pkCar->GetForwardLink(0).GetWaypoint() : nullptr;
        float fSteering = 0.0f;
        if (pkTarget) {
            SgPoint3 kForward;
            pkCar->GetRotation().GetCol(1, kForward);
            const SgPoint3 kTo = pkTarget->m_kPosition - pkCar->m_kPosition;
            // Positive steering turns left: towards a target counter-clockwise of the heading.
            const float fAngle = -SignedAngle2D(SgPoint2(kForward.x, kForward.y), SgPoint2(kTo.x, kTo.y));
            fSteering = std::clamp(fAngle * 2.0f, -1.0f, 1.0f);
        }
        GetController()->SetSteering(fSteering);
        GetController()->SetThrottle(0.5f);
        GetController()->SetBrake(0.0f);
        // First forward gear (0 is reverse, 1 neutral); the automatic gearbox shifts on from it.
        if (!m_bInGear) GetController()->SetGear(2);
        m_bInGear = true;
    }
    int m_iRespawns = 0;

private:
    float m_fSinceRespawn = 1000.0f;
    bool m_bInGear = false;
};

// What one run did: the waypoints the car was registered at in order of first visit, samples of
// its position, the frames it took and its respawns.
struct LapRun {
    std::vector<int> kFirstVisits;
    std::vector<SgPoint3> kSamples;
    int iFrames = 0;
    int iRespawns = 0;
    bool bLapped = false;
    // What the head-up display read of the car on the way: the gears, and the top speed with the
    // car's own.
    std::set<int> kGearsShown;
    float fTopSpeedShown = -1.0f;
    float fTopSpeed = 0.0f;
};

class VehicleDemoLapTest : public DemoTrackLapTest {
protected:
    LapRun Drive() {
        LapRun kRun;
        DemoTrackRace kRace;
        CRaceGameLevel* pkLevel = nullptr;
        // The race registers the "Vehicle" type with its other types.
        CVehicleType* pkType = LoadRace(kRace, pkLevel);
        if (!pkType) return kRun;
        CVeskWaypointSystem* pkWaypoints = pkLevel->GetWaypointSystem();
        const CVeskGameObjectWaypoint* pkStart = pkWaypoints->GetWaypoint(0);
        CVehicle* pkCar = CreateCarAtWaypoint(pkLevel, pkType);
        if (!pkCar) return kRun;
        pkCar->SetPlayerVehicle(true);

        auto* pkDriver = new TestDriver;
        auto* pkController = new CVehicleController(pkCar);
        pkController->SetStrategy(new CVehicleControllerStrategy(pkController, -1,
                                                                 CVehicleControllerStrategy::kGearboxAutomatic, true,
                                                                 CVehicleControllerStrategy::kDriveSystemDefault));
        pkDriver->SetController(pkController);
        pkLevel->AddObject(pkDriver);
        pkLevel->SetRaceState(CVehicleDriver::RACE_STATE_RACING);

        std::set<int> kSeen;
        CAppOverlayVehicleReader kReader;
        const int iCount = pkWaypoints->GetWaypointCount();
        float fTime = 0.0f;
        for (int iFrame = 0; iFrame < kMaxFrames; ++iFrame) {
            fTime += kStep;
            const CVeskGameFrameInfo kInfo = UpdateLevel(pkLevel, fTime, kStep);
            if (const CVeskGameObjectWaypoint* pkAt = pkCar->GetCurrentWaypoint(); pkAt && kSeen.insert(pkAt->m_iIndex).second)
                kRun.kFirstVisits.push_back(pkAt->m_iIndex);
            if (iFrame % 60 == 0) kRun.kSamples.push_back(pkCar->m_kPosition);
            CAppOverlayVehicleReadings kShown;
            kReader.Read(pkCar, kInfo, kShown);
            kRun.kGearsShown.insert(kShown.m_iGear);
            kRun.fTopSpeedShown = kShown.m_fTopSpeed;
            kRun.fTopSpeed = pkCar->GetMaxSpeedKmh();
            kRun.iFrames = iFrame + 1;
            // Round the ring: every waypoint seen, and back at the start.
            if (static_cast<int>(kSeen.size()) == iCount && pkCar->GetCurrentWaypoint() == pkStart) {
                kRun.bLapped = true;
                break;
            }
        }
        kRun.iRespawns = pkDriver->m_iRespawns;
        return kRun;
    }
};

}  // namespace

TEST_F(VehicleDemoLapTest, ACarDrivesOnceRoundTheDemoTrackTheSameWayTwice) {
    const LapRun kFirst = Drive();
    ASSERT_TRUE(kFirst.bLapped) << "frames " << kFirst.iFrames << ", waypoints seen " << kFirst.kFirstVisits.size()
                                << ", respawns " << kFirst.iRespawns;
    // The waypoints came in ring order (a respawn may put the car one behind, never skip ahead
    // by much).
    const int iCount = PelvorDemoData::kTrackChunks * PelvorDemoData::kWaypointsPerChunk;
    ASSERT_EQ(static_cast<int>(kFirst.kFirstVisits.size()), iCount);
    for (size_t i = 1; i < kFirst.kFirstVisits.size(); ++i) {
        const int iGap = (kFirst.kFirstVisits[i] - kFirst.kFirstVisits[i - 1] + iCount) % iCount;
        EXPECT_LE(iGap, 3) << i;
    }
    // The display reads the car's drive train: forward gears from the first ("1") up, and the
    // car's top speed for the needle's range.
    EXPECT_TRUE(kFirst.kGearsShown.count(2)) << "the first gear was never shown";
    EXPECT_GE(*kFirst.kGearsShown.rbegin(), 3) << "no higher gear was shown";
    EXPECT_GT(kFirst.fTopSpeed, 0.0f);
    EXPECT_EQ(kFirst.fTopSpeedShown, kFirst.fTopSpeed);
    const LapRun kSecond = Drive();
    EXPECT_EQ(kSecond.iFrames, kFirst.iFrames);
    EXPECT_EQ(kSecond.iRespawns, kFirst.iRespawns);
    EXPECT_EQ(kSecond.kFirstVisits, kFirst.kFirstVisits);
    ASSERT_EQ(kSecond.kSamples.size(), kFirst.kSamples.size());
    for (size_t i = 0; i < kFirst.kSamples.size(); ++i) EXPECT_EQ(kSecond.kSamples[i], kFirst.kSamples[i]) << i;
}

}  // namespace VehicleDemoLapTestFile
