#pragma once
// The ribbon an effect particle drags behind it: points dropped at a fixed interval at the
// particle's trail anchor, each fading at a fixed speed and removed from the oldest end once gone.
// Nearly straight runs lose their middle points as new ones come.
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/effects/CEffectJitter.h"

class CEffectParticle;
class CEffectParticleTrailSettings;
struct CVeskGameFrameInfo;

struct CEffectTrailPoint {
    float m_fAlpha = 1.0f;
    SgPoint3 m_kPosition;
};

class CEffectParticleTrail : public CVeskRC {
public:
    explicit CEffectParticleTrail(CEffectParticleTrailSettings* pkSettings);
    ~CEffectParticleTrail() override;

    // Fading, then a new point when the interval ran out, then the bound.
    void Step(const CEffectParticle& kParticle, const CVeskGameFrameInfo& kInfo);
    // Appends a point at the anchor and drops the third newest when it adds nothing; past the
    // points the settings let a trail keep, the oldest go (told once to "Error.log").
    void AddPoint(const SgPoint3& kAnchor);

    int GetPointCount() const { return m_kPoints.GetCount(); }
    const CEffectTrailPoint& GetPoint(int i) const { return m_kPoints[i]; }
    CEffectParticleTrailSettings* GetSettings() const { return m_spSettings.Get(); }
    CEffectTextureJitterState* GetTextureState() const { return m_spTextureState.Get(); }
    const SgPoint3& GetBoundCenter() const { return m_kBoundCenter; }
    float GetBoundRadius() const { return m_fBoundRadius; }
    float GetCountdown() const { return m_fCountdown; }

private:
    void ComputeBound();
    void RemoveRedundantPoint();
    void KeepWithinMostPoints();

    CVeskRCPtr<CEffectParticleTrailSettings> m_spSettings;
    CVeskArray<CEffectTrailPoint> m_kPoints;
    CVeskRCPtr<CEffectTextureJitterState> m_spTextureState;
    // -1 until the first point.
    float m_fCountdown = -1.0f;
    SgPoint3 m_kBoundCenter;
    float m_fBoundRadius = 0.0f;
};
