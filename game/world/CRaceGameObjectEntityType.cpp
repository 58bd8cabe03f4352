/*
 * Constructs the race entity type from its name; destruction adds nothing to the base.
 */
#include "game/world/CRaceGameObjectEntityType.h"

CRaceGameObjectEntityType::CRaceGameObjectEntityType(const VeskString& kName) : CVeskGameObjectEntityType(kName) {}

CRaceGameObjectEntityType::~CRaceGameObjectEntityType() = default;
