/*
 * Passes the name and type straight to the entity base and adds nothing; the destructor is
 * defaulted.
 */
#include "game/objects/CRaceGameObjectEntity.h"

CRaceGameObjectEntity::CRaceGameObjectEntity(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskGameObjectEntity(kName, pkType) {}

CRaceGameObjectEntity::~CRaceGameObjectEntity() = default;
