/*
 * Builds and caches the scene-graph render properties for particle descriptions. AddProperties
 * reads a description's INI section and appends the shared properties it asks for. Each Get method
 * makes its property on first call and returns the same one afterward: alpha per blend mode and
 * sorter priority, texturing per texture pointer, and single stencil, depth and vertex-colour
 * properties.
 */
#include "game/effects/particles/CEffectParticleSgCache.h"

#include <cstring>

#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/effects/particles/ParticleRenderProperties.h"
#include "shell/CVeskSgApplication.h"
#include "shell/CVeskSgTextureCache.h"

CEffectParticleSgCache::CEffectParticleSgCache(CVeskSgTextureCache* pkTextureCache)
    : m_spTextureCache(pkTextureCache ? pkTextureCache : new CVeskSgTextureCache) {}

CEffectParticleSgCache::~CEffectParticleSgCache() = default;

void CEffectParticleSgCache::AddProperties(const CVeskIniSection* pkSection, CVeskArray<SgPointer<SgProperty>>& kList) {
    const VeskString kTexture = VeskIniSectionGetString(pkSection, "Texture", "");
    if (!kTexture.IsEmpty()) {
        const char* pcName = kTexture.GetText();
        // A name that says where it lies is taken as it stands.
        const bool bHasPath = std::strpbrk(pcName, "\\/:") != nullptr;
        // A bare name is looked up under the "bitmaps" data folder.
        const VeskString kPath = bHasPath ? kTexture : CVeskSgApplication::DataPath("bitmaps", pcName);
        // The texture cache resolves the path, and the texturing property is shared per resulting
        // texture.
        kList.Add(SgPointer<SgProperty>(GetTexturingProperty(m_spTextureCache->GetTexture(kPath.GetText()))));
    }
    kList.Add(SgPointer<SgProperty>(GetAlphaProperty(VeskIniSectionGetInt(pkSection, "BlendMode", 0),
                                                     VeskIniSectionGetInt(pkSection, "SorterPriority", 2))));
    if (VeskIniSectionGetBool(pkSection, "DoubleSided", false)) kList.Add(SgPointer<SgProperty>(GetStencilProperty()));
    kList.Add(SgPointer<SgProperty>(GetZBufferProperty()));
    kList.Add(SgPointer<SgProperty>(GetVertexColorProperty()));
}

SgAlphaProperty* CEffectParticleSgCache::GetAlphaProperty(int iBlendMode, int iSorterPriority) {
    // Out-of-range values are clamped to the defaults, so the array index stays within 0..3.
    if (iBlendMode < 0 || iBlendMode >= BLEND_MODE_COUNT) iBlendMode = 0;
    if (iSorterPriority < 0 || iSorterPriority >= SORTER_PRIORITY_COUNT) iSorterPriority = 2;
    // The sorter priority is set only when the slot's property is first made.
    SgPointer<SgAlphaProperty>& rspAlpha = m_aaspAlpha[iBlendMode][iSorterPriority];
    if (!rspAlpha) {
        rspAlpha = NewParticleAlphaProperty(iBlendMode);
        rspAlpha->SetSorterPriority(iSorterPriority);
    }
    return rspAlpha;
}

SgTexturingProperty* CEffectParticleSgCache::GetTexturingProperty(SgTexture* pkTexture) {
    SgPointer<SgTexturingProperty> spTexturing;
    // The key is the texture's address, so every request for the same texture object gets the same
    // property.
    const intptr_t iKey = reinterpret_cast<intptr_t>(pkTexture);
    if (!m_kTexturing.GetAt(iKey, spTexturing)) {
        spTexturing = new SgTexturingProperty;
        spTexturing->SetApplyMode(2);
        spTexturing->SetBaseTexture(pkTexture);
        spTexturing->SetBaseFilterMode(SgTexturingProperty::FILTER_BILERP);
        m_kTexturing.SetAt(iKey, spTexturing);
    }
    return spTexturing;
}

SgStencilProperty* CEffectParticleSgCache::GetStencilProperty() {
    if (!m_spStencil) {
        m_spStencil = new SgStencilProperty;
        m_spStencil->SetStencilOn(false);
        // Stencil testing is off, and both faces are drawn.
        m_spStencil->SetDrawMode(SgStencilProperty::DRAW_BOTH);
    }
    return m_spStencil;
}

SgZBufferProperty* CEffectParticleSgCache::GetZBufferProperty() {
    // Made on first call and shared from then on, like the vertex-colour state below.
    if (!m_spZBuffer) m_spZBuffer = NewParticleDepthProperty();
    return m_spZBuffer;
}

SgVertexColorProperty* CEffectParticleSgCache::GetVertexColorProperty() {
    if (!m_spVertexColor) m_spVertexColor = NewParticleVertexColorProperty();
    return m_spVertexColor;
}
