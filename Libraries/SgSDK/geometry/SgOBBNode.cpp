/*
 * Builds and queries a binary tree of oriented boxes over a geometry's triangles. The constructor
 * fits a box to a run of triangle indices, then either keeps the run's world-vertex pointers or
 * splits the run into the other index list and builds two children from it, so the two lists swap
 * roles at each level. The queries (overlap test, contact search and ray pick) walk the tree and
 * refresh each visited box lazily, updating it only when its stamp differs from the stamp they
 * pass. They then test the boxes swept by their roots' velocities over a time step. Contacts go to
 * the collision callbacks, and a callback that ends the query makes the search return 1.
 */
#include "Libraries/SgSDK/geometry/SgOBBNode.h"

#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/SgSDK/core/SgIntersectRecord.h"
#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/geometry/IntersectRayTriangle.h"
#include "Libraries/SgSDK/geometry/SgOBBLeaf.h"
#include "Libraries/SgSDK/geometry/SgOBBRoot.h"
#include "Libraries/SgSDK/geometry/SgPick.h"

namespace {

// One level further down; a negative (unlimited) depth stays as it is.
int Deeper(int iDepth) { return iDepth < 0 ? iDepth : iDepth - 1; }

// The geometry's world transform when one is given, otherwise the pose last stored in the root.
const SgTransform& PoseOf(const SgAVObject* pkObject, const SgOBBRoot* pkRoot) {
    return pkObject ? pkObject->GetWorldTransform() : pkRoot->GetTransform();
}

// A run of two or more triangles becomes an inner node, a single one a leaf.
SgOBBNode* MakeChild(SgOBBRoot* pkRoot, SgOBBBuild& kBuild, int iList, int iFirst, int iLast) {
    if (iLast > iFirst) return new SgOBBNode(pkRoot, kBuild, iList, iFirst, iLast);
    return new SgOBBLeaf(pkRoot, kBuild, kBuild.apiLists[iList][iFirst]);
}

}  // namespace

// The box is fitted before deciding whether to split, so a node that keeps its triangles still has
// a box for the queries.
SgOBBNode::SgOBBNode(SgOBBRoot* pkRoot, SgOBBBuild& kBuild, int iList, int iFirst, int iLast) : m_pkRoot(pkRoot) {
    const int* piList = kBuild.apiLists[iList];
    FitBox(kBuild, piList, iFirst, iLast);
    // iLast - iFirst is the count minus one: with a threshold of 3, a run of 3 (e.g. [10,12], 2 <
    // 3) is kept whole and a run of 4 is split; with 0 every run is split.
    if (iLast - iFirst < kBuild.iSplitThreshold) {
        KeepTriangles(kBuild, piList, iFirst, iLast);
        return;
    }

    // Split writes the reordered run into list 1 - iList, which the children read. This list's
    // entries [iFirst, iLast] are then free for the grandchildren's splits, so two lists serve the
    // whole depth.
    const int iSecond = Split(kBuild, m_kBox, iList, iFirst, iLast);
    m_pkChild0 = MakeChild(pkRoot, kBuild, 1 - iList, iFirst, iSecond - 1);
    m_pkChild1 = MakeChild(pkRoot, kBuild, 1 - iList, iSecond, iLast);
    // HasChildren and the destructor look only at m_pkChild0, so the children must be both set or
    // both null.
    if (!m_pkChild0 || !m_pkChild1) {
        // Out of memory: the node stands for its triangles as an unsplit run does.
        delete m_pkChild0;
        delete m_pkChild1;
        m_pkChild0 = m_pkChild1 = nullptr;
        KeepTriangles(kBuild, piList, iFirst, iLast);
    }
}

SgOBBNode::~SgOBBNode() {
    if (m_pkChild0) {
        // The child pointers are set and cleared in pairs, so m_pkChild1 is valid whenever
        // m_pkChild0 is.
        delete m_pkChild0;
        delete m_pkChild1;
    }
    // Freed with the size KeepTriangles allocated; m_iTriangles is set only after that allocation
    // succeeded.
    if (m_ppkTriangles) VeskMem::Free(m_ppkTriangles, sizeof(SgPoint3*) * 3 * static_cast<size_t>(m_iTriangles));
}

void SgOBBNode::FitBox(const SgOBBBuild& kBuild, const int* piList, int iFirst, int iLast) {
    float fTotal = 0.0f;
    for (int i = iFirst; i <= iLast; ++i) fTotal += kBuild.pfAreas[piList[i]];
    // Triangles without area would divide by zero; they count alike instead.
    const bool bUniform = !(fTotal > 0.0f);
    if (bUniform) fTotal = static_cast<float>(iLast - iFirst + 1);

    SgPoint3 kMean;
    float afSum[3][3] = {};
    for (int i = iFirst; i <= iLast; ++i) {
        const int iTri = piList[i];
        const float fW = bUniform ? 1.0f : kBuild.pfAreas[iTri];
        const SgPoint3& kM = kBuild.pkCentroids[iTri];
        kMean += fW * kM;
        // Each triangle contributes four points to the second moments: its three vertices and its
        // centroid.
        const SgPoint3 akP[4] = {kBuild.ModelVertex(iTri, 0), kBuild.ModelVertex(iTri, 1), kBuild.ModelVertex(iTri, 2), kM};
        const float afP[4][3] = {{akP[0].x, akP[0].y, akP[0].z},
                                 {akP[1].x, akP[1].y, akP[1].z},
                                 {akP[2].x, akP[2].y, akP[2].z},
                                 {akP[3].x, akP[3].y, akP[3].z}};
        for (int r = 0; r < 3; ++r) {
            for (int c = r; c < 3; ++c) {
                const float fProducts = afP[0][r] * afP[0][c] + afP[1][r] * afP[1][c] + afP[2][r] * afP[2][c] +
                                        afP[3][r] * afP[3][c];
                afSum[r][c] += fW * fProducts;
            }
        }
    }
    kMean = kMean * (1.0f / fTotal);

    // The 0.25 averages a triangle's four points. The covariance is then the weighted mean of p·pᵀ
    // minus mean·meanᵀ.
    const float fFactor = 0.25f / fTotal;
    const float afMean[3] = {kMean.x, kMean.y, kMean.z};
    SgMatrix3 kCovariance;
    for (int r = 0; r < 3; ++r) {
        for (int c = r; c < 3; ++c) {
            const float fValue = fFactor * afSum[r][c] - afMean[r] * afMean[c];
            kCovariance.m_aafEntry[r][c] = fValue;
            kCovariance.m_aafEntry[c][r] = fValue;
        }
    }
    float afValues[3];
    SgMatrix3 kVectors;
    kCovariance.EigenSolveSymmetric(afValues, kVectors);
    SgPoint3 akAxis[3];
    // The rows of the eigenvector matrix become the box's three axes.
    for (int k = 0; k < 3; ++k) kVectors.GetRow(static_cast<unsigned int>(k), akAxis[k]);

    float afMin[3] = {0.0f, 0.0f, 0.0f};
    float afMax[3] = {0.0f, 0.0f, 0.0f};
    for (int i = iFirst; i <= iLast; ++i) {
        for (int iCorner = 0; iCorner < 3; ++iCorner) {
            SgOBBBox::AddProjection(kMean, akAxis, kBuild.ModelVertex(piList[i], iCorner), afMin, afMax);
        }
    }
    m_kBox.SetModelBox(kMean, akAxis, afMin, afMax);
}

// Each box axis is tried in turn. Centroids ahead of the box center fill the output run from
// iFirst upward, the others fill it from iLast downward. Example: [0,3] with projections 1, -1, 2,
// 0 and iMid 1 gives front 0,2 and back 3,1 (the tie at i = 3 lies past iMid). The result is 2,
// for children [0,1] and [2,3].
int SgOBBNode::Split(const SgOBBBuild& kBuild, const SgOBBBox& kBox, int iList, int iFirst, int iLast) {
    const int* piIn = kBuild.apiLists[iList];
    int* piOut = kBuild.apiLists[1 - iList];
    const int iMid = (iFirst + iLast) / 2;
    for (int k = 0; k < 3; ++k) {
        const SgPoint3& kAxis = kBox.m_akModelAxis[k];
        int iFront = iFirst;
        int iBack = iLast;
        for (int i = iFirst; i <= iLast; ++i) {
            const int iTri = piIn[i];
            const float fS = (kBuild.pkCentroids[iTri] - kBox.m_kModelCenter).Dot(kAxis);
            // Ties at exactly zero are split by position around iMid, so that identical centroids
            // still land on both sides.
            if (fS > 0.0f || (fS == 0.0f && i <= iMid)) {
                piOut[iFront++] = iTri;
            } else {
                piOut[iBack--] = iTri;
            }
        }
        // Accepted only when both parts are non-empty; otherwise the next axis overwrites the same
        // output range.
        if (iFront > iFirst && iFront <= iLast) return iFront;
    }
    // When no axis separates the run, it is copied unchanged (the children read the other list)
    // and halved: [0,3] gives [0,1] and [2,3].
    for (int i = iFirst; i <= iLast; ++i) piOut[i] = piIn[i];
    return iMid + 1;
}

void SgOBBNode::KeepTriangles(const SgOBBBuild& kBuild, const int* piList, int iFirst, int iLast) {
    const int iCount = iLast - iFirst + 1;
    // Pointers into the world vertex array, so the pick sees the vertices the geometry refreshes.
    m_ppkTriangles = static_cast<SgPoint3**>(VeskMem::Alloc(sizeof(SgPoint3*) * 3 * static_cast<size_t>(iCount)));
    // On failure m_iTriangles stays 0 and the node keeps its box but has no triangles to pick.
    if (!m_ppkTriangles) return;
    m_iTriangles = iCount;
    for (int i = 0; i < iCount; ++i) {
        for (int iCorner = 0; iCorner < 3; ++iCorner) {
            m_ppkTriangles[3 * i + iCorner] = kBuild.WorldVertex(piList[iFirst + i], iCorner);
        }
    }
}

void SgOBBNode::Refresh(const SgTransform& kTransform, int iStamp) {
    // The stamp lets a box that many node pairs visit be transformed only once per pose change.
    if (m_iStamp == iStamp) return;
    m_kBox.Update(kTransform);
    m_iStamp = iStamp;
}

void SgOBBNode::RefreshNow(const SgTransform& kTransform, int iStamp) {
    m_kBox.Update(kTransform);
    m_iStamp = iStamp;
}

bool SgOBBNode::BoxesOverlap(const SgOBBNode* pkOther) const {
    // Both boxes are swept over this node's root's time step, each with its own root's velocity.
    return m_kBox.TestOverlap(pkOther->m_kBox, m_pkRoot->GetTimeStep(), m_pkRoot->GetVelocity(),
                              pkOther->m_pkRoot->GetVelocity());
}

void SgOBBNode::RefreshForTest(SgOBBNode* pkOther) {
    // Every visited box follows its root's stored pose; boxes below the top would otherwise be
    // compared in whatever pose an earlier query left them.
    Refresh(m_pkRoot->GetTransform(), m_pkRoot->GetStamp());
    pkOther->Refresh(pkOther->m_pkRoot->GetTransform(), pkOther->m_pkRoot->GetStamp());
}

void SgOBBNode::RefreshForFind(SgOBBNode* pkOther, const SgOBBFindQuery& kQuery) {
    // The stamp still comes from the root even when the pose comes from the query's geometry.
    Refresh(PoseOf(kQuery.pkObject0, m_pkRoot), m_pkRoot->GetStamp());
    pkOther->Refresh(PoseOf(kQuery.pkObject1, pkOther->m_pkRoot), pkOther->m_pkRoot->GetStamp());
}

bool SgOBBNode::TestCollision(SgOBBNode* pkOther, int iDepth0, int iDepth1) {
    RefreshForTest(pkOther);
    if (!BoxesOverlap(pkOther)) return false;
    // When either depth is exhausted, or this node kept its run whole, the overlapping boxes count
    // as a collision. Example: depth 1 passes 0 to the children, which answer true on overlap.
    if (iDepth0 == 0 || iDepth1 == 0 || !HasChildren()) return true;
    // Against a leaf only this side descends, and the other side's depth is left unchanged.
    if (pkOther->IsLeaf()) {
        return m_pkChild0->TestCollision(pkOther, Deeper(iDepth0), iDepth1) ||
               m_pkChild1->TestCollision(pkOther, Deeper(iDepth0), iDepth1);
    }
    if (!pkOther->HasChildren()) return true;
    const int iNext0 = Deeper(iDepth0);
    const int iNext1 = Deeper(iDepth1);
    // The four child pairs are tried in order and the search stops at the first true.
    return m_pkChild0->TestCollision(pkOther->m_pkChild0, iNext0, iNext1) ||
           m_pkChild0->TestCollision(pkOther->m_pkChild1, iNext0, iNext1) ||
           m_pkChild1->TestCollision(pkOther->m_pkChild0, iNext0, iNext1) ||
           m_pkChild1->TestCollision(pkOther->m_pkChild1, iNext0, iNext1);
}

// Only this tree descends here; pkOther and iDepth1 are passed down unchanged.
int SgOBBNode::FindCollisions(SgOBBNode* pkOther, int iDepth0, int iDepth1, const SgOBBFindQuery& kQuery) {
    RefreshForFind(pkOther, kQuery);
    if (!BoxesOverlap(pkOther)) return 0;
    if (iDepth0 == 0 || iDepth1 == 0 || !HasChildren()) return ReportBoxContact(pkOther, kQuery);
    // A child returning 1 means a callback ended the query, so the second child is not searched.
    if (m_pkChild0->FindCollisions(pkOther, Deeper(iDepth0), iDepth1, kQuery) == 1) return 1;
    return m_pkChild1->FindCollisions(pkOther, Deeper(iDepth0), iDepth1, kQuery) == 1 ? 1 : 0;
}

int SgOBBNode::ReportBoxContact(SgOBBNode* pkOther, const SgOBBFindQuery& kQuery) {
    const SgPoint3& kVelocity0 = m_pkRoot->GetVelocity();
    const SgPoint3& kVelocity1 = pkOther->m_pkRoot->GetVelocity();
    SgIntersectRecord kRecord(kQuery.pkRoot0, kQuery.pkRoot1, kQuery.pkObject0, kQuery.pkObject1);
    // If either box moves, the first swept contact within the step is used, and no contact inside
    // the step means no report.
    if (kVelocity0 != SgPoint3::ZERO || kVelocity1 != SgPoint3::ZERO) {
        if (!m_kBox.FindContact(pkOther->m_kBox, m_pkRoot->GetTimeStep(), kVelocity0, kVelocity1, kRecord.m_fTime,
                                kRecord.m_kPoint)) {
            return 0;
        }
    } else {
        kRecord.m_fTime = 0.0f;
        kRecord.m_kPoint = (m_kBox.m_kWorldCenter + pkOther->m_kBox.m_kWorldCenter) * 0.5f;
    }
    kRecord.m_kNormal0 = m_kBox.GetNormalAt(kRecord.m_kPoint);
    kRecord.m_kNormal1 = pkOther->m_kBox.GetNormalAt(kRecord.m_kPoint);
    // A callback answering true makes this return 1, which stops the enclosing searches.
    return SgAVObject::CallCollisionCallbacks(kRecord) ? 1 : 0;
}

void SgOBBNode::FindIntersections(const SgPoint3& kOrigin, const SgPoint3& kDirection, SgPick& kPick, bool& bHit,
                                  SgAVObject* pkGeometry, int iStamp) {
    Refresh(PoseOf(pkGeometry, m_pkRoot), iStamp);
    if (!m_kBox.TestRay(kOrigin, kDirection)) return;
    // Both children are always visited, so every hit triangle is recorded and not only the
    // nearest.
    if (HasChildren()) {
        m_pkChild0->FindIntersections(kOrigin, kDirection, kPick, bHit, pkGeometry, iStamp);
        m_pkChild1->FindIntersections(kOrigin, kDirection, kPick, bHit, pkGeometry, iStamp);
        return;
    }
    // A run the split threshold left whole is tested triangle by triangle, so that a tree built
    // coarsely for collisions still picks every triangle.
    for (int i = 0; i < m_iTriangles; ++i) {
        PickTriangle(kOrigin, kDirection, kPick, bHit, pkGeometry, *m_ppkTriangles[3 * i], *m_ppkTriangles[3 * i + 1],
                     *m_ppkTriangles[3 * i + 2]);
    }
}

void SgOBBNode::PickTriangle(const SgPoint3& kOrigin, const SgPoint3& kDirection, SgPick& kPick, bool& bHit,
                             SgAVObject* pkGeometry, const SgPoint3& kV0, const SgPoint3& kV1, const SgPoint3& kV2) {
    SgPoint3 kPoint;
    float fT = 0.0f;
    float fU = 0.0f;
    float fV = 0.0f;
    // Back faces are skipped when the pick asks for front faces only.
    if (!IntersectRayTriangle(kOrigin, kDirection, kV0, kV1, kV2, kPick.m_bFrontOnly, kPoint, fT, fU, fV)) return;
    SgPick::Record* pkRecord = kPick.AddRecord(pkGeometry);
    // bHit stays unchanged when the pick takes no record.
    if (!pkRecord) return;
    pkRecord->m_kIntersection = kPoint;
    pkRecord->m_fDistance = fT;
    if (kPick.m_bReturnNormal) {
        // The normal follows the winding V0, V1, V2.
        pkRecord->m_kNormal = (kV1 - kV0).Cross(kV2 - kV0);
        pkRecord->m_kNormal.Unitize();
    }
    bHit = true;
}
