#pragma once
// A trigger volume that sends its event word to named objects of the level when an object its
// informant accepts enters it. Targets are bound by exact node name once the level's objects
// exist; objects carried by another object (with an update parent) are never targets.
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/objects/CVeskGameObjectPhantom.h"
#include "game/props/CTriggerInformant.h"

class CVeskGameObjectTrigger : public CVeskGameObjectPhantom {
public:
    CVeskGameObjectTrigger(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVeskGameObjectTrigger() override;

    void Update(const CVeskGameFrameInfo& kInfo) override;
    void OnLevelCreated() override;
    void OnPhantomEnter(CPhysicalObject* pkOther, PkPhantom* pkController) override;
    void OnPhantomLeave(CPhysicalObject* pkOther, PkPhantom* pkController) override;
    // False without an informant.
    virtual bool ShouldFire(CPhysicalObject* pkEntering);

    void SetInformant(CTriggerInformant* pkInformant) { m_spInformant = pkInformant; }
    CTriggerInformant* GetInformant() const { return m_spInformant.Get(); }
    void SetCustomValue(const VeskString& kValue) { m_kCustomValue = kValue; }
    const VeskString& GetCustomValue() const { return m_kCustomValue; }
    void AddTargetName(const VeskString& kName) { m_kTargetNames.Add(kName); }
    // The names not bound yet.
    const CVeskArray<VeskString>& GetTargetNames() const { return m_kTargetNames; }
    const CVeskArray<CVeskObjectRef>& GetTargets() const { return m_kTargets; }

private:
    CVeskArray<VeskString> m_kTargetNames;
    CVeskRCPtr<CTriggerInformant> m_spInformant;
    VeskString m_kCustomValue;
    CVeskArray<CVeskObjectRef> m_kTargets;
};
