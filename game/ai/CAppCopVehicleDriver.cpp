/*
 * Drives a police car as a state machine on top of the application driver. Its settings file is
 * picked by police type and difficulty. CreateGoals reads the "StandStill" flag before the goals
 * are made, because the goal factory consults it, then reads the remaining "Cops" and "Phantom"
 * settings and moves the cop to STATE_STARTING. Every racing-phase update may respawn a car that
 * has been upside down and out of camera view, then steps the state: STARTING lasts one update,
 * CHASING runs the base racing logic, and IDLE keeps the siren off. The virtual hooks and flags at
 * the end default to doing nothing or to fixed values.
 */
#include "game/ai/CAppCopVehicleDriver.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "game/ai/AISettingsIni.h"
#include "game/ai/CAIGoalBashByCop.h"
#include "game/ai/CAIGoalBreakFree.h"
#include "game/ai/CAIGoalPatrol.h"
#include "game/ai/CAIGoalPush.h"
#include "game/ai/CAIGoalStandStill.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/CVehicleUpdateState.h"
#include "game/vehicles/controls/CVehicleController.h"
#include "game/vehicles/controls/CVehicleControllerStrategy.h"
#include "game/world/CRaceGameLevel.h"
#include "game/world/CTimeOfDaySettings.h"
#include "shell/CVeskSgApplication.h"

namespace {

// Both reads in CreateGoals use this section name.
constexpr const char* kCopsSection = "Cops";

// Whether a camera saw the car within the last moments before the time.
bool SeenSince(const CVehicle* pkCar, float fTime, float fWindow) {
    const CVehicleUpdateState* pkState = pkCar->GetUpdateState();
    // A missing update state counts the same as never seen, which is a negative time.
    const float fSeen = pkState ? pkState->GetVisibilityTime() : -1.0f;
    // The window includes its edge: seen at 3.0 with a window of 2, time 5.0 still counts as seen.
    return fSeen >= 0.0f && fTime - fSeen <= fWindow;
}

}  // namespace

CAppCopVehicleDriver::CAppCopVehicleDriver(const VeskString& kName, CVeskGameObjectType* pkType, int iIndex,
                                           int iDifficulty, int iPoliceType)
    : CAppAIVehicleDriver(kName, pkType, iIndex, iDifficulty), m_iPoliceType(iPoliceType) {}

CAppCopVehicleDriver::~CAppCopVehicleDriver() = default;

VeskString CAppCopVehicleDriver::GetSettingsIniName() const {
    // A difficulty outside the three names the nearest one rather than reading past the table.
    const char* pcDifficulty = AIDifficultyName(GetDifficulty());
    // A federal cop reads "AICopsFBI_<name>.ini"; every other police type reads
    // "AICopChase_<name>.ini".
    return VeskString::Format(m_iPoliceType == POLICE_FEDERAL ? "AICopsFBI_%s.ini" : "AICopChase_%s.ini", pcDifficulty);
}

CVeskIniFile* CAppCopVehicleDriver::GetSettingsIni() {
    // Unlike the base driver's fixed "AI.INI", the file here depends on police type and
    // difficulty.
    return CVeskIniFileSystem::GetDefault()->GetFile(
        CVeskSgApplication::DataPath("ini", GetSettingsIniName().GetText()).GetText());
}

// This skips CAppAIVehicleDriver's "GoalsOfDefaultDriver" section and uses CAIVehicleDriver's
// choice.
CVeskIniSection* CAppCopVehicleDriver::GetGoalsSection() { return CAIVehicleDriver::GetGoalsSection(); }

CAIGoal* CAppCopVehicleDriver::CreateGoal(const VeskString& kName, float fWeight) {
    const char* pcName = kName.GetText();
    if (strcasecmp(pcName, "Patrol") == 0) return new CAIGoalPatrol(this, fWeight);
    // When CanStandStill is false, a "StandStill" line makes no goal; this depends on CreateGoals
    // having read the flag first.
    if (strcasecmp(pcName, "StandStill") == 0) return CanStandStill() ? new CAIGoalStandStill(this, fWeight) : nullptr;
    if (strcasecmp(pcName, "Push") == 0) return new CAIGoalPush(this, fWeight);
    if (strcasecmp(pcName, "Bash") == 0) return new CAIGoalBashByCop(this, fWeight);
    if (strcasecmp(pcName, "BreakFree") == 0) return new CAIGoalBreakFree(this, fWeight);
    return CAppAIVehicleDriver::CreateGoal(kName, fWeight);
}

void CAppCopVehicleDriver::CreateGoals() {
    // Section "Cops" is read after the goals, but whether a "StandStill" line makes a goal
    // depends on its key: take it from the file as it stands first, adding nothing yet.
    CVeskIniFile* pkIni = GetSettingsIni();
    if (CVeskIniSection* pkCops = pkIni ? pkIni->FindSection(kCopsSection) : nullptr) {
        if (const VeskString* pkEntry = pkCops->FindEntry("StandStill")) m_bStandStill = VeskIniEntryValue(*pkEntry).ToBool();
    }
    CAppAIVehicleDriver::CreateGoals();
    // The goals' saves may have replaced the cached file.
    pkIni = GetSettingsIni();
    if (pkIni) {
        CVeskIniSection* pkCops = pkIni->GetOrAddSection(kCopsSection);
        // Each read uses the current member as its default and adds the key when it is missing, so
        // the save below writes those defaults into the file.
        m_bDebugDistance = pkCops->GetBoolOrAdd("DebugDistance", m_bDebugDistance);
        m_fChanceSayClose = VeskIniEntryValue(*pkCops->GetOrAddFloatEntry("ChanceSayClose", m_fChanceSayClose, 3)).ToFloat();
        m_fChanceSayLost = VeskIniEntryValue(*pkCops->GetOrAddFloatEntry("ChanceSayLost", m_fChanceSayLost, 3)).ToFloat();
        m_fChanceSayTargeted =
            VeskIniEntryValue(*pkCops->GetOrAddFloatEntry("ChanceSayTargeted", m_fChanceSayTargeted, 3)).ToFloat();
        m_iMaxActiveCount = pkCops->GetIntOrAdd("MaxActiveCount", m_iMaxActiveCount);
        m_fMinVoiceTimeToPass =
            VeskIniEntryValue(*pkCops->GetOrAddFloatEntry("MinVoiceTimeToPass", m_fMinVoiceTimeToPass, 3)).ToFloat();
        // This read happens after the goals were made; a missing key now yields false and is
        // written as "0", whatever the goals saw.
        m_bStandStill = VeskIniEntryValue(*pkCops->GetOrAddStringEntry("StandStill", "0")).ToBool();
        m_fViewingDistance = AIReadFloat(pkCops, "ViewingDistance", m_fViewingDistance);

        CVeskIniSection* pkPhantom = pkIni->GetOrAddSection("Phantom");
        AIReadPhantomSettings(pkPhantom, m_fPhantomMaxSpeed, m_fPhantomMaxOffset);
        // One save stores every key and section added above.
        pkIni->Save();
    }
    // Calling this again on a cop that is already past STATE_NONE respawns its car before the
    // state restarts.
    if (m_iState != STATE_NONE) {
        if (CVehicle* pkCar = GetVehicle()) pkCar->Respawn(-1, true, true);
    }
    m_iState = STATE_STARTING;
}

void CAppCopVehicleDriver::Update(const CVeskGameFrameInfo& kInfo) {
    if (CVehicleController* pkController = GetController())
        pkController->SetHeadlights(AIIsNightTime(kInfo.m_pkLevel ? kInfo.m_pkLevel : GetLevel()));
    CAppAIVehicleDriver::Update(kInfo);
}

// Before the start, the car is held at zero speed.
void CAppCopVehicleDriver::UpdateBeforeStart(const CVeskGameFrameInfo&) { StopVehicle(0.0f); }

void CAppCopVehicleDriver::UpdateRacing(const CVeskGameFrameInfo& kInfo) {
    CVehicle* pkCar = GetVehicle();
    // The respawn happens only when the car has been upside down longer than the limit and no
    // camera has seen it within RESPAWN_UNSEEN_TIME.
    if (pkCar && GetUpsideDownTime() > m_fMaxUpsideDownTime && !SeenSince(pkCar, kInfo.m_fTime, RESPAWN_UNSEEN_TIME))
        pkCar->Respawn(-1, true, true);
    UpdateState(kInfo);
}

// After finishing and after the race is over, the cop keeps driving exactly as while racing.
void CAppCopVehicleDriver::UpdateFinished(const CVeskGameFrameInfo& kInfo) { UpdateRacing(kInfo); }
void CAppCopVehicleDriver::UpdateRaceOver(const CVeskGameFrameInfo& kInfo) { UpdateRacing(kInfo); }

void CAppCopVehicleDriver::UpdateWrecked(const CVeskGameFrameInfo&) {
    StopVehicle(0.0f);
    if (CVehicleController* pkController = GetController()) pkController->SetSiren(false);
    // This runs every wrecked frame; once the target is cleared, GetTarget is null and later calls
    // change nothing.
    ChaseTarget(nullptr);
}

void CAppCopVehicleDriver::UpdateState(const CVeskGameFrameInfo& kInfo) {
    switch (m_iState) {
        case STATE_STARTING:
            if (CVehicleController* pkController = GetController()) pkController->SetSiren(false);
            // The state changes before the hook runs, so OnStateStarting already sees
            // STATE_CHASING.
            ResetStuckTimers();
            m_iState = STATE_CHASING;
            OnStateStarting(kInfo);
            break;
        case STATE_CHASING:
            CAppAIVehicleDriver::UpdateRacing(kInfo);
            // This is set on every chasing update and is never cleared here.
            m_bHasChased = true;
            OnStateChasing(kInfo);
            break;
        case STATE_IDLE:
            if (CVehicleController* pkController = GetController()) pkController->SetSiren(false);
            OnStateIdle(kInfo);
            break;
        // STATE_NONE and any other state do nothing, so a cop whose goals were never created does
        // not drive.
        default:
            break;
    }
}

// These hooks and queries are empty or fixed defaults for subclasses to override.
void CAppCopVehicleDriver::OnUpdateRacing(const CVeskGameFrameInfo&) {}
void CAppCopVehicleDriver::OnStateStarting(const CVeskGameFrameInfo&) {}
void CAppCopVehicleDriver::OnStateChasing(const CVeskGameFrameInfo&) {}
void CAppCopVehicleDriver::OnStateIdle(const CVeskGameFrameInfo&) {}
bool CAppCopVehicleDriver::IsTalking() const { return false; }
bool CAppCopVehicleDriver::IsReporting() const { return false; }
bool CAppCopVehicleDriver::IsSpotted() const { return false; }
bool CAppCopVehicleDriver::CanStandStill() const { return m_bStandStill; }
bool CAppCopVehicleDriver::IsChaseEnabled() const { return true; }
VeskString CAppCopVehicleDriver::GetText() const { return m_kText; }
