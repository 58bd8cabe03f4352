/*
 * Recovery goal for a stuck or overturned racer. Evaluate claims the car once it has stood still
 * past the driver's limit or lain on its roof too long. ProcessForDriver then steps a state
 * machine: reverse, drive on along the waypoints, then check. A respawn is forced if the car is
 * still upside down, or if the respawn timer runs past a limit chosen by the lead over the first
 * human player. The constructor also writes the stuck limits into the driver, so the file's values
 * apply to the driver itself.
 */
#include "game/ai/CAIGoalBreakFree.h"

#include <cmath>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskNumberText.h"
#include "game/ai/AISettingsIni.h"
#include "game/ai/CAIRaceProgress.h"
#include "game/ai/CAIVehicleDriver.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/vehicles/CVehicle.h"
#include "game/world/CRaceGameLevel.h"

namespace {

// Racers' waypoints, cut-offs, handbrake places and alternate routes.
constexpr int kDriveOnPathFlags = CAIVehicleDriver::PATH_CUTOFFS | CAIVehicleDriver::PATH_HANDBRAKE |
                                  CAIVehicleDriver::PATH_ALTERNATE_ROUTES;
// How far behind the car the backing-up aim point lies (game units).
constexpr float kReverseAimDistance = 100.0f;

}  // namespace

CAIGoalBreakFree::CAIGoalBreakFree(CAIVehicleDriver* pkDriver, float fWeight) : CAIGoalDriverSpecific(pkDriver, fWeight) {
    CVeskIniFile* pkIni = m_pkDriver ? m_pkDriver->GetSettingsIni() : nullptr;
    if (!pkIni) return;
    CVeskIniSection* pkSection = pkIni->GetOrAddSection(SECTION);
    m_fAttemptTime = VeskSectionFloatOrAdd(pkSection, "AttemptTime", m_fAttemptTime, kAISettingsName);
    m_fBreakFreeSpeed = VeskSectionFloatOrAdd(pkSection, "BreakFreeSpeed", m_fBreakFreeSpeed, kAISettingsName);
    m_bUseRespawn = pkSection->GetBoolOrAdd("UseRespawn", m_bUseRespawn);
    m_iRespawnChunksAhead = VeskSectionIntOrAdd(pkSection, "RespawnChunksAhead", m_iRespawnChunksAhead, kAISettingsName);
    m_iRespawnChunksBehind = VeskSectionIntOrAdd(pkSection, "RespawnChunksBehind", m_iRespawnChunksBehind, kAISettingsName);
    m_fRespawnTimeAhead = VeskSectionFloatOrAdd(pkSection, "RespawnTimeAhead", m_fRespawnTimeAhead, kAISettingsName);
    m_fRespawnTimeInRange = VeskSectionFloatOrAdd(pkSection, "RespawnTimeInRange", m_fRespawnTimeInRange, kAISettingsName);
    m_fRespawnTimeBehind = VeskSectionFloatOrAdd(pkSection, "RespawnTimeBehind", m_fRespawnTimeBehind, kAISettingsName);
    // These three values live in the driver, which uses them beyond this goal.
    m_pkDriver->m_fPerhapsStuckTime =
        VeskSectionFloatOrAdd(pkSection, "PerhapsStuckTime", m_pkDriver->m_fPerhapsStuckTime, kAISettingsName);
    m_pkDriver->m_fMaxUpsideDownTime =
        VeskSectionFloatOrAdd(pkSection, "MaxUpsideDownTime", m_pkDriver->m_fMaxUpsideDownTime, kAISettingsName);
    m_pkDriver->m_fPerhapsStuckRange =
        VeskSectionFloatOrAdd(pkSection, "PerhapsStuckRange", m_pkDriver->m_fPerhapsStuckRange, kAISettingsName);
    pkIni->Save();
}

CAIGoalBreakFree::~CAIGoalBreakFree() = default;

float CAIGoalBreakFree::Evaluate(const CVeskGameFrameInfo&) {
    if (!m_pkDriver) return 0.0f;
    // During an attempt the goal holds full value so the selection stays with it; only in the
    // checking state is stuckness judged afresh.
    if (IsActive() && m_iState != STATE_CHECKING) return 1.0f;
    // With 7 seconds not moving and a PerhapsStuckTime of 5, 2 seconds count, which is past an
    // allowance of 0, so the car is stuck.
    const float fStuckFor = std::fmax(m_pkDriver->GetNotMovingTime() - m_pkDriver->m_fPerhapsStuckTime, 0.0f);
    const bool bStuck =
        fStuckFor > m_fStuckAllowance || m_pkDriver->GetUpsideDownTime() > m_pkDriver->m_fMaxUpsideDownTime;
    return bStuck ? 1.0f : 0.0f;
}

void CAIGoalBreakFree::Activate(const CVeskGameFrameInfo& kInfo) {
    CAIGoal::Activate(kInfo);
    // Every activation starts a fresh attempt by reversing, with both timers at zero.
    m_iState = STATE_REVERSING;
    m_fAttemptTimer = 0.0f;
    m_fRespawnTimer = 0.0f;
}

void CAIGoalBreakFree::Deactivate(const CVeskGameFrameInfo& kInfo) {
    CAIGoal::Deactivate(kInfo);
    m_fAttemptTimer = 0.0f;
    m_fRespawnTimer = 0.0f;
    // Records when the goal was last left.
    m_fLastDeactivation = kInfo.m_fTime;
}

bool CAIGoalBreakFree::GetLeadOverPlayer(const CVeskGameFrameInfo& kInfo, float& fLead) const {
    // Prefers the frame's level and falls back to the driver's; any level that is not a race gives
    // no lead.
    auto* pkRace = dynamic_cast<CRaceGameLevel*>(kInfo.m_pkLevel ? kInfo.m_pkLevel : m_pkDriver->GetLevel());
    if (!pkRace || pkRace->GetHumanDrivers().GetCount() == 0) return false;
    // The first human driver is the player the lead is measured against.
    const auto* pkPlayer = dynamic_cast<const CVehicleDriver*>(pkRace->GetHumanDrivers()[0].Get());
    if (!pkPlayer) return false;
    fLead = GetAIRaceProgress(m_pkDriver->GetVehicle()).m_fChunks -
            GetAIRaceProgress(pkPlayer->GetVehicle()).m_fChunks;
    return true;
}

bool CAIGoalBreakFree::IsRespawnDue(bool bHumanRaces, float fLead, float fTimer) const {
    // Without a player the shortest of the three times decides.
    if (!bHumanRaces)
        return fTimer >= m_fRespawnTimeAhead || fTimer >= m_fRespawnTimeInRange || fTimer >= m_fRespawnTimeBehind;
    // With the defaults, a lead of 20 chunks waits 15 seconds, a lead of -13 or less uses the
    // behind time, and a lead of 5 waits 10 seconds.
    if (fLead >= static_cast<float>(m_iRespawnChunksAhead)) return fTimer >= m_fRespawnTimeAhead;
    if (fLead <= -static_cast<float>(m_iRespawnChunksBehind)) return fTimer >= m_fRespawnTimeBehind;
    return fTimer >= m_fRespawnTimeInRange;
}

void CAIGoalBreakFree::ProcessForDriver(const CVeskGameFrameInfo& kInfo) {
    CVehicle* pkCar = m_pkDriver ? m_pkDriver->GetVehicle() : nullptr;
    if (!pkCar) return;
    const float fStep = kInfo.m_fFrameStep;
    m_fAttemptTimer += fStep;
    switch (m_iState) {
        case STATE_REVERSING:
            // With AttemptTime 6 the car reverses for just over 3 seconds, then drives on until 6,
            // then is checked.
            if (m_fAttemptTimer > 0.5f * m_fAttemptTime) m_iState = STATE_DRIVING_ON;
            break;
        case STATE_DRIVING_ON:
            if (m_fAttemptTimer >= m_fAttemptTime) m_iState = STATE_CHECKING;
            break;
        case STATE_CHECKING:
            // Still on its roof after an attempt means a respawn; otherwise a new attempt starts
            // with the attempt timer reset.
            if (m_pkDriver->GetUpsideDownTime() > m_pkDriver->m_fMaxUpsideDownTime) {
                m_iState = STATE_RESPAWNING;
                m_fRespawnTimer = 0.0f;
            } else {
                m_iState = STATE_REVERSING;
                m_fAttemptTimer = 0.0f;
            }
            break;
        default:
            break;
    }

    // A due respawn overrides whatever state the machine chose this frame.
    if (m_bUseRespawn) {
        m_fRespawnTimer += fStep;
        float fLead = 0.0f;
        const bool bHuman = GetLeadOverPlayer(kInfo, fLead);
        if (IsRespawnDue(bHuman, fLead, m_fRespawnTimer)) m_iState = STATE_RESPAWNING;
    }

    switch (m_iState) {
        case STATE_REVERSING: {
            SgPoint3 kForward;
            pkCar->GetRotation().GetCol(1, kForward);
            // The aim point is 100 units behind the car along its local y axis, while the forward
            // direction is still passed as the heading.
            const SgPoint3 kAim = pkCar->m_kPosition + pkCar->GetRotation() * SgPoint3(0.0f, -kReverseAimDistance, 0.0f);
            m_pkDriver->Drive(kInfo, kAim, kForward, std::fabs(pkCar->GetSpeed()), m_fBreakFreeSpeed, false, true, 1.0f,
                              1.0f);
            break;
        }
        case STATE_DRIVING_ON:
            // Follows the racers' path features with no speed limit.
            m_pkDriver->DriveAlongWaypoints(kInfo, IsRightHandTraffic(kInfo), kDriveOnPathFlags, false, 1.0f, 1.0f,
                                            CAIVehicleDriver::NO_SPEED_LIMIT, true);
            break;
        case STATE_RESPAWNING:
            // After the respawn the driver's stuck timers are cleared, and the next frame's check
            // decides whether another attempt is needed.
            pkCar->Respawn(-1, true, true);
            m_pkDriver->ResetStuckTimers();
            m_iState = STATE_CHECKING;
            break;
        default:
            break;
    }
}
