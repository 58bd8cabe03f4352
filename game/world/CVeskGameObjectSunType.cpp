/*
 * Makes a light the level's sun by registering it with the level's shadow renderer, and takes it
 * out again on removal from the level or on destruction. Suns come from two places. CreateObject
 * handles a level node whose first child is a light, with flags read from the node's [LIGHTING]
 * keys. CreateSunForLight takes a light directly, with ready-made flags. The sun keeps a raw
 * renderer pointer and clears it on removal, so after OnRemovedFromLevel the destructor does
 * nothing.
 */
#include "game/world/CVeskGameObjectSunType.h"

#include "Libraries/SgSDK/render/SgLight.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/shadows/CVeskSgShadowRenderer.h"

namespace {

struct LightingKey {
    const char* pcKey;
    uint32_t uiFlag;
};
// ReadLightingFlags walks this table in order; a key added here is read with no other change.
constexpr LightingKey kLightingKeys[] = {
    {"Dynamic", CVeskGameObjectSunType::FLAG_DYNAMIC},
    {"CastRuntimeShadowMaps", CVeskGameObjectSunType::FLAG_CAST_RUNTIME_SHADOW_MAPS},
    {"CastRuntimeSgLightingOnDynamic", CVeskGameObjectSunType::FLAG_CAST_RUNTIME_LIGHTING_ON_DYNAMIC},
    {"CastRuntimeSgLightingOnStatic", CVeskGameObjectSunType::FLAG_CAST_RUNTIME_LIGHTING_ON_STATIC},
};

}  // namespace

CVeskGameObjectSun::CVeskGameObjectSun(const VeskString& kName, CVeskGameObjectType* pkType,
                                       CVeskSgShadowRenderer* pkRenderer, SgLight* pkLight, uint32_t uiFlags)
    : CVeskGameObject(kName, pkType), m_pkShadowRenderer(pkRenderer) {
    // A null renderer means no registration, and then the sun never calls RemoveSun.
    if (m_pkShadowRenderer) m_pkShadowRenderer->SetSun(pkLight, uiFlags);
}

CVeskGameObjectSun::~CVeskGameObjectSun() {
    if (m_pkShadowRenderer) m_pkShadowRenderer->RemoveSun();
}

void CVeskGameObjectSun::OnRemovedFromLevel() {
    CVeskGameLevel* pkLevel = GetLevel();
    // Only a renderer the level still owns is told; a different one is left alone. The pointer is
    // then cleared either way, so the destructor cannot remove the sun a second time.
    if (m_pkShadowRenderer && pkLevel && pkLevel->GetShadowRenderer() == m_pkShadowRenderer)
        m_pkShadowRenderer->RemoveSun();
    m_pkShadowRenderer = nullptr;
    CVeskGameObject::OnRemovedFromLevel();
}

CVeskGameObjectSunType::CVeskGameObjectSunType() : CVeskGameObjectType(TYPE_NAME) {}

CVeskGameObjectSunType::~CVeskGameObjectSunType() = default;

uint32_t CVeskGameObjectSunType::ReadLightingFlags(CVeskIniFile* pkIni) {
    uint32_t uiFlags = 0;
    // Without a [LIGHTING] section the flags are 0.
    if (!pkIni || !pkIni->FindSection("LIGHTING")) return uiFlags;
    for (const LightingKey& kKey : kLightingKeys) {
        VeskString kValue;
        pkIni->GetString(kValue, "LIGHTING", kKey.pcKey, "0");
        // E.g. "Dynamic=1" with "CastRuntimeShadowMaps=2" gives only FLAG_DYNAMIC, since only a
        // value of exactly 1 counts.
        if (kValue.ToInt() == 1) uiFlags |= kKey.uiFlag;
    }
    return uiFlags;
}

CVeskGameObject* CVeskGameObjectSunType::CreateObject(CVeskGameObjectDescription kDescription) {
    SgNode* pkNode = kDescription.m_spNode;
    auto* pkLight = pkNode && pkNode->GetArrayCount() > 0 ? SgDynamicCast<SgLight>(pkNode->GetAt(0)) : nullptr;
    if (!pkLight) return nullptr;
    // E.g. node "SunLight" with created count 3 gives "SunLight_3"; a nameless node gives "_3".
    const VeskString kName =
        VeskString::Format("%s_%d", pkNode->GetName() ? pkNode->GetName() : "", GetCreatedCount());
    // The description's level wins; the type's own level is the fallback.
    CVeskGameLevel* pkLevel = kDescription.m_pkLevel ? kDescription.m_pkLevel : GetLevel();
    return new CVeskGameObjectSun(kName, this, pkLevel ? pkLevel->GetShadowRenderer() : nullptr, pkLight,
                                  ReadLightingFlags(kDescription.m_pkIni));
}

CVeskGameObjectSun* CreateSunForLight(SgLight* pkLight, int iFlags, const CVeskGameFrameInfo& kInfo) {
    CVeskGameLevel* pkLevel = kInfo.m_pkLevel;
    CVeskGameObjectType* pkType = pkLevel ? pkLevel->FindObjectType(CVeskGameObjectSunType::TYPE_NAME) : nullptr;
    if (!pkType || !pkLight) return nullptr;
    auto* pkSun = new CVeskGameObjectSun(VeskString::Format("Sun%d", pkType->GetCreatedCount()), pkType,
                                         pkLevel->GetShadowRenderer(), pkLight, static_cast<uint32_t>(iFlags));
    pkLight->DetachAllAffectedNodes();
    return pkSun;
}
