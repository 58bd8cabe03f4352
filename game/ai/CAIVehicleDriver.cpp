/*
 * Drives a computer car, from choosing goals down to pedal and wheel commands. Goals listed in the
 * "Goals" section of AI.ini go into a composite whose best entry is activated and run each frame.
 * ReadDrivingModel loads the car's curve-speed table from CurveData.INI, and Drive and
 * GetCurveSpeedAhead depend on it. Drive turns a target point, direction and wanted speed into
 * steering, throttle, brake, handbrake and turbo. The handbrake window opened by
 * StartHandbrakeWindow is advanced in Update before the base update runs.
 */
#include "game/ai/CAIVehicleDriver.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/CVeskRandom.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "Libraries/vesksupport2/VeskNumberText.h"
#include "game/ai/AISettingsIni.h"
#include "game/ai/CAIGoal.h"
#include "game/ai/CAIGoalComposite.h"
#include "game/ai/CAIGoalDrive.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/physics/CPhysicalObject.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/CVehicleBase.h"
#include "game/vehicles/controls/CVehicleController.h"
#include "game/vehicles/controls/CVehicleControllerStrategy.h"
#include "game/world/CRaceGameLevel.h"
#include "game/world/CTimeOfDaySettings.h"
#include "shell/CVeskSgApplication.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 6.28318530717959f;
// Directions and distances this short count as none.
constexpr float kMinLength = 1e-6f;
// A target direction further than this from the heading lies behind the car (0.8 pi).
constexpr float kBehindAngle = 2.5132742f;
// The steering angle a whole curve radius of sideways offset asks for (0.4 pi).
constexpr float kMaxSteerAngle = 1.2566371f;
// Heading error that gives full lock (30 degrees).
constexpr float kFullLockError = 0.5235988f;
// A wanted speed further away in time than this is approached over a fifth of the distance.
constexpr float kMaxApproachTime = 10.0f;
// Each m/s² of wanted acceleration becomes three units of pedal command, so anything beyond a
// third of a m/s² either way saturates the clamp to ±1.
constexpr float kCommandGain = 3.0f;
// The steering radius is kept between 50 and either 200 (tight steering) or 2500 game units.
constexpr float kMinSteerRadius = 50.0f;
constexpr float kMaxSteerRadiusTight = 200.0f;
constexpr float kMaxSteerRadius = 2500.0f;
// Boost needs a throttle at least this high, measured before the throttle is scaled.
constexpr float kBoostThrottle = 0.99f;
// The look-ahead grows from L/3 waypoints at 10 km/h to 2.5 L at 300 km/h.
constexpr float kLookAheadMinSpeed = 2.777778f;
// This is 1 / (83.33 − 2.78) m/s, so the look-ahead fraction reaches 1 at 300 km/h.
constexpr float kLookAheadSpeedSpan = 0.012413792f;
// Returned when no waypoint ahead limits the speed.
constexpr float kNoCurveLimit = 1000.0f;
// The array's own limit.
constexpr int kMaxCurveSpeeds = 65535;
// A driver's goals list at most this many entries: each missing entry is written into the file, so
// a count beyond it would fill the file and the memory without giving the driver anything new.
constexpr int kMostGoals = 100;
// The curve look-ahead visits up to 2.5 times this many waypoints every frame.
constexpr int kMostLookAhead = 1000;
constexpr const char* kSettingsIni = ".\\AI.ini";

// Missing keys are added with the text default. The default for unreadable text is that same text
// read by atof, and any error is reported under the AI settings name.
float ReadFloat(CVeskIniSection* pkSection, const char* pcKey, const char* pcDefault) {
    const VeskString kText = VeskIniEntryValue(*pkSection->GetOrAddStringEntry(pcKey, pcDefault));
    return VeskSettingFloat(kText.GetText(), static_cast<float>(std::atof(pcDefault)), kAISettingsName,
                            pkSection->GetName().GetText(), pcKey);
}

// Numbers of "CurveData.INI", added as "%f" and "%d" when missing; text that is no number keeps
// the default, with an "Error.log" line naming the file.
float ReadCurveFloat(CVeskIniSection* pkSection, const char* pcKey, float fDefault) {
    // Example: a default of 1.0 is written as "1.000000".
    const VeskString kDefault = VeskString::Format("%f", static_cast<double>(fDefault));
    const VeskString kText = VeskIniEntryValue(*pkSection->GetOrAddStringEntry(pcKey, kDefault));
    return VeskSettingFloat(kText.GetText(), fDefault, CAIVehicleDriver::CURVE_DATA_FILE, pkSection->GetName().GetText(),
                            pcKey);
}

int ReadCurveInt(CVeskIniSection* pkSection, const char* pcKey, int iDefault) {
    const VeskString kText = VeskIniEntryValue(*pkSection->GetOrAddStringEntry(pcKey, VeskString::Format("%d", iDefault)));
    return VeskSettingInt(kText.GetText(), iDefault, CAIVehicleDriver::CURVE_DATA_FILE, pkSection->GetName().GetText(),
                          pcKey);
}

}  // namespace

// The light-flash phase is drawn from the shared random stream in steps of 0.0001 within [0,
// 0.9999].
CAIVehicleDriver::CAIVehicleDriver(const VeskString& kName, CVeskGameObjectType* pkType, int iIndex)
    : CVehicleDriver(kName, pkType),
      m_iIndex(iIndex),
      m_fLightFlashPhase(static_cast<float>(CVeskRandom::Shared().Next() % 10000) * 0.0001f) {}

CAIVehicleDriver::~CAIVehicleDriver() = default;

float CAIVehicleDriver::UnitsPerMetre(const CVeskGameLevel* pkLevel) { return CVehicleBase::GetUnitScale(pkLevel); }

int CAIVehicleDriver::GetCurrentChunkNumber() const {
    const CVehicle* pkVehicle = GetVehicle();
    const CVeskGameObjectWaypoint* pkWaypoint = pkVehicle ? pkVehicle->GetCurrentWaypoint() : nullptr;
    // -1 when there is no car or the car has no current waypoint.
    return pkWaypoint ? pkWaypoint->m_iChunk : -1;
}

// ---- Goals

CAIGoal* CAIVehicleDriver::CreateGoal(const VeskString& kName, float fWeight) {
    // Only "Drive" is known here, matched without case. Any other name gives null, and ReadGoals
    // skips it.
    if (strcasecmp(kName.GetText(), "Drive") == 0) return new CAIGoalDrive(this, fWeight);
    return nullptr;
}

// The base driver always permits boost; Drive still needs a turbo on the car.
bool CAIVehicleDriver::MayBoost() const { return true; }

CVeskIniFile* CAIVehicleDriver::GetSettingsIni() { return CVeskIniFileSystem::GetDefault()->GetFile(kSettingsIni); }

CVeskIniSection* CAIVehicleDriver::GetGoalsSection() {
    CVeskIniFile* pkIni = GetSettingsIni();
    return pkIni ? pkIni->GetOrAddSection("Goals") : nullptr;
}

void CAIVehicleDriver::CreateGoals() {
    // The composite is filled before it becomes the root, so the manager never sees a half-built
    // goal list.
    auto* pkComposite = new CAIGoalComposite;
    ReadGoals(pkComposite);
    m_kGoalManager.SetRoot(pkComposite);
}

void CAIVehicleDriver::ReadGoals(CAIGoalComposite* pkComposite) {
    CVeskIniSection* pkSection = GetGoalsSection();
    if (pkSection) {
        // A Count of 0 or below reads no goals; the driver then holds neutral controls in
        // UpdateRacing.
        int iCount = AIReadInt(pkSection, "Count", 1);
        if (iCount > kMostGoals) {
            VeskErrorLog(VeskString::Format("%s: [%s] Count=%d is more goals than the %d a driver weighs; %d read",
                                            kAISettingsName, pkSection->GetName().GetText(), iCount, kMostGoals, kMostGoals)
                             .GetText());
            iCount = kMostGoals;
        }
        for (int i = 0; i < iCount; ++i) {
            const VeskString kKey = VeskString::Format("%d", i);
            // Missing entries are added as "Drive, 1.0". Example: Count=3 in an empty section
            // gives three Drive goals of weight 1.
            const VeskString* pkEntry = pkSection->GetOrAddStringEntry(kKey.GetText(), "Drive, 1.0");
            VeskString kName;
            VeskString kWeight;
            VeskIniEntryListString(*pkEntry, kName, 0);
            VeskIniEntryListString(*pkEntry, kWeight, 1);
            // A goal without a weight weighs nothing, as does one whose weight is no number.
            const float fWeight = VeskIniEntryListCount(*pkEntry) < 2
                                      ? 0.0f
                                      : VeskSettingFloat(kWeight.GetText(), 0.0f, kAISettingsName,
                                                         pkSection->GetName().GetText(), kKey.GetText());
            if (CAIGoal* pkGoal = CreateGoal(kName, fWeight)) pkComposite->Add(pkGoal);
        }
    }
    // The file is saved whenever it exists, which writes back any Count or goal entries added
    // above.
    if (CVeskIniFile* pkIni = GetSettingsIni()) pkIni->Save();
}

void CAIVehicleDriver::UpdateRacing(const CVeskGameFrameInfo& kInfo) {
    CAIGoal* pkBest = m_kGoalManager.SelectGoal(kInfo);
    // SelectGoal found nothing, so the controller is reset every frame instead of keeping stale
    // inputs.
    if (!pkBest) {
        // A driver without goals holds its car on neutral controls.
        if (CVehicleController* pkController = GetController()) pkController->Reset();
        return;
    }
    CAIGoal* pkCurrent = m_kGoalManager.GetCurrentGoal();
    if (!pkCurrent) {
        m_kGoalManager.SetCurrentGoal(pkBest);
        if (!pkBest->IsActive()) {
            pkBest->SetActive(true);
            pkBest->Activate(kInfo);
        }
    } else if (pkBest != pkCurrent && pkCurrent->CanSwitchTo(pkBest)) {
        if (pkCurrent->IsActive()) {
            // The active flag is set before each Activate or Deactivate call, and the old goal is
            // deactivated before the new one activates.
            pkCurrent->SetActive(false);
            pkCurrent->Deactivate(kInfo);
        }
        m_kGoalManager.SetCurrentGoal(pkBest);
        if (!pkBest->IsActive()) {
            pkBest->SetActive(true);
            pkBest->Activate(kInfo);
        }
    }
    // The current goal is never null here: it either existed or was just set. What runs is the
    // current goal, which need not be the best.
    m_kGoalManager.GetCurrentGoal()->Process(kInfo);
}

// ---- Driving model

void CAIVehicleDriver::ReadDrivingModel(const VeskString& kCarSettingsName) {
    CVeskRCPtr<CVeskIniFile> spIni;
    CVeskIniFileSystem::GetDefault()->GetFileRef(spIni, CVeskSgApplication::DataPath("INI", CURVE_DATA_FILE));
    CVeskIniSection* pkSection = spIni.Get() ? spIni->FindSection(kCarSettingsName.GetText()) : nullptr;
    // The table is emptied before either branch, so a second read replaces the old speeds rather
    // than adding to them.
    m_kCurveSpeeds.Clear(false);
    if (!pkSection) {
        // Without its section the car drives on the keys' defaults; the file stays as it is.
        VeskErrorLog(VeskString::Format("%s: no section [%s]; the driving model keeps its defaults", CURVE_DATA_FILE,
                                        kCarSettingsName.GetText())
                         .GetText());
        // A single speed of 0 keeps the table non-empty, so the index clamps and scans have an
        // entry to land on.
        m_kCurveSpeeds.Add(0.0f);
        m_fMaxCurveRadius = 5000.0f;
        m_fMaxDeceleration = -1.0f;
        m_iWPLookAheadCount = 8;
        m_fDampingMinSpeedForward = 20.0f;
        m_fDampingMinSpeedBackward = 3.0f;
        m_iDriveSystemType = DRIVE_SYSTEM_DEFAULT;
        return;
    }
    // The table needs at least one speed for its index scans.
    const int iCount = std::clamp(ReadCurveInt(pkSection, "CurveSpeedCount", 1), 1, kMaxCurveSpeeds);
    VeskString* pkFactor = pkSection->GetOrAddStringEntry("CurveSpeedFactor", "0");
    float fFactor = 0.0f;
    // A factor that is no number leaves fFactor at 0. The range test below then repairs it.
    if (!VeskTextToFloat(VeskIniEntryValue(*pkFactor).GetText(), fFactor)) {
        VeskErrorLog(VeskString::Format("%s: [%s] %s is not a number; repaired to 1.0", CURVE_DATA_FILE,
                                        pkSection->GetName().GetText(), pkFactor->GetText())
                         .GetText());
    }
    // The negated test also catches NaN. Example: a factor of 10, or an unreadable one, becomes
    // 1.0 and is written back as "1.000000".
    if (!(fFactor >= 0.2f && fFactor <= 5.0f)) {
        fFactor = 1.0f;
        VeskIniEntrySetValue(*pkFactor, "1.000000");
        spIni->Save();
    }
    for (int i = 0; i < iCount; ++i) {
        const VeskString kKey = VeskString::Format("CurveSpeed%d", i);
        const VeskString* pkEntry = pkSection->FindEntry(kKey.GetText());
        // Keys are only looked up, never added. A missing key repeats the previous speed, and a
        // missing first key gives 0.
        float fSpeed = i > 0 ? m_kCurveSpeeds[i - 1] : 0.0f;
        float fKmh = 0.0f;
        if (pkEntry && VeskTextToFloat(VeskIniEntryValue(*pkEntry).GetText(), fKmh)) {
            // Example: CurveSpeed3=90 with a factor of 1.2 stores 108 km/h, converted to metres
            // per second.
            fSpeed = fKmh * fFactor * KMH_TO_MS;
        } else if (pkEntry) {
            // A speed that is no number counts as a missing key: the previous entry repeats.
            VeskErrorLog(VeskString::Format("%s: [%s] %s is not a number; the speed before it repeats", CURVE_DATA_FILE,
                                            pkSection->GetName().GetText(), pkEntry->GetText())
                             .GetText());
        }
        m_kCurveSpeeds.Add(fSpeed);
    }
    m_fMaxCurveRadius = ReadCurveFloat(pkSection, "MaxCurveRadius", 5000.0f);
    m_fMaxDeceleration = ReadCurveFloat(pkSection, "MaxDeceleration", -1.0f);
    m_iWPLookAheadCount = ReadCurveInt(pkSection, "WPLookAheadCount", 8);
    if (m_iWPLookAheadCount > kMostLookAhead) {
        VeskErrorLog(VeskString::Format("%s: [%s] WPLookAheadCount=%d looks further than %d waypoints; %d used", CURVE_DATA_FILE,
                                        pkSection->GetName().GetText(), m_iWPLookAheadCount, kMostLookAhead, kMostLookAhead)
                         .GetText());
        m_iWPLookAheadCount = kMostLookAhead;
    }
    // The damping speeds are clamped to 5–100 forward and 1–100 backward.
    m_fDampingMinSpeedForward = std::clamp(ReadCurveFloat(pkSection, "DampingMinSpeedForward", 20.0f), 5.0f, 100.0f);
    m_fDampingMinSpeedBackward = std::clamp(ReadCurveFloat(pkSection, "DampingMinSpeedBackward", 3.0f), 1.0f, 100.0f);
    // Any value other than 0 or 1 is pulled to the nearer of the two.
    m_iDriveSystemType = std::clamp(ReadCurveInt(pkSection, "DriveSystemType", DRIVE_SYSTEM_DEFAULT), 0, 1);
    // The save writes back the keys that ReadCurveFloat and ReadCurveInt added with their
    // defaults.
    spIni->Save();
}

void CAIVehicleDriver::ReadHandbrakeSettings(CVeskIniFile* pkIni) {
    if (!pkIni) return;
    CVeskIniSection* pkSection = pkIni->GetOrAddSection("Handbrake");
    // "Use" is read as a boolean and stored as 0 or 1.
    m_kHandbrake.m_ucUse = VeskIniEntryValue(*pkSection->GetOrAddStringEntry("Use", "1")).ToBool() ? 1 : 0;
    // The window length is clamped to 0–1 seconds, and the text default is 0.3.
    m_kHandbrake.m_fDurationSecs = std::clamp(ReadFloat(pkSection, "DurationSecs", "0.3"), 0.0f, 1.0f);
    // The clamp runs in km/h before conversion, so the default "30.0" is raised to 50 km/h.
    m_kHandbrake.m_fMinSpeed = std::clamp(ReadFloat(pkSection, "MinSpeedKmph", "30.0"), 50.0f, 300.0f) * KMH_TO_MS;
}

int CAIVehicleDriver::CurveSpeedIndex(float fRadius, bool bClamp) const {
    // The index is floor(sqrt(|r|) / 2). Example: a radius of 400 gives sqrt 20 and index 10.
    // Without clamping, the index can run past the table.
    const int iIndex = static_cast<int>(std::floor(std::sqrt(std::fabs(fRadius)) * 0.5f));
    return bClamp ? std::clamp(iIndex, 0, std::max(GetCurveSpeedCount() - 1, 0)) : iIndex;
}

float CAIVehicleDriver::CurveRadiusOfIndex(int iIndex, bool bClamp) const {
    if (bClamp) iIndex = std::clamp(iIndex, 0, std::max(GetCurveSpeedCount() - 1, 0));
    // This is the inverse of CurveSpeedIndex: index i gives (2i)², so index 10 gives 400, the
    // smallest radius of that index.
    const float fDiameter = 2.0f * static_cast<float>(iIndex);
    return fDiameter * fDiameter;
}

float CAIVehicleDriver::GetCurveSpeedAhead(const CVeskGameObjectWaypoint* pkWaypoint) const {
    const CVehicle* pkCar = GetVehicle();
    // An empty table can only occur before ReadDrivingModel, because every path through it adds at
    // least one speed.
    if (!pkWaypoint || GetCurveSpeedCount() == 0) return kNoCurveLimit;
    const float fSpeed = pkCar ? pkCar->GetSpeed() : 0.0f;
    const float fL = static_cast<float>(m_iWPLookAheadCount);
    const float fF = std::clamp((fSpeed - kLookAheadMinSpeed) * kLookAheadSpeedSpan, 0.0f, 1.0f);
    // Example with L = 8: at or below 10 km/h, lround(2.67) gives 3 waypoints; at 300 km/h, 20; at
    // about 155 km/h (F ≈ 0.5), lround(11.33) gives 11.
    const int iCount = static_cast<int>(std::lround(fL / 3.0f + fF * (2.5f * fL - fL / 3.0f)));
    float fResult = kNoCurveLimit;
    const float fUnitsPerMetre = UnitsPerMetre(GetLevel());
    const CVeskGameObjectWaypoint* pkAt = pkWaypoint;
    for (int i = 0; i < iCount; ++i) {
        // The walk follows the driver's branch choices and stops early where the chain of
        // waypoints ends.
        pkAt = pkAt->SelectNext(m_aiBranchChoice, pkCar, -1);
        if (!pkAt) break;
        const float fCurve = GetCurveSpeed(CurveSpeedIndex(pkAt->m_fTurnRadiusNext, true));
        // The curve speeds and the braking value are metres per second (and per second), so the
        // braking distance is in metres too, as in Drive; the radius that picks the table entry
        // stays in game units, as the table's radii are.
        const float fDistance = (pkAt->m_kPosition - pkWaypoint->m_kPosition).Length() / fUnitsPerMetre;
        // A braking value that accelerates would leave nothing to take the root of.
        const float fSquare = std::max(fCurve * fCurve - 2.0f * fDistance * m_fMaxDeceleration, 0.0f);
        // The slowest limit over all visited waypoints wins.
        fResult = std::min(fResult, std::sqrt(fSquare));
    }
    return fResult;
}

// ---- Handbrake window

void CAIVehicleDriver::StartHandbrakeWindow() {
    m_kHandbrakeWindow.m_fDuration = m_kHandbrake.m_fDurationSecs;
    // An end time of −1 marks the window as not yet timed; the next UpdateHandbrakeWindow starts
    // the clock from that frame's time.
    m_kHandbrakeWindow.m_fEndTime = -1.0f;
    m_kHandbrakeWindow.m_fFraction = 1.0f;
    m_kHandbrakeWindow.m_bActive = true;
}

void CAIVehicleDriver::UpdateHandbrakeWindow(float fTime) {
    CHandbrakeWindow& kWindow = m_kHandbrakeWindow;
    // A duration of exactly −1 keeps the window open on every update and never ends it.
    if (kWindow.m_fDuration == -1.0f) {
        kWindow.m_bActive = true;
    } else if (kWindow.m_fEndTime == -1.0f) {
        kWindow.m_bActive = true;
        kWindow.m_fEndTime = fTime + kWindow.m_fDuration;
        kWindow.m_fFraction = 1.0f;
    } else if (kWindow.m_fEndTime < fTime) {
        kWindow.m_bActive = false;
        kWindow.m_fFraction = 0.0f;
    } else {
        kWindow.m_bActive = true;
        // The fraction falls linearly from 1 to 0. Example: duration 0.25 and end 10.25 at time
        // 10.1 give 0.6. A zero duration gives 0 while the window is active.
        kWindow.m_fFraction = kWindow.m_fDuration > 0.0f ? (kWindow.m_fEndTime - fTime) / kWindow.m_fDuration : 0.0f;
    }
}

void CAIVehicleDriver::Update(const CVeskGameFrameInfo& kInfo) {
    if (CVehicle* pkCar = GetVehicle()) {
        CPhysicalObject* pkBody = pkCar->GetPhysicalObject();
        // A body that is in the world but disabled is re-enabled every frame before the driver
        // acts.
        if (pkBody && pkBody->IsInWorld() && !pkBody->IsEnabled()) pkBody->SetEnabled(true);
    }
    UpdateHandbrakeWindow(kInfo.m_fTime);
    CVehicleDriver::Update(kInfo);
}

// ---- Driving

void CAIVehicleDriver::Drive(const CVeskGameFrameInfo& kInfo, const SgPoint3& kTarget, const SgPoint3& kDirection,
                             float fReferenceSpeed, float fWantedSpeed, bool bBoostAllowed, bool bTightSteering,
                             float fThrottleLimit, float fThrottleScale) {
    CVehicleController* pkController = GetController();
    CVehicle* pkCar = GetVehicle();
    if (!pkController || !pkCar) return;
    const SgPoint3& kPosition = pkCar->m_kPosition;
    const float fSpeed = pkCar->GetSpeed();
    const float fSpeedMagnitude = pkCar->m_kVelocity.Length();
    SgPoint3 kForward;
    // Column 1 of the rotation is taken as forward, and the heading is its angle in the x-y plane.
    pkCar->GetRotation().GetCol(1, kForward);
    const float fHeading = std::atan2(kForward.y, kForward.x);

    const SgPoint3 kTo = kTarget - kPosition;
    SgPoint3 kFlat(kDirection.x, kDirection.y, 0.0f);
    const float fFlatLength = kFlat.Length();
    // A direction with no horizontal length becomes zero, which makes fSide and fAlong both 0.
    kFlat = fFlatLength > kMinLength ? kFlat / fFlatLength : SgPoint3(0.0f, 0.0f, 0.0f);
    // fSide is the z of kTo × kFlat and fAlong is their dot product. Example: direction (1,0) and
    // target offset (0,−1) give fSide = 1 and fAlong = 0.
    const float fSide = kTo.x * kFlat.y - kTo.y * kFlat.x;
    const float fAlong = kTo.x * kFlat.x + kTo.y * kFlat.y;
    float fError = fHeading - std::atan2(kDirection.y, kDirection.x);
    // The error is wrapped into [−π, π). Example: 3.5 rad gives 3.5 − 2π ≈ −2.78.
    fError -= kTwoPi * std::floor((fError + kPi) / kTwoPi);

    float fCommand = 0.0f;
    float fSigma = 0.0f;
    // Beyond 0.8π the car is pointed away, so it brakes or reverses at full command and steers at
    // full lock against the sign of the error.
    if (std::fabs(fError) > kBehindAngle) {
        fCommand = fWantedSpeed >= 0.0f ? -1.0f : 1.0f;
        fSigma = fError > 0.0f ? -1.0f : 1.0f;
    } else {
        const float fA = fSpeed - fReferenceSpeed;
        const float fB = fWantedSpeed - fReferenceSpeed;
        // The speeds are metres per second, so the distance they are weighed against is in metres
        // too; the sideways offset stays in game units, as the curve radii it is measured by.
        const float fAlongMetres = fAlong / UnitsPerMetre(kInfo.m_pkLevel ? kInfo.m_pkLevel : GetLevel());
        float fAccel = 0.0f;
        // A target level with the car along the direction asks for no change of speed.
        if (std::fabs(fAlongMetres) > kMinLength) {
            // This is (fB² − fA²) / (2d) with speeds relative to the reference. Example: speed 10,
            // reference 0, wanted 20, 50 m ahead gives 300 / 100 = 3 m/s², reached in 3.3 s.
            fAccel = (fB + fA) * 0.5f / fAlongMetres * (fB - fA);
            const float fTime = fAccel != 0.0f ? (fWantedSpeed - fSpeed) / fAccel : 0.0f;
            // The fallback applies when the plain formula asks for no change, points backwards in
            // time, or would take more than 10 s.
            if (fAccel == 0.0f || fTime <= 0.0f || fTime > kMaxApproachTime) {
                // Example: 100 m ahead with fA = fB = 0 gives fX = 20 and an approach of 400 / 200
                // = 2 m/s². The car is already at the wanted speed, so the guard keeps 0.
                const float fX = fAlongMetres / 5.0f - fA;
                const float fApproach = (fX * fX - fA * fA) / (2.0f * fAlongMetres);
                // Approaching a far target may hurry the car towards the wanted speed, never past
                // it: at or beyond that speed it keeps the slowing of the plain formula.
                const bool bPastWanted = (fB >= 0.0f && fA >= fB && fApproach > 0.0f) ||
                                         (fB <= 0.0f && fA <= fB && fApproach < 0.0f);
                if (!bPastWanted) fAccel = fApproach;
            }
        }
        fCommand = kCommandGain * fAccel;

        // iK is the first index whose speed exceeds the current speed, or the last index when none
        // does; the last entry is only reachable as that default.
        int iK = std::max(GetCurveSpeedCount() - 1, 0);
        for (int i = 0; i < GetCurveSpeedCount() - 1; ++i) {
            if (m_kCurveSpeeds[i] > std::fabs(fSpeed)) {
                iK = i;
                break;
            }
        }
        // Example: iK = 5 gives (10)² = 100, inside either clamp; iK = 0 gives 0, raised to 50.
        const float fRadius = std::clamp(CurveRadiusOfIndex(iK, true), kMinSteerRadius,
                                         bTightSteering ? kMaxSteerRadiusTight : kMaxSteerRadius);
        // A sideways offset of one whole radius or more asks for the full 0.4π steering angle.
        const float fQ = std::clamp(fSide / fRadius, -1.0f, 1.0f);
        float fPhi = -kMaxSteerAngle * fQ;
        // The wanted angle is mirrored when reversing, and the final steering is mirrored again
        // below.
        if (fSpeed < 0.0f) fPhi = -fPhi;
        fSigma = std::clamp((fPhi - fError) / kFullLockError, -1.0f, 1.0f);
        const float fDamping = fSpeed >= 0.0f ? m_fDampingMinSpeedForward : m_fDampingMinSpeedBackward;
        // The damping scales steering by D / (D + |v|). Example: D = 20 at 20 m/s halves it.
        fSigma = std::clamp(fSigma * fDamping / (fDamping + fSpeedMagnitude), -1.0f, 1.0f);
    }
    fCommand = std::clamp(fCommand, -1.0f, 1.0f);
    const float fSteering = fSpeed < 0.0f ? -fSigma : fSigma;
    // The handbrake needs an open window, a speed above the minimum, and Use set, all three
    // together.
    const bool bHandbrake = m_kHandbrakeWindow.m_bActive && fSpeed > m_kHandbrake.m_fMinSpeed && m_kHandbrake.m_ucUse;
    float fThrottle = fCommand >= 0.0f ? fCommand : 0.0f;
    const float fBrake = fCommand < 0.0f ? -fCommand : 0.0f;
    // Boost is tested on the throttle before scaling and limiting, so a capped throttle can still
    // boost.
    const bool bBoost = bBoostAllowed && fThrottle >= kBoostThrottle && MayBoost() && pkCar->HasTurbo();
    fThrottle = std::min(fThrottle * fThrottleScale, fThrottleLimit);

    // Resetting first leaves every control not set below at neutral this frame.
    pkController->Reset();
    pkController->SetHeadlights(AIIsNightTime(kInfo.m_pkLevel ? kInfo.m_pkLevel : GetLevel()));
    pkController->SetSteering(fSteering);
    pkController->SetThrottle(fThrottle);
    pkController->SetBrake(fBrake);
    pkController->SetStopRequest(bHandbrake);
    // Boost uses the throttle limit as its turbo amount, and 0 otherwise.
    pkController->SetTurbo(bBoost ? fThrottleLimit : 0.0f);
}
