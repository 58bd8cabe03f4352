#pragma once
// The driver of a human player's car: turns the player's bound input actions into the car's
// controls every frame, sends force-feedback values to the player's output actions, handles the
// respawn key and the horn, and holds the car before the start. The vehicle action handler gives
// it the numbers of the player's actions and switches its input and feedback steps on for the race
// (and off around pauses).
#include <cstdint>

#include "game/vehicles/controls/CVehicleDriver.h"

// The player's actions as the driver reads them; built by the vehicle action handler.
struct CAppHumanDriverBindings {
    enum { kSteerLeft, kSteerRight, kThrottle, kBrake, kRespawn, kHandBrake, kTurbo, kHorn, kInputCount };
    enum { kCollide, kSkid, kBoost, kInAir, kOutputCount };

    int32_t m_aiInputActions[kInputCount] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t m_aiOutputActions[kOutputCount] = {-1, -1, -1, -1};
    bool m_bAnalogSteering = false;
    bool m_bAnalogThrottle = false;
    bool m_bAnalogBrake = false;
    // The player's controller is a joystick: its axis steers directly.
    bool m_bDirectSteering = false;
    float m_fSteeringSensitivity = 1.0f;
    // The axis value that counts as full throttle.
    float m_fThrottleFullScale = 1.0f;
};

// [General] "AnalogControlType" and its [ANALOG_CONTROL%d] section of the application INI.
struct CAppAnalogControlSettings {
    static constexpr int kParameterCount = 6;

    int32_t m_iType = 1;
    // 0: the direct steering's sensitivity at top speed, 1: at standstill; the rest are unused.
    float m_afParameters[kParameterCount] = {0.62f, 0.8f, 0.6f, 0.15f, 4.0f, 5.0f};

    // Missing keys keep their defaults; nothing is written.
    void Read();
};

class CAppHumanVehicleDriver : public CVehicleDriver {
public:
    static constexpr float kPressThreshold = 0.001f;
    // Seconds from a pressed key to its full value.
    static constexpr float kPedalRampTime = 0.35f;
    static constexpr float kImpactHoldTime = 0.1f;
    static constexpr float kInAirFeedbackTime = 0.35f;

    enum SteerDirection { STEER_NONE, STEER_LEFT, STEER_RIGHT };

    // What the driver reads of its car each frame.
    struct CCarReadings {
        // Physics units per second, negative backwards.
        float m_fSpeed = 0.0f;
        // Km/h.
        float m_fTopSpeedKmh = 0.0f;
        // 0 reverse, 1 neutral, 2 and up forward.
        int m_iGear = 1;
        bool m_bSiren = false;
        float m_afSkid[4] = {};
        float m_fTurboControl = 0.0f;
        float m_fMaxSteerLo = 0.0f, m_fMaxSteerHi = 0.0f;
        float m_fMaxSteerAngleLo = 1.0f, m_fMaxSteerAngleHi = 1.0f;
        float m_fMinSteerAngleLo = 0.0f, m_fMinSteerAngleHi = 0.0f;
        float m_afSteeringParam[4] = {};
        // The steering the physics applied in its last step.
        float m_fAppliedSteering = 0.0f;
        int m_iWheelsOnGround = 4;

        // |speed / top speed|; 0 for a top speed of 0.
        float SpeedRatio() const;
    };

    CAppHumanVehicleDriver(const VeskString& kName, CVeskGameObjectType* pkType);
    // The driver of the player with that id (1 or 2), which is its number.
    CAppHumanVehicleDriver(int iPlayerId, const VeskString& kName, CVeskGameObjectType* pkType);
    ~CAppHumanVehicleDriver() override;

    // The input step and the feedback step while switched on, then the driver's own update.
    void Update(const CVeskGameFrameInfo& kInfo) override;
    // The engine revs, the car stays: forward gear, the clutch open, stopped when it rolls.
    void UpdateBeforeStart(const CVeskGameFrameInfo& kInfo) override;
    // A stuck car respawns.
    void UpdateRacing(const CVeskGameFrameInfo& kInfo) override;
    void UpdateFinished(const CVeskGameFrameInfo& kInfo) override;
    void UpdateRaceOver(const CVeskGameFrameInfo& kInfo) override;
    void UpdateWrecked(const CVeskGameFrameInfo& kInfo) override;
    void OnVehicleCollision(CPhysicalCollisionInfo* pkInfo) override { OnImpact(pkInfo); }
    // The contact speed along the normal sets the strength of the Collide feedback.
    virtual void OnImpact(CPhysicalCollisionInfo* pkInfo);
    virtual void SetBindings(const CAppHumanDriverBindings& kBindings) { m_kBindings = kBindings; }
    virtual void ApplyInput(const CVeskGameFrameInfo& kInfo);
    // Collide, Boost, InAir, Skid in that order, up to the first that is active.
    virtual void UpdateFeedback(const CVeskGameFrameInfo& kInfo);

    // The steering value for the controller (-S) from the two keys.
    float DigitalSteer(bool bLeft, bool bRight, float fTimeStep, const CCarReadings& kCar);
    // S from the steering axis.
    float AnalogSteer(float fTimeStep, const CCarReadings& kCar);

    const CAppHumanDriverBindings& GetBindings() const { return m_kBindings; }
    const CAppAnalogControlSettings& GetAnalogSettings() const { return m_kAnalog; }
    bool IsInputEnabled() const { return m_bInputEnabled; }
    void SetInputEnabled(bool bEnabled) { m_bInputEnabled = bEnabled; }
    bool IsFeedbackEnabled() const { return m_bFeedbackEnabled; }
    void SetFeedbackEnabled(bool bEnabled) { m_bFeedbackEnabled = bEnabled; }
    // The two bytes the pause saves and clears: 0 the input switch, 1 the feedback switch.
    uint8_t GetHeldInput(int iIndex) const;
    void SetHeldInput(int iIndex, uint8_t byValue);
    float GetSteeringState() const { return m_fSteering; }
    void SetSteeringState(float fSteering) { m_fSteering = fSteering; }
    bool IsRespawnPending() const { return m_bRespawnPending; }
    float GetRespawnTimer() const { return m_fRespawnTimer; }
    float GetImpactStrength() const { return m_fImpactStrength; }

protected:
    // From the car and its physics vehicle; a car without physics reads as standing on the ground.
    virtual void ReadCar(CCarReadings& kOut) const;
    // The bound input action's value; 0 without one.
    float InputValue(int iInput) const;
    void SetOutput(int iOutput, float fValue) const;

private:
    CAppHumanDriverBindings m_kBindings;
    CAppAnalogControlSettings m_kAnalog;
    float m_fSteering = 0.0f;
    float m_fSteerHoldTime = 0.0f;
    float m_fSteerReleaseTime = 0.0f;
    SteerDirection m_eSteerDirection = STEER_NONE;
    bool m_bCounterSteer = false;
    float m_fThrottleRampTime = 0.0f;
    float m_fBrakeRampTime = 0.0f;
    bool m_bRespawnPending = false;
    float m_fRespawnTimer = -1.0f;
    bool m_bLastRespawn = false;
    bool m_bLastHorn = false;
    float m_fLastAxis = 0.0f;
    bool m_bTurboWasOn = false;
    bool m_bInputEnabled = false;
    bool m_bFeedbackEnabled = false;
    bool m_bImpactPending = false;
    float m_fImpactStrength = 0.0f;
    float m_fImpactHoldTime = 0.0f;
    float m_fInAirTimer = -1.0f;
    float m_fSkidTimer = 0.0f;
};
