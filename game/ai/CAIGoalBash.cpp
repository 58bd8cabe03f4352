/*
 * Ramming goal driving. The constructor draws a random weaving phase, then reads and saves its
 * tunables. Each frame, ProcessForDriver claims the target and chooses a straight aim or a weaving
 * aim. It then ticks the matching grudge-decay timer and drives with a speed that pulses above the
 * target's.
 */
#include "game/ai/CAIGoalBash.h"

#include <cmath>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskRandom.h"
#include "game/ai/AISettingsIni.h"
#include "game/ai/CAppAIVehicleCollisionHandler.h"
#include "game/ai/CAppAIVehicleDriver.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/controls/CVehicleController.h"
#include "game/vehicles/controls/CVehicleControllerStrategy.h"

CAIGoalBash::CAIGoalBash(CAppAIVehicleDriver* pkDriver, float fWeight)
    : CAIGoalWithTarget(pkDriver, fWeight),
      m_fPhaseOffset(static_cast<float>(CVeskRandom::Shared().Next() % 1000) * 0.001f * PHASE_PERIOD) {
    CVeskIniFile* pkIni = m_pkDriver ? m_pkDriver->GetSettingsIni() : nullptr;
    if (!pkIni) return;
    CVeskIniSection* pkSection = pkIni->GetOrAddSection(SECTION);
    m_fBashSpeed = AIReadFloat(pkSection, "BashSpeed", m_fBashSpeed);
    m_fDecrementInterval = AIReadFloat(pkSection, "DecrementInterval", m_fDecrementInterval);
    m_fAdvancedBashThreshold = AIReadFloat(pkSection, "AdvancedBashThreshold", m_fAdvancedBashThreshold);
    m_fAdvancedBashInterval = AIReadFloat(pkSection, "AdvancedBashInterval", m_fAdvancedBashInterval);
    m_fAdvancedBashRange = AIReadFloat(pkSection, "AdvancedBashRange", m_fAdvancedBashRange);
    m_fAdvancedDecrementInterval = AIReadFloat(pkSection, "AdvancedDecrementInterval", m_fAdvancedDecrementInterval);
    // Saving writes back any keys the reads had to add.
    pkIni->Save();
}

CAIGoalBash::~CAIGoalBash() = default;

float CAIGoalBash::WeaveOffset(float fTime) const {
    const float fRange = m_fAdvancedBashRange;
    // A period of 0 would leave the wave undefined: it then stays at its start.
    const float fC = m_fAdvancedBashInterval > 0.0f
                         ? std::fmod(fTime + m_fPhaseOffset, m_fAdvancedBashInterval) / m_fAdvancedBashInterval
                         : 0.0f;
    // A triangle wave from -range to +range and back; with range 50 and interval 5, fC 0, 0.25,
    // 0.5 and 0.75 give -50, 0, +50 and 0.
    return fC < 0.5f ? -fRange + 4.0f * fRange * fC : fRange - 4.0f * fRange * (fC - 0.5f);
}

void CAIGoalBash::AdvanceDecrementTimer(float& fTimer, float fInterval, float fStep) {
    fTimer += fStep;
    // Strictly past the interval: a timer of exactly the interval waits one more frame.
    if (fTimer <= fInterval) return;
    m_pkDriver->GetCollisionHandler()->DecrementAll();
    fTimer = 0.0f;
}

void CAIGoalBash::ProcessForDriver(const CVeskGameFrameInfo& kInfo) {
    ClaimTarget(kInfo);
    CVehicle* pkOwn = nullptr;
    CVehicle* pkTarget = nullptr;
    // Without both cars there is no aim, so nothing is driven this frame.
    if (!GetCars(pkOwn, pkTarget)) return;
    const float fTargetSpeed = pkTarget->m_kVelocity.Length();
    SgPoint3 kAim = pkTarget->m_kPosition;
    // A fast target is aimed at directly and ticks the plain timer; a slow one gets the weaving
    // offset and ticks the advanced timer.
    if (fTargetSpeed >= m_fAdvancedBashThreshold) {
        AdvanceDecrementTimer(m_fDecrementTimer, m_fDecrementInterval, kInfo.m_fFrameStep);
    } else {
        // The rotation turns the offset onto the target's own local y axis, the same column used
        // as its forward direction below.
        kAim = kAim + pkTarget->GetRotation() * SgPoint3(0.0f, WeaveOffset(kInfo.m_fTime), 0.0f);
        AdvanceDecrementTimer(m_fAdvancedDecrementTimer, m_fAdvancedDecrementInterval, kInfo.m_fFrameStep);
    }
    SgPoint3 kForward;
    pkTarget->GetRotation().GetCol(1, kForward);
    // Along the target's heading a car that has overtaken a standing target could only creep back to
    // it in reverse, and would never reach it: it turns round and drives at the aim point instead.
    const SgPoint3 kToAim = kAim - pkOwn->m_kPosition;
    const bool bStandingBehind =
        fTargetSpeed < STANDING_SPEED && kToAim.x * kForward.x + kToAim.y * kForward.y < 0.0f;
    const SgPoint3 kDirection = bStandingBehind ? kToAim : kForward;
    // The wanted speed swings between the target's speed and that plus BashSpeed; with target 20,
    // BashSpeed 100 and |sin 2t| = 0.5 it is 70.
    const float fWanted = fTargetSpeed + std::fabs(std::sin(2.0f * kInfo.m_fTime)) * m_fBashSpeed;
    m_pkDriver->Drive(kInfo, kAim, kDirection, fTargetSpeed, fWanted, false, true, 1.0f, 1.0f);
    // The siren is switched on again every frame the goal runs.
    if (CVehicleController* pkController = m_pkDriver->GetController()) pkController->SetSiren(true);
}
