/*
 * Constructs and destroys the race entity, handing name and type to the base.
 */
#include "game/world/CRaceGameObjectEntity.h"

CRaceGameObjectEntity::CRaceGameObjectEntity(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskGameObjectEntity(kName, pkType) {}

CRaceGameObjectEntity::~CRaceGameObjectEntity() = default;
