/*
 * Picks another racing car in an area that lies mostly behind the own car and drives into its
 * path. Evaluate scores every racer's car with Score, keeps the best one as the target and returns
 * its score. ProcessForDriver then steers toward AimPoint for that target. ProcessForDriver only
 * acts on the target found by the last Evaluate and does nothing while there is none. The
 * constructor reads the ranges and offsets once, using the member initializers as defaults.
 */
#include "game/ai/CAIGoalCutoff.h"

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

// Without a waypoint ahead the car aims at this speed (m/s).
constexpr float kDefaultWantedSpeed = 30.0f;

}  // namespace

CAIGoalCutoff::CAIGoalCutoff(CAIVehicleDriver* pkDriver, float fWeight) : CAIGoalDriverSpecific(pkDriver, fWeight) {
    CVeskIniFile* pkIni = m_pkDriver ? m_pkDriver->GetSettingsIni() : nullptr;
    // Without a settings file the member defaults stay and the debug flag is left unset.
    if (!pkIni) return;
    CVeskIniSection* pkSection = pkIni->GetOrAddSection(SECTION);
    // Each read passes the current member as the default, so a missing key keeps the initializer
    // value.
    m_fVerticalRange = AIReadFloat(pkSection, "VerticalRange", m_fVerticalRange);
    m_fHorizontalRange = AIReadFloat(pkSection, "HorizontalRange", m_fHorizontalRange);
    m_fSideOffset = AIReadFloat(pkSection, "SideOffset", m_fSideOffset);
    m_fSideFrontOffset = AIReadFloat(pkSection, "SideFrontOffset", m_fSideFrontOffset);
    m_fFrontOffset = AIReadFloat(pkSection, "FrontOffset", m_fFrontOffset);
    m_fFrontSideOffset = AIReadFloat(pkSection, "FrontSideOffset", m_fFrontSideOffset);
    SetDebugFlag(VeskIniEntryValue(*pkSection->GetOrAddStringEntry("DebugFlag", "0")).ToBool());
    pkIni->Save();
}

CAIGoalCutoff::~CAIGoalCutoff() = default;

// Null when the referenced object is not a CVehicleDriver.
CVehicleDriver* CAIGoalCutoff::GetTarget() const { return dynamic_cast<CVehicleDriver*>(m_kTarget.Get()); }

float CAIGoalCutoff::Score(const CVehicle* pkOwn, const CVehicle* pkOther) const {
    SgPoint3 kForward;
    SgPoint3 kSide;
    // Column 1 of the own car's rotation serves as forward and column 0 as side, so both distances
    // are in the own car's frame.
    pkOwn->GetRotation().GetCol(1, kForward);
    pkOwn->GetRotation().GetCol(0, kSide);
    const SgPoint3 kOffset = pkOther->m_kPosition - pkOwn->m_kPosition;
    const float fAcross = kOffset.Dot(kSide);
    const float fAlong = kOffset.Dot(kForward);
    // With the defaults the window runs from 200 behind to 100 ahead and 100 to either side;
    // outside it the -1 keeps Evaluate from ever picking the car.
    if (!(fAlong > m_fFrontOffset && fAlong < m_fHorizontalRange && fAcross > -m_fVerticalRange &&
          fAcross < m_fVerticalRange))
        return -1.0f;
    // A non-positive or NaN range would divide by zero, so such a car scores 0 but still counts as
    // inside the window.
    if (!(m_fHorizontalRange > 0.0f)) return 0.0f;
    // Nearest to the rear edge scores highest: with the defaults, 150 behind gives 1 - 50/100 =
    // 0.5, and anything 100 or less behind clamps to 0.
    return std::clamp(1.0f - std::fabs(fAlong - m_fFrontOffset) / m_fHorizontalRange, 0.0f, 1.0f);
}

SgPoint3 CAIGoalCutoff::AimPoint(const CVehicle* pkOwn, const CVehicle* pkTarget) const {
    SgPoint3 kForward;
    SgPoint3 kSide;
    pkOwn->GetRotation().GetCol(1, kForward);
    pkOwn->GetRotation().GetCol(0, kSide);
    const SgPoint3 kOffset = pkTarget->m_kPosition - pkOwn->m_kPosition;
    // The sign puts the aim on the side the target is on.
    const float fSign = kOffset.Dot(kSide) > 0.0f ? 1.0f : -1.0f;
    // A target less than 40 behind (the default) takes the side pair; one farther back takes the
    // front pair, 200 along and 10 across.
    const SgPoint3 kAimOffset = kOffset.Dot(kForward) > m_fSideFrontOffset
                                    ? SgPoint3(fSign * m_fSideOffset, m_fSideFrontOffset, 0.0f)
                                    : SgPoint3(fSign * m_fFrontSideOffset, m_fFrontOffset, 0.0f);
    // The offset is turned into the target's frame and subtracted, so the negative front offsets
    // land ahead of the target.
    return pkTarget->m_kPosition - pkTarget->GetRotation() * kAimOffset;
}

float CAIGoalCutoff::Evaluate(const CVeskGameFrameInfo& kInfo) {
    // The target is cleared first, so a frame without any racer in the window leaves no stale
    // target.
    m_kTarget = nullptr;
    const CVehicle* pkOwn = m_pkDriver ? m_pkDriver->GetVehicle() : nullptr;
    // The frame's level comes first, then the driver's; only a race level has a list of racing
    // drivers.
    auto* pkRace = dynamic_cast<CRaceGameLevel*>(kInfo.m_pkLevel ? kInfo.m_pkLevel : m_pkDriver ? m_pkDriver->GetLevel() : nullptr);
    if (!pkOwn || !pkRace) return 0.0f;
    // Starting at -1 means only cars inside the window can win; on equal scores the first car
    // found is kept.
    float fBest = -1.0f;
    for (int i = 0; i < pkRace->GetRacingDrivers().GetCount(); ++i) {
        auto* pkOther = dynamic_cast<CVehicleDriver*>(pkRace->GetRacingDrivers()[i].Get());
        const CVehicle* pkCar = pkOther ? pkOther->GetVehicle() : nullptr;
        if (!pkCar || pkCar == pkOwn) continue;
        const float fScore = Score(pkOwn, pkCar);
        if (fScore > fBest) {
            fBest = fScore;
            m_kTarget = pkOther;
        }
    }
    return m_kTarget.IsNull() ? 0.0f : fBest;
}

void CAIGoalCutoff::ProcessForDriver(const CVeskGameFrameInfo& kInfo) {
    CVehicleDriver* pkTargetDriver = GetTarget();
    const CVehicle* pkTarget = pkTargetDriver ? pkTargetDriver->GetVehicle() : nullptr;
    const CVehicle* pkOwn = m_pkDriver ? m_pkDriver->GetVehicle() : nullptr;
    if (!pkOwn || !pkTarget) return;
    const CVeskGameObjectWaypoint* pkWaypoint = pkOwn->GetCurrentWaypoint();
    // With no current waypoint the car aims at the fixed default speed instead of the curve speed
    // ahead.
    const float fWanted = pkWaypoint ? m_pkDriver->GetCurveSpeedAhead(pkWaypoint) : kDefaultWantedSpeed;
    SgPoint3 kDirection;
    pkTarget->GetRotation().GetCol(1, kDirection);
    // The target's forward axis sets the heading, and its speed is passed as an absolute value so
    // that reversing counts the same.
    m_pkDriver->Drive(kInfo, AimPoint(pkOwn, pkTarget), kDirection, std::fabs(pkTarget->GetSpeed()), fWanted, false,
                      true, 1.0f, 1.0f);
}
