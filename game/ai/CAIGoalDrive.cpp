/*
 * Weighs and runs the plain road-following goal. CAIGoalDriveSettings reads section "GoalDrive"
 * and turns the urgency, the distance off the line and the tightness of the curve ahead into a
 * weight between its two bounds. CAIGoalDrive evaluates with an urgency of 0 and drives along the
 * waypoints on the driving side.
 */
#include "game/ai/CAIGoalDrive.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "game/ai/AISettingsIni.h"
#include "game/ai/CAIVehicleDriver.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/vehicles/CVehicle.h"

namespace {

// Cut-offs, handbrake and alternate routes are always allowed; GetPathFlags can add the racer
// requirement on top.
constexpr int kDrivePathFlags = CAIVehicleDriver::PATH_CUTOFFS | CAIVehicleDriver::PATH_HANDBRAKE |
                                CAIVehicleDriver::PATH_ALTERNATE_ROUTES;

bool ReadBool(CVeskIniSection* pkSection, const char* pcKey, bool bValue) {
    // A missing key is written back as "1" or "0" from the current value, then parsed as a
    // boolean.
    return VeskIniEntryValue(*pkSection->GetOrAddStringEntry(pcKey, bValue ? "1" : "0")).ToBool();
}

}  // namespace

void CAIGoalDriveSettings::Read(CVeskIniFile* pkIni) {
    // A null file leaves every default in place, including the debug flag.
    if (!pkIni) return;
    CVeskIniSection* pkSection = pkIni->GetOrAddSection(SECTION);
    m_fMinWeight = AIReadFloat(pkSection, "MinWeight", m_fMinWeight);
    m_fMaxWeight = AIReadFloat(pkSection, "MaxWeight", m_fMaxWeight);
    m_fMaxDistanceToWaypoint = AIReadFloat(pkSection, "MaxDistanceToWaypoint", m_fMaxDistanceToWaypoint);
    m_fMinCornerSpeed = AIReadFloat(pkSection, "MinCornerSpeed", m_fMinCornerSpeed);
    m_fMaxCornerSpeed = AIReadFloat(pkSection, "MaxCornerSpeed", m_fMaxCornerSpeed);
    m_bUseOldCode = ReadBool(pkSection, "UseOldCode", m_bUseOldCode);
    m_bDebugFlag = ReadBool(pkSection, "DebugFlag", m_bDebugFlag);
    m_bUseCatchup = ReadBool(pkSection, "UseCatchup", m_bUseCatchup);
    m_bCheckAllowRacerFlag = ReadBool(pkSection, "CheckAllowRacerFlag", m_bCheckAllowRacerFlag);
    pkIni->Save();
}

int CAIGoalDriveSettings::GetPathFlags() const {
    return kDrivePathFlags | (m_bCheckAllowRacerFlag ? CAIVehicleDriver::PATH_REQUIRE_RACERS : 0);
}

// Example with the defaults: 25 units off in x gives 25/50 = 0.5; a curve speed of 40 gives 1 -
// 20/80 = 0.75; the larger 0.75 yields 0.35 + 0.75 * 0.35 = 0.6125.
float CAIGoalDriveSettings::Evaluate(const CAIVehicleDriver* pkDriver, float fUrgency) const {
    const CVehicle* pkCar = pkDriver ? pkDriver->GetVehicle() : nullptr;
    // Without a car or a waypoint both terms stay 0 and only the urgency counts, so a null driver
    // at urgency 0 gives MinWeight.
    const CVeskGameObjectWaypoint* pkWaypoint = pkCar ? pkCar->GetCurrentWaypoint() : nullptr;
    float fOffLine = 0.0f;
    float fCurve = 0.0f;
    if (pkWaypoint) {
        // Only the x distance counts; a limit of 0 makes any distance full.
        const float fOff = std::fabs(pkWaypoint->m_kPosition.x - pkCar->m_kPosition.x);
        fOffLine = m_fMaxDistanceToWaypoint > 0.0f ? std::clamp(fOff / m_fMaxDistanceToWaypoint, 0.0f, 1.0f)
                                                   : (fOff > 0.0f ? 1.0f : 0.0f);
        // Limits the wrong way round, or equal, tell no curve from a straight.
        if (m_fMaxCornerSpeed > m_fMinCornerSpeed) {
            const float fSpeed =
                std::clamp(pkDriver->GetCurveSpeedAhead(pkWaypoint), m_fMinCornerSpeed, m_fMaxCornerSpeed);
            // A curve speed at or below the minimum counts as fully tight (1); one at or above the
            // maximum counts as a straight (0).
            fCurve = 1.0f - (fSpeed - m_fMinCornerSpeed) / (m_fMaxCornerSpeed - m_fMinCornerSpeed);
        }
    }
    // Only the lower bound is applied here; the result stays between the two weights as long as
    // the urgency is at most 1.
    const float fUrge = std::max({fUrgency, fOffLine, fCurve, 0.0f});
    return m_fMinWeight + fUrge * (m_fMaxWeight - m_fMinWeight);
}

CAIGoalDrive::CAIGoalDrive(CAIVehicleDriver* pkDriver, float fWeight) : CAIGoalDriverSpecific(pkDriver, fWeight) {
    // The settings are read before the debug flag is set, so the file's value is the one that gets
    // used.
    if (m_pkDriver) m_kSettings.Read(m_pkDriver->GetSettingsIni());
    SetDebugFlag(m_kSettings.m_bDebugFlag);
}

CAIGoalDrive::~CAIGoalDrive() = default;

float CAIGoalDrive::Evaluate(const CVeskGameFrameInfo&) { return m_kSettings.Evaluate(m_pkDriver, 0.0f); }

void CAIGoalDrive::ProcessForDriver(const CVeskGameFrameInfo& kInfo) {
    if (!m_pkDriver) return;
    // Boost on, boldness and speed factor 1, and no speed limit; the path flags depend on
    // "CheckAllowRacerFlag".
    m_pkDriver->DriveAlongWaypoints(kInfo, IsRightHandTraffic(kInfo), m_kSettings.GetPathFlags(), true, 1.0f, 1.0f,
                                    CAIVehicleDriver::NO_SPEED_LIMIT, true);
}
