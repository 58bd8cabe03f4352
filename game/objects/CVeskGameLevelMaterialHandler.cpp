/*
 * Reads numbered material sections from an INI file and adds each one to the physics world as a
 * material. CreateMaterial is the virtual point where a subclass builds the material object, and
 * ReadMaterials hands the ownership of each material to the world or deletes it.
 */
#include "game/objects/CVeskGameLevelMaterialHandler.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/physics/CPhysicalMaterial.h"
#include "game/physics/CPhysicalWorldManager.h"

CVeskGameLevelMaterialHandler::~CVeskGameLevelMaterialHandler() = default;

CPhysicalMaterial* CVeskGameLevelMaterialHandler::CreateMaterial(CVeskIniFile*, const VeskString& kName,
                                                                 float fFriction, float fElasticity) {
    return new CPhysicalMaterial(kName, fFriction, fElasticity);
}

void CVeskGameLevelMaterialHandler::ReadMaterials(CVeskIniFile* pkIni) {
    if (!pkIni || !m_pkWorld) return;
    // Numbering starts at 1 and stops at the first gap: with material1, material2 and material4,
    // material4 is never read.
    for (int n = 1;; ++n) {
        const VeskString kSectionName = VeskString::Format("material%d", n);
        const CVeskIniSection* pkSection = pkIni->FindSection(kSectionName.GetText());
        if (!pkSection) break;
        const VeskString kName = pkSection->GetString("name", "");
        const float fFriction = pkSection->GetFloat("friction", 0.0f);
        const float fElasticity = pkSection->GetFloat("elasticity", 0.0f);
        // A known name is skipped before anything is created; an empty name is looked up like any
        // other.
        if (m_pkWorld->FindMaterial(kName)) continue;
        CPhysicalMaterial* pkMaterial = CreateMaterial(pkIni, kName, fFriction, fElasticity);
        // A material the world refuses is deleted here; one it accepts stays with the world.
        if (pkMaterial && !m_pkWorld->AddMaterial(pkMaterial)) delete pkMaterial;
    }
}
