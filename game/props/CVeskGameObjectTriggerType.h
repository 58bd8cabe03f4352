#pragma once
// Makes generic triggers, registered as "Trigger": the phantom with [Trigger] "CustomValue" as its
// event word and the values of [TriggerTargets] as the names of its targets. A trigger is never
// drawn.
#include "game/objects/CVeskGameObjectPhantomType.h"

class CVeskGameObjectTriggerType : public CVeskGameObjectPhantomType {
public:
    CVeskGameObjectTriggerType();
    ~CVeskGameObjectTriggerType() override;

    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    CVeskGameObject* NewInstance(const VeskString& kName) override;
};
