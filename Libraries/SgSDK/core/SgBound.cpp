#include "Libraries/SgSDK/core/SgBound.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Libraries/SgSDK/core/SgPlane.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/core/SgTransform.h"
#include "Libraries/SgSDK/geometry/SgTriStrips.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgPropertyState.h"
#include "Libraries/SgSDK/render/SgRenderer.h"
#include "Libraries/SgSDK/render/SgStencilProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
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

bool SgBound::TestMovingIntersect(float fTimeStep, const SgBound& kBound0, const SgPoint3& kVelocity0,
                                  const SgBound& kBound1, const SgPoint3& kVelocity1) {
    const SgPoint3 kD = kBound1.m_kCenter - kBound0.m_kCenter;
    const SgPoint3 kV = kVelocity1 - kVelocity0;
    const float fR = kBound0.m_fRadius + kBound1.m_fRadius;
    const float fRR = fR * fR;
    const float a = kV.Dot(kV);
    const float b = kV.Dot(kD);
    const float c = kD.Dot(kD);

    if (a > 0.0f && b <= 0.0f) {
        // Closest approach after the step: the end of the step is the nearest the spheres get.
        if (b < -a * fTimeStep) return c + fTimeStep * (a * fTimeStep + 2.0f * b) <= fRR;
        // Closest approach within the step: squared distance there is c - b^2 / a.
        return a * fRR >= a * c - b * b;
    }
    return c <= fRR;
}

namespace {

void WriteNormals(const SgPoint3& kDirection, SgPoint3& kNormal0, SgPoint3& kNormal1) {
    kNormal0 = kDirection;
    kNormal0.Unitize();
    kNormal1 = -kNormal0;
}

}  // namespace

bool SgBound::FindMovingIntersect(float fTimeStep, const SgBound& kBound0, const SgPoint3& kVelocity0,
                                  const SgBound& kBound1, const SgPoint3& kVelocity1, float& fTime,
                                  SgPoint3& kPoint, bool bWantNormals, SgPoint3& kNormal0, SgPoint3& kNormal1) {
    const SgPoint3 kD = kBound1.m_kCenter - kBound0.m_kCenter;
    const SgPoint3 kV = kVelocity1 - kVelocity0;
    const float fR = kBound0.m_fRadius + kBound1.m_fRadius;
    const float fRR = fR * fR;
    const float a = kV.Dot(kV);
    const float b = kV.Dot(kD);
    const float c = kD.Dot(kD);

    if (a > 0.0f && b <= 0.0f) {
        if (b < -a * fTimeStep && fRR < c + fTimeStep * (a * fTimeStep + 2.0f * b)) return false;
        const float e = b * b - a * (c - fRR);
        if (e < 0.0f) return false;
        if (c - fRR > 0.0f) {
            float t = -(b + std::sqrt(e)) / a;
            if (t < 0.0f) t = 0.0f;
            if (t > fTimeStep) t = fTimeStep;
            const SgPoint3 kP0 = kBound0.m_kCenter + t * kVelocity0;
            const SgPoint3 kP1 = kBound1.m_kCenter + t * kVelocity1;
            // Two points (radius 0) meet where they coincide: any weight gives that point, and 0
            // avoids dividing by a zero sum of radii.
            const float fWeight = fR > 0.0f ? kBound0.m_fRadius / fR : 0.0f;
            fTime = t;
            kPoint = kP0 + fWeight * (kP1 - kP0);
            if (bWantNormals) WriteNormals(kP1 - kP0, kNormal0, kNormal1);
            return true;
        }
    } else if (c > fRR) {
        return false;
    }

    fTime = 0.0f;
    kPoint = (kBound0.m_kCenter + kBound1.m_kCenter) * 0.5f;
    if (bWantNormals) WriteNormals(kD, kNormal0, kNormal1);
    return true;
}

bool SgBound::TestRay(const SgPoint3& kOrigin, const SgPoint3& kDirection) const {
    const SgPoint3 kV = kOrigin - m_kCenter;
    const float c = kV.Dot(kV) - m_fRadius * m_fRadius;
    if (c <= 0.0f) return true;
    const float b = kDirection.Dot(kV);
    if (b >= 0.0f) return false;
    return kDirection.Dot(kDirection) * c <= b * b;
}

namespace {

constexpr unsigned int RING_POINTS = 33;
constexpr unsigned int RING_VERTICES = 2 * RING_POINTS;
constexpr unsigned int RING_COUNT = 3;
// 2 pi / 32: the 33rd point closes the ring.
constexpr float RING_STEP = 0.19634955f;
// Half the rings' width, across each ring's plane.
constexpr float RING_HALF_WIDTH = 0.02f;

// The three rings as strips of a unit sphere; null when memory ran out.
SgTriStrips* MakeRings() {
    constexpr unsigned int uiVertices = RING_COUNT * RING_VERTICES;
    auto* pkVertex = static_cast<SgPoint3*>(VeskMem::AllocObject(sizeof(SgPoint3) * uiVertices));
    auto* pkColor = static_cast<SgColorA*>(VeskMem::AllocObject(sizeof(SgColorA) * uiVertices));
    auto* pusLengths = static_cast<unsigned short*>(VeskMem::AllocObject(sizeof(unsigned short) * RING_COUNT));
    auto* pusLists = static_cast<unsigned short*>(VeskMem::AllocObject(sizeof(unsigned short) * uiVertices));
    if (!pkVertex || !pkColor || !pusLengths || !pusLists) {
        VeskMem::FreeObject(pkVertex);
        VeskMem::FreeObject(pkColor);
        VeskMem::FreeObject(pusLengths);
        VeskMem::FreeObject(pusLists);
        return nullptr;
    }

    const SgColorA akColors[RING_COUNT] = {{0, 0, 1, 1}, {0, 1, 0, 1}, {1, 0, 0, 1}};
    for (unsigned int k = 0; k < RING_COUNT; ++k) {
        for (unsigned int i = 0; i < RING_POINTS; ++i) {
            const float fAngle = static_cast<float>(i) * RING_STEP;
            const float c = std::cos(fAngle);
            const float s = std::sin(fAngle);
            for (unsigned int j = 0; j < 2; ++j) {
                const float w = j == 0 ? RING_HALF_WIDTH : -RING_HALF_WIDTH;
                const unsigned int v = k * RING_VERTICES + 2 * i + j;
                if (k == 0) {
                    pkVertex[v] = SgPoint3(c, s, w);
                } else if (k == 1) {
                    pkVertex[v] = SgPoint3(c, w, s);
                } else {
                    pkVertex[v] = SgPoint3(w, c, s);
                }
                pkColor[v] = akColors[k];
                pusLists[v] = static_cast<unsigned short>(v);
            }
        }
        pusLengths[k] = static_cast<unsigned short>(RING_VERTICES);
    }
    constexpr unsigned short usTriangles = RING_COUNT * (RING_VERTICES - 2);
    return new SgTriStrips(static_cast<unsigned short>(uiVertices), pkVertex, nullptr, pkColor, nullptr, usTriangles,
                           static_cast<unsigned short>(RING_COUNT), pusLengths, pusLists);
}

// Unlit, coloured by the vertices, both sides drawn.
SgPropertyState* MakeDisplayState() {
    SgPropertyState* pkState = new SgPropertyState;
    SgVertexColorProperty* pkVertexColor = new SgVertexColorProperty;
    pkVertexColor->SetSourceMode(SgVertexColorProperty::SOURCE_EMISSIVE);
    pkVertexColor->SetLightingMode(SgVertexColorProperty::LIGHTING_E);
    pkState->SetProperty(pkVertexColor);
    SgMaterialProperty* pkMaterial = new SgMaterialProperty;
    pkMaterial->SetDiffuseColor(SgColor(1.0f, 1.0f, 1.0f));
    pkMaterial->SetAlpha(1.0f);
    pkState->SetProperty(pkMaterial);
    SgStencilProperty* pkStencil = new SgStencilProperty;
    pkStencil->SetStencilOn(false);
    pkStencil->SetDrawMode(SgStencilProperty::DRAW_BOTH);
    pkState->SetProperty(pkStencil);
    return pkState;
}

}  // namespace

void SgBound::Display(const SgBound& kBound, SgCamera* pkCamera, SgPropertyState* pkState) {
    SgRenderer* pkRenderer = pkCamera ? pkCamera->GetRenderer() : nullptr;
    if (!pkRenderer) return;
    const SgPointer<SgTriStrips> spRings = MakeRings();
    if (!spRings) return;
    SgPointer<SgPropertyState> spBuilt;
    if (!pkState) {
        spBuilt = MakeDisplayState();
        pkState = spBuilt;
    }

    const SgTransform kTransform(SgMatrix3::IDENTITY, kBound.m_kCenter, kBound.m_fRadius);
    const unsigned int uiMask = ~pkCamera->GetPlaneState()[0] & static_cast<unsigned int>(SgCamera::ALL_PLANE_BITS);
    pkRenderer->SetCullPlaneMask(0, 0, 0, uiMask);
    pkRenderer->SetCurrentPropertyState(pkState);
    pkRenderer->SetCurrentEffectState(nullptr);
    pkRenderer->RenderTriStrips(spRings->GetTriStripsData(), nullptr, kTransform, kBound);
}
