/*
 * Patrol goal for police cars, at a constant weight from "StaticWeight". Activate picks the route
 * key from the driving side until the driver has chased. ProcessForDriver drives that route,
 * requiring racers on the path, without boost and capped at a share of the top speed, then
 * switches the siren off.
 */
#include "game/ai/CAIGoalPatrol.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/ai/AISettingsIni.h"
#include "game/ai/CAppCopVehicleDriver.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/controls/CVehicleController.h"
#include "game/vehicles/controls/CVehicleControllerStrategy.h"

CAIGoalPatrol::CAIGoalPatrol(CAppCopVehicleDriver* pkDriver, float fWeight) : CAIGoalDriverSpecific(pkDriver, fWeight) {
    CVeskIniFile* pkIni = m_pkDriver ? m_pkDriver->GetSettingsIni() : nullptr;
    if (!pkIni) return;
    CVeskIniSection* pkSection = pkIni->GetOrAddSection(SECTION);
    m_fSpeedFactor = AIReadFloat(pkSection, "SpeedFactor", m_fSpeedFactor);
    m_fStaticWeight = AIReadFloat(pkSection, "StaticWeight", m_fStaticWeight);
    pkIni->Save();
}

CAIGoalPatrol::~CAIGoalPatrol() = default;

float CAIGoalPatrol::Evaluate(const CVeskGameFrameInfo&) { return m_fStaticWeight; }

void CAIGoalPatrol::Activate(const CVeskGameFrameInfo& kInfo) {
    CAIGoal::Activate(kInfo);
    // Once the driver has chased, the route key keeps its last value, which is -1 if it was never
    // set.
    if (m_pkDriver && !m_pkDriver->HasChased()) m_iRouteKey = IsRightHandTraffic(kInfo);
}

float CAIGoalPatrol::GetMaxSpeed() const {
    const CVehicle* pkCar = m_pkDriver ? m_pkDriver->GetVehicle() : nullptr;
    // A missing car gives 0 instead of a limit.
    return pkCar ? pkCar->GetMaxSpeedKmh() * CAIVehicleDriver::KMH_TO_MS * m_fSpeedFactor : 0.0f;
}

void CAIGoalPatrol::ProcessForDriver(const CVeskGameFrameInfo& kInfo) {
    if (!m_pkDriver) return;
    m_pkDriver->DriveAlongWaypoints(kInfo, m_iRouteKey, CAIVehicleDriver::PATH_REQUIRE_RACERS, false, 1.0f, 1.0f,
                                    GetMaxSpeed(), true);
    // This is set after driving on every frame, so the siren stays off for as long as the goal
    // runs.
    if (CVehicleController* pkController = m_pkDriver->GetController()) pkController->SetSiren(false);
}
