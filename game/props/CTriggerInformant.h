#pragma once
// Decides whether a trigger fires for the physical object that entered it.
#include "Libraries/vesksupport2/CVeskRC.h"

class CPhysicalObject;
class CVeskGameObjectTrigger;

class CTriggerInformant : public CVeskRC {
public:
    ~CTriggerInformant() override;
    virtual bool ShouldFire(CVeskGameObjectTrigger* pkTrigger, CPhysicalObject* pkEntering) = 0;
};
