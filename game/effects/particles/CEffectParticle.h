#pragma once
// One effect particle: where it is and flies, how long it lives, its size from birth to death, an
// optional circling around its flight direction, its colour and texture choice and its trail.
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/effects/CEffectJitter.h"
#include "game/effects/particles/CEffectParticleSystemSettings.h"
#include "game/effects/particles/CEffectParticleTrail.h"
#include "game/objects/CVeskGameFrameInfo.h"

class CEffectParticleLaunchPad;

class CEffectParticle : public CVeskRC {
public:
    // A new particle launched from the pad by the settings; the draws follow a fixed order so that
    // a seeded game repeats its particles.
    CEffectParticle(const CEffectParticleSystemSettings& kSettings, CEffectParticleLaunchPad* pkPad);
    ~CEffectParticle() override;

    // One frame: age, gravity, the circling, the motion, the jitters and the trail.
    void Step(const CVeskGameFrameInfo& kInfo, const CEffectParticleSystemSettings& kSettings) {
        Step(kInfo, kSettings, InverseStep(kInfo));
    }
    // The same with 1 / delta (0 for no delta) worked out once for every particle of the frame;
    // in line, since a system steps thousands of particles a frame.
    inline void Step(const CVeskGameFrameInfo& kInfo, const CEffectParticleSystemSettings& kSettings, float fInverseDelta);
    static float InverseStep(const CVeskGameFrameInfo& kInfo) { return kInfo.m_fFrameStep > 0.0f ? 1.0f / kInfo.m_fFrameStep : 0.0f; }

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
    void StepTrail(const CVeskGameFrameInfo& kInfo);

    CVeskRCPtr<CEffectColorJitterState> m_spColorState;
    CVeskRCPtr<CEffectTextureJitterState> m_spTextureState;
    CVeskRCPtr<CEffectParticleTrail> m_spTrail;
};

inline void CEffectParticle::Step(const CVeskGameFrameInfo& kInfo, const CEffectParticleSystemSettings& kSettings,
                                  float fInverseDelta) {
    const float fDelta = kInfo.m_fFrameStep;
    const SgPoint3 kOld = m_kPosition;
    // 1. to 2.
    m_fAge += fDelta;
    m_kVelocity.z -= fDelta * kSettings.m_fGravity;
    // 3. to 4.
    if (kSettings.m_iAnimation == CEffectParticleSystemSettings::ANIMATION_CIRCULAR) UpdateCircularOffset(fDelta, kSettings);
    m_kBasePosition += fDelta * m_kVelocity;
    m_kPosition = m_kBasePosition + m_kCircularOffset;
    // 5. A particle that stopped keeps the direction it last had.
    if (fDelta > 0.0f) {
        const SgPoint3 kMotion = (m_kPosition - kOld) * fInverseDelta;
        const float fLength = kMotion.Length();
        if (fLength > 0.0f) m_kDirection = kMotion / fLength;
    }
    // 6.
    m_spColorState->Update(kInfo);
    m_spTextureState->Update(kInfo);
    // 7.
    if (m_spTrail.Get()) StepTrail(kInfo);
}
