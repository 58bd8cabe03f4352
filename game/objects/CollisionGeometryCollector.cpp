/*
 * Collects the triangle geometries under a root node for collision and turns them into a flat list
 * of triangle corners. Collection runs lazily on the first query and holds a reference to each
 * geometry. It skips wheel-typed nodes and, unless m_bIncludeExcluded is set, nodes marked
 * ExcludeGeometry. Corners are moved into the root's frame and snapped to a 0.1 grid, and the list
 * is cached per mode and filter flag. With the filter on, hull-point mode drops corners near the
 * first stored vertex, and triangle mode drops degenerate triangles and triangles already stored,
 * found through a hash of grid cells. GetName concatenates the geometry data IDs.
 */
#include "game/objects/CollisionGeometryCollector.h"

#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgTransform.h"
#include "Libraries/SgSDK/geometry/SgTriBasedGeom.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"
#include "shell/CVeskSgNodeIni.h"

namespace {

// Within this distance two vertices count as the same.
constexpr float kSameVertexSquared = 0.001f * 0.001f;
// Corners closer than 1e-15 units count as one point, which makes the triangle degenerate.
constexpr float kCoincidentSquared = 1e-30f;
// Edges whose squared lengths differ by more than this factor are tested for a thin sliver.
constexpr float kSliverRatio = 1e7f;
constexpr float kSliverCross = 1e-7f;

// Squared distances avoid a square root; every threshold here is squared to match.
float DistanceSquared(const SgPoint3& a, const SgPoint3& b) {
    const SgPoint3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

float LengthSquared(const SgPoint3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

bool IsDegenerate(const SgPoint3& a, const SgPoint3& b, const SgPoint3& c) {
    if (DistanceSquared(a, b) < kCoincidentSquared || DistanceSquared(b, c) < kCoincidentSquared ||
        DistanceSquared(a, c) < kCoincidentSquared) {
        return true;
    }
    const SgPoint3 e1 = b - a;
    const SgPoint3 e2 = c - a;
    const float l1 = LengthSquared(e1);
    const float l2 = LengthSquared(e2);
    const float fRatio = l1 / l2;
    // Two edges of comparable length are accepted without the cross-product test: l1 = 1 and l2 =
    // 1e-8 give a ratio of 1e8, so they go on to the test.
    if (fRatio >= 1.0f / kSliverRatio && fRatio <= kSliverRatio) return false;
    const SgPoint3 kCross(e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x);
    // The squared cross product equals l1·l2·sin², so this rejects triangles whose corner angle at
    // a has a sine squared below 1e-7.
    return LengthSquared(kCross) < kSliverCross * l1 * l2;
}

// Snapped vertices sit on a 0.1 grid, so vertices within 0.001 of each other share their grid
// cell; the duplicate search looks only at triangles that have a vertex in the first vertex's
// cell.
struct CellKey {
    long long x, y, z;
    bool operator==(const CellKey&) const = default;
};

struct CellHash {
    size_t operator()(const CellKey& k) const {
        // Each cell coordinate is multiplied by its own large constant before the XOR, so
        // neighbouring cells spread across buckets.
        return static_cast<size_t>(k.x * 73856093LL ^ k.y * 19349663LL ^ k.z * 83492791LL);
    }
};

// Grid index of a snapped point: a coordinate of 1.3 becomes cell 13.
CellKey CellOf(const SgPoint3& p) { return {std::llround(p.x * 10.0f), std::llround(p.y * 10.0f), std::llround(p.z * 10.0f)}; }

// The geometry's transform relative to the root, the root's own left out.
SgTransform TransformBelow(const SgAVObject* pkRoot, const SgAVObject* pkObject) {
    SgTransform kTransform;
    // Parents are multiplied on the left, so the walk builds root-side transforms over the
    // object's own. The result is the identity when the object is the root, and the walk reaches
    // the top of the tree when the root is not an ancestor.
    for (const SgAVObject* pk = pkObject; pk && pk != pkRoot; pk = pk->GetParent()) {
        kTransform = SgTransform(pk->GetRotate(), pk->GetTranslate(), pk->GetScale()) * kTransform;
    }
    return kTransform;
}

}  // namespace

CollisionGeometryCollector::CollisionGeometryCollector(SgAVObject* pkRoot) : m_spRoot(pkRoot) {}

CollisionGeometryCollector::~CollisionGeometryCollector() {
    // Balances the AddRef taken for each geometry in CollectFrom.
    for (int i = 0; i < m_kGeometries.GetCount(); ++i) m_kGeometries[i]->Release();
    m_kGeometries.Clear(true);
}

SgPoint3 CollisionGeometryCollector::SnapToGrid(const SgPoint3& kPoint) {
    // For non-negative values this rounds to the nearest 0.1: 1.26 becomes 13.1, truncated to 13,
    // giving 1.3.
    const auto Snap = [](float v) { return std::trunc((v + 0.05f) * 10.0f) * 0.1f; };
    return SgPoint3(Snap(kPoint.x), Snap(kPoint.y), Snap(kPoint.z));
}

void CollisionGeometryCollector::CollectGeometries() {
    // Collection happens only once; later changes under the root are not seen.
    if (m_bCollected) return;
    m_bCollected = true;
    if (m_spRoot) CollectFrom(m_spRoot);
}

void CollisionGeometryCollector::CollectFrom(SgAVObject* pkObject) {
    // Geometries are leaves, collected without looking at any INI values of their own.
    if (auto* pkGeometry = SgDynamicCast<SgTriBasedGeom>(pkObject)) {
        pkGeometry->AddRef();
        m_kGeometries.Add(pkGeometry);
        return;
    }
    SgNode* pkNode = SgDynamicCast<SgNode>(pkObject);
    if (!pkNode) return;
    // A wheel-typed node drops its whole subtree.
    if (StrCmpFlag(GetNodeIniValue(pkNode, "General", "Type", "").GetText(), "wheel", 0) == 0) return;
    if (!m_bIncludeExcluded && GetNodeIniValue(pkNode, "Physics", "ExcludeGeometry", "0").ToBool()) return;
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
        if (SgAVObject* pkChild = pkNode->GetAt(i)) CollectFrom(pkChild);
    }
}

int CollisionGeometryCollector::GetGeometryCount() {
    CollectGeometries();
    return m_kGeometries.GetCount();
}

SgTriBasedGeom* CollisionGeometryCollector::GetGeometry(int iIndex) {
    CollectGeometries();
    return iIndex >= 0 && iIndex < m_kGeometries.GetCount() ? m_kGeometries[iIndex] : nullptr;
}

const VeskString& CollisionGeometryCollector::GetName() {
    // Cached after the first call; geometries without triangle data add nothing.
    if (m_bNamed) return m_kName;
    m_bNamed = true;
    CollectGeometries();
    for (int i = 0; i < m_kGeometries.GetCount(); ++i) {
        const SgGeometryData* pkData = m_kGeometries[i]->GetTriData();
        if (!pkData) continue;
        char acId[24];
        // Each ID becomes 16 hexadecimal digits, appended in collection order.
        std::snprintf(acId, sizeof acId, "%016llX", pkData->GetID());
        m_kName += acId;
    }
    return m_kName;
}

const CVeskArray<SgPoint3>& CollisionGeometryCollector::GetTriangles(int iMode, bool bFilter) {
    // A call with a different mode or filter flag rebuilds the list, so the returned reference
    // then holds the new corners.
    if (!m_bVerticesCollected || m_iVertexMode != iMode || m_bVertexFilter != bFilter) {
        m_bVerticesCollected = true;
        m_kVertices.Clear(true);
        CollectGeometries();
        CollectVertices(iMode, bFilter);
        m_iVertexMode = iMode;
        m_bVertexFilter = bFilter;
    }
    return m_kVertices;
}

void CollisionGeometryCollector::CollectVertices(int iMode, bool bFilter) {
    std::unordered_map<CellKey, std::vector<int>, CellHash> kTrianglesByCell;
    for (int g = 0; g < m_kGeometries.GetCount(); ++g) {
        SgTriBasedGeom* pkGeometry = m_kGeometries[g];
        const SgTransform kTransform = TransformBelow(m_spRoot, pkGeometry);
        // Identity transforms skip the multiplication per corner.
        const bool bTransform = kTransform != SgTransform();
        const unsigned short usCount = pkGeometry->GetTriangleCount();
        for (unsigned short t = 0; t < usCount; ++t) {
            SgPoint3* apkCorner[3] = {};
            pkGeometry->GetModelTriangleVertices(t, apkCorner[0], apkCorner[1], apkCorner[2]);
            // Triangles missing any corner are left out entirely.
            if (!apkCorner[0] || !apkCorner[1] || !apkCorner[2]) continue;
            SgPoint3 akCorner[3];
            for (int k = 0; k < 3; ++k) akCorner[k] = SnapToGrid(bTransform ? kTransform * *apkCorner[k] : *apkCorner[k]);

            // Unfiltered output, and modes other than the two filtered ones, keep three corners
            // for every triangle.
            if (!bFilter || (iMode != MODE_HULL_POINTS && iMode != MODE_TRIANGLES)) {
                for (const SgPoint3& kCorner : akCorner) m_kVertices.Add(kCorner);
            } else if (iMode == MODE_HULL_POINTS) {
                for (const SgPoint3& kCorner : akCorner) {
                    if (m_kVertices.IsEmpty() || DistanceSquared(kCorner, m_kVertices[0]) >= kSameVertexSquared)
                        m_kVertices.Add(kCorner);
                }
            } else {
                if (IsDegenerate(akCorner[0], akCorner[1], akCorner[2])) continue;
                bool bDuplicate = false;
                auto it = kTrianglesByCell.find(CellOf(akCorner[0]));
                if (it != kTrianglesByCell.end()) {
                    for (int iOld : it->second) {
                        int iSame = 0;
                        for (int a = 0; a < 3; ++a) {
                            for (int b = 0; b < 3; ++b) {
                                if (DistanceSquared(akCorner[a], m_kVertices[iOld * 3 + b]) < kSameVertexSquared)
                                    ++iSame;
                            }
                        }
                        // Three of the nine corner pairs within 0.001 of each other mark the
                        // triangle as already stored.
                        if (iSame > 2) {
                            bDuplicate = true;
                            break;
                        }
                    }
                }
                if (bDuplicate) continue;
                // Triangle mode only ever appends whole triangles, so vertex count divided by
                // three is the new triangle's index.
                const int iTriangle = m_kVertices.GetCount() / 3;
                for (const SgPoint3& kCorner : akCorner) {
                    std::vector<int>& kList = kTrianglesByCell[CellOf(kCorner)];
                    // Corners of one triangle are added one after another, so checking the list's
                    // last entry stops a triangle being listed twice in a shared cell.
                    if (kList.empty() || kList.back() != iTriangle) kList.push_back(iTriangle);
                    m_kVertices.Add(kCorner);
                }
            }
        }
    }
}
