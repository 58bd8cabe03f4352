#pragma once
// The control records a vehicle hands to its physics each frame: the full record that controller
// strategies fill, and the basic one of a plain vehicle base.
#include <cstdint>

class CVehicleControls {
public:
    float m_fSteering = 0.0f;       // -1..1, the front wheels' angle, positive to the left
    float m_fCatchUpFactor = 0.0f;  // -1..1
    float m_fSteeringAid = 0.0f;    // 0..1
    float m_fThrottle = 0.0f;       // 0..1
    float m_fDriveFactor = 1.0f;    // the clutch: 1 engaged
    int32_t m_iGear = 0;            // index into the gear table
    float m_fTurbo = 0.0f;          // 0.5 and above is turbo on
    uint8_t m_ucStopRequest = 0;    // the handbrake
    float m_afBrake[4] = {};        // 0..1 per wheel
    float m_afDriveShare[4] = {0.25f, 0.25f, 0.25f, 0.25f};
};

class CVehicleBasicControls {
public:
    float m_fSteering = 0.0f;
    float m_fSteeringAid = 0.0f;
    float m_fThrottle = 0.0f;
    float m_fDriveFactor = 1.0f;
    int32_t m_iGear = 1;
    float m_fTurbo = 0.0f;
    uint8_t m_ucStopRequest = 0;
    float m_fBrake = 0.0f;  // every wheel
};
