/*
 * Implements the scratch polygon of the shadow volume. SetWithPlane copies vertices into the
 * vertex pool of CVeskSgShadowVolumeState, and TakeFromPool draws polygon objects from the same
 * state. Classify computes each vertex's signed distance to a plane and builds the positive and
 * negative vertex lists. Split and ClipToPlane both use those lists: Split keeps this polygon's
 * plane for its parts, while ClipToPlane recomputes the plane through Set. Only InsertVertex gives
 * a polygon a heap array, and ReleaseOwnVertices frees nothing else.
 */
#include "shell/CVeskSgPolygon.h"

#include <cstring>

#include "Libraries/SgSDK/geometry/SgTriStrip.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "shell/CVeskSgShadowVolumeState.h"

struct CVeskSgPolygon::SplitLists {
    bool bAnyPositive = false;
    bool bAnyNegative = false;
    std::vector<SgPoint3> kPositive;
    std::vector<SgPoint3> kNegative;
};

namespace {

int ClassOf(float s) {
    if (s > CVeskSgPolygon::PLANE_TOLERANCE) return 1;
    if (s < -CVeskSgPolygon::PLANE_TOLERANCE) return -1;
    return 0;
}

template <class T>
T* AllocPolygonArray(unsigned int uiCount) {
    // Raw memory with no constructors run; every element is assigned before use.
    return static_cast<T*>(VeskMem::AllocObject(sizeof(T) * uiCount));
}

}  // namespace

CVeskSgPolygon::~CVeskSgPolygon() { ReleaseOwnVertices(); }

void CVeskSgPolygon::ReleaseOwnVertices() {
    // Pool vertices are only dropped here, never freed.
    if (m_bOwnVertices) VeskMem::FreeObject(m_pkVertices);
    m_bOwnVertices = false;
    m_pkVertices = nullptr;
}

bool CVeskSgPolygon::SetWithPlane(const SgPoint3* pkPoints, unsigned short usCount, const SgPlane& kPlane) {
    ReleaseOwnVertices();
    m_usVertexCount = 0;
    m_kPlane = kPlane;
    // On failure the polygon keeps no vertices and a count of 0, but the new plane is kept.
    SgPoint3* pkVertices = CVeskSgShadowVolumeState::Get().TakeVertices(usCount);
    if (!pkVertices) return false;
    // The copy is skipped for a count of zero, so the point pointer is not read then.
    if (usCount) std::memcpy(static_cast<void*>(pkVertices), pkPoints, sizeof(SgPoint3) * usCount);
    m_pkVertices = pkVertices;
    m_usVertexCount = usCount;
    return true;
}

bool CVeskSgPolygon::Set(const SgPoint3* pkPoints, unsigned short usCount) {
    // With fewer than three points the plane stays default-constructed.
    SgPlane kPlane;
    if (usCount >= 3) {
        // A right-handed cross product: p0 = (0,0,0), p1 = (1,0,0) and p2 = (0,1,0) give the
        // normal (0,0,1).
        SgPoint3 kNormal = (pkPoints[1] - pkPoints[0]).Cross(pkPoints[2] - pkPoints[0]);
        kNormal.Unitize();
        kPlane = SgPlane(kNormal, pkPoints[0]);
    }
    return SetWithPlane(pkPoints, usCount, kPlane);
}

void CVeskSgPolygon::Classify(const SgPlane& kPlane, SplitLists& kLists) const {
    const unsigned int n = m_usVertexCount;
    std::vector<float> kDistance(n);
    std::vector<int> kClass(n);
    for (unsigned int i = 0; i < n; ++i) {
        kDistance[i] = kPlane.Distance(m_pkVertices[i]);
        kClass[i] = ClassOf(kDistance[i]);
        kLists.bAnyPositive |= kClass[i] > 0;
        kLists.bAnyNegative |= kClass[i] < 0;
    }
    // Vertices on the plane set neither flag. A polygon lying wholly in the plane therefore
    // reports neither side and builds no lists.
    if (!kLists.bAnyPositive || !kLists.bAnyNegative) return;

    // Each edge adds at most two points to one list, so 2n covers the worst case.
    kLists.kPositive.reserve(2 * n);
    kLists.kNegative.reserve(2 * n);
    // Starting with the last vertex as the previous one makes the closing edge v[n-1] to v[0] the
    // first edge, so every edge is handled once.
    unsigned int uiPrev = n - 1;
    for (unsigned int uiCur = 0; uiCur < n; uiPrev = uiCur++) {
        const int iPrev = kClass[uiPrev];
        const int iCur = kClass[uiCur];
        const SgPoint3& kPrev = m_pkVertices[uiPrev];
        const SgPoint3& kCur = m_pkVertices[uiCur];
        // Both ends lie on or above the plane. A current vertex on the plane also goes to the
        // negative list, so both parts share it.
        if (iPrev >= 0 && iCur >= 0) {
            kLists.kPositive.push_back(kCur);
            if (iCur == 0) kLists.kNegative.push_back(kCur);
        } else if (iPrev * iCur < 0) {
            const float t = kDistance[uiPrev] / (kDistance[uiPrev] - kDistance[uiCur]);
            const SgPoint3 kCross = kPrev + (kCur - kPrev) * t;
            kLists.kPositive.push_back(kCross);
            kLists.kNegative.push_back(kCross);
            (iCur < 0 ? kLists.kNegative : kLists.kPositive).push_back(kCur);
        } else {
            // At least one end is below the plane and the other is not above it; a current vertex
            // on the plane is shared with the positive list.
            kLists.kNegative.push_back(kCur);
            if (iCur == 0) kLists.kPositive.push_back(kCur);
        }
    }
}

void CVeskSgPolygon::Split(const SgPlane& kPlane, CVeskSgPolygon** ppkPositive, CVeskSgPolygon** ppkNegative) {
    SplitLists kLists;
    Classify(kPlane, kLists);
    // Covers polygons lying wholly in the plane too, which come back as the positive part.
    if (!kLists.bAnyNegative) {
        *ppkPositive = this;
        *ppkNegative = nullptr;
        return;
    }
    if (!kLists.bAnyPositive) {
        *ppkPositive = nullptr;
        *ppkNegative = this;
        return;
    }
    // Each part is set on its own, so one may be null while the other is returned. The list sizes
    // are narrowed to unsigned short.
    CVeskSgPolygon* pkPositive = TakeFromPool();
    CVeskSgPolygon* pkNegative = TakeFromPool();
    const auto kSet = [this](CVeskSgPolygon* pkPolygon, const std::vector<SgPoint3>& kList) {
        // Both parts keep this polygon's plane, not the splitting plane.
        return pkPolygon && pkPolygon->SetWithPlane(kList.data(), static_cast<unsigned short>(kList.size()), m_kPlane);
    };
    *ppkPositive = kSet(pkPositive, kLists.kPositive) ? pkPositive : nullptr;
    *ppkNegative = kSet(pkNegative, kLists.kNegative) ? pkNegative : nullptr;
}

void CVeskSgPolygon::ClipToPlane(const SgPlane& kPlane, CVeskSgPolygon** ppkOut) {
    SplitLists kLists;
    Classify(kPlane, kLists);
    if (!kLists.bAnyNegative) {
        *ppkOut = this;
        return;
    }
    *ppkOut = nullptr;
    // Wholly negative: the output stays null and no pool polygon is taken.
    if (!kLists.bAnyPositive) return;
    CVeskSgPolygon* pkOut = TakeFromPool();
    // Set recomputes the plane from the first three positive points.
    if (pkOut && pkOut->Set(kLists.kPositive.data(), static_cast<unsigned short>(kLists.kPositive.size()))) {
        *ppkOut = pkOut;
    }
}

SgPointer<SgTriBasedGeom> CVeskSgPolygon::CreateTriStrip() const {
    const unsigned int n = m_usVertexCount;
    if (n < 3) return nullptr;
    SgPoint3* pkVertex = AllocPolygonArray<SgPoint3>(n);
    SgPoint3* pkNormal = AllocPolygonArray<SgPoint3>(n);
    SgColorA* pkColor = AllocPolygonArray<SgColorA>(n);
    // If any of the three arrays is missing, all three are given back together.
    if (!pkVertex || !pkNormal || !pkColor) {
        VeskMem::FreeObject(pkVertex);
        VeskMem::FreeObject(pkNormal);
        VeskMem::FreeObject(pkColor);
        return nullptr;
    }
    for (unsigned int i = 0; i < n; ++i) {
        // Zig-zags in from both ends. For n = 5 the order is v4, v0, v3, v1, v2, which gives n - 2
        // = 3 triangles.
        pkVertex[i] = (i % 2 == 0) ? m_pkVertices[n - 1 - i / 2] : m_pkVertices[(i - 1) / 2];
        pkNormal[i] = m_kPlane.m_kNormal;
        pkColor[i] = SgColorA(0.0f, 0.0f, 1.0f, 1.0f);
    }
    SgTriStrip* pkStrip = new SgTriStrip(pkVertex, pkNormal, pkColor, nullptr, static_cast<unsigned short>(n - 2));
    return SgDynamicCast<SgTriBasedGeom>(pkStrip);
}

CVeskSgPolygon* CVeskSgPolygon::Clone() const {
    CVeskSgPolygon* pkClone = TakeFromPool();
    if (!pkClone || !pkClone->SetWithPlane(m_pkVertices, m_usVertexCount, m_kPlane)) return nullptr;
    return pkClone;
}

bool CVeskSgPolygon::InsertVertex(unsigned short usIndex, const SgPoint3& kPoint) {
    // 0xFFFF is the largest count an unsigned short holds, so there is no room for another vertex.
    if (m_usVertexCount == 0xFFFF) return false;
    const unsigned int n = m_usVertexCount;
    // Clamps to the end: with 4 vertices an index of 9 appends at index 4.
    if (usIndex > n) usIndex = static_cast<unsigned short>(n);
    SgPoint3* pkVertices = AllocPolygonArray<SgPoint3>(n + 1);
    if (!pkVertices) return false;
    for (unsigned int i = 0; i < usIndex; ++i) pkVertices[i] = m_pkVertices[i];
    pkVertices[usIndex] = kPoint;
    for (unsigned int i = usIndex; i < n; ++i) pkVertices[i + 1] = m_pkVertices[i];
    // The old array is read during the copy, so it is released only afterwards.
    ReleaseOwnVertices();
    m_pkVertices = pkVertices;
    m_usVertexCount = static_cast<unsigned short>(n + 1);
    m_bOwnVertices = true;
    return true;
}

CVeskSgPolygon* CVeskSgPolygon::TakeFromPool() { return CVeskSgShadowVolumeState::Get().TakePolygon(); }
