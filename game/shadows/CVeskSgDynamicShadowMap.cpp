/*
 * Sets up the two ways a shadow-map shadow is shown, a projected-shadow texture effect and a
 * textured four-vertex quad, which SetTexture feeds with one texture. Each Update and Hide first
 * takes the effect off every receiver slot and culls the quad. Update then, while enabled, has the
 * subclass fill the path for the current mode.
 */
#include "game/shadows/CVeskSgDynamicShadowMap.h"

#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgZBufferProperty.h"
#include "Libraries/vesksupport2/VeskMem.h"

namespace {

// Fills a VeskMem block of the list's size with the values in order; the block goes to the tri
// strip.
template <class T>
T* NewEngineArray(std::initializer_list<T> kValues) {
    auto* pkArray = static_cast<T*>(VeskMem::AllocObject(sizeof(T) * kValues.size()));
    size_t i = 0;
    for (const T& kValue : kValues) pkArray[i++] = kValue;
    return pkArray;
}

}  // namespace

CVeskSgDynamicShadowMap::CVeskSgDynamicShadowMap(CVeskGameObject* pkCaster) {
    SetCaster(pkCaster);
    m_spTextureEffect = new SgTextureEffect;
    m_spTextureEffect->SetTextureFilter(SgTexturingProperty::FILTER_BILERP);
    m_spTextureEffect->SetTextureClamp(SgTexturingProperty::CLAMP_S_CLAMP_T);
    m_spTextureEffect->SetTextureType(SgTextureEffect::PROJECTED_SHADOW);

    const SgPoint3 kZero;
    const SgColorA kWhite(1.0f, 1.0f, 1.0f, 1.0f);
    // Positions and the second array start at zero for the subclass to lay out; the texture
    // coordinates cover the unit square in strip order, which gives two triangles.
    m_spQuad = new SgTriStrip(NewEngineArray({kZero, kZero, kZero, kZero}), NewEngineArray({kZero, kZero, kZero, kZero}),
                              NewEngineArray({kWhite, kWhite, kWhite, kWhite}),
                              NewEngineArray({SgPoint2(0, 1), SgPoint2(0, 0), SgPoint2(1, 1), SgPoint2(1, 0)}), 2);
    m_spQuadNode = new SgNode;
    m_spQuadNode->AttachChild(m_spQuad);

    m_spQuadTexturing = new SgTexturingProperty;
    m_spQuadTexturing->SetApplyMode(0);
    m_spQuadTexturing->SetBaseTexture(nullptr);
    m_spQuadTexturing->SetBaseFilterMode(SgTexturingProperty::FILTER_BILERP);
    m_spQuadNode->AttachProperty(m_spQuadTexturing);
    auto* pkZBuffer = new SgZBufferProperty;
    pkZBuffer->SetZBufferTest(true);
    pkZBuffer->SetZBufferWrite(true);
    pkZBuffer->SetTestFunction(SgZBufferProperty::TEST_LESSEQUAL);
    m_spQuadNode->AttachProperty(pkZBuffer);
    // The quad multiplies the colour behind it by its texture.
    auto* pkAlpha = new SgAlphaProperty;
    pkAlpha->SetAlphaBlending(true);
    // Result = texel × destination + destination × 0, so a 0.5 grey texel halves the colour behind
    // it.
    pkAlpha->SetSrcBlendMode(SgAlphaProperty::ALPHA_DESTCOLOR);
    pkAlpha->SetDestBlendMode(SgAlphaProperty::ALPHA_ZERO);
    pkAlpha->SetAlphaTesting(false);
    m_spQuadNode->AttachProperty(pkAlpha);
    m_spQuadNode->UpdateProperties();
    m_spQuadNode->Update(0.0f, true);
}

CVeskSgDynamicShadowMap::~CVeskSgDynamicShadowMap() {
    DetachReceivers();
    m_spTextureEffect = nullptr;
    m_spTexture = nullptr;
    m_spQuadTexturing = nullptr;
    // A quad node hung under a parent is taken out first, so the parent stops drawing it.
    if (m_spQuadNode && m_spQuadNode->GetParent()) m_spQuadNode->GetParent()->DetachChild(m_spQuadNode);
    m_spQuadNode = nullptr;
    m_spQuad = nullptr;
}

void CVeskSgDynamicShadowMap::SetTexture(SgTexture* pkTexture) {
    m_spTexture = pkTexture;
    m_spQuadTexturing->SetBaseTexture(pkTexture);
    m_spTextureEffect->SetEffectTexture(pkTexture);
}

void CVeskSgDynamicShadowMap::DetachReceivers() {
    // Each filled slot loses the effect, has its effects refreshed and is emptied, so a repeated
    // call does nothing.
    for (SgNode*& pkNode : m_apkReceivers) {
        if (!pkNode) continue;
        pkNode->DetachEffect(m_spTextureEffect);
        pkNode->UpdateEffects();
        pkNode = nullptr;
    }
}

void CVeskSgDynamicShadowMap::Update(float) {
    DetachReceivers();
    m_spQuadNode->SetAppCulled(true);
    if (!m_bEnabled) return;
    if (m_iShadowMode == MODE_DYNAMIC_TEXTURE) {
        UpdateDynamicTexture();
    } else {
        m_spQuadNode->SetAppCulled(false);
        UpdateQuad();
    }
}

void CVeskSgDynamicShadowMap::SetEnabled(bool bOn) {
    // The mode is read at call time; if the mode changes later, the other path's switch stays as
    // it was.
    if (m_iShadowMode == MODE_QUAD) {
        m_spQuadNode->SetAppCulled(!bOn);
    } else {
        m_spTextureEffect->SetSwitch(bOn);
    }
}

void CVeskSgDynamicShadowMap::Hide() {
    DetachReceivers();
    m_spQuadNode->SetAppCulled(true);
}
