#pragma once
// The shadow of one caster (normally a vehicle) cast by one light. Its owner, the caster's
// lighting property, claims it every frame it should show; an unclaimed shadow fades out and is
// handed back once faded, a claimed one fades (back) in. The kinds draw it in Update.
#include <cstdint>

#include "Libraries/SgSDK/core/SgPlane.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"

class CVeskGameObject;
class CVeskSgShadowRenderer;
class SgAVObject;

class CVeskSgDynamicShadow : public CVeskObjectVirtualNoCopy {
public:
    enum State : int32_t { STATE_FREE = 0, STATE_FADING_IN = 1, STATE_SHOWN = 2, STATE_FADING_OUT = 3 };
    // Fade units per second.
    static constexpr float DEFAULT_FADE_RATE = 1.2f;

    CVeskSgDynamicShadow() = default;
    ~CVeskSgDynamicShadow() override;

    // The kind's per-frame work.
    virtual void Update(float fDt) = 0;
    virtual void SetEnabled(bool /*bOn*/) {}
    virtual void Hide() {}

    // Starts fading in from nothing for the caster's node and the renderer.
    void Attach(SgAVObject* pkCasterNode, CVeskSgShadowRenderer* pkRenderer);
    // Claimed again while fading out: fades back in from where it is.
    void Refresh();
    // Fades by the step, then the kind's Update.
    void Tick(float fDt);
    // Not claimed this frame: starts fading out; true once fully faded, when the shadow has been
    // let go (free, hidden).
    bool CheckStale();
    // Null clears the caster link.
    void SetCaster(CVeskGameObject* pkCaster);
    // The caster while its object exists.
    CVeskGameObject* GetCaster() const;

    int32_t GetState() const { return m_iState; }
    float GetFade() const { return m_fFade; }

    bool m_bEnabled = true;
    int32_t m_iState = STATE_FREE;
    float m_fFadeInRate = DEFAULT_FADE_RATE;
    float m_fFadeOutRate = DEFAULT_FADE_RATE;
    // Radians; only the shadow volume turns by it.
    float m_fLightAngle = 0.0f;
    float m_fFade = 0.0f;
    // The world position of the light the shadow belongs to, written by the owner before every
    // update.
    SgPoint3 m_kLightPosition;
    SgAVObject* m_pkCasterNode = nullptr;
    CVeskSgShadowRenderer* m_pkRenderer = nullptr;
    // 0 "DynamicTexture", 1 "Quad"; only the shadow maps read it.
    int32_t m_iShadowMode = 0;
    SgPlane m_kGroundPlane{SgPoint3(0.0f, 0.0f, 1.0f), 0.3f};
    CVeskObjectRef m_kCaster;
};
