/*
 * Implements the glowable geometry. The node constructor picks a kind and the first geometry
 * child. SetGeometry then runs Prepare, which makes the texturing property this object's own and
 * puts in a glow map that samples like the base map. SetGlowing later only switches that map's
 * texture between the base texture and null.
 */
#include "game/effects/CGlowableObject.h"

#include "game/effects/VehicleEffectKind.h"
#include "shell/CVeskSgNodeIni.h"

CGlowableObject::CGlowableObject() : m_iKind(kEffectNone) {}

CGlowableObject::CGlowableObject(SgNode* pkNode) : m_iKind(kEffectNone) {
    SetKind(pkNode);
    // Only the first direct child that is geometry is taken. A null node leaves no geometry and
    // kind none.
    for (unsigned int i = 0; pkNode && i < pkNode->GetArrayCount(); ++i) {
        if (auto* pkGeometry = SgDynamicCast<SgGeometry>(pkNode->GetAt(i))) {
            SetGeometry(pkGeometry);
            break;
        }
    }
}

CGlowableObject::~CGlowableObject() {
    m_pkGlowMap = nullptr;
    m_spTexturing = nullptr;
    m_spGeometry = nullptr;
}

void CGlowableObject::SetKind(SgNode* pkNode) {
    if (!pkNode) {
        m_iKind = kEffectNone;
        return;
    }
    const int iNameKind = GetVehicleEffectKind(pkNode->GetName());
    const VeskString kLight = GetNodeIniValue(pkNode, "glowobject", "lightname", "");
    const int iLightKind = GetVehicleEffectKind(kLight.GetText());
    // If the light name gives none and the node name gives a kind, the node name's kind is used.
    // Otherwise the light name's kind wins, even when both are none.
    m_iKind = iLightKind == kEffectNone && iNameKind != kEffectNone ? iNameKind : iLightKind;
}

void CGlowableObject::SetGeometry(SgGeometry* pkGeometry) {
    m_spGeometry = pkGeometry;
    Prepare();
}

void CGlowableObject::Prepare() {
    SgGeometry* pkGeometry = m_spGeometry;
    if (!pkGeometry) return;
    SgPointer<SgTexturingProperty> spTexturing =
        static_cast<SgTexturingProperty*>(pkGeometry->GetProperty(SgProperty::TEXTURING));
    if (!spTexturing) return;
    // Held by the geometry's list and now by us: anything beyond is another geometry's use, which
    // must not glow with this one.
    if (spTexturing != m_spTexturing && spTexturing->GetRefCount() > 2) {
        SgPointer<SgObject> spCopy = spTexturing->Clone();
        auto* pkCopy = SgDynamicCast<SgTexturingProperty>(spCopy.Get());
        // When the clone is not a texturing property, the geometry keeps the shared property and
        // m_spTexturing keeps its previous value.
        if (!pkCopy) return;
        pkGeometry->DetachProperty(spTexturing);
        pkGeometry->AttachProperty(pkCopy);
        spTexturing = pkCopy;
    }
    m_spTexturing = spTexturing;
    const SgTexturingProperty::Map* pkBase = spTexturing->GetBaseMap();
    if (!pkBase) return;
    auto* pkGlow = new SgTexturingProperty::Map;
    pkGlow->SetClampMode(pkBase->GetClampMode());
    pkGlow->SetFilterMode(pkBase->GetFilterMode());
    pkGlow->SetTextureIndex(pkBase->GetTextureIndex());
    // The old glow map is fetched before SetMap so that it is deleted only once the new map is in
    // place. If SetMap refuses, the new map is deleted and the old one stays.
    SgTexturingProperty::Map* pkOld =
        SgTexturingProperty::GLOW_INDEX < spTexturing->GetMapCount() ? spTexturing->GetMap(SgTexturingProperty::GLOW_INDEX)
                                                                     : nullptr;
    if (!spTexturing->SetMap(SgTexturingProperty::GLOW_INDEX, pkGlow)) {
        delete pkGlow;
        return;
    }
    delete pkOld;
    m_pkGlowMap = pkGlow;
    // A glow switched on before Prepare shows at once; otherwise the new map stays empty until
    // SetGlowing.
    if (m_bGlowing) pkGlow->SetTexture(pkBase->GetTexture());
    pkGeometry->UpdateProperties();
}

void CGlowableObject::SetGlowing(bool bGlowing) {
    // Repeating the current value does nothing. The flag is recorded even without a glow map, so a
    // later Prepare picks it up.
    if (bGlowing == m_bGlowing) return;
    m_bGlowing = bGlowing;
    if (!m_pkGlowMap || !m_spTexturing) return;
    const SgTexturingProperty::Map* pkBase = m_spTexturing->GetBaseMap();
    m_pkGlowMap->SetTexture(bGlowing && pkBase ? pkBase->GetTexture() : nullptr);
}
