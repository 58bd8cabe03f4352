#pragma once
// The game's informant: the triggers of props fire for the cars of human players only.
#include "game/props/CTriggerInformant.h"

class CAppTriggerInformant : public CTriggerInformant {
public:
    ~CAppTriggerInformant() override;
    bool ShouldFire(CVeskGameObjectTrigger* pkTrigger, CPhysicalObject* pkEntering) override;
};
