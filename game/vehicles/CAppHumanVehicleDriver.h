#pragma once
// The driver of a human player's car: the player's vehicle action handler gives it the numbers of
// the player's bound actions and switches its input and feedback steps on for the race.
//
// For now it only keeps what the handler gives it; turning the actions into the car's controls
// and feedback comes with the vehicles' own classes.
#include <cstdint>

#include "game/vehicles/CVehicleDriver.h"

// The player's actions as the driver reads them; built by the vehicle action handler.
struct CAppHumanDriverBindings {
    // SteerLeft, SteerRight, Throttle, Brake, Respawn, HandBrake, Turbo, Horn.
    int32_t m_aiInputActions[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    // Collide, Skid, Boost, InAir.
    int32_t m_aiOutputActions[4] = {-1, -1, -1, -1};
    bool m_bAnalogSteering = false;
    bool m_bAnalogThrottle = false;
    bool m_bAnalogBrake = false;
    // The player's controller is a joystick: its axis steers directly.
    bool m_bDirectSteering = false;
    float m_fSteeringSensitivity = 1.0f;
    float m_fThrottleFullScale = 1.0f;
};

class CAppHumanVehicleDriver : public CVehicleDriver {
public:
    CAppHumanVehicleDriver(const VeskString& kName, CVeskGameObjectType* pkType);
    // The driver of the player with that id (1 or 2), which is its number.
    CAppHumanVehicleDriver(int iPlayerId, const VeskString& kName, CVeskGameObjectType* pkType);
    ~CAppHumanVehicleDriver() override;

    virtual void SetBindings(const CAppHumanDriverBindings& kBindings) { m_kBindings = kBindings; }
    const CAppHumanDriverBindings& GetBindings() const { return m_kBindings; }

    bool IsInputEnabled() const { return m_bInputEnabled; }
    void SetInputEnabled(bool bEnabled) { m_bInputEnabled = bEnabled; }
    bool IsFeedbackEnabled() const { return m_bFeedbackEnabled; }
    void SetFeedbackEnabled(bool bEnabled) { m_bFeedbackEnabled = bEnabled; }
    // The two bytes that keep held controls between frames; the pause saves and clears them.
    uint8_t GetHeldInput(int iIndex) const { return m_abyHeldInput[iIndex]; }
    void SetHeldInput(int iIndex, uint8_t byValue) { m_abyHeldInput[iIndex] = byValue; }

private:
    CAppHumanDriverBindings m_kBindings;
    bool m_bInputEnabled = false;
    bool m_bFeedbackEnabled = false;
    uint8_t m_abyHeldInput[2] = {0, 0};
};
