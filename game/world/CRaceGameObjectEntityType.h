#pragma once
// The base of the race's entity types (vehicles, sirens, dedicated props, spawn points).
#include "game/objects/CVeskGameObjectEntityType.h"

class CRaceGameObjectEntityType : public CVeskGameObjectEntityType {
public:
    explicit CRaceGameObjectEntityType(const VeskString& kName);
    ~CRaceGameObjectEntityType() override;
};
