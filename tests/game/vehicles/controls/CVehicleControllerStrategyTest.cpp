/*
 * Tests the vehicle control chain, in which a CVehicleController passes its setter calls to the
 * CVehicleControllerStrategy it is given. Each strategy Update copies the stored inputs into the
 * vehicle's raw inputs and writes clamped controls, after the chosen steering, gearbox, braking
 * and drive-system sub-strategies have adjusted them. A fake control target exposes speed, revs,
 * gear count, wheel slip and drive distribution as plain fields. Each case sets those readings,
 * runs one or two updates and checks what reached the controls. Rig builds the controller, then
 * the strategy bound to it, then installs the strategy.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/physics/CPhysicalVehicle.h"
#include "game/vehicles/controls/CABSBrakingStrategy.h"
#include "game/vehicles/controls/CAutomaticGearboxStrategy.h"
#include "game/vehicles/controls/CDefaultDriveSystemStrategy.h"
#include "game/vehicles/controls/CTCSDriveSystemStrategy.h"
#include "game/vehicles/controls/CVehicleControlTarget.h"
#include "game/vehicles/controls/CVehicleController.h"
#include "game/vehicles/controls/CVehicleControllerStrategy.h"

namespace {

// A vehicle whose physics readings the test sets directly.
class FakeVehicleState : public CVehicleControlTarget {
public:
    // Both getters return references to members, so whatever the strategy writes during Update
    // lands in the fake and the tests read it back from m_kRaw and m_kControls.
    CVehicleRawInputs& GetRawInputs() override { return m_kRaw; }
    CVehicleControls& GetControls() override { return m_kControls; }
    float GetSpeed() const override { return m_fSpeed; }
    float GetMaxSpeedKmh() const override { return m_fMaxSpeedKmh; }
    float GetMaxReverseSpeedKmh() const override { return m_fMaxReverseKmh; }
    float GetEngineRpm() const override { return m_fRpm; }
    float GetMaxRpm() const override { return m_fMaxRpm; }
    float GetMinRpm() const override { return m_fMinRpm; }
    int GetGearCount() const override { return m_iGearCount; }
    // The index is a wheel number from 0 to 3, matching the four-element slip arrays below; the
    // ABS strategy reads the physics slip and the TCS strategy reads the wheel-state slip.
    float GetPhysicsWheelSlip(int i) const override { return m_afPhysicsSlip[i]; }
    float GetWheelStateSlip(int i) const override { return m_afStateSlip[i]; }
    // Fills the low-speed front share, the high-speed front share, and the start and stop speed
    // fractions of the blend, in that order, as FrontShare takes them.
    void GetDriveDistribution(float& fL, float& fH, float& fS, float& fE) const override {
        fL = m_fLow;
        fH = m_fHigh;
        fS = m_fStart;
        fE = m_fStop;
    }

    CVehicleRawInputs m_kRaw;
    CVehicleControls m_kControls;
    float m_fSpeed = 0.0f;
    float m_fMaxSpeedKmh = 180.0f;
    // Reverse top speed is negative, so the reverse limit test measures from
    // KmhToPhysicsSpeed(-75).
    float m_fMaxReverseKmh = -75.0f;
    float m_fRpm = 3000.0f;
    float m_fMaxRpm = 6000.0f;
    float m_fMinRpm = 1500.0f;
    // With six gears, index 0 is reverse, 1 is neutral and 5 is the top gear that the gearbox rows
    // cut the throttle in.
    int m_iGearCount = 6;  // reverse, neutral and four forward gears
    float m_afPhysicsSlip[4] = {};
    float m_afStateSlip[4] = {};
    float m_fLow = 0.0f, m_fHigh = 0.0f, m_fStart = 0.0f, m_fStop = 0.0f;
};

// Members are constructed in declaration order, so m_kCar exists before the controller takes its
// address, and the controller exists before the strategy is bound to it.
struct Rig {
    // The defaults are steering 0, gearbox 1 (the automatic box the gearbox tests rely on), ABS
    // braking and drive index 1 (traction control).
    explicit Rig(int iSteering = 0, int iGearbox = 1, bool bDefaultBraking = false, int iDrive = 1)
        : m_spController(new CVehicleController(&m_kCar)),
          m_pkStrategy(new CVehicleControllerStrategy(m_spController.Get(), iSteering, iGearbox, bDefaultBraking, iDrive)) {
        // Without SetStrategy the controller's setters reach nothing, as the second test shows.
        m_spController->SetStrategy(m_pkStrategy);
    }
    // Only the time differs between calls; the step is fixed at 0.02 s, and the time is what the
    // gearbox's shift countdown is measured against.
    void Update(float fTime) {
        CVeskGameFrameInfo kInfo;
        kInfo.m_fTime = fTime;
        kInfo.m_fFrameStep = 0.02f;
        m_pkStrategy->Update(kInfo);
    }
    FakeVehicleState m_kCar;
    CVeskRCPtr<CVehicleController> m_spController;
    CVehicleControllerStrategy* m_pkStrategy;
};

// Converts the fake's km/h limit with the same helper the reverse test uses, so rows can place the
// speed a fixed amount below the top.
float TopSpeed(const FakeVehicleState& kCar) { return KmhToPhysicsSpeed(kCar.m_fMaxSpeedKmh); }

}  // namespace

TEST(CVehicleController, ForwardsToItsStrategyAndResetKeepsTheHeadlights) {
    Rig kRig;
    CVehicleController& kCtl = *kRig.m_spController;
    kCtl.SetSteering(-2.0f);
    kCtl.SetCatchUpFactor(0.5f);
    kCtl.SetThrottle(3.0f);
    kCtl.SetBrake(1.5f);
    kCtl.SetTurboActive(true);
    kCtl.SetDriveFactor(0.25f);
    kCtl.SetGear(4);
    kCtl.SetSiren(true);
    kCtl.SetHeadlights(true);
    kCtl.SetStopRequest(true);
    const CVehicleControllerStrategy& kS = *kRig.m_pkStrategy;
    // Stored as given; only the brake setter clamps, and only into the wheel brakes.
    EXPECT_EQ(kS.GetSteering(), -2.0f);
    EXPECT_EQ(kS.GetThrottle(), 3.0f);
    EXPECT_EQ(kS.GetBrake(), 1.5f);
    // The brake of 1.5 reaches every wheel clamped to 1.0, while GetBrake still reports 1.5.
    for (float fWheel : kRig.m_pkStrategy->GetControls().m_afBrake) EXPECT_EQ(fWheel, 1.0f);
    // A true turbo flag reads back as a turbo value of 1.0.
    EXPECT_EQ(kS.GetTurbo(), 1.0f);
    EXPECT_EQ(kS.GetGear(), 4);
    EXPECT_TRUE(kS.GetSiren() && kS.GetHeadlights() && kS.GetStopRequest());
    EXPECT_FALSE(kCtl.IsHumanControlled());

    // Reset returns everything to rest, with drive factor 1, gear 1 (neutral) and the headlights
    // left as they were.
    kCtl.Reset();
    EXPECT_EQ(kS.GetSteering(), 0.0f);
    EXPECT_EQ(kS.GetCatchUpFactor(), 0.0f);
    EXPECT_EQ(kS.GetThrottle(), 0.0f);
    EXPECT_EQ(kS.GetBrake(), 0.0f);
    EXPECT_EQ(kS.GetTurbo(), 0.0f);
    EXPECT_EQ(kS.GetDriveFactor(), 1.0f);
    EXPECT_EQ(kS.GetGear(), 1);
    EXPECT_FALSE(kS.GetSiren());
    EXPECT_FALSE(kS.GetStopRequest());
    EXPECT_TRUE(kS.GetHeadlights());
}

// With no strategy installed, throttle and reset are accepted without effect, and the controller
// still reports the vehicle it was built with.
TEST(CVehicleController, WithoutAStrategyInputsGoNowhere) {
    FakeVehicleState kCar;
    CVeskRCPtr<CVehicleController> spCtl(new CVehicleController(&kCar));
    spCtl->SetThrottle(1.0f);
    spCtl->Reset();
    EXPECT_FALSE(spCtl->IsHumanControlled());
    EXPECT_EQ(spCtl->GetVehicle(), &kCar);
}

// Rows show that steering modes 0 and 2 and gearbox modes 0 and 1 build a sub-strategy while 1, 2
// or -1 do not; ABS is used only when default braking is off; drive indices 0 and 1 are kept and
// out-of-range 5 or -3 fall back to 1, which is traction control.
TEST(CVehicleControllerStrategy, ConstructorChoosesTheSubStrategies) {
    struct Row {
        int iSteering, iGearbox;
        bool bDefaultBraking;
        int iDrive;
        bool bSteering, bGearbox, bAbs;
        int iExpectedDrive;
    };
    const Row akRows[] = {
        {0, 1, false, 0, true, true, true, 0},   {2, 0, true, 1, true, true, false, 1},
        {1, 2, true, 5, false, false, false, 1}, {-1, -1, false, -3, false, false, true, 1},
    };
    for (const Row& kRow : akRows) {
        Rig kRig(kRow.iSteering, kRow.iGearbox, kRow.bDefaultBraking, kRow.iDrive);
        const CVehicleControllerStrategy& kS = *kRig.m_pkStrategy;
        EXPECT_EQ(kS.GetSteeringStrategy() != nullptr, kRow.bSteering) << kRow.iSteering;
        EXPECT_EQ(kS.GetGearboxStrategy() != nullptr, kRow.bGearbox) << kRow.iGearbox;
        EXPECT_EQ(dynamic_cast<CABSBrakingStrategy*>(kS.GetBrakingStrategy()) != nullptr, kRow.bAbs);
        EXPECT_EQ(kS.GetDriveSystemIndex(), kRow.iExpectedDrive) << kRow.iDrive;
        EXPECT_EQ(dynamic_cast<CTCSDriveSystemStrategy*>(kS.GetDriveSystemStrategy()) != nullptr,
                  kRow.iExpectedDrive == 1);
    }
}

// Worked trace: steering -1.5 is copied raw and clamped to -1, catch-up 2 to 1, throttle 1.7 to 1,
// drive factor -1 to 0, and brake -0.5 to 0 on each wheel. Turbo 3.5 passes unclamped, and gear -2
// becomes 0 in both raw and output.
TEST(CVehicleControllerStrategy, UpdateCopiesRawInputsAndClampsWhatReachesThePhysics) {
    Rig kRig(2, 0, true, 0);  // aided steering, manual gearbox, default braking
    CVehicleControllerStrategy& kS = *kRig.m_pkStrategy;
    kS.SetSteering(-1.5f);
    kS.SetCatchUpFactor(2.0f);
    kS.SetThrottle(1.7f);
    kS.SetBrake(-0.5f);
    kS.SetTurbo(3.5f);
    kS.SetDriveFactor(-1.0f);
    kS.SetGear(-2);
    kS.SetHeadlights(true);
    kRig.Update(1.0f);
    const CVehicleRawInputs& kRaw = kRig.m_kCar.m_kRaw;
    EXPECT_EQ(kRaw.m_fSteering, -1.5f);
    EXPECT_EQ(kRaw.m_fThrottle, 1.7f);
    EXPECT_EQ(kRaw.m_fBrake, -0.5f);
    EXPECT_EQ(kRaw.m_iGear, 0);  // the manual gearbox raised it before the copy
    EXPECT_EQ(kRaw.m_ucHeadlights, 1);
    const CVehicleControls& kOut = kRig.m_kCar.m_kControls;
    EXPECT_EQ(kOut.m_fSteering, -1.0f);
    EXPECT_EQ(kOut.m_fCatchUpFactor, 1.0f);
    // In steering mode 2 the aid follows the clamped steering's size: 1.0 here and 0.6 for
    // steering -0.6 in the next test.
    EXPECT_EQ(kOut.m_fSteeringAid, 1.0f);
    EXPECT_EQ(kOut.m_fThrottle, 1.0f);
    EXPECT_EQ(kOut.m_fTurbo, 3.5f);
    EXPECT_EQ(kOut.m_fDriveFactor, 0.0f);
    EXPECT_EQ(kOut.m_iGear, 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(kOut.m_afBrake[i], 0.0f);
}

TEST(CVehicleControllerStrategy, AdvancedSteeringGivesNoAid) {
    Rig kRig(0, 0, true, 0);
    kRig.m_pkStrategy->SetSteering(-0.6f);
    kRig.Update(1.0f);
    EXPECT_EQ(kRig.m_kCar.m_kControls.m_fSteeringAid, 0.0f);
    Rig kAided(2, 0, true, 0);
    kAided.m_pkStrategy->SetSteering(-0.6f);
    kAided.Update(1.0f);
    EXPECT_FLOAT_EQ(kAided.m_kCar.m_kControls.m_fSteeringAid, 0.6f);
}

// Each row starts at revs and speed relative to the 6000 rpm limit, the 1500 rpm minimum and top
// speed. At 5900 rpm the box shifts up except in top gear 5, where it cuts the throttle. Under the
// minimum, gear 4 drops to 3 but gear 2, the lowest forward gear, stays. Neutral is left alone.
// Near top speed the throttle is eased: 1.0 at 1.5 below becomes 0.5, while 0.99 at 1.0 below
// falls to 0.
TEST(CAutomaticGearboxStrategy, ShiftsOnTheRevsAndLimitsTheThrottle) {
    struct Row {
        const char* pszCase;
        int iGear;
        float fThrottle, fSpeedBelowTop, fRpm;
        int iExpectedGear;
        float fExpectedThrottle;
    };
    // The first check only starts the zero-length countdown, so each row checks twice; the driver
    // gives its throttle again each frame.
    const Row akRows[] = {
        {"neutral untouched", 1, 0.7f, 0.0f, 9000.0f, 1, 0.7f},
        {"over the limit shifts up", 2, 1.0f, 30.0f, 5900.0f, 3, 1.0f},
        {"gear 2 under the minimum stays", 2, 1.0f, 30.0f, 1000.0f, 2, 1.0f},
        {"gear 4 under the minimum shifts down", 4, 1.0f, 30.0f, 1000.0f, 3, 1.0f},
        {"top gear over the limit cuts the throttle", 5, 1.0f, 30.0f, 5900.0f, 5, 0.0f},
        {"0.99 near top speed truncates to none", 3, 0.99f, 1.0f, 3000.0f, 3, 0.0f},
        {"full throttle near top speed is eased", 3, 1.0f, 1.5f, 3000.0f, 3, 0.5f},
        {"0.99 far from top speed stays", 3, 0.99f, 10.0f, 3000.0f, 3, 0.99f},
        {"over top speed never goes negative", 3, 1.0f, -2.0f, 3000.0f, 3, 0.0f},
    };
    for (const Row& kRow : akRows) {
        Rig kRig;
        // Negative fSpeedBelowTop puts the car above top speed, which the last row uses.
        kRig.m_kCar.m_fSpeed = TopSpeed(kRig.m_kCar) - kRow.fSpeedBelowTop;
        kRig.m_kCar.m_fRpm = kRow.fRpm;
        kRig.m_pkStrategy->SetGear(kRow.iGear);
        kRig.m_pkStrategy->SetThrottle(kRow.fThrottle);
        kRig.Update(1.0f);
        kRig.m_pkStrategy->SetThrottle(kRow.fThrottle);
        // The second update, 0.02 s later, is the one the expectations check.
        kRig.Update(1.02f);
        EXPECT_EQ(kRig.m_pkStrategy->GetGear(), kRow.iExpectedGear) << kRow.pszCase;
        EXPECT_NEAR(kRig.m_pkStrategy->GetThrottle(), kRow.fExpectedThrottle, 1e-3f) << kRow.pszCase;
    }
}

// Mirrors the forward rows: 1.5 short of the negative reverse top speed halves a full throttle,
// and past it the throttle is 0 while gear 0 is kept.
TEST(CAutomaticGearboxStrategy, ReverseIsLimitedNearItsTopSpeed) {
    Rig kRig;
    const float fR = KmhToPhysicsSpeed(-75.0f);
    kRig.m_pkStrategy->SetGear(0);
    kRig.m_pkStrategy->SetThrottle(1.0f);
    kRig.m_kCar.m_fSpeed = fR + 1.5f;
    kRig.Update(1.0f);
    EXPECT_NEAR(kRig.m_pkStrategy->GetThrottle(), 0.5f, 1e-3f);
    kRig.m_kCar.m_fSpeed = fR - 1.0f;
    kRig.Update(1.1f);
    EXPECT_EQ(kRig.m_pkStrategy->GetThrottle(), 0.0f);
    EXPECT_EQ(kRig.m_pkStrategy->GetGear(), 0);
}

// With 12 gears the box never reaches its top within 2 s. Steps of 0.02 s and 0.1 s allow 3
// shifts, 0.5 s allows 2, and 1.0 s allows 1, each at least kShiftTime apart.
TEST(CAutomaticGearboxStrategy, ShiftsAreAtLeastTheShiftTimeApart) {
    // Revs stay over the limit: the box shifts as often as its countdown lets it.
    struct Row {
        float fStep;
        int iShiftsByTwoSeconds;
    };
    const Row akRows[] = {{0.02f, 3}, {0.1f, 3}, {0.5f, 2}, {1.0f, 1}};
    for (const Row& kRow : akRows) {
        Rig kRig;
        kRig.m_kCar.m_iGearCount = 12;
        kRig.m_kCar.m_fRpm = 5900.0f;
        kRig.m_pkStrategy->SetGear(2);
        kRig.m_pkStrategy->SetThrottle(1.0f);
        // Starting ten seconds back lets the first shift pass the spacing check.
        float fLastShift = -10.0f;
        int iGear = 2;
        // The 1e-4 slack lets accumulated float steps still include the frame at 2.0 s.
        for (float fTime = 0.0f; fTime <= 2.0f + 1e-4f; fTime += kRow.fStep) {
            kRig.Update(fTime);
            if (kRig.m_pkStrategy->GetGear() != iGear) {
                EXPECT_GE(fTime - fLastShift, CAutomaticGearboxStrategy::kShiftTime - 1e-4f) << kRow.fStep;
                fLastShift = fTime;
                iGear = kRig.m_pkStrategy->GetGear();
            }
        }
        EXPECT_EQ(iGear - 2, kRow.iShiftsByTwoSeconds) << kRow.fStep;
    }
}

// Slip 0.1 and 0 leave the pedal's 0.8 unchanged. Wheel 1 at -0.5 is eased to 0.4, and wheel 3 at
// -0.25 is eased from wheel 1's value rather than from the pedal, giving 0.3.
TEST(CABSBrakingStrategy, LockingWheelsChainTheEasedBrake) {
    Rig kRig;
    kRig.m_pkStrategy->SetBrake(0.8f);
    kRig.m_kCar.m_afPhysicsSlip[0] = 0.1f;
    kRig.m_kCar.m_afPhysicsSlip[1] = -0.5f;   // b = 0.4
    kRig.m_kCar.m_afPhysicsSlip[2] = 0.0f;
    kRig.m_kCar.m_afPhysicsSlip[3] = -0.25f;  // from 0.4, not from the pedal: 0.3
    kRig.Update(1.0f);
    const float* afBrake = kRig.m_kCar.m_kControls.m_afBrake;
    EXPECT_FLOAT_EQ(afBrake[0], 0.8f);
    EXPECT_FLOAT_EQ(afBrake[1], 0.4f);
    EXPECT_FLOAT_EQ(afBrake[2], 0.8f);
    EXPECT_FLOAT_EQ(afBrake[3], 0.3f);
    EXPECT_TRUE(kRig.m_pkStrategy->GetBrakingStrategy()->IsActive());

    // A hard lock never takes a wheel below a fifth of the pedal.
    kRig.m_kCar.m_afPhysicsSlip[1] = -0.99f;
    kRig.Update(1.1f);
    // 0.16 is a fifth of the 0.8 pedal; wheel 3, chained after wheel 1, sits at the same floor.
    EXPECT_FLOAT_EQ(afBrake[1], 0.16f);
    EXPECT_FLOAT_EQ(afBrake[3], 0.16f);

    kRig.m_pkStrategy->SetBrake(0.0f);
    // Releasing the pedal zeroes every wheel and turns the ABS off.
    kRig.Update(1.2f);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(afBrake[i], 0.0f);
    EXPECT_FALSE(kRig.m_pkStrategy->GetBrakingStrategy()->IsActive());
}

TEST(CDefaultDriveSystemStrategy, FrontShareFollowsTheSpeed) {
    struct Row {
        float fV, fL, fH, fS, fE, fExpectedFront;
    };
    const Row akRows[] = {
        // Unequal start and stop: low share below, blend between, high share above.
        {0.1f, 0.6f, 0.2f, 0.2f, 0.6f, 0.6f},
        {0.4f, 0.6f, 0.2f, 0.2f, 0.6f, 0.4f},
        {0.6f, 0.6f, 0.2f, 0.2f, 0.6f, 0.2f},
        {0.9f, 0.6f, 0.2f, 0.2f, 0.6f, 0.2f},
        // Equal start and stop: no span to divide by, the low share holds up to it.
        {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {0.5f, 0.7f, 0.3f, 0.5f, 0.5f, 0.7f},
        {0.3f, 0.7f, 0.3f, 0.5f, 0.5f, 0.7f},
        {0.51f, 0.7f, 0.3f, 0.5f, 0.5f, 0.3f},
    };
    for (const Row& kRow : akRows) {
        const float fFront = CDefaultDriveSystemStrategy::FrontShare(kRow.fV, kRow.fL, kRow.fH, kRow.fS, kRow.fE);
        EXPECT_FALSE(std::isnan(fFront));
        EXPECT_NEAR(fFront, kRow.fExpectedFront, 1e-5f) << kRow.fV << " " << kRow.fS << " " << kRow.fE;
    }
}

// Speed -0.4 of top counts as 0.4, giving a front share of 0.4. That is split 0.2 to each of
// wheels 0 and 1, and the rear 0.6 is split 0.3 to each of wheels 2 and 3.
TEST(CDefaultDriveSystemStrategy, SplitsTheDriveBetweenTheAxles) {
    Rig kRig(0, 1, false, 0);
    kRig.m_kCar.m_fLow = 0.6f;
    kRig.m_kCar.m_fHigh = 0.2f;
    kRig.m_kCar.m_fStart = 0.2f;
    kRig.m_kCar.m_fStop = 0.6f;
    kRig.m_kCar.m_fSpeed = -0.4f * TopSpeed(kRig.m_kCar);  // backwards counts by its size
    kRig.Update(1.0f);
    const float* afShare = kRig.m_kCar.m_kControls.m_afDriveShare;
    EXPECT_NEAR(afShare[0], 0.2f, 1e-5f);
    EXPECT_NEAR(afShare[1], 0.2f, 1e-5f);
    EXPECT_NEAR(afShare[2], 0.3f, 1e-5f);
    EXPECT_NEAR(afShare[3], 0.3f, 1e-5f);

    // No top speed: treated as standing rather than divided by.
    kRig.m_kCar.m_fMaxSpeedKmh = 0.0f;
    kRig.Update(1.1f);
    // A zero top speed gives the low share of 0.6 up front, 0.3 per front wheel, leaving 0.2 per
    // rear wheel.
    EXPECT_NEAR(afShare[0], 0.3f, 1e-5f);
    EXPECT_NEAR(afShare[2], 0.2f, 1e-5f);
}

// Negative slip counts as grip. Wheel 2 at slip 0.5 keeps 0.125 and the other three share the
// rest, (1 - 0.125) / 3 = 0.29166667. Slip 3.0 keeps 0.03125, an eighth of the even quarter. Slip
// 0.2 takes drive away without turning traction control on. When all four wheels spin at 0.5, the
// shares total only 0.5.
TEST(CTCSDriveSystemStrategy, MovesDriveFromSpinningWheelsToGrippingOnes) {
    struct Row {
        const char* pszCase;
        float afSlip[4];
        float afExpected[4];
        bool bActive;
    };
    const Row akRows[] = {
        {"all grip", {0.0f, -0.3f, 0.0f, 0.0f}, {0.25f, 0.25f, 0.25f, 0.25f}, false},
        {"one spins hard", {0.0f, 0.0f, 0.5f, 0.0f}, {0.29166667f, 0.29166667f, 0.125f, 0.29166667f}, true},
        {"slight spin keeps the lamp off", {0.2f, 0.0f, 0.0f, 0.0f}, {0.2f, 0.26666667f, 0.26666667f, 0.26666667f}, false},
        {"spin over one keeps an eighth", {0.0f, 0.0f, 3.0f, 0.0f}, {0.32291667f, 0.32291667f, 0.03125f, 0.32291667f}, true},
        {"all spin: drive is lost", {0.5f, 0.5f, 0.5f, 0.5f}, {0.125f, 0.125f, 0.125f, 0.125f}, true},
    };
    for (const Row& kRow : akRows) {
        Rig kRig(0, 1, false, 1);
        for (int j = 0; j < 4; ++j) kRig.m_kCar.m_afStateSlip[j] = kRow.afSlip[j];
        // Two frames: the result does not pile up on itself.
        kRig.Update(1.0f);
        kRig.Update(1.02f);
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(kRig.m_kCar.m_kControls.m_afDriveShare[j], kRow.afExpected[j], 1e-5f) << kRow.pszCase << j;
        EXPECT_EQ(kRig.m_pkStrategy->GetDriveSystemStrategy()->IsActive(), kRow.bActive) << kRow.pszCase;
    }
}
