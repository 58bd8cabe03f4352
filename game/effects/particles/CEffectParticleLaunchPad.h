#pragma once
// Where effect particles come from. A launch pad has a source (a scene node, a piece of geometry,
// a fixed point or another live particle), an emission rate with the particles it still owes, and
// a launch shape that gives each new particle its start and its velocity: a sphere shell around
// the source, or the surface of the geometry along its face normals. A pad's own motion over the
// last frame may add to the launch velocity.
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/core/SgTransform.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"

class CEffectParticle;
class CEffectParticleSystemSettings;
class CVeskGameObjectFloatAnimationProperty;
class CVeskIniSection;
class SgAVObject;
class SgTriBasedGeom;
struct CVeskGameFrameInfo;

class CEffectParticleLaunchPadSettings : public CVeskRC {
public:
    static constexpr float DEGREES_TO_RADIANS = 0.017453292f;

    // "LaunchShape" (every word gives the sphere), the four angles in degrees and the two radii;
    // a null section keeps the defaults.
    void Read(const CVeskIniSection* pkSection);

    int m_iLaunchShape = 0;
    float m_fAngleFromZMin = 0.0f;
    float m_fAngleFromZMax = 3.14159265f;
    float m_fAngleFromYMin = -3.14159265f;
    float m_fAngleFromYMax = 3.14159265f;
    float m_fRadiusMin = 0.0f;
    float m_fRadiusMax = 5.0f;
};

class CEffectParticleLaunchPad : public CVeskRC {
public:
    explicit CEffectParticleLaunchPad(CEffectParticleLaunchPadSettings* pkSettings);
    ~CEffectParticleLaunchPad() override;

    // Where the pad stands now.
    virtual SgTransform GetTransform() const = 0;
    // A new particle's start and velocity (the sphere launch unless the kind says otherwise).
    virtual void Launch(SgPoint3& kPosition, SgPoint3& kVelocity, const CEffectParticleSystemSettings& kSettings);
    // Keeps only the fraction of what more than one particle owed, then owes delta x rate more
    // (the rate following its animation); remembers the last and the current transform.
    virtual void Update(const CVeskGameFrameInfo& kInfo);
    // The rate has fallen to nothing for good.
    virtual bool IsFinished() const;
    // Owes at most that many particles (an owed amount that overflowed counts as the most).
    void LimitOwed(float fMost);
    // The particle the pad was made at, for the kinds that have one.
    virtual CEffectParticle* GetSourceParticle() const { return nullptr; }

    // The sphere shell of the launch settings around the current transform.
    void SphereLaunch(SgPoint3& kPosition, SgPoint3& kVelocity, const CEffectParticleSystemSettings& kSettings);
    // How fast the point moved from the last transform to the current one; zero before two.
    SgPoint3 PointVelocity(const SgPoint3& kModelPoint) const;

    void SetRateAnimation(CVeskGameObjectFloatAnimationProperty* pkAnimation);
    CVeskGameObjectFloatAnimationProperty* GetRateAnimation() const { return m_spRateAnimation.Get(); }
    CEffectParticleLaunchPadSettings* GetLaunchSettings() const { return m_spSettings.Get(); }

    SgTransform m_kPreviousTransform;
    SgTransform m_kCurrentTransform;
    float m_fLastDelta = -1.0f;
    float m_fRate = 0.0f;
    // Particles owed.
    float m_fAccumulator = 0.0f;
    // Pads events add go once they finish; those of the description stay.
    bool m_bRemovable = false;

private:
    CVeskRCPtr<CVeskGameObjectFloatAnimationProperty> m_spRateAnimation;
    CVeskRCPtr<CEffectParticleLaunchPadSettings> m_spSettings;
};

// At a scene node, following its world transform.
class CEffectParticleLaunchPadNode : public CEffectParticleLaunchPad {
public:
    CEffectParticleLaunchPadNode(CEffectParticleLaunchPadSettings* pkSettings, SgAVObject* pkNode);
    SgTransform GetTransform() const override;
    SgAVObject* GetNode() const { return m_spNode; }

protected:
    SgPointer<SgAVObject> m_spNode;
};

// On the surface of a tri-based geometry: a random triangle, a random point inside it, launched
// along the face normal.
class CEffectParticleLaunchPadGeometry : public CEffectParticleLaunchPadNode {
public:
    CEffectParticleLaunchPadGeometry(CEffectParticleLaunchPadSettings* pkSettings, SgTriBasedGeom* pkGeometry);
    void Launch(SgPoint3& kPosition, SgPoint3& kVelocity, const CEffectParticleSystemSettings& kSettings) override;
};

// Fixed where a particle was when the pad was made.
class CEffectParticleLaunchPadPoint : public CEffectParticleLaunchPad {
public:
    CEffectParticleLaunchPadPoint(CEffectParticleLaunchPadSettings* pkSettings, CEffectParticle* pkParticle);
    ~CEffectParticleLaunchPadPoint() override;
    SgTransform GetTransform() const override { return m_kTransform; }
    CEffectParticle* GetSourceParticle() const override;

private:
    SgTransform m_kTransform;
    CVeskRCPtr<CEffectParticle> m_spParticle;
};

// Following a live particle; finished once the particle died.
class CEffectParticleLaunchPadParticle : public CEffectParticleLaunchPad {
public:
    CEffectParticleLaunchPadParticle(CEffectParticleLaunchPadSettings* pkSettings, CEffectParticle* pkParticle);
    ~CEffectParticleLaunchPadParticle() override;
    SgTransform GetTransform() const override;
    bool IsFinished() const override;
    CEffectParticle* GetSourceParticle() const override;

private:
    CVeskRCPtr<CEffectParticle> m_spParticle;
};
