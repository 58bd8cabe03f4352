#pragma once
// The entity of a race: the base of vehicles, sirens, props and spawn points. It adds the material
// type that props set from their "MaterialType" key and that picks the vehicles' collision sounds
// (entry material type + 1 of their list, entry 0 outside it).
#include <cstdint>

#include "game/objects/CVeskGameObjectEntity.h"

class CRaceGameObjectEntity : public CVeskGameObjectEntity {
public:
    CRaceGameObjectEntity(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CRaceGameObjectEntity() override;

    int32_t GetMaterialType() const { return m_iMaterialType; }
    void SetMaterialType(int32_t iMaterialType) { m_iMaterialType = iMaterialType; }

private:
    int32_t m_iMaterialType = 0;
};
