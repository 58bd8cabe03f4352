/*
 * Keeps one trail's points in age order, oldest first. Step fades them, drops the faded ones from
 * the front, adds a point at the particle's trail anchor each interval and refreshes the bound.
 * AddPoint appends a point, then prunes a nearly straight middle point and trims the oldest past
 * the settings' bound. The settings are shared by every trail that holds them, so the "Error.log"
 * flag set here is also seen by those other trails.
 */
#include "game/effects/particles/CEffectParticleTrail.h"

#include <algorithm>

#include "Libraries/vesksupport2/VeskLog.h"
#include "game/effects/particles/CEffectParticle.h"
#include "game/effects/particles/CEffectParticleSystemSettings.h"
#include "game/objects/CVeskGameFrameInfo.h"

// The settings' texture jitter is used when there is one, otherwise a default one made here; the
// state counts this trail as a user until the destructor gives it back. The empty trail starts
// with a zero bound.
CEffectParticleTrail::CEffectParticleTrail(CEffectParticleTrailSettings* pkSettings) : m_spSettings(pkSettings) {
    m_kPoints.Reserve(8);
    CEffectTextureJitter* pkJitter = pkSettings ? pkSettings->m_spTextureJitter.Get() : nullptr;
    if (!pkJitter) {
        pkJitter = new CEffectTextureJitter;
        pkJitter->MakeDefault();
    }
    m_spTextureState = new CEffectTextureJitterState(pkJitter);
    m_spTextureState->Init();
    ++m_spTextureState->m_iInUse;
    ComputeBound();
}

CEffectParticleTrail::~CEffectParticleTrail() { --m_spTextureState->m_iInUse; }

void CEffectParticleTrail::Step(const CEffectParticle& kParticle, const CVeskGameFrameInfo& kInfo) {
    const float fDelta = kInfo.m_fFrameStep;
    const CEffectParticleTrailSettings& k = *m_spSettings;
    // 1. The oldest points fade first, so the gone ones are all at the front.
    m_spTextureState->Update(kInfo);
    int iGone = 0;
    // Every point starts at alpha 1 and all fade at the same speed, so alpha falls with age and
    // the count of gone points is also the length of the run at the front.
    for (int i = 0; i < m_kPoints.GetCount(); ++i) {
        m_kPoints[i].m_fAlpha -= fDelta * k.m_fFadeSpeed;
        if (m_kPoints[i].m_fAlpha <= 0.0f) ++iGone;
    }
    if (iGone > 0) m_kPoints.RemoveAt(0, iGone);
    // 2.
    if (m_fCountdown == -1.0f) {
        AddPoint(kParticle.m_kTrailAnchor);
        m_fCountdown = 0.0f;
    } else {
        m_fCountdown -= fDelta;
        if (m_fCountdown < 0.0f) {
            AddPoint(kParticle.m_kTrailAnchor);
            m_fCountdown += k.m_fInterval;
        }
    }
    // 3.
    ComputeBound();
}

void CEffectParticleTrail::AddPoint(const SgPoint3& kAnchor) {
    CEffectTrailPoint kPoint;
    kPoint.m_kPosition = kAnchor;
    // Room doubles, so that long trails do not grow point by point.
    if (m_kPoints.GetCount() == m_kPoints.GetCapacity()) m_kPoints.Reserve(m_kPoints.GetCapacity() * 2 > 8 ? m_kPoints.GetCapacity() * 2 : 8);
    m_kPoints.Add(kPoint);
    RemoveRedundantPoint();
    KeepWithinMostPoints();
}

void CEffectParticleTrail::RemoveRedundantPoint() {
    const CEffectParticleTrailSettings& k = *m_spSettings;
    const int n = m_kPoints.GetCount();
    // Needs four points: it weighs the third newest (P) between its neighbours, never the newest
    // point.
    if (!k.m_bOptimize || n <= 3) return;
    const SgPoint3& A = m_kPoints[n - 4].m_kPosition;
    const SgPoint3& P = m_kPoints[n - 3].m_kPosition;
    const SgPoint3& B = m_kPoints[n - 2].m_kPosition;
    const SgPoint3 a = P - A;
    const SgPoint3 b = B - P;
    const float d = a.Dot(b);
    // A turn of 90 degrees or more always keeps its point.
    if (d <= 0.0f) return;
    const float fA2 = a.SqrLength();
    const float fB2 = b.SqrLength();
    const bool bShort = fB2 < k.m_fOptimizeMinDistSquared || fA2 < k.m_fOptimizeMinDistSquared;
    // The d <= 0 return above keeps the cosine positive, so comparing squares loses no sign.
    // Example: a = (1,0,0), b = (1,0.02,0) gives 1 / 1.0004 = 0.9996, which is at least 0.99878 (2
    // degrees), so P goes.
    if (bShort || d * d / (fA2 * fB2) >= k.m_fOptimizeMaxAngleCosSquared) m_kPoints.RemoveAt(n - 3);
}

void CEffectParticleTrail::KeepWithinMostPoints() {
    CEffectParticleTrailSettings& k = *m_spSettings;
    // A trail that neither fades nor loses its straight runs would otherwise grow a point a step
    // for as long as its particle lives.
    const int iMost = std::max(k.m_iMostPoints, 2);
    const int iOver = m_kPoints.GetCount() - iMost;
    if (iOver <= 0) return;
    m_kPoints.RemoveAt(0, iOver);
    // The flag lives on the shared settings, so one line is written for every trail of those
    // settings together.
    if (k.m_bToldMostPoints) return;
    k.m_bToldMostPoints = true;
    VeskErrorLog(VeskString::Format("Effect particle system %s: [ParticleTrail] a trail passed %d points, the most each "
                                    "trail keeps so that the trails of all its particles are drawn; its oldest points go",
                                    k.m_kSource.GetText(), iMost)
                     .GetText());
}

void CEffectParticleTrail::ComputeBound() {
    const int n = m_kPoints.GetCount();
    if (n == 0) {
        m_kBoundCenter = SgPoint3::ZERO;
        m_fBoundRadius = 0.0f;
    } else if (n == 1) {
        m_kBoundCenter = m_kPoints[0].m_kPosition;
        m_fBoundRadius = 1.0f;
    } else {
        const SgPoint3& kFirst = m_kPoints[0].m_kPosition;
        const SgPoint3& kLast = m_kPoints[n - 1].m_kPosition;
        m_kBoundCenter = 0.5f * (kFirst + kLast);
        m_fBoundRadius = 0.5f * (kLast - kFirst).Length() + 2.0f;
    }
}
