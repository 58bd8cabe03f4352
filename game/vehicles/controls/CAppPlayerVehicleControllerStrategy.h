#pragma once
// The controller strategy of every racing car: the plain strategy with the race's choices, and for
// a car past its before-start phase an automatic choice between forward and reverse (standing on
// the brake drives backwards on the brake pedal) with a short ramp of throttle and clutch after
// every change of direction.
#include "game/vehicles/controls/CVehicleControllerStrategy.h"

class CAppPlayerVehicleControllerStrategy : public CVehicleControllerStrategy {
public:
    // Speeds (physics units per second) beyond which the car counts as moving.
    static constexpr float kMovingSpeed = 2.5f;
    static constexpr float kRampRate = 2.75f;

    // The race builds it with (0, 1, 0, drive system).
    CAppPlayerVehicleControllerStrategy(CVehicleController* pkController, int iSteering, int iGearbox, int iBraking,
                                        int iDriveSystem);
    ~CAppPlayerVehicleControllerStrategy() override;

    // The gear assist, then the standard strategy.
    void Update(const CVeskGameFrameInfo& kInfo) override;
    bool IsHumanControlled() const override { return true; }

    bool IsRampRunning() const { return m_bRampRunning; }
    float GetThrottleRampFactor() const { return m_fThrottleRampFactor; }
    float GetDriveRampFactor() const { return m_fDriveRampFactor; }

private:
    void RunRamp(float fTimeStep);
    void RestartRamp();

    float m_fThrottleRampFactor = 1.0f;
    float m_fDriveRampFactor = 1.0f;
    bool m_bRampRunning = false;
};
