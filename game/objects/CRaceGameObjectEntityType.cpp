/*
 * Forwards the name to the entity-type base; construction and destruction add nothing of their
 * own.
 */
#include "game/objects/CRaceGameObjectEntityType.h"

CRaceGameObjectEntityType::CRaceGameObjectEntityType(const VeskString& kName) : CVeskGameObjectEntityType(kName) {}

CRaceGameObjectEntityType::~CRaceGameObjectEntityType() = default;
