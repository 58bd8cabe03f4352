// The vehicle driver: race phases from the level's race state, the stuck timers, stopping the car,
// the pursuer places and the road-side answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/track/CVeskWaypointSystem.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/controls/CVehicleController.h"
#include "game/vehicles/controls/CVehicleControllerStrategy.h"
#include "game/vehicles/controls/CVehicleDriver.h"
#include "game/world/CRaceGameLevel.h"

namespace {

// A car whose state the test sets directly.
class StateCar : public CVehicle {
public:
    // Identity rotation keeps the car upright until SetUpsideDown flips it.
    StateCar() : CVehicle("car", nullptr) { m_kRotation = SgMatrix3::IDENTITY; }
    bool IsFinished() const override { return m_bFinished; }
    void SetSpeed(float fSpeed) { m_fSpeed = fSpeed; }
    // A diagonal of (1, -1, -1) turns the car half over about its x axis, which the driver counts
    // as upside down.
    void SetUpsideDown(bool bDown) { m_kRotation.MakeDiagonal(1.0f, bDown ? -1.0f : 1.0f, bDown ? -1.0f : 1.0f); }
    bool m_bFinished = false;
};

class HumanStrategy : public CVehicleControllerStrategy {
public:
    // The same construction as the plain strategy, whose -1 modes build no steering or gearbox
    // sub-strategy; only IsHumanControlled differs.
    explicit HumanStrategy(CVehicleController* pkController) : CVehicleControllerStrategy(pkController, -1, -1, true, 0) {}
    bool IsHumanControlled() const override { return true; }
};

// A driver that writes the phase operation it ran into its log.
class PhaseDriver : public CVehicleDriver {
public:
    // 3 is the driver number that GetNumber reports.
    PhaseDriver() : CVehicleDriver(3, "driver", nullptr) {}
    void UpdateBeforeStart(const CVeskGameFrameInfo&) override { m_kLog.push_back("before"); }
    void UpdateRacing(const CVeskGameFrameInfo&) override { m_kLog.push_back("racing"); }
    void UpdateFinished(const CVeskGameFrameInfo&) override { m_kLog.push_back("finished"); }
    void UpdateRaceOver(const CVeskGameFrameInfo&) override { m_kLog.push_back("over"); }
    void UpdateWrecked(const CVeskGameFrameInfo&) override { m_kLog.push_back("wrecked"); }
    std::vector<std::string> m_kLog;
};

class VehicleDriverTest : public ::testing::Test {
protected:
    // The strategy is chosen from m_bHuman, so subclasses must set that flag before this runs. The
    // level starts racing with physics on, which is the racing phase when the car is neither
    // finished nor wrecked.
    void SetUp() override {
        m_pkCar = new StateCar;
        m_pkDriver = new PhaseDriver;
        auto* pkController = new CVehicleController(m_pkCar);
        pkController->SetStrategy(m_bHuman ? new HumanStrategy(pkController)
                                           : new CVehicleControllerStrategy(pkController, -1, -1, true, 0));
        // After this the car reports the driver as its driver, as the construction test checks.
        m_pkDriver->SetController(pkController);
        m_spLevel->SetPhysicsRunning(true);
        m_spLevel->SetRaceState(CVehicleDriver::RACE_STATE_RACING);
    }
    void TearDown() override {
        delete m_pkDriver;
        delete m_pkCar;
    }
    // A default step of 0.5 s makes two frames one second, which the timer expectations count in.
    void Frame(float fStep = 0.5f) {
        CVeskGameFrameInfo kInfo;
        kInfo.m_fFrameStep = fStep;
        kInfo.m_pkLevel = m_spLevel.Get();
        m_pkDriver->Update(kInfo);
    }

    bool m_bHuman = false;
    CVeskRCPtr<CRaceGameLevel> m_spLevel = new CRaceGameLevel(nullptr);
    StateCar* m_pkCar = nullptr;
    PhaseDriver* m_pkDriver = nullptr;
};

class HumanDriverTest : public VehicleDriverTest {
protected:
    void SetUp() override {
        m_bHuman = true;
        VehicleDriverTest::SetUp();
    }
};

}  // namespace

// The four fixed pursuer places are ahead and behind at 50 and to either side at 30, all empty at
// first.
TEST_F(VehicleDriverTest, ConstructionHoldsTheLimitsAndTheFourFixedPursuerPlaces) {
    EXPECT_EQ(m_pkDriver->m_fMaxUpsideDownTime, 5.0f);
    EXPECT_EQ(m_pkDriver->m_fPerhapsStuckRange, 33.0f);
    EXPECT_EQ(m_pkDriver->m_fPerhapsStuckTime, 3.0f);
    EXPECT_EQ(m_pkDriver->GetNumber(), 3);
    EXPECT_EQ(m_pkCar->GetDriver(), m_pkDriver);
    const struct {
        SgPoint3 kDirection;
        float fDistance;
    } akPlaces[] = {{SgPoint3(0, 1, 0), 50.0f}, {SgPoint3(1, 0, 0), 30.0f}, {SgPoint3(0, -1, 0), 50.0f}, {SgPoint3(-1, 0, 0), 30.0f}};
    ASSERT_EQ(m_pkDriver->GetPursuerEntryCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m_pkDriver->GetPursuerEntry(i).m_kDirection, akPlaces[i].kDirection) << i;
        EXPECT_EQ(m_pkDriver->GetPursuerEntry(i).m_fDistance, akPlaces[i].fDistance) << i;
        EXPECT_EQ(m_pkDriver->GetPursuerEntry(i).m_pkPursuer, nullptr) << i;
    }
    EXPECT_EQ(m_pkDriver->CountPursuers(), 0);
}

// The checks run in this order: race state 0 or physics off gives before; a finished car gives
// finished even if wrecked; race state 2 gives over; damage 1.0 gives wrecked; otherwise racing.
// The phase numbers are 0 before, 1 racing, 2 finished, 3 over and 4 wrecked.
TEST_F(VehicleDriverTest, ThePhaseFollowsTheRaceStateInTheListedOrder) {
    struct Case {
        int iRaceState;
        bool bPhysics;
        bool bFinished;
        bool bWrecked;
        const char* pcPhase;
        int iPhase;
    };
    const Case akCases[] = {
        {0, true, true, true, "before", 0},   {1, false, true, true, "before", 0}, {1, true, true, true, "finished", 2},
        {2, true, false, true, "over", 3},    {1, true, false, true, "wrecked", 4}, {1, true, false, false, "racing", 1},
        {2, true, true, false, "finished", 2},
    };
    for (const Case& k : akCases) {
        m_spLevel->SetRaceState(k.iRaceState);
        m_spLevel->SetPhysicsRunning(k.bPhysics);
        m_pkCar->m_bFinished = k.bFinished;
        m_pkCar->SetDamage(k.bWrecked ? 1.0f : 0.5f);
        m_pkDriver->m_kLog.clear();
        Frame();
        EXPECT_EQ(m_pkDriver->m_kLog, std::vector<std::string>{k.pcPhase}) << k.iRaceState << k.bFinished << k.bWrecked;
        EXPECT_EQ(m_pkDriver->GetPhase(), k.iPhase);
    }
}

// The timers follow the phase left by the previous frame, so they start only from the second
// frame.
TEST_F(VehicleDriverTest, StuckTimersRunOnlyAfterARacingOrFinishedUpdate) {
    Frame();  // phase 0 before: the timers stay 0 and the phase becomes racing
    EXPECT_EQ(m_pkDriver->GetNotMovingTime(), 0.0f);
    // Beyond the range from the reference point (0, 0, 0): the reference moves to the car.
    m_pkCar->m_kPosition = SgPoint3(40, 0, 0);
    Frame();
    EXPECT_EQ(m_pkDriver->GetReferencePosition(), SgPoint3(40, 0, 0));
    EXPECT_EQ(m_pkDriver->GetNotMovingTime(), 0.0f);
    // Within 33 of it the not-moving time grows.
    m_pkCar->m_kPosition = SgPoint3(70, 0, 0);
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(m_pkDriver->GetNotMovingTime(), 1.0f);
    // Upside down: the not-moving time goes, the upside-down time grows to the limit in 5 s.
    m_pkCar->SetUpsideDown(true);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(m_pkDriver->GetNotMovingTime(), 0.0f);
    EXPECT_FLOAT_EQ(m_pkDriver->GetUpsideDownTime(), 5.0f);
    EXPECT_GE(m_pkDriver->GetUpsideDownTime(), m_pkDriver->m_fMaxUpsideDownTime);
    // A wrecked car is in phase 4; the next update clears both timers.
    m_pkCar->SetDamage(1.0f);
    // This frame still counts, because the previous phase was racing; only the following frame
    // clears the timers.
    Frame();
    EXPECT_EQ(m_pkDriver->GetPhase(), CVehicleDriver::PHASE_WRECKED);
    EXPECT_FLOAT_EQ(m_pkDriver->GetUpsideDownTime(), 5.5f);
    Frame();
    EXPECT_EQ(m_pkDriver->GetUpsideDownTime(), 0.0f);
    EXPECT_EQ(m_pkDriver->GetNotMovingTime(), 0.0f);
    // The race over (phase 3) does the same; a finished car (phase 2) keeps counting.
    m_pkCar->SetDamage(0.0f);
    m_pkCar->SetUpsideDown(false);
    m_pkCar->m_bFinished = true;
    // The first frame clears the timers after the wrecked phase; the second counts 0.5, because
    // the phase was finished.
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(m_pkDriver->GetNotMovingTime(), 0.5f);
    m_pkCar->m_bFinished = false;
    m_spLevel->SetRaceState(CVehicleDriver::RACE_STATE_OVER);
    Frame();
    Frame();
    EXPECT_EQ(m_pkDriver->GetNotMovingTime(), 0.0f);
}

// A disabled driver zeroes throttle and steering and runs no phase operation. Below 0.2 in speed
// it brakes fully; at a speed of 0.2 either way it sets the stop request instead.
TEST_F(VehicleDriverTest, ADisabledDriverStopsItsCarAndRunsNoPhase) {
    m_pkDriver->SetDisabled(true);
    m_pkCar->GetRawInputs().m_fThrottle = 1.0f;
    m_pkDriver->GetController()->SetThrottle(1.0f);
    m_pkDriver->GetController()->SetSteering(0.7f);
    // Rolling at 0.05 the car brakes; at 0.2 (either way) it gets the stop request and no brake.
    const struct {
        float fSpeed;
        float fBrake;
        uint8_t ucStop;
    } akCases[] = {{0.05f, 1.0f, 0}, {0.2f, 0.0f, 1}, {-0.2f, 0.0f, 1}};
    for (const auto& k : akCases) {
        m_pkCar->SetSpeed(k.fSpeed);
        Frame();
        const CVehicleRawInputs& kRaw = m_pkCar->GetRawInputs();
        EXPECT_EQ(kRaw.m_fBrake, k.fBrake) << k.fSpeed;
        EXPECT_EQ(kRaw.m_ucStopRequest, k.ucStop) << k.fSpeed;
        EXPECT_EQ(kRaw.m_fThrottle, 0.0f);
        EXPECT_EQ(kRaw.m_fSteering, 0.0f);
    }
    EXPECT_TRUE(m_pkDriver->m_kLog.empty());
}

// With a human strategy, a car at 0.05 gets neither the brake nor the stop request from
// StopVehicle.
TEST_F(HumanDriverTest, AStandingHumanCarGetsNoBrakeWhenStopped) {
    m_pkCar->SetSpeed(0.05f);
    m_pkDriver->StopVehicle(-0.5f);
    Frame(0.0f);
    EXPECT_EQ(m_pkCar->GetRawInputs().m_fBrake, 0.0f);
    EXPECT_EQ(m_pkCar->GetRawInputs().m_ucStopRequest, 0);
}

// Adding the same pursuer twice leaves five entries and one pursuer counted. Removing an appended
// entry moves the later entry up into its place.
TEST_F(VehicleDriverTest, PursuersTakeFixedPlacesOrAppendedEntries) {
    PhaseDriver kPolice1, kPolice2;
    // Appended once, however often it is added.
    EXPECT_EQ(m_pkDriver->AddPursuer(&kPolice1), 4);
    EXPECT_EQ(m_pkDriver->AddPursuer(&kPolice1), 5);
    EXPECT_EQ(m_pkDriver->GetPursuerEntryCount(), 5);
    EXPECT_EQ(m_pkDriver->CountPursuers(), 1);
    EXPECT_EQ(m_pkDriver->AddPursuer(&kPolice2), 5);
    // An appended entry goes and the later ones move up.
    EXPECT_EQ(m_pkDriver->RemovePursuer(&kPolice1), 5);
    EXPECT_EQ(m_pkDriver->GetPursuerEntry(4).m_pkPursuer, &kPolice2);
    // Not there: the count unchanged.
    EXPECT_EQ(m_pkDriver->RemovePursuer(&kPolice1), 5);
}

// Removing the pursuer from a fixed place clears its pointer and flag but keeps the entry and its
// 50 distance, so there are still four entries.
TEST_F(VehicleDriverTest, AFixedPlaceIsKeptWhenItsPursuerLeaves) {
    PhaseDriver kPolice;
    // The AI seats a pursuer in the fixed place ahead (0, 1, 0).
    m_pkDriver->GetPursuerEntry(0).m_pkPursuer = &kPolice;
    m_pkDriver->GetPursuerEntry(0).m_ucFlag = 1;
    EXPECT_EQ(m_pkDriver->CountPursuers(), 1);
    EXPECT_EQ(m_pkDriver->RemovePursuer(&kPolice), 0);
    EXPECT_EQ(m_pkDriver->GetPursuerEntryCount(), 4);
    EXPECT_EQ(m_pkDriver->GetPursuerEntry(0).m_pkPursuer, nullptr);
    EXPECT_EQ(m_pkDriver->GetPursuerEntry(0).m_ucFlag, 0);
    EXPECT_EQ(m_pkDriver->GetPursuerEntry(0).m_fDistance, 50.0f);
}

// Traffic is right-hand with no level and with a default level; it becomes left-hand only after
// the waypoint system reads BritishMode as true.
TEST(VehicleDriver, RightHandTrafficUnlessTheWaypointsRunInBritishMode) {
    CVeskRCPtr<CRaceGameLevel> spLevel = new CRaceGameLevel(nullptr);
    CVeskGameFrameInfo kInfo;
    EXPECT_EQ(IsRightHandTraffic(kInfo), 1);
    kInfo.m_pkLevel = spLevel.Get();
    EXPECT_EQ(IsRightHandTraffic(kInfo), 1);
    CVeskRCPtr<CVeskIniFile> spIni = new CVeskIniFile("track.ini");
    spIni->GetOrAddSection("WaypointSystem")->GetBoolOrAdd("BritishMode", true);
    spLevel->GetWaypointSystem()->ReadSettings(spIni);
    EXPECT_EQ(IsRightHandTraffic(kInfo), 0);
}

// When the car is destroyed at the end of the scope, the driver holds no vehicle and reports it as
// not wrecked.
TEST(VehicleDriver, LetsGoOfAVehicleThatHasGone) {
    CVehicleDriver kDriver("driver", nullptr);
    {
        CVehicle kCar("car", nullptr);
        kDriver.SetVehicle(&kCar);
        EXPECT_EQ(kDriver.GetVehicle(), &kCar);
        EXPECT_EQ(kCar.GetDriver(), &kDriver);
    }
    EXPECT_EQ(kDriver.GetVehicle(), nullptr);
    EXPECT_FALSE(kDriver.IsVehicleWrecked());
}
