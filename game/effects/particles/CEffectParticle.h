#pragma once
// One effect particle: where it is and flies, how long it lives, its size from birth to death, an
// optional circling around its flight direction, its colour and texture choice and its trail.
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/effects/CEffectJitter.h"

class CEffectParticleLaunchPad;
class CEffectParticleSystemSettings;
class CEffectParticleTrail;
struct CVeskGameFrameInfo;

class CEffectParticle : public CVeskRC {
public:
    // A new particle launched from the pad by the settings; the draws follow a fixed order so that
    // a seeded game repeats its particles.
    CEffectParticle(const CEffectParticleSystemSettings& kSettings, CEffectParticleLaunchPad* pkPad);
    ~CEffectParticle() override;

    // One frame: age, gravity, the circling, the motion, the jitters and the trail.
    void Step(const CVeskGameFrameInfo& kInfo, const CEffectParticleSystemSettings& kSettings);

    bool IsDead() const { return m_fAge > m_fLifeTime; }
    // How far through its life: 0 at birth, 1 at death.
    float GetAgeRatio() const { return m_fLifeTime > 0.0f ? m_fAge / m_fLifeTime : 1.0f; }
    float GetSize() const;
    float GetAngularSpeed() const;
    float GetCircleRadius() const;
    CEffectColorJitterState* GetColorState() const { return m_spColorState.Get(); }
    CEffectTextureJitterState* GetTextureState() const { return m_spTextureState.Get(); }
    CEffectParticleTrail* GetTrail() const { return m_spTrail.Get(); }

    SgPoint3 m_kDirection;
    SgPoint3 m_kPosition;
    SgPoint3 m_kTrailAnchor;
    SgPoint3 m_kVelocity;
    SgPoint3 m_kBasePosition;
    SgPoint3 m_kCircularOffset;
    float m_fAngularSpeedBirth = 0.0f;
    float m_fAngularSpeedDeath = 0.0f;
    float m_fRadiusBirth = 0.0f;
    float m_fRadiusDeath = 0.0f;
    float m_fAngleFrom = 0.0f;
    float m_fStepInterval = 0.0f;
    float m_fIntervalRemaining = 0.0f;
    float m_fAngleTo = 0.0f;
    float m_fAge = 0.0f;
    float m_fLifeTime = 0.0f;
    float m_fBoundRadius = 0.0f;
    float m_fSizeBirth = 0.0f;
    float m_fSizeDeath = 0.0f;

private:
    void UpdateCircularOffset(float fDelta, const CEffectParticleSystemSettings& kSettings);

    CVeskRCPtr<CEffectColorJitterState> m_spColorState;
    CVeskRCPtr<CEffectTextureJitterState> m_spTextureState;
    CVeskRCPtr<CEffectParticleTrail> m_spTrail;
};
