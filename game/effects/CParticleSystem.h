#pragma once
// A particle emitter placed in the level, one layer of a chain of emitters that its carrier
// switches as one: the chain operations (SetEnabled, Restart, SetStopped, SetColor,
// SetSourceTranslation, SetDirector) reach this system and every successor. For now it keeps what
// its carriers set and draws nothing; the particles themselves come with the effects' own classes.
#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/effects/CParticleSystemDirector.h"
#include "game/objects/CVeskGameObject.h"

class CParticleSystem : public CVeskGameObject {
public:
    CParticleSystem(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CParticleSystem() override;

    // Asks the director first while the system emits, then updates the update children.
    void Update(const CVeskGameFrameInfo& kInfo) override;

    // ---- Chain
    // The system after this one. The level holds every member, so the link is not counted. A link
    // that would lead back to this system is refused (false): the chain operations would not end.
    bool SetNext(CParticleSystem* pkNext);
    CParticleSystem* GetNext() const { return m_pkNext; }

    // ---- Chain operations
    // Switches the emitter on or off; whether it is on is the flag its carriers ask before they
    // start or stop it.
    void SetEnabled(bool bEnabled) override;
    // A new life: emission may begin again.
    virtual void Restart();
    // No new particles while set; those alive live on.
    void SetStopped(bool bStopped);
    void SetColor(const SgPoint3& kColor);
    // Places the emitter relative to the node it hangs on; the bound node takes the translation.
    virtual void SetSourceTranslation(const SgPoint3& kTranslation);
    // Every system of the chain holds its own reference to the same director; null lets go.
    void SetDirector(CParticleSystemDirector* pkDirector);

    bool IsEmitterEnabled() const { return m_bEmitterEnabled; }
    bool IsStopped() const { return m_bStopped; }
    const SgPoint3& GetColor() const { return m_kColor; }
    const SgPoint3& GetSourceTranslation() const { return m_kSourceTranslation; }
    CParticleSystemDirector* GetDirector() const { return m_spDirector.Get(); }

    // ---- What carriers set on this system alone
    // The object the emitter follows (a car); null drops it. The system stops tracking its own
    // visibility and keeps its node out of the visibility manager: it is seen when its carrier is.
    void AttachTo(CVeskGameObject* pkObject);
    CVeskGameObject* GetFollowedObject() const;
    // The two emission controls directors set: the share of the maximum number of particles
    // (clamped to 0..1) and the spin factor (never negative). Either gives 0 for a NaN.
    void SetClamped01(float fValue);
    void SetNonNegative(float fValue);
    float GetEmissionAmount() const { return m_fEmissionAmount; }
    float GetSpinFactor() const { return m_fSpinFactor; }
    // The factor carriers apply to their own velocity to get the particles' base velocity
    // ("SpeedCompensationFactor"); a negative factor gives 0.
    void SetVelocityFactor(float fFactor);
    float GetVelocityFactor() const { return m_fVelocityFactor; }
    // How strongly the carrier drives the effect (a burning car raises it with its damage).
    void SetStrength(float fStrength) { m_fStrength = fStrength; }
    float GetStrength() const { return m_fStrength; }
    // Cameras at or above this level-of-detail adjustment draw the system (when above 0).
    void SetMinCameraLODAdjust(float fAdjust) { m_fMinCameraLODAdjust = fAdjust; }
    float GetMinCameraLODAdjust() const { return m_fMinCameraLODAdjust; }

    void SetPosition(const SgPoint3& kPosition) { m_kPosition = kPosition; }
    const SgPoint3& GetPosition() const { return m_kPosition; }

    SgMatrix3 m_kEmitterRotation;
    // The particles' base velocity, world units per second.
    SgPoint3 m_kInheritedVelocity{0, 0, 0};

private:
    static constexpr float DEFAULT_VELOCITY_FACTOR = 10.0f;

    CParticleSystem* m_pkNext = nullptr;
    bool m_bEmitterEnabled = true;
    bool m_bStopped = false;
    SgPoint3 m_kPosition{0, 0, 0};
    SgPoint3 m_kColor{1, 1, 1};
    SgPoint3 m_kSourceTranslation{0, 0, 0};
    CVeskRCPtr<CParticleSystemDirector> m_spDirector;
    CVeskObjectRef m_kFollowedObject;
    float m_fEmissionAmount = 1.0f;
    float m_fSpinFactor = 1.0f;
    float m_fVelocityFactor = DEFAULT_VELOCITY_FACTOR;
    float m_fStrength = 1.0f;
    float m_fMinCameraLODAdjust = -1.0f;
};
