// The human driver: keys and axes of the player's bound actions into the car's controls, the
// respawn key, turbo and horn, the force-feedback outputs, the before-start hold and the player
// strategy's choice between forward and reverse.
#include <gtest/gtest.h>

#include <cmath>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/cameras/CAppCameraPropertyFollowVehicle.h"
#include "game/physics/CPhysicalCollision.h"
#include "game/vehicles/controls/CAppHumanVehicleDriver.h"
#include "game/vehicles/controls/CAppPlayerVehicleControllerStrategy.h"
#include "game/vehicles/controls/CVehicleController.h"
#include "input/CVeskBindedAction.h"
#include "input/CVeskDirectInputDevice.h"
#include "input/CVeskOutputAction.h"
#include "tests/game/RaceCarFixture.h"
#include "tests/game/app/ActionHandlerTestSupport.h"

namespace {

// A race car whose speed and gear the test sets.
class StateRaceCar : public CAppPlayerVehicle {
public:
    // Built with no type and the identity rotation, so the car starts upright and unturned; the
    // tests change only its speed and gear, through Set.
    StateRaceCar() : CAppPlayerVehicle("car", nullptr) { m_kRotation = SgMatrix3::IDENTITY; }
    // Writes speed and current gear straight into the car, so a test can script standstill,
    // creeping in neutral or rolling back in reverse between driver updates.
    void Set(float fSpeed, int iGear) {
        m_fSpeed = fSpeed;
        m_iCurrentGear = iGear;
    }
};

// Reads the car the test describes.
class ScriptedDriver : public CAppHumanVehicleDriver {
public:
    // The same steering rates (0.5 low, 2.0 high) and 180 km/h top speed as SteeringCar, so the
    // fixture's driver reads the same car as the standalone tests.
    ScriptedDriver() : CAppHumanVehicleDriver(1, "human", nullptr) {
        m_kCar.m_fMaxSteerLo = 0.5f;
        m_kCar.m_fMaxSteerHi = 2.0f;
        m_kCar.m_fTopSpeedKmh = 180.0f;
    }
    // What the driver reads each step; tests change fields such as speed, skids, siren or turbo
    // control between calls, and the next call sees the new values.
    CCarReadings m_kCar;

protected:
    // Every input and feedback step reads this copy of m_kCar instead of the real car, which keeps
    // the results fixed by the test.
    void ReadCar(CCarReadings& kOut) const override { kOut = m_kCar; }
};

// The follow camera's view of the car's driver.
class DriverStateFollow : public CAppCameraPropertyFollowVehicle {
public:
    using CAppCameraPropertyFollowVehicle::CAppCameraPropertyFollowVehicle;
    // Exposes the protected driver-state lookup, so the respawn test can check how the follow
    // camera sees the human's car.
    DriverState StateOf(CVeskGameObject* pkCar) const { return GetDriverState(pkCar); }
};

// Key indices of the eight bound input actions, in the bindings' order.
constexpr int kFirstKey = 20;
// The four output actions, registered at indices 0 to 3 in this order; the bindings' output slots
// point at the same indices.
const char* const kOutputNames[4] = {"Collide", "Skid", "Boost", "InAir"};

// Connects a scripted driver to a state car through a controller and the player strategy; each
// bound input action sits on its own keyboard key, and each output action starts at -1.
class HumanVehicleDriverTest : public ActionHandlerTest {
protected:
    void SetUp() override {
        ActionHandlerTest::SetUp();
        StartInput();
        CAppHumanDriverBindings kBindings;
        for (int i = 0; i < CAppHumanDriverBindings::kInputCount; ++i) {
            // Input action ids start at 100 so they stay apart from the output ids 0 to 3; input i
            // is bound to key kFirstKey + i, which is the key Press uses.
            kBindings.m_aiInputActions[i] = 100 + i;
            CVeskRCPtr<CVeskBindedAction> spAction = Manager()->AddAction("action", 100 + i);
            spAction->AddCombination(static_cast<CVeskDirectInputDevice*>(Keyboard())->FindProperty(kFirstKey + i).Get());
        }
        for (int i = 0; i < CAppHumanDriverBindings::kOutputCount; ++i) {
            kBindings.m_aiOutputActions[i] = i;
            // -1 marks an output that no feedback step has written yet; the feedback test checks
            // for it.
            Manager()->AddOutputAction(kOutputNames[i], i)->SetValue(-1.0f);
        }
        m_pkCar = new StateRaceCar;
        m_pkDriver = new ScriptedDriver;
        m_pkDriver->SetBindings(kBindings);
        auto* pkController = new CVehicleController(m_pkCar);
        // Without gearbox and steering strategies, which would work on the test car's empty readings.
        m_pkStrategy = new CAppPlayerVehicleControllerStrategy(pkController, -1, -1, 0, 0);
        pkController->SetStrategy(m_pkStrategy);
        m_pkDriver->SetController(pkController);
        m_spLevel->AddObject(m_pkCar);
        m_spLevel->AddObject(m_pkDriver);
        m_spLevel->SetPhysicsRunning(true);
    }
    void TearDown() override {
        // Drops the level before the base fixture is torn down.
        m_spLevel = nullptr;
        ActionHandlerTest::TearDown();
    }
    // Sets the key bound to input iInput up or down; the tests then call Frame or InputFrame so
    // the devices pick up the change.
    void Press(int iInput, bool bDown = true) { SetKey(kFirstKey + iInput, bDown); }
    // Moves the fixture's own game clock forward by the step, so times keep rising from call to
    // call: two calls of 0.1 give times 0.1 and then 0.2.
    CVeskGameFrameInfo Info(float fStep) {
        m_fGameTime += fStep;
        CVeskGameFrameInfo kInfo;
        kInfo.m_fTime = m_fGameTime;
        kInfo.m_fFrameStep = fStep;
        kInfo.m_pkLevel = m_spLevel.Get();
        return kInfo;
    }
    // A frame of the input devices, then the driver's input step.
    void InputFrame(float fStep) {
        Frame(fStep);
        // The devices poll first, so a key pressed before this call is seen in the same frame.
        m_pkDriver->ApplyInput(Info(fStep));
    }
    // The output action's current value; -1 means no feedback step has written it since SetUp.
    float Output(int iOutput) { return Manager()->FindOutputAction(iOutput)->GetValue(); }
    // The car's player record, which holds the turbo charge and the unlimited-turbo switch.
    CAppPlayerVehicleInfo& Record() { return m_pkCar->GetPlayerInfo(); }

    CVeskRCPtr<CAppLevel> m_spLevel = new CAppLevel(nullptr);
    StateRaceCar* m_pkCar = nullptr;
    ScriptedDriver* m_pkDriver = nullptr;
    CAppPlayerVehicleControllerStrategy* m_pkStrategy = nullptr;
    // Game time summed up by Info; it starts at 0 in each test.
    float m_fGameTime = 0.0f;
};

using Car = CAppHumanVehicleDriver::CCarReadings;

// Low and high steering rates 0.5 and 2.0 and a 180 km/h top speed; each steering row then sets
// its own limits and speed on top.
Car SteeringCar() {
    Car kCar;
    kCar.m_fMaxSteerLo = 0.5f;
    kCar.m_fMaxSteerHi = 2.0f;
    kCar.m_fTopSpeedKmh = 180.0f;
    return kCar;
}

}  // namespace

TEST(AppHumanVehicleDriver, ADriverStartsWithoutBindingsAndWithTheAnalogDefaults) {
    CAppHumanVehicleDriver kDriver("human", nullptr);
    const CAppHumanDriverBindings& kBindings = kDriver.GetBindings();
    // -1 in every slot means no action is bound.
    for (int i = 0; i < CAppHumanDriverBindings::kInputCount; ++i) EXPECT_EQ(kBindings.m_aiInputActions[i], -1);
    for (int i = 0; i < CAppHumanDriverBindings::kOutputCount; ++i) EXPECT_EQ(kBindings.m_aiOutputActions[i], -1);
    EXPECT_EQ(kBindings.m_fSteeringSensitivity, 1.0f);
    EXPECT_EQ(kBindings.m_fThrottleFullScale, 1.0f);
    // With no ini override, the analog type is 1, its first parameter is 0.62 and its sixth is
    // 5.0.
    EXPECT_EQ(kDriver.GetAnalogSettings().m_iType, 1);
    EXPECT_EQ(kDriver.GetAnalogSettings().m_afParameters[0], 0.62f);
    EXPECT_EQ(kDriver.GetAnalogSettings().m_afParameters[5], 5.0f);
    EXPECT_FALSE(kDriver.IsInputEnabled());
    // The pause keeps the two switches as its held bytes.
    kDriver.SetHeldInput(0, 1);
    kDriver.SetHeldInput(1, 1);
    EXPECT_TRUE(kDriver.IsInputEnabled() && kDriver.IsFeedbackEnabled());
    EXPECT_EQ(kDriver.GetHeldInput(0), 1);
}

// The analog settings come from [General] "AnalogControlType" and that type's section; missing
// keys keep their defaults and nothing is written.
TEST_F(HumanVehicleDriverTest, TheAnalogSettingsAreReadFromTheTypesSectionWithoutWriting) {
    // The ini is changed in memory before the driver is made, because the driver reads its analog
    // settings when it is constructed.
    CVeskIniFile* pkIni = game->GetApplicationIni();
    ASSERT_NE(pkIni, nullptr);
    pkIni->GetOrAddSection("General")->AddEntry("AnalogControlType", VeskString("3"));
    pkIni->GetOrAddSection("ANALOG_CONTROL3")->AddEntry("Parameter1", VeskString("0.5"));
    CAppHumanVehicleDriver kDriver("human", nullptr);
    const CAppAnalogControlSettings& kSettings = kDriver.GetAnalogSettings();
    EXPECT_EQ(kSettings.m_iType, 3);
    // Parameter0 is missing and keeps its default 0.62, Parameter1 is read as 0.5, and Parameter2
    // keeps 0.6.
    EXPECT_EQ(kSettings.m_afParameters[0], 0.62f);
    EXPECT_EQ(kSettings.m_afParameters[1], 0.5f);
    EXPECT_EQ(kSettings.m_afParameters[2], 0.6f);
    // The missing key was not added to the section.
    EXPECT_EQ(pkIni->FindSection("ANALOG_CONTROL3")->FindEntry("Parameter0"), nullptr);
}

TEST(AppHumanVehicleDriver, CounterSteeringRunsAtFullRatePastTheCentreUntilTheKeyIsReleased) {
    CAppHumanVehicleDriver kDriver("human", nullptr);
    const Car kCar = SteeringCar();
    kDriver.SetSteeringState(0.5f);
    // The held key steers against the current state at the high rate 2.0 x 0.05 = 0.1 a frame and
    // goes on through the centre: 0.5 - 8 x 0.1 = -0.3.
    for (int i = 0; i < 8; ++i) kDriver.DigitalSteer(true, false, 0.05f, kCar);
    // Eight frames of 2 x 0.05 each.
    EXPECT_NEAR(kDriver.GetSteeringState(), -0.3f, 1e-5f);
    // Released and pressed again from there: the curve starts slowly.
    kDriver.DigitalSteer(false, false, 0.0f, kCar);
    const float fBefore = kDriver.GetSteeringState();
    // The first frame after pressing again moves the state by more than zero but by less than the
    // full 0.1.
    kDriver.DigitalSteer(true, false, 0.05f, kCar);
    EXPECT_LT(std::fabs(kDriver.GetSteeringState() - fBefore), 0.1f);
    EXPECT_GT(std::fabs(kDriver.GetSteeringState() - fBefore), 0.0f);
}

TEST(AppHumanVehicleDriver, DigitalSteeringHoldsReturnsAndKeepsToItsLimits) {
    struct Row {
        const char* pcName;
        float fStart;
        bool bLeft;
        bool bRight;
        float fStep;
        int iFrames;
        float fSpeed;
        float fMinimum;
        float fEnd;
    };
    // Worked rows: 0.3 released for 2 frames gives 0.3 - 2 x 2.0 x 0.05 = 0.1; -0.3 over 5 frames
    // would go past the centre but stops at 0; speed 50 is 180 km/h / 3.6, so right held ends at
    // MaxSteerAngleHi 0.5; one frame of 0.01 still reaches the 0.2 minimum.
    const Row akRows[] = {
        {"both keys hold the steering", 0.3f, true, true, 0.05f, 4, 0.0f, 0.2f, 0.3f},
        {"released it returns at MaxSteerHi a second", 0.3f, false, false, 0.05f, 2, 0.0f, 0.0f, 0.1f},
        {"and stops at the centre", -0.3f, false, false, 0.05f, 5, 0.0f, 0.0f, 0.0f},
        {"at top speed the angle limit is MaxSteerAngleHi", 0.0f, false, true, 0.1f, 20, 50.0f, 0.0f, 0.5f},
        {"a held key reaches at least the minimum", 0.0f, true, false, 0.01f, 1, 0.0f, 0.2f, -0.2f},
        {"a frame of step 0 with a centred wheel and MaxSteerLo 0", 0.0f, false, true, 0.0f, 1, 0.0f, 0.0f, 0.0f},
    };
    for (const Row& kRow : akRows) {
        CAppHumanVehicleDriver kDriver("human", nullptr);
        Car kCar = SteeringCar();
        kCar.m_fMaxSteerAngleHi = 0.5f;
        kCar.m_fMinSteerAngleLo = kRow.fMinimum;
        kCar.m_fMinSteerAngleHi = kRow.fMinimum;
        kCar.m_fSpeed = kRow.fSpeed;
        // Only the step-0 row sets MaxSteerLo to 0, which puts a zero in the steering-rate
        // calculation.
        if (kRow.fStep == 0.0f) kCar.m_fMaxSteerLo = 0.0f;
        kDriver.SetSteeringState(kRow.fStart);
        float fResult = 0.0f;
        for (int i = 0; i < kRow.iFrames; ++i) fResult = kDriver.DigitalSteer(kRow.bLeft, kRow.bRight, kRow.fStep, kCar);
        EXPECT_NEAR(kDriver.GetSteeringState(), kRow.fEnd, 1e-5f) << kRow.pcName;
        // The returned steering is always the state with its sign flipped: holding right makes the
        // state positive and the returned value negative.
        EXPECT_EQ(fResult, -kDriver.GetSteeringState()) << kRow.pcName;
    }
    // The zero divisor: the next real frame steers at the curve's end rate.
    CAppHumanVehicleDriver kDriver("human", nullptr);
    Car kCar = SteeringCar();
    kCar.m_fMaxSteerLo = 0.0f;
    // A zero-step frame with MaxSteerLo 0 must leave no NaN behind that the next real frame could
    // pick up.
    kDriver.DigitalSteer(false, true, 0.0f, kCar);
    kDriver.DigitalSteer(false, true, 0.05f, kCar);
    EXPECT_FALSE(std::isnan(kDriver.GetSteeringState()));
    EXPECT_GT(kDriver.GetSteeringState(), 0.0f);
}

TEST_F(HumanVehicleDriverTest, DirectAnalogSteeringIsLessSensitiveAtSpeed) {
    CAppHumanDriverBindings kBindings = m_pkDriver->GetBindings();
    kBindings.m_bAnalogSteering = true;
    kBindings.m_bDirectSteering = true;
    m_pkDriver->SetBindings(kBindings);
    Press(CAppHumanDriverBindings::kSteerRight);
    // After a device frame the held key counts as full axis input 1.
    Frame();
    // Parameters 0.62 at top speed and 0.8 at standstill; the result is c x |c|.
    const struct {
        float fSpeed;
        float fSteering;
    } akRows[] = {{0.0f, 0.64f}, {50.0f, 0.3844f}, {25.0f, 0.5041f}, {-20.0f, 0.64f}};
    for (const auto& kRow : akRows) {
        m_pkDriver->m_kCar.m_fSpeed = kRow.fSpeed;
        EXPECT_NEAR(m_pkDriver->AnalogSteer(0.02f, m_pkDriver->m_kCar), kRow.fSteering, 1e-5f) << kRow.fSpeed;
    }
    // Through the input step the controller gets -S.
    m_pkDriver->m_kCar.m_fSpeed = 0.0f;
    m_pkDriver->ApplyInput(Info(0.02f));
    EXPECT_NEAR(m_pkStrategy->GetSteering(), -0.64f, 1e-5f);
}

TEST_F(HumanVehicleDriverTest, FilteredAnalogSteeringFollowsTheAxisAtTheCarsRates) {
    CAppHumanDriverBindings kBindings = m_pkDriver->GetBindings();
    kBindings.m_bAnalogSteering = true;
    m_pkDriver->SetBindings(kBindings);
    Car& kCar = m_pkDriver->m_kCar;
    // Rates a and d of 10, curve exponent 1, no low-speed boost; at 10 units a second the speed
    // factor is 1, so one frame of 1/54.245285 s covers the share w = 10 x 0.018434782.
    kCar.m_afSteeringParam[0] = 10.0f;
    kCar.m_afSteeringParam[1] = 1.0f;
    kCar.m_afSteeringParam[2] = 0.0f;
    kCar.m_afSteeringParam[3] = 10.0f;
    kCar.m_fSpeed = 10.0f;
    Press(CAppHumanDriverBindings::kSteerRight);
    Frame();
    const float fStep = 1.0f / 54.245285f;
    // Starting from the centre towards axis 1, one frame covers the share w of the distance: 1 x
    // 0.18434782.
    EXPECT_NEAR(m_pkDriver->AnalogSteer(fStep, kCar), 0.18434782f, 1e-4f);
    // From the physics' last steering of -0.5 (that is current 0.5) toward the axis of 1.
    kCar.m_fAppliedSteering = -0.5f;
    EXPECT_NEAR(m_pkDriver->AnalogSteer(fStep, kCar), 0.5f + 0.5f * 0.18434782f, 1e-4f);
}

TEST_F(HumanVehicleDriverTest, AThrottleKeyRampsToFullInAThirdOfASecond) {
    Press(CAppHumanDriverBindings::kThrottle);
    // Each 0.0875 s frame adds 0.0875 / 0.35 = 0.25, so two frames give 0.5 and four give 1.
    InputFrame(0.0875f);
    InputFrame(0.0875f);
    EXPECT_NEAR(m_pkStrategy->GetThrottle(), 0.5f, 1e-5f);
    InputFrame(0.0875f);
    InputFrame(0.0875f);
    EXPECT_NEAR(m_pkStrategy->GetThrottle(), 1.0f, 1e-5f);
    InputFrame(0.0875f);
    EXPECT_EQ(m_pkStrategy->GetThrottle(), 1.0f);
    // Released, the ramp starts again from nothing.
    Press(CAppHumanDriverBindings::kThrottle, false);
    InputFrame(0.0875f);
    EXPECT_EQ(m_pkStrategy->GetThrottle(), 0.0f);
    Press(CAppHumanDriverBindings::kThrottle);
    // Throttle and brake pressed together each run their own ramp, and each reaches 0.25 after one
    // frame.
    Press(CAppHumanDriverBindings::kBrake);
    InputFrame(0.0875f);
    EXPECT_NEAR(m_pkStrategy->GetThrottle(), 0.25f, 1e-5f);
    EXPECT_NEAR(m_pkStrategy->GetBrake(), 0.25f, 1e-5f);
}

TEST_F(HumanVehicleDriverTest, RespawnWorksOnlyWhileRacingAndHoldsTheCarForTheDelay) {
    Press(CAppHumanDriverBindings::kRespawn);
    // The race is not running yet, so the key is ignored.
    InputFrame(0.1f);
    EXPECT_FALSE(m_pkDriver->IsRespawnPending());
    Press(CAppHumanDriverBindings::kRespawn, false);
    InputFrame(0.1f);
    m_spLevel->SetRaceRunning(true);
    DriverStateFollow kCamera(m_pkCar);
    EXPECT_EQ(kCamera.StateOf(m_pkCar), CAppCameraPropertyFollowVehicle::DRIVER_HUMAN);
    Press(CAppHumanDriverBindings::kRespawn);
    // Once the race runs, the same key starts a respawn.
    InputFrame(0.1f);
    EXPECT_TRUE(m_pkDriver->IsRespawnPending());
    // The follow camera holds still while a human's car is put back.
    EXPECT_EQ(kCamera.StateOf(m_pkCar), CAppCameraPropertyFollowVehicle::DRIVER_HUMAN_RESPAWNING);
    // Held, it does not press again; the delay (1 s by default) starts on the next frame.
    InputFrame(0.125f);
    EXPECT_FLOAT_EQ(m_pkDriver->GetRespawnTimer(), 1.0f);
    // Seven more frames of 0.125 s bring the timer down to 0.125 with the respawn still waiting;
    // the eighth ends it and the timer goes back to -1.
    for (int i = 0; i < 7; ++i) InputFrame(0.125f);
    EXPECT_TRUE(m_pkDriver->IsRespawnPending());
    InputFrame(0.125f);
    EXPECT_FALSE(m_pkDriver->IsRespawnPending());
    EXPECT_EQ(m_pkDriver->GetRespawnTimer(), -1.0f);
    EXPECT_EQ(kCamera.StateOf(m_pkCar), CAppCameraPropertyFollowVehicle::DRIVER_HUMAN);
    CVehicle kOther("other", nullptr);
    // A car this driver does not control shows as another driver's car.
    EXPECT_EQ(kCamera.StateOf(&kOther), CAppCameraPropertyFollowVehicle::DRIVER_OTHER);
}

TEST_F(HumanVehicleDriverTest, TheFirstTurboFrameIsFreeAndUnlimitedTurboNeverDrains) {
    for (bool bUnlimited : {false, true}) {
        Record().m_fTurboCharge = 0.5f;
        Record().m_bUnlimitedTurbo = bUnlimited;
        Press(CAppHumanDriverBindings::kTurbo);
        // The first frame with the key down uses no charge, but turbo is already full.
        InputFrame(1.0f);
        EXPECT_EQ(Record().m_fTurboCharge, 0.5f) << bUnlimited;
        EXPECT_EQ(m_pkStrategy->GetTurbo(), 1.0f);
        // Every later second costs 0.1 of charge, except when turbo is unlimited.
        InputFrame(1.0f);
        EXPECT_NEAR(Record().m_fTurboCharge, bUnlimited ? 0.5f : 0.4f, 1e-6f) << bUnlimited;
        Press(CAppHumanDriverBindings::kTurbo, false);
        InputFrame(1.0f);
        EXPECT_EQ(m_pkStrategy->GetTurbo(), 0.0f);
    }
    // No charge, no turbo.
    Record().m_fTurboCharge = 0.0f;
    Press(CAppHumanDriverBindings::kTurbo);
    InputFrame(1.0f);
    EXPECT_EQ(m_pkStrategy->GetTurbo(), 0.0f);
}

TEST_F(HumanVehicleDriverTest, TheHornSwitchesTheSirenOncePerPress) {
    Press(CAppHumanDriverBindings::kHorn);
    InputFrame(0.1f);
    EXPECT_TRUE(m_pkStrategy->GetSiren());
    // The car now reports its siren as on, and the key held down does not switch it again.
    m_pkDriver->m_kCar.m_bSiren = true;
    InputFrame(0.1f);
    EXPECT_TRUE(m_pkStrategy->GetSiren());
    Press(CAppHumanDriverBindings::kHorn, false);
    InputFrame(0.1f);
    Press(CAppHumanDriverBindings::kHorn);
    // A new press switches the car's siren from on to off.
    InputFrame(0.1f);
    EXPECT_FALSE(m_pkStrategy->GetSiren());
}

// Impact, turbo, air and skids go out in that order; the first active output ends the step and
// the later ones keep their values.
TEST_F(HumanVehicleDriverTest, FeedbackStopsAtTheFirstActiveOutput) {
    CVeskGameFrameInfo kInfo = Info(0.05f);
    PkCollisionEvent kProbe;
    kProbe.relativeVelocity = PkVec3{0.0f, 0.0f, 1.0f};
    // Game units for one physics unit of contact speed, so the events below can give their speeds
    // in game units.
    const float fGameUnits = CPhysicalCollisionInfo(&kProbe).GetContactSpeed().z;
    PkCollisionEvent kEvent;
    kEvent.normal = PkVec3{0.0f, 0.0f, 1.0f};
    // An impact of 130 game units along the normal, with turbo on and no wheel on the ground:
    // impact, turbo and air are all active together.
    kEvent.relativeVelocity = PkVec3{3.0f, 0.0f, -130.0f / fGameUnits};
    CPhysicalCollisionInfo kCollision(&kEvent);
    Car& kCar = m_pkDriver->m_kCar;
    kCar.m_fTurboControl = 1.0f;
    kCar.m_iWheelsOnGround = 0;
    m_pkDriver->OnVehicleCollision(&kCollision);
    // The 130 impact gives 0.55 for three steps, and during those steps boost stays at its
    // untouched -1.
    for (int i = 0; i < 3; ++i) {
        m_pkDriver->UpdateFeedback(kInfo);
        EXPECT_NEAR(Output(CAppHumanDriverBindings::kCollide), 0.55f, 1e-5f) << i;
        EXPECT_EQ(Output(CAppHumanDriverBindings::kBoost), -1.0f);
    }
    // On the fourth step the impact has ended, so turbo comes first and writes 0.5, while air
    // stays untouched behind it.
    m_pkDriver->UpdateFeedback(kInfo);
    EXPECT_EQ(Output(CAppHumanDriverBindings::kCollide), 0.0f);
    EXPECT_EQ(Output(CAppHumanDriverBindings::kBoost), 0.5f);
    EXPECT_EQ(Output(CAppHumanDriverBindings::kInAir), -1.0f);
    kCar.m_fTurboControl = 0.0f;
    kInfo.m_fFrameStep = 0.0625f;
    // Five steps of 0.0625 s make 0.3125 s, still inside the in-air bump.
    for (int i = 0; i < 5; ++i) {
        m_pkDriver->UpdateFeedback(kInfo);
        EXPECT_EQ(Output(CAppHumanDriverBindings::kInAir), 1.0f) << i;
    }
    EXPECT_EQ(Output(CAppHumanDriverBindings::kSkid), -1.0f);
    // After 0.35 s in the air the bump is over; skids are averaged every seventh of a second.
    kCar.m_afSkid[0] = kCar.m_afSkid[1] = 0.8f;
    // The sixth step takes the total to 0.375 s, past 0.35, so air goes to 0; skid is now first
    // and writes 0 until its average is ready.
    m_pkDriver->UpdateFeedback(kInfo);
    EXPECT_EQ(Output(CAppHumanDriverBindings::kInAir), 0.0f);
    EXPECT_EQ(Output(CAppHumanDriverBindings::kSkid), 0.0f);
    m_pkDriver->UpdateFeedback(kInfo);
    m_pkDriver->UpdateFeedback(kInfo);
    EXPECT_EQ(Output(CAppHumanDriverBindings::kSkid), 0.75f);
    // Impacts by contact speed: weak below 10, full above 250.
    for (const auto& [fSpeed, fStrength] : {std::pair{5.0f, 0.1f}, {400.0f, 1.0f}, {10.0f, 0.1f}}) {
        kEvent.relativeVelocity = PkVec3{0.0f, 0.0f, fSpeed / fGameUnits};
        m_pkDriver->OnImpact(&kCollision);
        EXPECT_NEAR(m_pkDriver->GetImpactStrength(), fStrength, 1e-5f) << fSpeed;
    }
}

TEST_F(HumanVehicleDriverTest, BeforeTheStartTheEngineRevsButTheCarStays) {
    // A car creeping in neutral (gear 1) at 0.5.
    m_pkCar->Set(0.5f, 1);
    Press(CAppHumanDriverBindings::kThrottle);
    Frame();
    m_pkDriver->SetInputEnabled(true);
    // Input is on but the race has not started: the driver stays before the start, picks first
    // gear with drive factor 0 so the engine revs without driving, and asks the car to stop.
    m_pkDriver->Update(Info(0.1f));
    EXPECT_EQ(m_pkDriver->GetPhase(), CVehicleDriver::PHASE_BEFORE_START);
    EXPECT_EQ(m_pkStrategy->GetGear(), 2);
    EXPECT_EQ(m_pkStrategy->GetDriveFactor(), 0.0f);
    EXPECT_TRUE(m_pkStrategy->GetStopRequest());
    EXPECT_GT(m_pkStrategy->GetThrottle(), 0.0f);
    m_pkCar->Set(0.05f, 1);
    m_pkDriver->Update(Info(0.1f));
    // At 0.05 the stop request is gone, so the cut-off lies between 0.05 and 0.5.
    EXPECT_FALSE(m_pkStrategy->GetStopRequest());
}

TEST_F(HumanVehicleDriverTest, StandingOnTheBrakeSelectsReverseAndDrivesBackOnTheBrakePedal) {
    EXPECT_TRUE(m_pkStrategy->IsHumanControlled());
    m_spLevel->SetRaceState(CVehicleDriver::RACE_STATE_RACING);
    m_pkCar->Set(0.0f, 1);
    CVehicleController* pkController = m_pkDriver->GetController();
    pkController->SetThrottle(0.0f);
    pkController->SetBrake(1.0f);
    // Standing in neutral with the brake fully down selects reverse (gear 0), moves the brake
    // pedal onto the throttle and starts the ramp.
    m_pkDriver->Update(Info(0.1f));
    EXPECT_EQ(m_pkDriver->GetPhase(), CVehicleDriver::PHASE_RACING);
    EXPECT_EQ(m_pkStrategy->GetGear(), 0);
    EXPECT_EQ(m_pkStrategy->GetThrottle(), 1.0f);
    EXPECT_EQ(m_pkStrategy->GetBrake(), 0.0f);
    EXPECT_TRUE(m_pkStrategy->IsRampRunning());
    // Rolling backwards in reverse: the ramp brings throttle and clutch in over four frames.
    m_pkCar->Set(-3.0f, 0);
    const float afDrive[] = {0.0f, 0.275f, 0.55f, 0.825f};
    // Each 0.1 s update raises drive factor and throttle by 0.275, from 0 up to 0.825; after the
    // fourth update the ramp is finished.
    for (float fDrive : afDrive) {
        pkController->SetThrottle(0.0f);
        pkController->SetBrake(1.0f);
        m_pkDriver->Update(Info(0.1f));
        EXPECT_NEAR(m_pkStrategy->GetDriveFactor(), fDrive, 1e-5f);
        EXPECT_NEAR(m_pkStrategy->GetThrottle(), fDrive, 1e-5f);
        EXPECT_EQ(m_pkStrategy->GetGear(), 0);
    }
    EXPECT_FALSE(m_pkStrategy->IsRampRunning());
    // Standing with no pedal: neutral.
    m_pkCar->Set(0.0f, 0);
    pkController->SetThrottle(0.0f);
    pkController->SetBrake(0.0f);
    m_pkDriver->Update(Info(0.1f));
    EXPECT_EQ(m_pkStrategy->GetGear(), 1);
    // Throttle from standstill in neutral: forward, the ramp restarts.
    pkController->SetThrottle(1.0f);
    m_pkDriver->Update(Info(0.1f));
    EXPECT_EQ(m_pkStrategy->GetGear(), 2);
    EXPECT_TRUE(m_pkStrategy->IsRampRunning());
}
