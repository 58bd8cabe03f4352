/*
 * Runs the application's computer driver on top of the base driver. It reads goals, catch-up,
 * driving model and handbrake settings from one shared settings file. It turns collisions into hit
 * counts plus a time of the last hit by a human's car, and keeps itself on its target's list of
 * pursuers. A collision only sets a flag; Update turns that flag into a game time after the base
 * update, and WasHitByPlayerRecently compares against that time.
 */
#include "game/ai/CAppAIVehicleDriver.h"

#include <strings.h>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/ai/CAIGoalDriveWithCatchup.h"
#include "game/ai/CAppAIVehicleCollisionHandler.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/CVehicleType.h"
#include "game/world/CRaceGameLevel.h"
#include "shell/CVeskSgApplication.h"

CAppAIVehicleDriver::CAppAIVehicleDriver(const VeskString& kName, CVeskGameObjectType* pkType, int iIndex,
                                         int iDifficulty)
    : CAIVehicleDriver(kName, pkType, iIndex),
      m_iDifficulty(iDifficulty),
      m_pkCollisionHandler(new CAppAIVehicleCollisionHandler(this)) {}

CAppAIVehicleDriver::~CAppAIVehicleDriver() {
    // The target must not count a pursuer that is gone; the level owns the target itself.
    ChaseTarget(nullptr);
    // The handler is created in the constructor and owned here.
    delete m_pkCollisionHandler;
}

// The handle gives null once the target is gone, and the cast gives null if the object is not a
// driver.
CVehicleDriver* CAppAIVehicleDriver::GetTarget() const { return dynamic_cast<CVehicleDriver*>(m_kTarget.Get()); }

// The old target drops this pursuer before the handle changes, so passing the same target again
// removes it and then adds it back.
void CAppAIVehicleDriver::ChaseTarget(CVehicleDriver* pkTarget) {
    if (CVehicleDriver* pkOld = GetTarget()) pkOld->RemovePursuer(this);
    m_kTarget = pkTarget;
    if (pkTarget) pkTarget->AddPursuer(this);
}

// These are empty hooks that the push goal calls; subclasses override them.
void CAppAIVehicleDriver::OnPushApproach(const CVeskGameFrameInfo&) {}
void CAppAIVehicleDriver::OnPush(const CVeskGameFrameInfo&) {}
void CAppAIVehicleDriver::OnPushEnd(const CVeskGameFrameInfo&) {}

void CAppAIVehicleDriver::Update(const CVeskGameFrameInfo& kInfo) {
    CAIVehicleDriver::Update(kInfo);
    // The flag set by OnHitByVehicle is stamped with this frame's time, so a hit between frames
    // counts from the next Update.
    if (m_bHitByPlayer) {
        m_fLastHitByPlayerTime = kInfo.m_fTime;
        m_bHitByPlayer = false;
    }
    m_pkCollisionHandler->Update(kInfo);
}

void CAppAIVehicleDriver::OnVehicleCollision(CPhysicalCollisionInfo* pkInfo) {
    OnHitByVehicle(CAppAIVehicleCollisionHandler::GetOtherVehicle(pkInfo, GetVehicle()));
}

void CAppAIVehicleDriver::OnHitByVehicle(CVehicle* pkOther) {
    if (!pkOther) return;
    // Only the human drivers are no computer drivers.
    const CVehicleDriver* pkDriver = pkOther->GetDriver();
    // A car with no driver sets no flag, but it is still counted below.
    if (pkDriver && !dynamic_cast<const CAIVehicleDriver*>(pkDriver)) m_bHitByPlayer = true;
    m_pkCollisionHandler->Register(pkOther);
}

CVeskIniFile* CAppAIVehicleDriver::GetSettingsIni() {
    return CVeskIniFileSystem::GetDefault()->GetFile(CVeskSgApplication::DataPath("ini", "AI.INI").GetText());
}

CVeskIniSection* CAppAIVehicleDriver::GetGoalsSection() {
    CVeskIniFile* pkIni = GetSettingsIni();
    // This is null when the settings file can't be obtained.
    return pkIni ? pkIni->GetOrAddSection("GoalsOfDefaultDriver") : nullptr;
}

void CAppAIVehicleDriver::CreateGoals() {
    CAIVehicleDriver::CreateGoals();
    ReadCatchupSettings();
}

CAIGoal* CAppAIVehicleDriver::CreateGoal(const VeskString& kName, float fWeight) {
    // The match ignores case, so "drive" also gives the catch-up goal; any other name falls
    // through to the base driver.
    if (strcasecmp(kName.GetText(), "Drive") == 0) return new CAIGoalDriveWithCatchup(this, fWeight, m_iDifficulty);
    return CAIVehicleDriver::CreateGoal(kName, fWeight);
}

// Virtual so that a subclass can read catch-up from another file.
void CAppAIVehicleDriver::GetCatchupIni(CVeskRCPtr<CVeskIniFile>& out) { out = GetSettingsIni(); }

void CAppAIVehicleDriver::ReadCatchupSettings() {
    CVeskRCPtr<CVeskIniFile> spIni;
    GetCatchupIni(spIni);
    // The difficulty is shifted by one: DIFFICULTY_EASY (0) reads "CatchupDifficulty1" and
    // DIFFICULTY_HARD (2) reads "CatchupDifficulty3".
    CVeskIniSection* pkSection =
        spIni.IsValid() ? spIni->FindSection(VeskString::Format("CatchupDifficulty%d", m_iDifficulty + 1).GetText())
                        : nullptr;
    if (!pkSection) return;
    m_kCatchup.Read(pkSection);
    // The file is saved only when the section was found.
    spIni->Save();
}

void CAppAIVehicleDriver::ReadSettings(const VeskString& kCarSettingsName) {
    m_kCarSettingsName = kCarSettingsName;
    CreateGoals();
    ReadDrivingModel(kCarSettingsName);
    CVeskIniFile* pkIni = GetSettingsIni();
    ReadHandbrakeSettings(pkIni);
    // A missing file skips the save, but the driver is still marked as having read its settings.
    if (pkIni) pkIni->Save();
    SetSettingsRead();
}

VeskString CAppAIVehicleDriver::GetCarSettingsName(const char* pcModelName, int iVariant) {
    // Starting from the model name keeps it as the result when the lookup leaves kName unchanged.
    VeskString kName(pcModelName ? pcModelName : "");
    CVehicleType::GetPhysicsTemplateName(pcModelName, iVariant, kName);
    return kName;
}

bool CAppAIVehicleDriver::WasHitByPlayerRecently(const CVeskGameFrameInfo& kInfo) const {
    // With a hit stamped at 10.0, time 10.4 gives 0.4 < 0.5, which is true; time 10.5 gives false.
    // The start value of -1000 keeps this false until a first hit.
    return kInfo.m_fTime - m_fLastHitByPlayerTime < HIT_BY_PLAYER_TIME;
}

CVehicle* CAppAIVehicleDriver::GetPlayerVehicle(const CVeskGameFrameInfo& kInfo) const {
    // The frame's level is used first, then the driver's own; a level that is not a race gives
    // null.
    auto* pkRace = dynamic_cast<CRaceGameLevel*>(kInfo.m_pkLevel ? kInfo.m_pkLevel : GetLevel());
    if (!pkRace || pkRace->GetHumanDrivers().GetCount() == 0) return nullptr;
    const auto* pkPlayer = dynamic_cast<const CVehicleDriver*>(pkRace->GetHumanDrivers()[0].Get());
    return pkPlayer ? pkPlayer->GetVehicle() : nullptr;
}
