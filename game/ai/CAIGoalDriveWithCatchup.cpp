/*
 * Drives the application's racers with catch-up against the player's car. GetUrgency turns the
 * progress gap to the player into 0..1, and Evaluate feeds it into the shared "GoalDrive"
 * weighting. Each frame ProcessForDriver computes the catch-up result, which decides boost,
 * boldness and speed factor for the waypoint drive. After a recent hit by the player it then
 * zeroes steering and throttle.
 */
#include "game/ai/CAIGoalDriveWithCatchup.h"

#include <algorithm>

#include "game/ai/CAIRaceProgress.h"
#include "game/ai/CAppAIVehicleDriver.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/controls/CVehicleController.h"
#include "game/vehicles/controls/CVehicleControllerStrategy.h"

CAIGoalDriveWithCatchup::CAIGoalDriveWithCatchup(CAppAIVehicleDriver* pkDriver, float fWeight, int iDifficulty)
    : CAIGoalDriverSpecific(pkDriver, fWeight), m_iDifficulty(iDifficulty) {
    if (m_pkDriver) m_kSettings.Read(m_pkDriver->GetSettingsIni());
    SetDebugFlag(m_kSettings.m_bDebugFlag);
}

CAIGoalDriveWithCatchup::~CAIGoalDriveWithCatchup() = default;

float CAIGoalDriveWithCatchup::GetUrgency(const CVeskGameFrameInfo& kInfo) const {
    // Catch-up turned off in "GoalDrive" removes the urgency, so the weight comes from the line
    // and the curves alone.
    if (!m_kSettings.m_bUseCatchup || !m_pkDriver) return 0.0f;
    const CAICatchupSettings& kCatchup = m_pkDriver->GetCatchupSettings();
    const CVehicle* pkPlayer = m_pkDriver->GetPlayerVehicle(kInfo);
    if (!kCatchup.IsUsable() || !pkPlayer) return 0.0f;
    const CAIRaceProgress kMine = GetAIRaceProgress(m_pkDriver->GetVehicle());
    // Without any chunks on the track no progress can be compared.
    if (!(kMine.m_fTotalChunks > 0.0f)) return 0.0f;
    const float fLead = kMine.m_fChunks - GetAIRaceProgress(pkPlayer).m_fChunks;
    // Example: with "MaxChunksBehind" 10, a racer 4 chunks behind gets 0.4; an equal position
    // gives 0.
    if (fLead <= 0.0f) return std::clamp(-fLead / static_cast<float>(kCatchup.m_iMaxChunksBehind), 0.0f, 1.0f);
    // Ahead the urgency is all or nothing: 0 up to "MaxChunksAhead" and 1 beyond it.
    return fLead > static_cast<float>(kCatchup.m_iMaxChunksAhead) ? 1.0f : 0.0f;
}

float CAIGoalDriveWithCatchup::Evaluate(const CVeskGameFrameInfo& kInfo) {
    return m_kSettings.Evaluate(m_pkDriver, GetUrgency(kInfo));
}

void CAIGoalDriveWithCatchup::ProcessForDriver(const CVeskGameFrameInfo& kInfo) {
    if (!m_pkDriver) return;
    CAICatchupResult kCatchup;
    // With catch-up off, kCatchup keeps its default-constructed values.
    if (m_kSettings.m_bUseCatchup)
        kCatchup = m_pkDriver->GetCatchupSettings().Compute(m_pkDriver->GetVehicle(),
                                                            m_pkDriver->GetPlayerVehicle(kInfo), kInfo.m_fTime);
    m_pkDriver->DriveAlongWaypoints(kInfo, IsRightHandTraffic(kInfo), m_kSettings.GetPathFlags(),
                                    kCatchup.m_fValue > 0.0f, kCatchup.m_fBoldness, kCatchup.m_fSpeedFactor,
                                    CAIVehicleDriver::NO_SPEED_LIMIT, true);
    // This runs after DriveAlongWaypoints, so it overrides the steering and throttle set there for
    // this frame.
    if (m_pkDriver->WasHitByPlayerRecently(kInfo)) {
        if (CVehicleController* pkController = m_pkDriver->GetController()) {
            pkController->SetSteering(0.0f);
            pkController->SetThrottle(0.0f);
        }
    }
}
