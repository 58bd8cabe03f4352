#pragma once
// The base of the vehicle types: a race entity type whose instances come from the derived types.
#include "game/world/CRaceGameObjectEntityType.h"

class CVehicleBaseType : public CRaceGameObjectEntityType {
public:
    explicit CVehicleBaseType(const VeskString& kName);
    ~CVehicleBaseType() override;

    // None: the derived types make their vehicles.
    CVeskGameObject* NewInstance(const VeskString& kName) override;
};
