#include "game/shadows/CVeskSgSilhouette.h"

#include <algorithm>
#include <cmath>

#include "Libraries/SgSDK/geometry/SgTriShape.h"

namespace {

bool SamePoint(const SgPoint3& a, const SgPoint3& b) {
    return (a - b).SqrLength() <= CVeskSgSilhouette::SAME_POINT_SQUARED;
}

}  // namespace

CVeskSgSilhouette::CVeskSgSilhouette(SgTriShape* pkShape) : m_pkShape(pkShape) {
    ReadTriangles();
    BuildAdjacency();
    m_uiLoopCapacity = m_kTriangles.size() * 15 / 10;
    m_kLoops.reserve(m_uiLoopCapacity);
}

void CVeskSgSilhouette::ReadTriangles() {
    m_kTriangles.clear();
    if (!m_pkShape) return;
    m_pkShape->CreateWorldVertices();
    m_pkShape->UpdateWorldVertices();
    const SgTriBasedGeomData* pkData = m_pkShape->GetTriData();
    if (!pkData || !m_pkShape->GetWorldVertices()) return;
    const unsigned short usTriangles = pkData->GetTriangleCount();
    const unsigned short usVertices = pkData->GetVertexCount();
    m_kTriangles.resize(usTriangles);
    for (unsigned short t = 0; t < usTriangles; ++t) {
        unsigned short ausIndex[3];
        pkData->GetTriangleIndices(t, ausIndex[0], ausIndex[1], ausIndex[2]);
        for (int k = 0; k < 3; ++k) m_kTriangles[t].ausVertex[k] = ausIndex[k] < usVertices ? ausIndex[k] : 0;
    }
}

const SgPoint3* CVeskSgSilhouette::Vertex(int iTriangle, int iCorner) const {
    return m_pkShape->GetWorldVertices() + m_kTriangles[iTriangle].ausVertex[iCorner];
}

void CVeskSgSilhouette::BuildAdjacency() {
    // Two edges can only match when their smaller x coordinates are within the matching distance,
    // so edges sorted by that coordinate are compared only within a window instead of in pairs
    // of all triangles. Where several triangles match an edge the highest-numbered one (and in
    // it the highest edge) is the neighbour.
    struct Edge {
        float fKey;
        int iTriangle;
        int iEdge;
    };
    const float fReach = std::sqrt(SAME_POINT_SQUARED) * 1.001f;
    std::vector<Edge> kEdges;
    kEdges.reserve(m_kTriangles.size() * 3);
    for (int i = 0; i < GetTriangleCount(); ++i) {
        for (int k = 0; k < 3; ++k) kEdges.push_back({std::min(Vertex(i, k)->x, Vertex(i, (k + 1) % 3)->x), i, k});
    }
    std::sort(kEdges.begin(), kEdges.end(), [](const Edge& a, const Edge& b) { return a.fKey < b.fKey; });
    const auto kTake = [this](const Edge& kFrom, const Edge& kTo) {
        Triangle& kTriangle = m_kTriangles[kFrom.iTriangle];
        const int iOld = kTriangle.aiNeighbour[kFrom.iEdge];
        if (kTo.iTriangle > iOld || (kTo.iTriangle == iOld && kTo.iEdge > kTriangle.aiNeighbourEdge[kFrom.iEdge])) {
            kTriangle.aiNeighbour[kFrom.iEdge] = kTo.iTriangle;
            kTriangle.aiNeighbourEdge[kFrom.iEdge] = kTo.iEdge;
        }
    };
    for (size_t e = 0; e < kEdges.size(); ++e) {
        const Edge& kOne = kEdges[e];
        const SgPoint3& a = *Vertex(kOne.iTriangle, kOne.iEdge);
        const SgPoint3& b = *Vertex(kOne.iTriangle, (kOne.iEdge + 1) % 3);
        for (size_t f = e + 1; f < kEdges.size() && kEdges[f].fKey - kOne.fKey <= fReach; ++f) {
            const Edge& kOther = kEdges[f];
            if (kOther.iTriangle == kOne.iTriangle) continue;
            const SgPoint3& c = *Vertex(kOther.iTriangle, kOther.iEdge);
            const SgPoint3& d = *Vertex(kOther.iTriangle, (kOther.iEdge + 1) % 3);
            if ((SamePoint(a, c) && SamePoint(b, d)) || (SamePoint(a, d) && SamePoint(b, c))) {
                kTake(kOne, kOther);
                kTake(kOther, kOne);
            }
        }
    }
}

void CVeskSgSilhouette::StampEdge(int iTriangle, int iEdge) {
    Triangle& kTriangle = m_kTriangles[iTriangle];
    kTriangle.auiEdgeStamp[iEdge] = m_uiStamp;
    if (kTriangle.aiNeighbour[iEdge] >= 0) {
        m_kTriangles[kTriangle.aiNeighbour[iEdge]].auiEdgeStamp[kTriangle.aiNeighbourEdge[iEdge]] = m_uiStamp;
    }
}

CVeskSgSilhouette::WalkResult CVeskSgSilhouette::WalkLoop(int iStart, int iStartEdge) {
    const size_t uiLoopStart = m_kLoops.size();
    // Every silhouette edge is left once and every turn around a vertex moves into another
    // triangle; a walk longer than that is going round a shape that is not a closed surface.
    const size_t uiStepLimit = 6 * m_kTriangles.size() + 6;
    size_t uiSteps = 0;
    int iTriangle = iStart;
    int iEdge = iStartEdge;
    do {
        // Room for this vertex, the closing repeat, the loop's null and the list's final null.
        if (m_kLoops.size() + 4 > m_uiLoopCapacity) {
            m_kLoops.resize(uiLoopStart);
            return WALK_FULL;
        }
        if (++uiSteps > uiStepLimit) {
            m_kLoops.resize(uiLoopStart);
            return WALK_ABANDONED;
        }
        m_kLoops.push_back(Vertex(iTriangle, iEdge));
        StampEdge(iTriangle, iEdge);
        iEdge = (iEdge + 1) % 3;
        for (;;) {
            const int iNeighbour = m_kTriangles[iTriangle].aiNeighbour[iEdge];
            if (iNeighbour < 0 || ++uiSteps > uiStepLimit) {
                m_kLoops.resize(uiLoopStart);
                return WALK_ABANDONED;
            }
            if (!IsFacingLight(iNeighbour)) break;
            // Turn around the vertex just reached: in the neighbour, the edge that starts there.
            const SgPoint3& kPivot = *Vertex(iTriangle, iEdge);
            int iPivot = 0;
            float fNearest = (*Vertex(iNeighbour, 0) - kPivot).SqrLength();
            for (int k = 1; k < 3; ++k) {
                const float fSquared = (*Vertex(iNeighbour, k) - kPivot).SqrLength();
                if (fSquared < fNearest) {
                    fNearest = fSquared;
                    iPivot = k;
                }
            }
            iTriangle = iNeighbour;
            iEdge = iPivot;
        }
    } while (iTriangle != iStart || iEdge != iStartEdge);
    m_kLoops.push_back(Vertex(iStart, iStartEdge));
    m_kLoops.push_back(nullptr);
    return WALK_CLOSED;
}

const std::vector<const SgPoint3*>& CVeskSgSilhouette::FindLoops(const SgPoint3& kLight) {
    m_kLoops.clear();
    if (m_pkShape) m_pkShape->UpdateWorldVertices();
    const int n = GetTriangleCount();
    for (int t = 0; t < n; ++t) {
        const SgPoint3& a0 = *Vertex(t, 0);
        const SgPoint3 kNormal = (*Vertex(t, 1) - a0).Cross(*Vertex(t, 2) - a0);
        m_kTriangles[t].iFacing = kNormal.Dot(kLight - a0) < 0.0f ? 1 : 0;
    }
    ++m_uiStamp;
    bool bFull = false;
    for (int t = 0; t < n && !bFull; ++t) {
        Triangle& kTriangle = m_kTriangles[t];
        if (!IsFacingLight(t)) continue;
        if (kTriangle.auiEdgeStamp[0] == m_uiStamp && kTriangle.auiEdgeStamp[1] == m_uiStamp &&
            kTriangle.auiEdgeStamp[2] == m_uiStamp) {
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            if (kTriangle.auiEdgeStamp[k] == m_uiStamp) continue;
            const int iNeighbour = kTriangle.aiNeighbour[k];
            if (iNeighbour >= 0 && !IsFacingLight(iNeighbour)) {
                // The edges an abandoned walk stamped stay stamped, so it is not tried again.
                bFull = WalkLoop(t, k) == WALK_FULL;
                break;
            }
            StampEdge(t, k);
        }
    }
    if (m_uiLoopCapacity > 0) m_kLoops.push_back(nullptr);
    return m_kLoops;
}
