#include "game/vehicles/sound/CAudibleVehicleEngineOnFire.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "Libraries/vesksupport2/VeskNumberText.h"
#include "game/vehicles/sound/CAudibleVehicle.h"

namespace {

// The highest whole number among the keys of the section; -1 when none is one.
int HighestStepKey(const CVeskIniSection* pkList) {
    int iHighest = -1;
    for (int i = 0; i < pkList->GetEntryCount(); ++i) {
        const VeskString kKey = VeskIniEntryKey(*pkList->GetEntry(i));
        int iKey = 0;
        if (VeskTextToInt(kKey.GetText(), iKey) && iKey > iHighest) iHighest = iKey;
    }
    return iHighest;
}

}  // namespace

CAudibleVehicleEngineOnFire::CAudibleVehicleEngineOnFire() = default;

CAudibleVehicleEngineOnFire::~CAudibleVehicleEngineOnFire() {
    for (int i = 0; i < m_kSteps.GetCount(); ++i) delete m_kSteps[i];
    m_kSteps.Clear(true);
}

bool CAudibleVehicleEngineOnFire::Load(CVeskIniFile* pkIni, CSndListenerId kListener) {
    const char* pcFile = pkIni->GetPath().GetText();
    CVeskIniSection* pkList = pkIni->GetOrAddSection("EngineOnFireSteps");
    int iCount = VeskSectionIntOrAdd(pkList, "COUNT", pkList->GetEntryCount(), pcFile);
    // Each missing step key is written empty: a count far beyond the keys the section has would
    // only fill the file. Steps past its highest numbered key could never name a section.
    if (iCount > pkList->GetEntryCount()) {
        const int iRead = HighestStepKey(pkList) + 1;
        VeskErrorLog(VeskString::Format("%s: [EngineOnFireSteps] COUNT=%d is more than the section's %d entries; %d "
                                        "steps read",
                                        pcFile, iCount, pkList->GetEntryCount(), iRead)
                         .GetText());
        iCount = iRead;
    }
    for (int i = 0; i < iCount; ++i) {
        const VeskString kName = pkList->GetStringOrAdd(VeskString::Format("%d", i).GetText(), "");
        // A step without a section name has nothing to read.
        if (kName.IsEmpty()) continue;
        CVeskIniSection* pkSection = pkIni->GetOrAddSection(kName.GetText());
        auto* pkStep = new Step;
        pkStep->m_spSound = CAudibleVehicle::CreateSound(pkSection->GetStringOrAdd("Sound", ""), kListener);
        pkStep->m_fVolume = VeskSectionFloatOrAdd(pkSection, "Volume", 100.0f, pcFile);
        pkStep->m_fMinimalDamage = VeskSectionFloatOrAdd(pkSection, "MinimalDamage", 1.0f, pcFile);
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
