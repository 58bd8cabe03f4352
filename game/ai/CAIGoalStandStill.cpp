/*
 * Keeps a police car waiting where it stands and scores a fixed weight while the wait lasts. Each
 * frame it measures every racer's distance in metres and ends the wait once one is closer than
 * ScanDistance. Activating after the driver has chased anyone, or any deactivation, also ends it.
 * Nothing sets it back to true after construction, so the goal then scores 0 for the rest of its
 * life. While waiting it switches the siren off and clears the driver's stuck timers every frame.
 */
#include "game/ai/CAIGoalStandStill.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/ai/AISettingsIni.h"
#include "game/ai/CAppCopVehicleDriver.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/controls/CVehicleController.h"
#include "game/vehicles/controls/CVehicleControllerStrategy.h"
#include "game/world/CRaceGameLevel.h"

CAIGoalStandStill::CAIGoalStandStill(CAppCopVehicleDriver* pkDriver, float fWeight)
    : CAIGoalDriverSpecific(pkDriver, fWeight) {
    // Without a driver or a settings file, the member defaults stay in force.
    CVeskIniFile* pkIni = m_pkDriver ? m_pkDriver->GetSettingsIni() : nullptr;
    if (!pkIni) return;
    // The section is created if it is missing, so the Save below writes it back even for a new
    // file.
    CVeskIniSection* pkSection = pkIni->GetOrAddSection(SECTION);
    m_fScanDistance = AIReadFloat(pkSection, "ScanDistance", m_fScanDistance);
    m_fStaticWeight = AIReadFloat(pkSection, "StaticWeight", m_fStaticWeight);
    pkIni->Save();
}

CAIGoalStandStill::~CAIGoalStandStill() = default;

float CAIGoalStandStill::Evaluate(const CVeskGameFrameInfo&) { return m_bEnabled ? m_fStaticWeight : 0.0f; }

void CAIGoalStandStill::Activate(const CVeskGameFrameInfo& kInfo) {
    CAIGoal::Activate(kInfo);
    // Activate only ever turns the flag off, so a driver that has chased once can never wait
    // again.
    if (m_pkDriver && m_pkDriver->HasChased()) m_bEnabled = false;
}

void CAIGoalStandStill::Deactivate(const CVeskGameFrameInfo& kInfo) {
    CAIGoal::Deactivate(kInfo);
    // Leaving the goal ends the wait for good; a later Activate cannot re-enable it.
    m_bEnabled = false;
}

void CAIGoalStandStill::ProcessForDriver(const CVeskGameFrameInfo& kInfo) {
    if (!m_bEnabled || !m_pkDriver) return;
    const CVehicle* pkOwn = m_pkDriver->GetVehicle();
    // The frame's level comes first and the driver's own level is the fallback; the scan only runs
    // on a race level.
    CVeskGameLevel* pkLevel = kInfo.m_pkLevel ? kInfo.m_pkLevel : m_pkDriver->GetLevel();
    auto* pkRace = dynamic_cast<CRaceGameLevel*>(pkLevel);
    if (pkOwn && pkRace) {
        // Positions are in game units, so the gap is divided by units per metre before it is
        // compared with ScanDistance. Example: with 2 units per metre, racers 120 units apart are
        // 60 m apart, which is not below 50, so the wait goes on.
        const float fUnits = CAIVehicleDriver::UnitsPerMetre(pkLevel);
        for (int i = 0; i < pkRace->GetRacingDrivers().GetCount(); ++i) {
            const auto* pkRacer = dynamic_cast<const CVehicleDriver*>(pkRace->GetRacingDrivers()[i].Get());
            const CVehicle* pkCar = pkRacer ? pkRacer->GetVehicle() : nullptr;
            // The loop does not stop at the first near racer; the flag only ever goes from true to
            // false, so later racers change nothing.
            if (pkCar && (pkCar->m_kPosition - pkOwn->m_kPosition).Length() / fUnits < m_fScanDistance) m_bEnabled = false;
        }
    }
    // The siren and stuck timers are handled even on the frame the wait ends, and also outside a
    // race level.
    if (CVehicleController* pkController = m_pkDriver->GetController()) pkController->SetSiren(false);
    m_pkDriver->ResetStuckTimers();
}
