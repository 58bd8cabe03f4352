#pragma once
// A shadow that owns a shadow texture and shows it one of two ways: mode 0 as a projected texture
// effect that the visibility manager hands to the receivers it reaches (the renderer multiplies
// them by the texture), mode 1 as a textured rectangle on the ground plane under the caster,
// multiplied over what lies behind it. What the texture holds and where the rectangle lies is the
// subclass's.
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/geometry/SgTriStrip.h"
#include "Libraries/SgSDK/render/SgTexture.h"
#include "Libraries/SgSDK/render/SgTextureEffect.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "game/shadows/CVeskSgDynamicShadow.h"

class CVeskSgDynamicShadowMap : public CVeskSgDynamicShadow {
public:
    enum ShadowMode : int32_t { MODE_DYNAMIC_TEXTURE = 0, MODE_QUAD = 1 };
    static constexpr int MAX_RECEIVERS = 16;

    explicit CVeskSgDynamicShadowMap(CVeskGameObject* pkCaster);
    ~CVeskSgDynamicShadowMap() override;

    // Receivers let go and the quad hidden; then, while enabled, the texture effect (mode 0) or
    // the quad shown and laid out (mode 1).
    void Update(float fDt) override;
    // Mode 1 shows or hides the quad; mode 0 switches the effect.
    void SetEnabled(bool bOn) override;
    void Hide() override;
    virtual void UpdateDynamicTexture() = 0;
    virtual void UpdateQuad() = 0;

    SgTextureEffect* GetTextureEffect() const { return m_spTextureEffect; }
    SgTriStrip* GetQuad() const { return m_spQuad; }
    SgNode* GetQuadNode() const { return m_spQuadNode; }
    SgTexture* GetTexture() const { return m_spTexture; }
    SgNode* GetReceiver(int iIndex) const { return m_apkReceivers[iIndex]; }
    void SetReceiver(int iIndex, SgNode* pkNode) { m_apkReceivers[iIndex] = pkNode; }

protected:
    // The texture of the quad's base map and of the effect.
    void SetTexture(SgTexture* pkTexture);
    void DetachReceivers();

    SgPointer<SgTextureEffect> m_spTextureEffect;
    SgPointer<SgTriStrip> m_spQuad;
    SgPointer<SgNode> m_spQuadNode;
    SgPointer<SgTexture> m_spTexture;
    SgPointer<SgTexturingProperty> m_spQuadTexturing;
    SgNode* m_apkReceivers[MAX_RECEIVERS] = {};
};
