/*
 * Reads launch-pad settings and runs the pads that give effect particles their start and velocity.
 * Each frame, Update turns delta times rate into particles owed in m_fAccumulator and shifts the
 * current transform into the previous one. Update must run before Launch so the current transform
 * is set. On the first Update (m_fLastDelta -1), both transforms are set equal, so pad and point
 * velocities stay zero until a frame with a positive delta. The Geometry kind falls back to the
 * sphere launch whenever its triangle data cannot be used.
 */
#include "game/effects/particles/CEffectParticleLaunchPad.h"

#include <cmath>

#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/SgSDK/geometry/SgTriBasedGeom.h"
#include "Libraries/SgSDK/geometry/SgTriBasedGeomData.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/effects/particles/CEffectParticle.h"
#include "game/effects/particles/CEffectParticleSystemSettings.h"
#include "game/effects/EffectRandom.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameObjectFloatAnimationProperty.h"

void CEffectParticleLaunchPadSettings::Read(const CVeskIniSection* pkSection) {
    // Only the sphere exists; whatever the shape says, it is the sphere.
    (void)VeskIniSectionGetString(pkSection, "LaunchShape", "SPHERE");
    m_iLaunchShape = 0;
    // The default in radians is turned into degrees for the lookup, and the result is turned back.
    // A default of π looks up 180 and yields π again.
    auto Angle = [&](const char* pcKey, float fRadians) {
        return VeskIniSectionGetFloat(pkSection, pcKey, fRadians / DEGREES_TO_RADIANS) * DEGREES_TO_RADIANS;
    };
    m_fAngleFromZMin = Angle("LaunchAngleFromZMin", m_fAngleFromZMin);
    m_fAngleFromZMax = Angle("LaunchAngleFromZMax", m_fAngleFromZMax);
    m_fAngleFromYMin = Angle("LaunchAngleFromYMin", m_fAngleFromYMin);
    m_fAngleFromYMax = Angle("LaunchAngleFromYMax", m_fAngleFromYMax);
    // The radii are read as they stand, with no conversion.
    m_fRadiusMin = VeskIniSectionGetFloat(pkSection, "LaunchShapeRadiusMin", m_fRadiusMin);
    m_fRadiusMax = VeskIniSectionGetFloat(pkSection, "LaunchShapeRadiusMax", m_fRadiusMax);
}

CEffectParticleLaunchPad::CEffectParticleLaunchPad(CEffectParticleLaunchPadSettings* pkSettings)
    : m_spSettings(pkSettings ? pkSettings : new CEffectParticleLaunchPadSettings) {}

CEffectParticleLaunchPad::~CEffectParticleLaunchPad() = default;

void CEffectParticleLaunchPad::SetRateAnimation(CVeskGameObjectFloatAnimationProperty* pkAnimation) {
    m_spRateAnimation = pkAnimation;
}

void CEffectParticleLaunchPad::Update(const CVeskGameFrameInfo& kInfo) {
    const float fDelta = kInfo.m_fFrameStep;
    // What more than one particle owed was emitted last frame; only the fraction carries over.
    if (m_fAccumulator > 1.0f) m_fAccumulator -= std::floor(m_fAccumulator);
    // With an animation, the rate follows its value after advancing by delta. Without one, m_fRate
    // stays as set.
    if (CVeskGameObjectFloatAnimationProperty* pkRate = m_spRateAnimation.Get()) {
        pkRate->Advance(fDelta);
        m_fRate = pkRate->GetValue();
    }
    // For example, 0.4 + 0.05 s × 30 per second gives 1.9 owed.
    m_fAccumulator += fDelta * m_fRate;
    // The first update has no previous transform, so both are taken as the current one.
    if (m_fLastDelta < 0.0f) {
        m_kPreviousTransform = m_kCurrentTransform = GetTransform();
    } else {
        m_kPreviousTransform = m_kCurrentTransform;
        m_kCurrentTransform = GetTransform();
    }
    m_fLastDelta = fDelta;
}

// The pad is finished only when the rate is at most 0.01 and there is no rate animation or the
// animation has finished.
bool CEffectParticleLaunchPad::IsFinished() const {
    if (m_fRate > 0.01f) return false;
    return !m_spRateAnimation.Get() || m_spRateAnimation->IsFinished();
}

void CEffectParticleLaunchPad::LimitOwed(float fMost) {
    // The negated test also catches NaN, which fails every comparison and is set to fMost.
    if (!(m_fAccumulator <= fMost)) m_fAccumulator = fMost;
}

SgPoint3 CEffectParticleLaunchPad::PointVelocity(const SgPoint3& kModelPoint) const {
    // The world positions of the model point under both transforms are differenced and divided by
    // the last delta.
    if (!(m_fLastDelta > 0.0f)) return SgPoint3::ZERO;
    return (m_kCurrentTransform * kModelPoint - m_kPreviousTransform * kModelPoint) / m_fLastDelta;
}

void CEffectParticleLaunchPad::Launch(SgPoint3& kPosition, SgPoint3& kVelocity,
                                      const CEffectParticleSystemSettings& kSettings) {
    SphereLaunch(kPosition, kVelocity, kSettings);
}

void CEffectParticleLaunchPad::SphereLaunch(SgPoint3& kPosition, SgPoint3& kVelocity,
                                            const CEffectParticleSystemSettings& kSettings) {
    const CEffectParticleLaunchPadSettings& k = *m_spSettings;
    // Theta is the angle from local +z and phi the angle around it from +x. The defaults cover the
    // whole sphere. Theta π/2 with phi 0 gives the local direction (1,0,0).
    const float fTheta = EffectUniform(k.m_fAngleFromZMin, k.m_fAngleFromZMax);
    const float fPhi = EffectUniform(k.m_fAngleFromYMin, k.m_fAngleFromYMax);
    const SgPoint3 kLocal(std::sin(fTheta) * std::cos(fPhi), std::sin(fTheta) * std::sin(fPhi), std::cos(fTheta));
    const float fRadius = EffectUniform(k.m_fRadiusMin, k.m_fRadiusMax);
    const SgMatrix3& kRotate = m_kCurrentTransform.m_Rotate;
    // The pad's scale plays no part in the shell.
    kPosition = m_kCurrentTransform.m_Translate;
    // A zero radius launches from the centre itself.
    if (fRadius != 0.0f) kPosition += kRotate * (fRadius * kLocal);
    const float fSpeed = EffectUniform(kSettings.m_fMinSpeed, kSettings.m_fMaxSpeed);
    // The velocity points along the same rotated direction, so particles fly outward from the
    // centre.
    kVelocity = fSpeed * (kRotate * kLocal);
    // The pad's own velocity comes from the change in translation only, and is then scaled by the
    // pad speed multiplier.
    const SgPoint3 kPadVelocity =
        m_fLastDelta > 0.0f ? (m_kCurrentTransform.m_Translate - m_kPreviousTransform.m_Translate) / m_fLastDelta
                            : SgPoint3::ZERO;
    kVelocity += kSettings.m_fPadSpeedMultiplier * kPadVelocity;
}

CEffectParticleLaunchPadNode::CEffectParticleLaunchPadNode(CEffectParticleLaunchPadSettings* pkSettings, SgAVObject* pkNode)
    : CEffectParticleLaunchPad(pkSettings), m_spNode(pkNode) {}

SgTransform CEffectParticleLaunchPadNode::GetTransform() const {
    // Without a node, the default transform is used.
    return m_spNode ? m_spNode->GetWorldTransform() : SgTransform();
}

CEffectParticleLaunchPadGeometry::CEffectParticleLaunchPadGeometry(CEffectParticleLaunchPadSettings* pkSettings,
                                                                   SgTriBasedGeom* pkGeometry)
    : CEffectParticleLaunchPadNode(pkSettings, pkGeometry) {}

void CEffectParticleLaunchPadGeometry::Launch(SgPoint3& kPosition, SgPoint3& kVelocity,
                                              const CEffectParticleSystemSettings& kSettings) {
    // The node is the geometry given to the constructor.
    auto* pkGeometry = static_cast<SgTriBasedGeom*>(static_cast<SgAVObject*>(m_spNode));
    auto* pkData = pkGeometry ? SgDynamicCast<SgTriBasedGeomData>(pkGeometry->GetModelData()) : nullptr;
    const SgPoint3* pkVertices = pkData ? pkData->GetVertices() : nullptr;
    const int iTriangles = pkData ? pkData->GetTriangleCount() : 0;
    // The geometry lost its triangles since the pad was made: the node's sphere serves.
    if (!pkVertices || iTriangles <= 0) {
        SphereLaunch(kPosition, kVelocity, kSettings);
        return;
    }
    // With one triangle, no random draw is made.
    const int iTriangle = iTriangles < 2 ? 0 : CVeskRandom::Shared().Next() % iTriangles;
    unsigned short i0 = 0, i1 = 0, i2 = 0;
    pkData->GetTriangleIndices(static_cast<unsigned short>(iTriangle), i0, i1, i2);
    const unsigned short usVertices = pkData->GetVertexCount();
    // Indices past the vertex count also fall back to the sphere.
    if (i0 >= usVertices || i1 >= usVertices || i2 >= usVertices) {
        SphereLaunch(kPosition, kVelocity, kSettings);
        return;
    }
    const SgPoint3& a = pkVertices[i0];
    const SgPoint3& b = pkVertices[i1];
    const SgPoint3& c = pkVertices[i2];
    float afWeight[3];
    // Each weight lies from 0.01 to about 0.99. Dividing by their sum gives a point strictly
    // inside the triangle.
    for (float& fWeight : afWeight) fWeight = static_cast<float>(CVeskRandom::Shared().Next() % 10000) * 0.000098f + 0.01f;
    const SgPoint3 p = (afWeight[0] * a + afWeight[1] * b + afWeight[2] * c) / (afWeight[0] + afWeight[1] + afWeight[2]);
    // A degenerate triangle has no normal: zero.
    const SgPoint3 kNormal = m_kCurrentTransform.m_Rotate * (b - a).UnitCross(c - b);
    // Unlike the sphere launch, the full transform, scale included, places the point.
    kPosition = m_kCurrentTransform * p;
    const float fSpeed = EffectUniform(kSettings.m_fMinSpeed, kSettings.m_fMaxSpeed);
    // The velocity is the drawn speed along the rotated face normal, plus the scaled motion of
    // that same point.
    kVelocity = fSpeed * kNormal + kSettings.m_fPadSpeedMultiplier * PointVelocity(p);
}

CEffectParticleLaunchPadPoint::CEffectParticleLaunchPadPoint(CEffectParticleLaunchPadSettings* pkSettings,
                                                             CEffectParticle* pkParticle)
    : CEffectParticleLaunchPad(pkSettings), m_spParticle(pkParticle) {
    // The position is taken once, at creation. Later motion of the particle is not followed,
    // though the particle stays held as the colour source.
    if (pkParticle) m_kTransform.m_Translate = pkParticle->m_kPosition;
}

CEffectParticleLaunchPadPoint::~CEffectParticleLaunchPadPoint() = default;

CEffectParticle* CEffectParticleLaunchPadPoint::GetSourceParticle() const { return m_spParticle.Get(); }

CEffectParticleLaunchPadParticle::CEffectParticleLaunchPadParticle(CEffectParticleLaunchPadSettings* pkSettings,
                                                                   CEffectParticle* pkParticle)
    : CEffectParticleLaunchPad(pkSettings), m_spParticle(pkParticle) {}

CEffectParticleLaunchPadParticle::~CEffectParticleLaunchPadParticle() = default;

SgTransform CEffectParticleLaunchPadParticle::GetTransform() const {
    SgTransform kTransform;
    // The transform follows the particle's current position on every call, with translation only.
    if (m_spParticle.Get()) kTransform.m_Translate = m_spParticle->m_kPosition;
    return kTransform;
}

bool CEffectParticleLaunchPadParticle::IsFinished() const {
    // The pad is also finished once the particle is gone or has died, whatever the rate.
    return CEffectParticleLaunchPad::IsFinished() || !m_spParticle.Get() || m_spParticle->IsDead();
}

CEffectParticle* CEffectParticleLaunchPadParticle::GetSourceParticle() const { return m_spParticle.Get(); }
