#pragma once
// What a controller strategy sees of the vehicle it drives: the raw-input fields and the control
// record it fills once per frame, and the physics readings its sub-strategies decide on. The race
// vehicle answers from its physics part; tests answer from a plain record.
#include <cstdint>

#include "game/physics/CVehicleControls.h"

// The driver's inputs as they were given, before any sub-strategy or clamp touched them.
struct CVehicleRawInputs {
    float m_fSteering = 0.0f;
    float m_fCatchUpFactor = 0.0f;
    float m_fThrottle = 0.0f;
    float m_fBrake = 0.0f;
    float m_fTurbo = 0.0f;
    float m_fDriveFactor = 1.0f;
    int32_t m_iGear = 0;
    uint8_t m_ucSiren = 0;
    uint8_t m_ucHeadlights = 0;
    uint8_t m_ucStopRequest = 0;
};

class CVehicleControlTarget {
public:
    virtual ~CVehicleControlTarget() = default;

    virtual CVehicleRawInputs& GetRawInputs() = 0;
    // Handed to the physics in the vehicle's next update.
    virtual CVehicleControls& GetControls() = 0;

    // Physics units per second, negative when rolling backwards.
    virtual float GetSpeed() const = 0;
    // Kilometres per hour, as the tuning gives them; the reverse limit is negative.
    virtual float GetMaxSpeedKmh() const = 0;
    virtual float GetMaxReverseSpeedKmh() const = 0;
    virtual float GetEngineRpm() const = 0;
    virtual float GetMaxRpm() const = 0;
    virtual float GetMinRpm() const = 0;
    virtual int GetGearCount() const = 0;
    // The physical vehicle's longitudinal slip per wheel: below 0 the wheel locks.
    virtual float GetPhysicsWheelSlip(int iWheel) const = 0;
    // The vehicle's wheel state: above 0 the wheel spins.
    virtual float GetWheelStateSlip(int iWheel) const = 0;
    // Front share at low speed (L) and at high speed (H), and the fractions of the top speed where
    // the change from one to the other starts (S) and ends (E).
    virtual void GetDriveDistribution(float& fLow, float& fHigh, float& fStart, float& fStop) const = 0;
};
