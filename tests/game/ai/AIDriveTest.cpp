// Drive over fake car states: what the controller is given, and in which order.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/objects/CVeskGameFrameInfo.h"
#include "tests/game/ai/AIDriverFixtures.h"

namespace AIDriveTestFile {

namespace {

constexpr float kDegree = 0.017453292f;
constexpr float kNorth = 90.0f * kDegree;

SgPoint3 Towards(float fDegrees, float fLength = 1.0f) {
    return SgPoint3(std::cos(fDegrees * kDegree), std::sin(fDegrees * kDegree), 0.0f) * fLength;
}

struct DriveCase {
    const char* pcWhat;
    // The car at the origin heading north (90 degrees).
    float fSpeed;
    float fSpeedMagnitude;
    float fTurboFactor;
    bool bMayBoost;
    // Drive's arguments.
    SgPoint3 kTarget;
    float fDirectionDegrees;
    float fWanted;
    bool bBoost;
    float fLimit;
    float fScale;
    // What the controller is given.
    float fSteering;
    float fThrottle;
    float fBrake;
    float fTurbo;
};

float Last(const RecordingStrategy& kStrategy, const char* pcName) {
    for (auto it = kStrategy.m_kCalls.rbegin(); it != kStrategy.m_kCalls.rend(); ++it)
        if (it->first == pcName) return it->second;
    return NAN;
}

}  // namespace

TEST(CAIVehicleDriverDrive, SteersAndPedalsByTheTargetAndTheCarsState) {
    // Along 6.3158 m (ten units a metre) to a wanted 2 m/s from rest: a = 4 / 12.6316, reached in
    // 6.3 s: command 0.95.
    const float fAlong095 = 60.0f / 0.95f;
    const DriveCase akCases[] = {
        {"a direction 150 degrees off: full brake, full lock", 5, 5, 1, true, SgPoint3(0, 100, 0), 240, 10, false, 1, 1,
         1, 0, 1, 0},
        {"the same rolling backwards mirrors the steering", -5, 5, 1, true, SgPoint3(0, 100, 0), 240, 10, false, 1, 1,
         -1, 0, 1, 0},
        {"behind the other way round", 5, 5, 1, true, SgPoint3(0, 100, 0), -60, 10, false, 1, 1, -1, 0, 1, 0},
        {"behind with a wanted speed backwards: full throttle", 0, 0, 1, true, SgPoint3(0, 100, 0), 240, -5, false, 1, 1,
         1, 1, 0, 0},
        {"30 degrees of error: full lock", 0, 0, 1, true, Towards(120, 100), 120, 10, false, 1, 1, 1, 1, 0, 0},
        {"damping at 20 m/s halves it; at the wanted speed the target's nearness brakes", 20, 20, 1, true,
         Towards(120, 100), 120, 20, false, 1, 1, 0.5f, 0, 1, 0},
        {"10 degrees to the right forwards", 2, 2, 1, true, Towards(80, 1000), 80, 3, false, 1, 1, -1.0f / 3 * 20 / 22,
         1, 0, 0},
        {"10 degrees to the right backwards, mirrored", -2, 2, 1, true, Towards(80, 1000), 80, 3, false, 1, 1,
         1.0f / 3 * 2.5f / 4.5f, 1, 0, 0},
        {"full throttle boosts with the limit", 0, 0, 1.5f, true, SgPoint3(0, 100, 0), 90, 10, true, 0.8f, 1, 0, 0.8f,
         0, 0.8f},
        {"no boost allowed", 0, 0, 1.5f, true, SgPoint3(0, 100, 0), 90, 10, false, 0.8f, 1, 0, 0.8f, 0, 0},
        {"a driver that may not boost", 0, 0, 1.5f, false, SgPoint3(0, 100, 0), 90, 10, true, 0.8f, 1, 0, 0.8f, 0, 0},
        {"a car without turbo", 0, 0, 1, true, SgPoint3(0, 100, 0), 90, 10, true, 0.8f, 1, 0, 0.8f, 0, 0},
        {"throttle 0.95 does not boost", 0, 0, 1.5f, true, SgPoint3(0, fAlong095, 0), 90, 2, true, 1, 1, 0, 0.95f, 0,
         0},
        {"the scale before the limit", 0, 0, 1, true, SgPoint3(0, 100, 0), 90, 10, false, 0.8f, 0.5f, 0, 0.5f, 0, 0},
        {"the limit after the scale", 0, 0, 1, true, SgPoint3(0, 100, 0), 90, 10, false, 0.7f, 1.5f, 0, 0.7f, 0, 0},
        // Beside the car: no distance along the direction; 10 units off over a curve radius of 50.
        {"along 0 stays finite", 0, 0, 1, true, SgPoint3(10, 0, 0), 90, 10, false, 1, 1, -1.2566371f * 0.2f / 0.5235988f,
         0, 0, 0},
        {"too fast for the target: brake", 20, 20, 1, true, SgPoint3(0, 100, 0), 90, 0, false, 1, 1, 0, 0, 1, 0},
    };
    for (const DriveCase& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        FakeCar kCar;
        kCar.Place(SgPoint3(0, 0, 0), kNorth, kCase.fSpeed, kCase.fSpeedMagnitude);
        kCar.m_fTurboFactor = kCase.fTurboFactor;
        TestAIDriver kDriver;
        kDriver.m_bMayBoost = kCase.bMayBoost;
        RecordingStrategy* pkStrategy = kDriver.Attach(&kCar);
        CVeskGameFrameInfo kInfo;
        kDriver.Drive(kInfo, kCase.kTarget, Towards(kCase.fDirectionDegrees), 0.0f, kCase.fWanted, kCase.bBoost, false,
                      kCase.fLimit, kCase.fScale);
        EXPECT_NEAR(Last(*pkStrategy, "steering"), kCase.fSteering, 1e-4f);
        EXPECT_NEAR(Last(*pkStrategy, "throttle"), kCase.fThrottle, 1e-4f);
        EXPECT_NEAR(Last(*pkStrategy, "brake"), kCase.fBrake, 1e-4f);
        EXPECT_NEAR(Last(*pkStrategy, "turbo"), kCase.fTurbo, 1e-4f);
        EXPECT_EQ(Last(*pkStrategy, "stop"), 0.0f);
    }
}

// Straight ahead along the car's heading, without a level: ten game units a metre. The distance
// to the target is weighed against the speeds in metres, and however far the target lies the
// pedals never carry the car past the wanted speed, forwards or backing up.
TEST(CAIVehicleDriverDrive, TheWantedSpeedIsApproachedNeverPassedHoweverFarTheTarget) {
    struct PedalCase {
        const char* pcWhat;
        float fAheadMetres;
        float fWanted;
        float fSpeed;
        float fThrottle;
        float fBrake;
    };
    const PedalCase akCases[] = {
        // (100 - 144) / 60 m: -0.733 m/s^2, the wanted speed 2.7 s away.
        {"30 m ahead, 2 m/s too fast: full brake", 30, 10, 12, 0, 1},
        {"20 m ahead, 5 m/s too fast: full brake", 20, 10, 15, 0, 1},
        {"20 m ahead, 5 m/s too slow: full throttle", 20, 10, 5, 1, 0},
        // Further than 10 s away: the far target hurries the car towards the wanted speed.
        {"200 m ahead, 5 m/s too slow: full throttle", 200, 10, 5, 1, 0},
        // (100 - 225) / 400 m: -0.3125 m/s^2, three times over.
        {"200 m ahead, 5 m/s too fast: brakes", 200, 10, 15, 0, 0.9375f},
        {"200 m ahead, at the wanted speed: neither pedal", 200, 10, 10, 0, 0},
        {"500 m ahead, 20 m/s too fast: brakes", 500, 10, 30, 0, 1},
        // Close ahead at the wanted speed the target's nearness still brakes: (4 - 100) / 40 m.
        {"10 m ahead, at the wanted speed: brakes", 10, 10, 10, 0, 1},
        // Backing up to a target behind, 5 m/s backwards wanted: the forward throttle slows the car
        // that backs up too fast, (25 - 64) / -400 m three times over.
        {"200 m behind, 3 m/s too fast backwards: throttle", -200, -5, -8, 0.2925f, 0},
        {"200 m behind, 3 m/s too slow backwards: brake", -200, -5, -2, 0, 1},
    };
    for (const PedalCase& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        FakeCar kCar;
        kCar.Place(SgPoint3(0, 0, 0), kNorth, kCase.fSpeed, std::fabs(kCase.fSpeed));
        TestAIDriver kDriver;
        RecordingStrategy* pkStrategy = kDriver.Attach(&kCar);
        CVeskGameFrameInfo kInfo;
        kDriver.Drive(kInfo, SgPoint3(0, kCase.fAheadMetres * 10.0f, 0), SgPoint3(0, 1, 0), 0.0f, kCase.fWanted, false,
                      false, 1.0f, 1.0f);
        EXPECT_NEAR(Last(*pkStrategy, "throttle"), kCase.fThrottle, 1e-4f);
        EXPECT_NEAR(Last(*pkStrategy, "brake"), kCase.fBrake, 1e-4f);
    }
}

TEST(CAIVehicleDriverDrive, TheControllerIsResetThenGivenLightsSteeringPedalsHandbrakeAndTurboInThatOrder) {
    FakeCar kCar;
    kCar.Place(SgPoint3(0, 0, 0), kNorth, 0.0f);
    TestAIDriver kDriver;
    RecordingStrategy* pkStrategy = kDriver.Attach(&kCar);
    CVeskGameFrameInfo kInfo;
    kDriver.Drive(kInfo, SgPoint3(0, 100, 0), SgPoint3(0, 1, 0), 0.0f, 10.0f, true, false, 1.0f, 1.0f);
    const std::vector<std::string> kExpected = {"steering", "catchup", "throttle", "brake", "turbo", "drivefactor",
                                                "gear",     "siren",   "stop",     "headlights", "steering",
                                                "throttle", "brake",   "stop",     "turbo"};
    EXPECT_EQ(pkStrategy->Names(), kExpected);
}

TEST(CAIVehicleDriverDrive, TheHandbrakeIsPulledOnlyWhileTheWindowIsOpenAndAboveTheMinimumSpeed) {
    FakeCar kCar;
    TestAIDriver kDriver;
    RecordingStrategy* pkStrategy = kDriver.Attach(&kCar);
    CVeskGameFrameInfo kInfo;
    const float fMinimum = kDriver.GetHandbrakeSettings().m_fMinSpeed;
    struct Case {
        float fSpeed;
        bool bWindowOpen;
        float fStop;
    };
    for (const Case& kCase : {Case{fMinimum + 1, true, 1}, Case{fMinimum - 1, true, 0}, Case{fMinimum + 1, false, 0}}) {
        SCOPED_TRACE(kCase.fSpeed);
        kDriver.StartHandbrakeWindow();
        kDriver.UpdateHandbrakeWindow(1.0f);
        if (!kCase.bWindowOpen) kDriver.UpdateHandbrakeWindow(2.0f);
        kCar.Place(SgPoint3(0, 0, 0), kNorth, kCase.fSpeed);
        kDriver.Drive(kInfo, SgPoint3(0, 1000, 0), SgPoint3(0, 1, 0), 0.0f, kCase.fSpeed, false, false, 1.0f, 1.0f);
        EXPECT_EQ(Last(*pkStrategy, "stop"), kCase.fStop);
    }
}

}  // namespace AIDriveTestFile
