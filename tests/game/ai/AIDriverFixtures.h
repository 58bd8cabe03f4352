#pragma once
// Test doubles of the computer-driver tests: a car whose state the test sets, a controller
// strategy that records every input it is given, the gear choice of the race set-up's strategy
// for the real car, and a concrete driver over the AI base.
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "game/ai/CAIVehicleDriver.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/controls/CVehicleController.h"
#include "game/vehicles/controls/CVehicleControllerStrategy.h"

// Section "GoalDrive" as a drive goal writes it into a settings file without one.
inline constexpr const char* kGoalDriveDefaults =
    "[GoalDrive]\r\nMinWeight=0.350000\r\nMaxWeight=0.700000\r\nMaxDistanceToWaypoint=50.000000\r\n"
    "MinCornerSpeed=20.000000\r\nMaxCornerSpeed=100.000000\r\nUseOldCode=0\r\nDebugFlag=0\r\nUseCatchup=1\r\n"
    "CheckAllowRacerFlag=1\r\n\r\n";

// A car without physics: position, heading (radians from +x, about +z), signed forward speed and
// speed magnitude as the test puts them; a turbo boost factor of the test's choice.
class FakeCar : public CVehicle {
public:
    FakeCar() : CVehicle(VeskString("FakeCar"), nullptr) { Place(SgPoint3(0, 0, 0), 1.5707964f, 0.0f); }

    void Place(const SgPoint3& kPosition, float fHeading, float fSpeed, float fSpeedMagnitude = -1.0f) {
        m_kPosition = kPosition;
        // The forward axis (second column) points along the heading.
        m_kRotation.MakeZRotation(fHeading - 1.5707964f);
        m_fSpeed = fSpeed;
        const float fMagnitude = fSpeedMagnitude < 0.0f ? (fSpeed < 0.0f ? -fSpeed : fSpeed) : fSpeedMagnitude;
        SgPoint3 kForward;
        m_kRotation.GetCol(1, kForward);
        m_kVelocity = kForward * fMagnitude;
    }
    float GetStraightLineSpeedFactor() const override { return m_fTurboFactor; }

    float m_fTurboFactor = 1.0f;
};

// Every input as "name value", in the order given.
class RecordingStrategy : public CVehicleControllerStrategy {
public:
    explicit RecordingStrategy(CVehicleController* pkController)
        : CVehicleControllerStrategy(pkController, -1, -1, true, kDriveSystemDefault) {}

    void SetSteering(float f) override { Log("steering", f); CVehicleControllerStrategy::SetSteering(f); }
    void SetCatchUpFactor(float f) override { Log("catchup", f); CVehicleControllerStrategy::SetCatchUpFactor(f); }
    void SetThrottle(float f) override { Log("throttle", f); CVehicleControllerStrategy::SetThrottle(f); }
    void SetBrake(float f) override { Log("brake", f); CVehicleControllerStrategy::SetBrake(f); }
    void SetTurbo(float f) override { Log("turbo", f); CVehicleControllerStrategy::SetTurbo(f); }
    void SetDriveFactor(float f) override { Log("drivefactor", f); CVehicleControllerStrategy::SetDriveFactor(f); }
    void SetGear(int i) override { Log("gear", static_cast<float>(i)); CVehicleControllerStrategy::SetGear(i); }
    void SetSiren(bool b) override { Log("siren", b ? 1.0f : 0.0f); CVehicleControllerStrategy::SetSiren(b); }
    void SetHeadlights(bool b) override { Log("headlights", b ? 1.0f : 0.0f); CVehicleControllerStrategy::SetHeadlights(b); }
    void SetStopRequest(bool b) override { Log("stop", b ? 1.0f : 0.0f); CVehicleControllerStrategy::SetStopRequest(b); }

    // The names in order, without values.
    std::vector<std::string> Names() const {
        std::vector<std::string> k;
        for (const auto& kCall : m_kCalls) k.push_back(kCall.first);
        return k;
    }
    std::vector<std::pair<std::string, float>> m_kCalls;

private:
    void Log(const char* pcName, float fValue) { m_kCalls.emplace_back(pcName, fValue); }
};

// The player strategy's choice between forward and reverse, as the race set-up's strategy makes
// it for every car (the pedals swap while the car rolls or is to roll backwards); its ramp left
// out.
class GearAssistStrategy : public CVehicleControllerStrategy {
public:
    GearAssistStrategy(CVehicleController* pkController, CVehicle* pkCar, int iDriveSystem)
        : CVehicleControllerStrategy(pkController, kSteeringAdvanced, kGearboxAutomatic, false, iDriveSystem),
          m_pkCar(pkCar) {}

    void Update(const CVeskGameFrameInfo& kInfo) override {
        const int iGear = m_pkCar->GetCurrentGear();
        SetGear(iGear);
        SetDriveFactor(1.0f);
        const float fSpeed = m_pkCar->GetSpeed();
        const int iDirection = fSpeed > 2.5f ? 1 : (fSpeed < -2.5f ? -1 : 0);
        if (iDirection == 1 || (iDirection == 0 && GetThrottle() > 0.0f)) {
            if (iGear < 2 && GetThrottle() > 0.001f) SetGear(2);
        } else if (iDirection == 0 && GetBrake() <= 0.0f) {
            SetGear(1);
        } else {
            const float fThrottle = GetThrottle();
            SetThrottle(GetBrake());
            SetBrake(fThrottle);
            if (iGear > 0 && GetThrottle() > 0.001f) SetGear(0);
        }
        CVehicleControllerStrategy::Update(kInfo);
    }

private:
    CVehicle* m_pkCar;
};

// The AI base with its race phases doing nothing; goals the test makes through a callback.
class TestAIDriver : public CAIVehicleDriver {
public:
    using GoalMaker = CAIGoal* (*)(TestAIDriver* pkDriver, const VeskString& kName, float fWeight);

    TestAIDriver() : CAIVehicleDriver(VeskString("TestAI"), nullptr, 1) {}

    void UpdateBeforeStart(const CVeskGameFrameInfo&) override {}
    void UpdateFinished(const CVeskGameFrameInfo&) override {}
    void UpdateRaceOver(const CVeskGameFrameInfo&) override {}
    void UpdateWrecked(const CVeskGameFrameInfo&) override {}
    CAIGoal* CreateGoal(const VeskString& kName, float fWeight) override {
        if (m_pfnMakeGoal)
            if (CAIGoal* pkGoal = m_pfnMakeGoal(this, kName, fWeight)) return pkGoal;
        return CAIVehicleDriver::CreateGoal(kName, fWeight);
    }
    bool MayBoost() const override { return m_bMayBoost; }

    // A recording strategy on a controller over the car.
    RecordingStrategy* Attach(CVehicle* pkCar) {
        SetVehicle(pkCar);
        auto* pkStrategy = new RecordingStrategy(GetController());
        GetController()->SetStrategy(pkStrategy);
        return pkStrategy;
    }

    GoalMaker m_pfnMakeGoal = nullptr;
    bool m_bMayBoost = true;
};
