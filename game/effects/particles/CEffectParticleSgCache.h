#pragma once
// The render properties the effect particle systems of a level share, each made on first use and
// then handed to every description that asks for the same: texturing per texture, alpha per blend
// mode and sorter priority, one stencil for double-sided drawing, one depth state and one
// vertex-colour state. Owned by the particle system effect type.
#include <cstdint>

#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/core/SgTMap.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgStencilProperty.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "Libraries/SgSDK/render/SgZBufferProperty.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"

class CVeskIniSection;
class CVeskSgTextureCache;
class SgTexture;

class CEffectParticleSgCache : public CVeskRC {
public:
    static constexpr int BLEND_MODE_COUNT = 4;
    static constexpr int SORTER_PRIORITY_COUNT = 4;

    // Without a texture cache the cache makes its own.
    explicit CEffectParticleSgCache(CVeskSgTextureCache* pkTextureCache = nullptr);
    ~CEffectParticleSgCache() override;

    // Appends what the section asks for, in this order: the texturing of "Texture" (a name with
    // '\', '/' or ':' as it stands, else from the bitmaps folder), the alpha of "BlendMode" and
    // "SorterPriority", the stencil when "DoubleSided", then always the depth and the vertex
    // colour state. A null section asks for the defaults.
    void AddProperties(const CVeskIniSection* pkSection, CVeskArray<SgPointer<SgProperty>>& kList);

    // A blend mode outside 0..3 uses 0, a sorter priority outside 0..3 uses 2.
    SgAlphaProperty* GetAlphaProperty(int iBlendMode, int iSorterPriority);
    SgTexturingProperty* GetTexturingProperty(SgTexture* pkTexture);
    SgStencilProperty* GetStencilProperty();
    SgZBufferProperty* GetZBufferProperty();
    SgVertexColorProperty* GetVertexColorProperty();
    CVeskSgTextureCache* GetTextureCache() const { return m_spTextureCache.Get(); }

private:
    CVeskRCPtr<CVeskSgTextureCache> m_spTextureCache;
    SgPointer<SgZBufferProperty> m_spZBuffer;
    SgPointer<SgVertexColorProperty> m_spVertexColor;
    SgPointer<SgAlphaProperty> m_aaspAlpha[BLEND_MODE_COUNT][SORTER_PRIORITY_COUNT];
    SgPointer<SgStencilProperty> m_spStencil;
    SgTMap<intptr_t, SgPointer<SgTexturingProperty>> m_kTexturing{37};
};
