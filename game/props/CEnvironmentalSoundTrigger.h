#pragma once
// A volume that gives the sounds of a car entering it its reverb type ([Properties] "ReverbType");
// the car keeps it until it enters another such volume. Registered as "EnvironmentalSoundTrigger".
#include <cstdint>

#include "game/objects/CVeskGameObjectPhantom.h"
#include "game/objects/CVeskGameObjectPhantomType.h"

class CEnvironmentalSoundTrigger : public CVeskGameObjectPhantom {
public:
    CEnvironmentalSoundTrigger(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CEnvironmentalSoundTrigger() override;

    void OnPhantomEnter(CPhysicalObject* pkOther, PkPhantom* pkController) override;
    void OnPhantomLeave(CPhysicalObject* pkOther, PkPhantom* pkController) override;

    int32_t m_iReverbType = 0;
};

class CEnvironmentalSoundTriggerType : public CVeskGameObjectPhantomType {
public:
    CEnvironmentalSoundTriggerType();
    ~CEnvironmentalSoundTriggerType() override;

    // The volume is always a physical, undrivable phantom without graphics, whatever the node says.
    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    CVeskGameObject* NewInstance(const VeskString& kName) override;
};
