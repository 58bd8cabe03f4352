/*
 * Passes a driver's inputs on to the strategy attached to one vehicle's controller. Each setter
 * forwards its value only when a strategy is set and drops it otherwise. Reset sends a fixed set
 * of neutral values through those same setters. IsHumanControlled asks the strategy and reports
 * false when none is set. The vehicle is held as a plain pointer, while the strategy is held
 * through a reference-counted pointer that SetStrategy replaces.
 */
#include "game/vehicles/controls/CVehicleController.h"

#include "game/vehicles/controls/CVehicleControllerStrategy.h"

CVehicleController::CVehicleController(CVehicleControlTarget* pkVehicle) : m_pkVehicle(pkVehicle) {}

CVehicleController::~CVehicleController() = default;

void CVehicleController::SetSteering(float fValue) {
    if (m_spStrategy.Get()) m_spStrategy->SetSteering(fValue);
}
void CVehicleController::SetCatchUpFactor(float fValue) {
    if (m_spStrategy.Get()) m_spStrategy->SetCatchUpFactor(fValue);
}
void CVehicleController::SetThrottle(float fValue) {
    if (m_spStrategy.Get()) m_spStrategy->SetThrottle(fValue);
}
void CVehicleController::SetBrake(float fValue) {
    if (m_spStrategy.Get()) m_spStrategy->SetBrake(fValue);
}
void CVehicleController::SetTurboActive(bool bActive) {
    if (m_spStrategy.Get()) m_spStrategy->SetTurboActive(bActive);
}
void CVehicleController::SetTurbo(float fValue) {
    if (m_spStrategy.Get()) m_spStrategy->SetTurbo(fValue);
}
void CVehicleController::SetDriveFactor(float fValue) {
    if (m_spStrategy.Get()) m_spStrategy->SetDriveFactor(fValue);
}
void CVehicleController::SetGear(int iGear) {
    if (m_spStrategy.Get()) m_spStrategy->SetGear(iGear);
}
void CVehicleController::SetSiren(bool bOn) {
    if (m_spStrategy.Get()) m_spStrategy->SetSiren(bOn);
}
void CVehicleController::SetHeadlights(bool bOn) {
    if (m_spStrategy.Get()) m_spStrategy->SetHeadlights(bOn);
}
void CVehicleController::SetStopRequest(bool bOn) {
    if (m_spStrategy.Get()) m_spStrategy->SetStopRequest(bOn);
}

// Every value goes through the public setters, so with no strategy the whole reset does nothing.
// Neutral here means gear 1 and a drive factor of 1.0, not zeros. The turbo is cleared with
// SetTurbo(0), so a strategy's override of SetTurboActive is not called.
void CVehicleController::Reset() {
    SetSteering(0.0f);
    SetCatchUpFactor(0.0f);
    SetThrottle(0.0f);
    SetBrake(0.0f);
    SetTurbo(0.0f);
    SetDriveFactor(1.0f);
    SetGear(1);
    SetSiren(false);
    SetStopRequest(false);
}

// With no strategy the car counts as not human-controlled. StopVehicle uses this answer to decide
// whether to apply the brake.
bool CVehicleController::IsHumanControlled() const {
    return m_spStrategy.Get() ? m_spStrategy->IsHumanControlled() : false;
}
