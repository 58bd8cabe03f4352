/*
 * Builds and animates one effect particle. The constructor draws every random value from the
 * settings in a fixed order and asks the pad for the start position and velocity. The inline Step
 * then advances the particle each frame, calling UpdateCircularOffset when the animation is
 * circular and StepTrail when a trail exists. Size, angular speed and circle radius blend between
 * birth and death values by the age ratio. The colour and texture jitter states count the
 * particles holding them through m_iInUse, which the constructor raises and the destructor lowers.
 */
#include "game/effects/particles/CEffectParticle.h"

#include <algorithm>
#include <cmath>

#include "game/effects/particles/CEffectParticleLaunchPad.h"
#include "game/effects/particles/CEffectParticleSystemSettings.h"
#include "game/effects/particles/CEffectParticleTrail.h"
#include "game/effects/EffectRandom.h"
#include "game/objects/CVeskGameFrameInfo.h"

namespace {

// Linear blend by age ratio, not clamped. With birth 2, death 6 and s 0.25 the result is 3, and a
// ratio past 1 extrapolates beyond the death value.
float ParticleLifeBlend(float fBirth, float fDeath, float s) { return (1.0f - s) * fBirth + s * fDeath; }

}  // namespace

CEffectParticle::CEffectParticle(const CEffectParticleSystemSettings& kSettings, CEffectParticleLaunchPad* pkPad) {
    // 1. to 2.
    m_fLifeTime = EffectUniform(kSettings.m_fMinLifeTime, kSettings.m_fMaxLifeTime);
    // One factor scales both ends, so the end-to-start ratio of the settings is kept. With f 1.5,
    // start 2 and end 4, the sizes are 3 and 6.
    const float f = EffectUniform(kSettings.m_fSizeVariationMin, kSettings.m_fSizeVariationMax);
    m_fSizeBirth = f * kSettings.m_fStartSize;
    m_fSizeDeath = f * kSettings.m_fEndSize;
    // This is the half-diagonal of a cube whose half-edge is the larger size, so the bound holds
    // at either end of life.
    m_fBoundRadius = std::sqrt(3.0f) * std::max(m_fSizeBirth, m_fSizeDeath);
    // 3.
    if (pkPad) pkPad->Launch(m_kBasePosition, m_kVelocity, kSettings);
    // 4.
    m_fAngleFrom = m_fAngleTo = static_cast<float>(CVeskRandom::Shared().Next() % 10000) * 0.0006283185f;
    // With no time left, the first stepped update goes negative at once and draws its first
    // segment.
    m_fIntervalRemaining = 0.0f;
    // This interval also switches the mode: a value that is not above 0 makes UpdateCircularOffset
    // circle smoothly.
    m_fStepInterval = EffectUniform(kSettings.m_fAnimationDelayMin, kSettings.m_fAnimationDelayMax);
    // 5.
    const float g = EffectUniform(kSettings.m_fAnimationSpeedVariationMin, kSettings.m_fAnimationSpeedVariationMax);
    m_fAngularSpeedBirth = g * kSettings.m_fAnimationStartSpeed;
    m_fAngularSpeedDeath = g * kSettings.m_fAnimationEndSpeed;
    const float h = EffectUniform(kSettings.m_fAnimationRadiusVariationMin, kSettings.m_fAnimationRadiusVariationMax);
    m_fRadiusBirth = h * kSettings.m_fAnimationStartRadius;
    m_fRadiusDeath = h * kSettings.m_fAnimationEndRadius;
    // 6.
    m_kPosition = m_kBasePosition;
    // A velocity below 0.0001 gives no usable direction, so the particle faces +z.
    m_kDirection = m_kVelocity.Length() < 0.0001f ? SgPoint3(0, 0, 1) : m_kVelocity / m_kVelocity.Length();
    // 7.
    const CEffectParticleTrailSettings* pkTrail = kSettings.m_spTrail.Get();
    const float k = pkTrail ? pkTrail->m_fDistanceToParticle : 1.0f;
    // The trail anchor sits behind the particle, along its direction, at half its birth size times
    // the trail distance. Without a trail the factor is 1.
    m_kTrailAnchor = m_kPosition - (k * m_fSizeBirth * 0.5f) * m_kDirection;
    // 8. The colour may come from the particle the pad was made at.
    CEffectParticle* pkSource = pkPad ? pkPad->GetSourceParticle() : nullptr;
    CEffectColorJitterState* pkSourceColor = pkSource ? pkSource->GetColorState() : nullptr;
    // INHERIT_COLORS copies the source particle's whole colour state. INHERIT_INDEX starts a fresh
    // state and takes only the source's index, and only if that index is below this jitter's entry
    // count.
    if (pkSourceColor && kSettings.m_iInheritColors == CEffectParticleSystemSettings::INHERIT_COLORS) {
        m_spColorState = new CEffectColorJitterState(*pkSourceColor);
    } else {
        m_spColorState = new CEffectColorJitterState(kSettings.m_spColorJitter.Get());
        m_spColorState->Init();
        if (pkSourceColor && kSettings.m_iInheritColors == CEffectParticleSystemSettings::INHERIT_INDEX &&
            pkSourceColor->GetIndex() < m_spColorState->GetColorJitter()->GetEntryCount())
            m_spColorState->SetIndex(pkSourceColor->GetIndex());
    }
    // The count is undone in the destructor.
    ++m_spColorState->m_iInUse;
    // 9.
    m_spTextureState = new CEffectTextureJitterState(kSettings.m_spTextureJitter.Get());
    m_spTextureState->Init();
    ++m_spTextureState->m_iInUse;
    // 10.
    if (pkTrail) m_spTrail = new CEffectParticleTrail(kSettings.m_spTrail.Get());
}

CEffectParticle::~CEffectParticle() {
    if (m_spColorState.Get()) --m_spColorState->m_iInUse;
    if (m_spTextureState.Get()) --m_spTextureState->m_iInUse;
}

float CEffectParticle::GetSize() const { return ParticleLifeBlend(m_fSizeBirth, m_fSizeDeath, GetAgeRatio()); }

float CEffectParticle::GetAngularSpeed() const { return ParticleLifeBlend(m_fAngularSpeedBirth, m_fAngularSpeedDeath, GetAgeRatio()); }

float CEffectParticle::GetCircleRadius() const { return ParticleLifeBlend(m_fRadiusBirth, m_fRadiusDeath, GetAgeRatio()); }

void CEffectParticle::StepTrail(const CVeskGameFrameInfo& kInfo) {
    CEffectParticleTrail* pkTrail = m_spTrail.Get();
    // This runs only when a trail exists (Step checks). The anchor is recomputed from the current
    // blended size, not the birth size.
    m_kTrailAnchor = m_kPosition - (GetSize() * pkTrail->GetSettings()->m_fDistanceToParticle * 0.5f) * m_kDirection;
    pkTrail->Step(*this, kInfo);
}

// The reference axis for h is chosen so that it is not close to a. For a along y (fx 0, fy 1, fz
// 0), the first test fails and h comes from x. When all three magnitudes are equal, including a
// zero velocity, a fixed frame is used: a is +z and h is +y.
void CEffectParticle::UpdateCircularOffset(float fDelta, const CEffectParticleSystemSettings& kSettings) {
    // The circle lies across the flight direction, spanned by h and w.
    SgPoint3 a = m_kVelocity;
    if (a.Length() > 1e-6f)
        a = a / a.Length();
    else
        a = SgPoint3::ZERO;
    const float fx = std::fabs(a.x), fy = std::fabs(a.y), fz = std::fabs(a.z);
    SgPoint3 h;
    if (fx > fy || fz > fy) {
        h = a.UnitCross(SgPoint3(0, 1, 0));
    } else if (fz > fx || fy > fx) {
        h = a.UnitCross(SgPoint3(1, 0, 0));
    } else if (fy > fz || fx > fz) {
        h = a.UnitCross(SgPoint3(0, 0, 1));
    } else {
        a = SgPoint3(0, 0, 1);
        h = SgPoint3(0, 1, 0);
    }
    const SgPoint3 w = a.UnitCross(h);
    const float R = GetCircleRadius();
    const float fOmega = GetAngularSpeed();
    // The offset at angle theta on a circle of radius R in the w-h plane; theta 0 gives R·w.
    auto Point = [&](float fTheta) { return (R * std::cos(fTheta)) * w + (R * std::sin(fTheta)) * h; };
    // Smooth mode: the angle advances by delta times omega. For example, omega 2 rad/s over 0.05 s
    // adds 0.1 rad.
    if (!(m_fStepInterval > 0.0f)) {
        m_fAngleFrom += fDelta * fOmega;
        m_kCircularOffset = Point(m_fAngleFrom);
        return;
    }
    // Jumps from point to point, along the straight line between them.
    m_fIntervalRemaining -= fDelta;
    // When the interval runs out, a new delay H is drawn. The next segment starts at the old end
    // angle and ends H·omega further on, and the overshoot below zero is dropped.
    if (m_fIntervalRemaining < 0.0f) {
        const float H = EffectUniform(kSettings.m_fAnimationDelayMin, kSettings.m_fAnimationDelayMax);
        m_fAngleFrom = m_fAngleTo;
        m_fAngleTo = m_fAngleFrom + H * fOmega;
        m_fStepInterval = m_fIntervalRemaining = H;
    }
    const SgPoint3 kFrom = Point(m_fAngleFrom);
    // The fraction of the segment done. With H 0.2 and 0.05 left, it is 0.75 along the chord. A
    // drawn H that is not positive gives 1 here and switches to smooth mode from the next frame.
    const float fDone = m_fStepInterval > 0.0f ? 1.0f - m_fIntervalRemaining / m_fStepInterval : 1.0f;
    m_kCircularOffset = kFrom + fDone * (Point(m_fAngleTo) - kFrom);
}
