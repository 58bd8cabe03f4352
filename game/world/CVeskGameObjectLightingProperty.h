#pragma once
// A moving game object's share of the level's run-time lighting and its dynamic shadows. From the
// [Lighting] section of the object's INI text it makes one fixed shadow (a projected quad or a
// shadow volume) or takes up to two real-time shadow maps from the level's shadow renderer, one
// per light that reaches the object. Every frame it attaches the object's node to the lights that
// reach it and claims, places and fades its shadows through two slots.
#include <cstdint>
#include <memory>

#include "Libraries/SgSDK/core/SgPlane.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/objects/CVeskGameObjectProperty.h"

class CVeskGameObject;
class CVeskSgDynamicShadow;
class CVeskSgShadowRenderer;
class SgAVObject;
class SgDynamicEffect;

class CVeskGameObjectLightingProperty : public CVeskGameObjectProperty {
public:
    enum ShadowType : int32_t { SHADOW_NONE = 0, SHADOW_MAP = 1, SHADOW_QUAD = 2, SHADOW_VOLUME = 3 };
    static constexpr int SLOT_COUNT = 2;
    // The sun casts a shadow map only on objects it lights more than this.
    static constexpr float SUN_MAP_LEVEL = 0.3f;

    // One shadow in use: its light (none for the fixed shadow) and the shadow renderer's frame in
    // which it was last claimed.
    struct Slot {
        CVeskSgDynamicShadow* m_pkShadow = nullptr;
        SgDynamicEffect* m_pkLight = nullptr;
        uint32_t m_uiStamp = 0;
    };

    CVeskGameObjectLightingProperty(SgAVObject* pkNode, CVeskSgShadowRenderer* pkShadowRenderer, CVeskGameObject* pkCaster);
    ~CVeskGameObjectLightingProperty() override;

    // Reads [Lighting]; empties both slots and makes the fixed shadow of the type.
    void Load(CVeskIniFile* pkIni) override;
    // Lights the node when it is lit this frame and receives run-time lighting, then claims,
    // places and fades the shadows.
    void Update(const CVeskGameFrameInfo& kInfo) override;
    // Enabled: the shadows get the shadows-enabled switch; disabled: everything off.
    void Apply() override;

    void SetShadowsEnabled(bool bOn);
    void SetShadowCaster(CVeskGameObject* pkCaster);
    bool IsNotShadowMap() const { return m_iShadowType != SHADOW_MAP; }

    void SetEnabled(bool bOn) { m_bEnabled = bOn; }
    void SetLitThisFrame(bool bLit) { m_bLitThisFrame = bLit; }
    void SetLightLevel(float fLevel) { m_fLightLevel = fLevel; }
    void SetLightAngle(float fAngle) { m_fLightAngle = fAngle; }

    int32_t GetShadowType() const { return m_iShadowType; }
    int32_t GetShadowMode() const { return m_iShadowMode; }
    int32_t GetMaxNumShadows() const { return m_iMaxNumShadows; }
    bool ReceivesRuntimeLighting() const { return m_bReceiveRuntimeLighting; }
    bool GetShadowsEnabled() const { return m_bShadowsEnabled; }
    bool IsLitThisFrame() const { return m_bLitThisFrame; }
    float GetCasterWidth() const { return m_fCasterWidth; }
    float GetCasterLength() const { return m_fCasterLength; }
    CVeskSgDynamicShadow* GetFixedShadow() const { return m_pkFixedShadow.get(); }
    const Slot& GetSlot(int iIndex) const { return m_akSlots[iIndex]; }

private:
    // Stamps the slot holding the light (null: the fixed shadow) or fills the first empty slot of
    // the first count with the shadow the maker yields.
    template <class Maker>
    void Claim(SgDynamicEffect* pkLight, int iSlots, uint32_t uiFrame, Maker kMake);
    void UpdateShadows(float fDt);
    // Passes the switch to both slots' shadows.
    void PassSwitch(bool bOn);
    // Empties both slots; pooled maps are handed back at once.
    void ClearSlots();

    bool m_bEnabled = false;
    CVeskSgShadowRenderer* m_pkShadowRenderer;
    SgAVObject* m_pkNode;
    SgAVObject* m_pkShadowNode = nullptr;
    std::unique_ptr<CVeskSgDynamicShadow> m_pkFixedShadow;
    int32_t m_iShadowType = SHADOW_NONE;
    int32_t m_iShadowMode = 0;
    SgPlane m_kShadowPlane;
    bool m_bReceiveRuntimeLighting = false;
    bool m_bLitThisFrame = false;
    bool m_bShadowsEnabled = false;
    float m_fLightLevel = 1.0f;
    Slot m_akSlots[SLOT_COUNT];
    int32_t m_iMaxNumShadows = 0;
    CVeskObjectRef m_kCaster;
    float m_fLightAngle = 0.0f;
    float m_fCasterWidth = 25.0f;
    float m_fCasterLength = 53.0f;
};
