#include "game/vehicles/sound/CAudibleVehicleEngineOnFire.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/vehicles/sound/CAudibleVehicle.h"

CAudibleVehicleEngineOnFire::CAudibleVehicleEngineOnFire() = default;

CAudibleVehicleEngineOnFire::~CAudibleVehicleEngineOnFire() {
    for (int i = 0; i < m_kSteps.GetCount(); ++i) delete m_kSteps[i];
    m_kSteps.Clear(true);
}

bool CAudibleVehicleEngineOnFire::Load(CVeskIniFile* pkIni, CSndListenerId kListener) {
    CVeskIniSection* pkList = pkIni->GetOrAddSection("EngineOnFireSteps");
    const int iCount = pkList->GetIntOrAdd("COUNT", pkList->GetEntryCount());
    for (int i = 0; i < iCount; ++i) {
        const VeskString kName = pkList->GetStringOrAdd(VeskString::Format("%d", i).GetText(), "");
        // A step without a section name has nothing to read.
        if (kName.IsEmpty()) continue;
        CVeskIniSection* pkSection = pkIni->GetOrAddSection(kName.GetText());
        auto* pkStep = new Step;
        pkStep->m_spSound = CAudibleVehicle::CreateSound(pkSection->GetStringOrAdd("Sound", ""), kListener);
        pkStep->m_fVolume = pkSection->GetFloatOrAdd("Volume", 100.0f);
        pkStep->m_fMinimalDamage = pkSection->GetFloatOrAdd("MinimalDamage", 1.0f);
        m_kSteps.Add(pkStep);
    }
    m_bLoaded = true;
    return true;
}

CSndSource* CAudibleVehicleEngineOnFire::GetCurrentSound() const {
    return m_iCurrentStep >= 0 && m_iCurrentStep < m_kSteps.GetCount() ? m_kSteps[m_iCurrentStep]->m_spSound.Get()
                                                                       : nullptr;
}

void CAudibleVehicleEngineOnFire::SetDamage(float fDamage) {
    if (fDamage == m_fLastDamage) return;
    m_fLastDamage = fDamage;
    int iStep = -1;
    for (int i = m_kSteps.GetCount() - 1; i >= 0; --i) {
        if (m_kSteps[i]->m_fMinimalDamage <= fDamage) {
            iStep = i;
            break;
        }
    }
    if (iStep == m_iCurrentStep) return;
    m_iCurrentStep = iStep;
    // The step's volume is a percentage like the other sound settings; the source takes a factor.
    if (CSndSource* pkSound = GetCurrentSound()) pkSound->SetVolume(m_kSteps[iStep]->m_fVolume * 0.01f);
}

void CAudibleVehicleEngineOnFire::Update() {
    if (CSndSource* pkSound = GetCurrentSound()) pkSound->Play(true);
}

void CAudibleVehicleEngineOnFire::SetPosition(const SgPoint3& kPosition) {
    if (CSndSource* pkSound = GetCurrentSound()) pkSound->SetPosition(kPosition);
}

void CAudibleVehicleEngineOnFire::SetVelocity(const SgPoint3& kVelocity) {
    if (CSndSource* pkSound = GetCurrentSound()) pkSound->SetVelocity(kVelocity);
}

void CAudibleVehicleEngineOnFire::StopCurrent() {
    if (CSndSource* pkSound = GetCurrentSound()) pkSound->Stop();
}
