/*
 * Lets the own car block a faster racer coming up close behind. Evaluate looks at every other
 * racing car in a window around the own car, scores it with Score and keeps the best one as a
 * plain pointer for ProcessForDriver. ProcessForDriver aims "PositionOffset" along the target's
 * forward axis and at the target's speed minus "SpeedOffset". The target is chosen again each
 * Evaluate and nothing is done while there is none.
 */
#include "game/ai/CAIGoalHinder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "game/ai/AISettingsIni.h"
#include "game/ai/CAIVehicleDriver.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/vehicles/CVehicle.h"
#include "game/world/CRaceGameLevel.h"

namespace {

}  // namespace

CAIGoalHinder::CAIGoalHinder(CAIVehicleDriver* pkDriver, float fWeight) : CAIGoalDriverSpecific(pkDriver, fWeight) {
    CVeskIniFile* pkIni = m_pkDriver ? m_pkDriver->GetSettingsIni() : nullptr;
    // Without a settings file the member defaults stay and the debug flag is left unset.
    if (!pkIni) return;
    CVeskIniSection* pkSection = pkIni->GetOrAddSection(SECTION);
    m_fRearRange = AIReadFloat(pkSection, "RearRange", m_fRearRange);
    m_fFrontRange = AIReadFloat(pkSection, "FrontRange", m_fFrontRange);
    m_fSideRange = AIReadFloat(pkSection, "SideRange", m_fSideRange);
    m_fSpeedRange = AIReadFloat(pkSection, "SpeedRange", m_fSpeedRange);
    m_fMaxRelativeSpeed = AIReadFloat(pkSection, "MaxRelativeSpeed", m_fMaxRelativeSpeed);
    m_fMinRelativeSpeed = AIReadFloat(pkSection, "MinRelativeSpeed", m_fMinRelativeSpeed);
    m_fPositionOffset = AIReadFloat(pkSection, "PositionOffset", m_fPositionOffset);
    m_fSpeedOffset = AIReadFloat(pkSection, "SpeedOffset", m_fSpeedOffset);
    SetDebugFlag(VeskIniEntryValue(*pkSection->GetOrAddStringEntry("DebugFlag", "0")).ToBool());
    pkIni->Save();
}

CAIGoalHinder::~CAIGoalHinder() = default;

float CAIGoalHinder::Score(const CVehicle* pkOwn, const CVehicle* pkOther, float fCurveSpeed) const {
    SgPoint3 kForward;
    SgPoint3 kSide;
    pkOwn->GetRotation().GetCol(1, kForward);
    pkOwn->GetRotation().GetCol(0, kSide);
    const SgPoint3 kOffset = pkOther->m_kPosition - pkOwn->m_kPosition;
    const float fAlong = kOffset.Dot(kForward);
    const float fAcross = kOffset.Dot(kSide);
    // With the defaults the window runs from 300 behind to 30 ahead and 100 to either side;
    // outside it the score is -1.
    if (!(fAlong > -m_fRearRange && fAlong < m_fFrontRange && fAcross > -m_fSideRange && fAcross < m_fSideRange))
        return -1.0f;
    const float fSpeed = pkOwn->GetSpeed();
    // Zero ranges make any difference count fully rather than dividing by zero.
    const float fAtCurveSpeed =
        m_fSpeedRange > 0.0f ? std::clamp(1.0f - std::fabs(fCurveSpeed - fSpeed) / m_fSpeedRange, 0.0f, 1.0f) : 0.0f;
    // Adding "MinRelativeSpeed" lets a car up to 5 slower (the default) still count as closing.
    const float fClosing = pkOther->GetSpeed() - fSpeed + m_fMinRelativeSpeed;
    const float fCatching = m_fMaxRelativeSpeed > 0.0f ? std::clamp(fClosing / m_fMaxRelativeSpeed, 0.0f, 1.0f)
                                                       : (fClosing > 0.0f ? 1.0f : 0.0f);
    // Example: own 35, curve 40 and range 20 give 0.75; other 45 gives (45 - 35 + 5) / 20 = 0.75;
    // the score is 0.5625.
    return fAtCurveSpeed * fCatching;
}

float CAIGoalHinder::Evaluate(const CVeskGameFrameInfo& kInfo) {
    // The target is cleared first, so no stale pointer survives a frame without a candidate.
    m_pkTarget = nullptr;
    const CVehicle* pkOwn = m_pkDriver ? m_pkDriver->GetVehicle() : nullptr;
    auto* pkRace = dynamic_cast<CRaceGameLevel*>(kInfo.m_pkLevel ? kInfo.m_pkLevel : m_pkDriver ? m_pkDriver->GetLevel() : nullptr);
    if (!pkOwn || !pkRace) return 0.0f;
    const CVeskGameObjectWaypoint* pkWaypoint = pkOwn->GetCurrentWaypoint();
    // Without a waypoint the curve speed is 0, so only a nearly stopped own car scores well.
    const float fCurveSpeed = pkWaypoint ? m_pkDriver->GetCurveSpeedAhead(pkWaypoint) : 0.0f;
    float fBest = -1.0f;
    for (int i = 0; i < pkRace->GetRacingDrivers().GetCount(); ++i) {
        auto* pkOther = dynamic_cast<CVehicleDriver*>(pkRace->GetRacingDrivers()[i].Get());
        const CVehicle* pkCar = pkOther ? pkOther->GetVehicle() : nullptr;
        if (!pkCar || pkCar == pkOwn) continue;
        const float fScore = Score(pkOwn, pkCar, fCurveSpeed);
        if (fScore > fBest) {
            fBest = fScore;
            m_pkTarget = pkOther;
        }
    }
    // The pointer stays until the next Evaluate and is the only thing ProcessForDriver acts on.
    return m_pkTarget ? fBest : 0.0f;
}

void CAIGoalHinder::ProcessForDriver(const CVeskGameFrameInfo& kInfo) {
    const CVehicle* pkTarget = m_pkTarget ? m_pkTarget->GetVehicle() : nullptr;
    if (!m_pkDriver || !pkTarget) return;
    const SgPoint3 kAim = pkTarget->m_kPosition + pkTarget->GetRotation() * SgPoint3(0.0f, m_fPositionOffset, 0.0f);
    SgPoint3 kDirection;
    pkTarget->GetRotation().GetCol(1, kDirection);
    const float fSpeed = pkTarget->GetSpeed();
    // The wanted speed is the target's speed minus "SpeedOffset"; the default of -5 makes it 5
    // faster than the target.
    m_pkDriver->Drive(kInfo, kAim, kDirection, fSpeed, fSpeed - m_fSpeedOffset, false, true, 1.0f, 1.0f);
}
