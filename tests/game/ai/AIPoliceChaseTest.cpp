// End to end on the real physics: a police car whose only goal is pushing chases a car held at
// 10 m/s round the generated demo track and runs into it, siren on.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "Libraries/SgSDK/core/SgPoint2.h"
#include "game/ai/CAIGoalComposite.h"
#include "game/ai/CAIVehicleDriverOpponent.h"
#include "game/ai/CAppAIVehicleCollisionHandler.h"
#include "game/ai/CAppCopVehicleDriver.h"
#include "game/vehicles/controls/CVehicleController.h"
#include "tests/game/ai/AIDriverFixtures.h"
#include "tests/game/vehicles/DemoTrackLapFixture.h"
#include "tools/demodata/PelvorDemoAI.h"

namespace AIPoliceChaseTestFile {

namespace {

constexpr float kStep = 1.0f / 60.0f;

constexpr float kHeldSpeed = 10.0f;

// A racer that keeps to the road at 10 m/s at most. The path's maximum caps the wanted speed, but
// on the dense ring every path counts as a straight, where the wanted speed becomes the car's
// straight-line factor (1.5 with the demo car's turbo) times the cap; so the throttle is cut at
// the held speed.
class HeldRacer : public CAIVehicleDriverOpponent {
public:
    HeldRacer() : CAIVehicleDriverOpponent(VeskString("Driver1"), nullptr, 1, 1, KIND_RACER) {}
    void UpdateBeforeStart(const CVeskGameFrameInfo&) override {}
    void UpdateRacing(const CVeskGameFrameInfo& kInfo) override {
        DriveAlongWaypoints(kInfo, -1, PATH_REQUIRE_RACERS, false, 1.0f, 1.0f, kHeldSpeed, false);
        CVehicle* pkCar = GetVehicle();
        if (pkCar && GetController() && pkCar->GetSpeed() >= kHeldSpeed) GetController()->SetThrottle(0.0f);
    }
};

// A fugitive that drives like the held racer until its stop time, then brakes and stands still
// with no input at all (so no gearbox puts it into reverse).
class StoppingFugitive : public HeldRacer {
public:
    explicit StoppingFugitive(float fStopTime) : m_fStopTime(fStopTime) {}
    void UpdateRacing(const CVeskGameFrameInfo& kInfo) override {
        if (kInfo.m_fTime < m_fStopTime) return HeldRacer::UpdateRacing(kInfo);
        CVehicle* pkCar = GetVehicle();
        if (pkCar && std::fabs(pkCar->GetSpeed()) > 0.5f)
            StopVehicle(0.0f);
        else if (GetController())
            GetController()->Reset();
    }

private:
    float m_fStopTime;
};

class AIPoliceChaseTest : public DemoTrackLapTest {
protected:
    void SetUp() override {
        DemoTrackLapTest::SetUp();
        const std::string kGame = m_kRoots.Game();
        ASSERT_TRUE(PelvorDemoData::WriteCurveData(kGame));
        std::ofstream(kGame + "/data/ini/AICopChase_Normal.ini") << "[Goals]\r\nCount=1\r\n0=Push, 1.0\r\n";
    }
    static CVehicleController* Drive(CVehicleDriver* pkDriver, CVehicle* pkCar, int iDriveSystem) {
        auto* pkController = new CVehicleController(pkCar);
        pkController->SetStrategy(new GearAssistStrategy(pkController, pkCar, iDriveSystem));
        pkDriver->SetController(pkController);
        return pkController;
    }
    // Every waypoint of the level open to racers, so the fugitive can follow the ring.
    static void OpenWaypointsToRacers(CRaceGameLevel* pkLevel) {
        CVeskWaypointSystem* pkWaypoints = pkLevel->GetWaypointSystem();
        for (int i = 0; i < pkWaypoints->GetWaypointCount(); ++i)
            pkWaypoints->GetWaypoint(i)->m_iRouteMask |= CAIVehicleDriver::WT_ALLOW_RACERS;
    }
    // The fugitive drives its car as a racing driver of the level.
    static void AddFugitive(CRaceGameLevel* pkLevel, HeldRacer* pkTarget, CVehicle* pkCar) {
        pkCar->SetCollisionResponseEnabled(true);
        pkTarget->ReadDrivingModel(PelvorDemoData::kDemoCarName);
        Drive(pkTarget, pkCar, pkTarget->GetDriveSystemType());
        pkLevel->AddObject(pkTarget);
        pkLevel->GetRacingDrivers().Add(CVeskObjectRef(pkTarget));
    }
    // One frame of the level at the time fTime, after advancing it by a step.
    void Step(CRaceGameLevel* pkLevel, float& fTime) {
        fTime += kStep;
        UpdateLevel(pkLevel, fTime, kStep);
    }
};

}  // namespace

TEST_F(AIPoliceChaseTest, APushingPoliceCarCatchesUpWithATargetAtTenMetresASecondAndTouchesIt) {
    DemoTrackRace kRace;
    CRaceGameLevel* pkLevel = nullptr;
    CVehicleType* pkType = LoadRace(kRace, pkLevel);
    ASSERT_NE(pkType, nullptr);
    OpenWaypointsToRacers(pkLevel);

    // The racer ten waypoints (about 40 m) ahead of the police car.
    CVehicle* pkTargetCar = CreateCarAtWaypoint(pkLevel, pkType, 10);
    CVehicle* pkCopCar = CreateCarAtWaypoint(pkLevel, pkType, 0);
    ASSERT_TRUE(pkTargetCar && pkCopCar);
    auto* pkTarget = new HeldRacer;
    AddFugitive(pkLevel, pkTarget, pkTargetCar);

    auto* pkCop = new CAppCopVehicleDriver(VeskString("Cop0"), nullptr, 0, 1, CAppCopVehicleDriver::POLICE_TRACK);
    pkCop->ReadSettings(PelvorDemoData::kDemoCarName);
    ASSERT_EQ(pkCop->GetGoalManager().GetRoot()->GetCount(), 1);
    CVehicleController* pkCopController = Drive(pkCop, pkCopCar, pkCop->GetDriveSystemType());
    pkCopController->SetSiren(false);
    pkLevel->AddObject(pkCop);
    pkLevel->SetRaceState(CVehicleDriver::RACE_STATE_RACING);

    float fTime = 0.0f;
    int iContactFrame = -1;
    float fTargetTopSpeed = 0.0f;
    bool bSirenAtContact = false;
    for (int iFrame = 0; iFrame < static_cast<int>(20.0f / kStep) && iContactFrame < 0; ++iFrame) {
        // Held to 10 m/s until the police car runs into it.
        fTargetTopSpeed = std::max(fTargetTopSpeed, pkTargetCar->GetSpeed());
        Step(pkLevel, fTime);
        if (pkTarget->GetCollisionHandler()->GetCount(pkCopCar) > 0) {
            iContactFrame = iFrame;
            bSirenAtContact = pkCopController->GetStrategy()->GetSiren();
        }
    }
    ASSERT_GE(iContactFrame, 0) << "no contact within 20 s";
    // It had to catch up first.
    EXPECT_GT(iContactFrame, static_cast<int>(1.0f / kStep));
    EXPECT_EQ(pkCop->GetTarget(), pkTarget);
    EXPECT_TRUE(bSirenAtContact);
    EXPECT_LT(fTargetTopSpeed, 11.0f);
    EXPECT_EQ(pkTarget->CountPursuers(), 1);
}

// A fugitive that stops must be caught wherever the police car is when it stops: the police car,
// with the demo police file's whole set of goals, comes back to it and runs into it.
TEST_F(AIPoliceChaseTest, APoliceCarRunsIntoAFugitiveThatStandsStill) {
    struct Case {
        const char* m_pcName;
        int m_iFugitiveWaypoint;
        int m_iCopWaypoint;
        float m_fStopTime;
    };
    // Waypoints lie about 4 m apart.
    const Case kCases[] = {
        {"stops while chased from 40 m behind", 10, 0, 3.0f},
        {"stands 30 m behind the police car", 0, 8, 0.0f},
        {"stands 40 m ahead of the police car", 10, 0, 0.0f},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcName);
        std::ofstream(m_kRoots.Game() + "/data/ini/AICopChase_Normal.ini") << PelvorDemoData::DemoCopChaseIniText(1);
        DemoTrackRace kRace;
        CRaceGameLevel* pkLevel = nullptr;
        CVehicleType* pkType = LoadRace(kRace, pkLevel);
        ASSERT_NE(pkType, nullptr);
        CVeskWaypointSystem* pkWaypoints = pkLevel->GetWaypointSystem();
        for (int i = 0; i < pkWaypoints->GetWaypointCount(); ++i)
            pkWaypoints->GetWaypoint(i)->m_iRouteMask |= CAIVehicleDriver::WT_ALLOW_RACERS;

        CVehicle* pkTargetCar = CreateCarAtWaypoint(pkLevel, pkType, kCase.m_iFugitiveWaypoint);
        CVehicle* pkCopCar = CreateCarAtWaypoint(pkLevel, pkType, kCase.m_iCopWaypoint);
        ASSERT_TRUE(pkTargetCar && pkCopCar);
        auto* pkTarget = new StoppingFugitive(kCase.m_fStopTime);
        AddFugitive(pkLevel, pkTarget, pkTargetCar);

        auto* pkCop = new CAppCopVehicleDriver(VeskString("Cop0"), nullptr, 0, 1, CAppCopVehicleDriver::POLICE_TRACK);
        pkCop->ReadSettings(PelvorDemoData::kDemoCarName);
        ASSERT_EQ(pkCop->GetGoalManager().GetRoot()->GetCount(), 5);
        Drive(pkCop, pkCopCar, pkCop->GetDriveSystemType())->SetSiren(false);
        pkLevel->AddObject(pkCop);
        pkLevel->SetRaceState(CVehicleDriver::RACE_STATE_RACING);

        const float fUnits = CAIVehicleDriver::UnitsPerMetre(pkLevel);
        float fTime = 0.0f;
        bool bContact = false;
        float fStandingSpeed = 0.0f;
        for (int iFrame = 0; iFrame < static_cast<int>((kCase.m_fStopTime + 25.0f) / kStep) && !bContact; ++iFrame) {
            Step(pkLevel, fTime);
            bContact = pkTarget->GetCollisionHandler()->GetCount(pkCopCar) > 0;
            if (fTime > kCase.m_fStopTime + 2.0f && !bContact)
                fStandingSpeed = std::max(fStandingSpeed, std::fabs(pkTargetCar->GetSpeed()));
        }
        EXPECT_TRUE(bContact) << "after " << fTime << " s the police car stands "
                              << (pkCopCar->m_kPosition - pkTargetCar->m_kPosition).Length() / fUnits
                              << " m from the fugitive";
        // It really stood still until it was hit.
        EXPECT_LT(fStandingSpeed, 0.5f);
    }
}

}  // namespace AIPoliceChaseTestFile
