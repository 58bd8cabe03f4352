#include "Libraries/SgSDK/core/SgBound.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Libraries/SgSDK/core/SgPlane.h"
#include "Libraries/SgSDK/core/SgTransform.h"
#include "Libraries/vesksupport2/VeskMem.h"

void SgBound::ComputeFromData(int iCount, const SgPoint3* pkPoints) {
    if (iCount < 1) {
        m_kCenter = SgPoint3::ZERO;
        m_fRadius = 0.0f;
        return;
    }

    SgPoint3 kMin = pkPoints[0];
    SgPoint3 kMax = pkPoints[0];
    for (int i = 1; i < iCount; ++i) {
        const SgPoint3& p = pkPoints[i];
        if (p.x < kMin.x) kMin.x = p.x;
        if (p.x > kMax.x) kMax.x = p.x;
        if (p.y < kMin.y) kMin.y = p.y;
        if (p.y > kMax.y) kMax.y = p.y;
        if (p.z < kMin.z) kMin.z = p.z;
        if (p.z > kMax.z) kMax.z = p.z;
    }
    m_kCenter = SgPoint3((kMin.x + kMax.x) * 0.5f, (kMin.y + kMax.y) * 0.5f, (kMin.z + kMax.z) * 0.5f);

    float fMaxSqr = 0.0f;
    for (int i = 0; i < iCount; ++i) {
        const float fSqr = (pkPoints[i] - m_kCenter).SqrLength();
        if (fSqr > fMaxSqr) fMaxSqr = fSqr;
    }
    m_fRadius = std::sqrt(fMaxSqr);
}

void SgBound::Merge(const SgBound& kOther) {
    const SgPoint3 kDiff = m_kCenter - kOther.m_kCenter;
    const float fDistSqr = kDiff.SqrLength();
    const float fRadiusDiff = kOther.m_fRadius - m_fRadius;
    const float fRadiusDiffSqr = fRadiusDiff * fRadiusDiff;

    if (fRadiusDiffSqr >= fDistSqr) {
        if (fRadiusDiff >= 0.0f) *this = kOther;
        return;
    }

    // The new sphere touches the far sides of both along the line through the centres.
    const float fDist = std::sqrt(fDistSqr);
    if (fDist > 1e-6f) {
        const float fFactor = (fDist - fRadiusDiff) / (2.0f * fDist);
        m_kCenter = kOther.m_kCenter + kDiff * fFactor;
    }
    m_fRadius = (fDist + kOther.m_fRadius + m_fRadius) * 0.5f;
}

void SgBound::Transform(const SgBound& kBound, const SgTransform& kTransform) {
    m_kCenter = kTransform * kBound.m_kCenter;
    m_fRadius = kTransform.m_fScale * kBound.m_fRadius;
}

int SgBound::WhichSide(const SgPlane& kPlane) const {
    const float fDistance = kPlane.Distance(m_kCenter);
    if (fDistance <= -m_fRadius) return NEGATIVE_SIDE;
    if (fDistance >= m_fRadius) return POSITIVE_SIDE;
    return BOTH_SIDES;
}

char* SgBound::GetViewerText(const char* pcPrefix) const {
    const size_t uiSize = (pcPrefix ? strlen(pcPrefix) : 0) + 56;
    char* pcText = static_cast<char*>(VeskMem::AllocObject(uiSize));
    if (!pcText) return nullptr;
    snprintf(pcText, uiSize, "(%g,%g,%g), %g", m_kCenter.x, m_kCenter.y, m_kCenter.z, m_fRadius);
    return pcText;
}
