#pragma once
// Registers a level's surface materials ("material.ini": sections "material1", "material2", ...
// with name, friction and elasticity) with the level's physics world.
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/VeskString.h"

class CPhysicalMaterial;
class CPhysicalWorldManager;
class CVeskIniFile;

class CVeskGameLevelMaterialHandler : public CVeskRC {
public:
    explicit CVeskGameLevelMaterialHandler(CPhysicalWorldManager* pkWorld) : m_pkWorld(pkWorld) {}
    ~CVeskGameLevelMaterialHandler() override;

    // The material a section describes; the file is there for handlers that read more keys.
    virtual CPhysicalMaterial* CreateMaterial(CVeskIniFile* pkIni, const VeskString& kName, float fFriction,
                                              float fElasticity);
    // Reads "material1", "material2", ... up to the first missing number and adds every material
    // whose name the world does not know yet; a known name keeps its first definition.
    void ReadMaterials(CVeskIniFile* pkIni);

    CPhysicalWorldManager* GetWorld() const { return m_pkWorld; }

private:
    CPhysicalWorldManager* m_pkWorld;
};
