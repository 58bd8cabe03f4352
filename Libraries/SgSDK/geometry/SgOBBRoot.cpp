/*
 * Builds a triangle geometry's box tree and routes queries to its top node. The constructor
 * validates the input and computes each triangle's area and centroid into scratch arrays. It then
 * seeds index list 0 in triangle order and builds the top node recursively. The scratch arrays are
 * freed when construction ends. SetTransform records pose changes as a dirty flag and a stamp, and
 * TestCollision uses them to refresh the top boxes before descending.
 */
#include "Libraries/SgSDK/geometry/SgOBBRoot.h"

#include "Libraries/SgSDK/geometry/SgOBBLeaf.h"
#include "Libraries/SgSDK/geometry/SgOBBNode.h"

namespace {

// The build's per-triangle scratch arrays, freed with the sizes they were requested with.
class BuildArrays {
public:
    // Any of the four allocations may fail. Valid reports whether all four succeeded, and the
    // destructor frees only those that did, with their original sizes.
    explicit BuildArrays(int iCount) : m_uiCount(static_cast<size_t>(iCount)) {
        m_pfAreas = static_cast<float*>(VeskMem::Alloc(sizeof(float) * m_uiCount));
        m_pkCentroids = static_cast<SgPoint3*>(VeskMem::Alloc(sizeof(SgPoint3) * m_uiCount));
        m_apiLists[0] = static_cast<int*>(VeskMem::Alloc(sizeof(int) * m_uiCount));
        m_apiLists[1] = static_cast<int*>(VeskMem::Alloc(sizeof(int) * m_uiCount));
    }
    ~BuildArrays() {
        if (m_pfAreas) VeskMem::Free(m_pfAreas, sizeof(float) * m_uiCount);
        if (m_pkCentroids) VeskMem::Free(m_pkCentroids, sizeof(SgPoint3) * m_uiCount);
        for (int* piList : m_apiLists) {
            if (piList) VeskMem::Free(piList, sizeof(int) * m_uiCount);
        }
    }
    BuildArrays(const BuildArrays&) = delete;
    BuildArrays& operator=(const BuildArrays&) = delete;

    bool Valid() const { return m_pfAreas && m_pkCentroids && m_apiLists[0] && m_apiLists[1]; }

    size_t m_uiCount;
    float* m_pfAreas;
    SgPoint3* m_pkCentroids;
    int* m_apiLists[2];
};

}  // namespace

SgOBBRoot::SgOBBRoot(int iTriangleCount, const unsigned short* pusIndices, const SgPoint3* pkModelVertices,
                     SgPoint3* pkWorldVertices, int iSplitThreshold, unsigned short usVertexCount) {
    // An early return leaves m_pkTop null, and every query then answers no contact and no hit.
    if (iTriangleCount <= 0 || !pusIndices || !pkModelVertices || !pkWorldVertices) return;
    for (int i = 0; i < 3 * iTriangleCount; ++i) {
        // One out-of-range index rejects the whole geometry.
        if (pusIndices[i] >= usVertexCount) return;
    }

    SgOBBBuild kBuild;
    kBuild.iTriangleCount = iTriangleCount;
    kBuild.pusIndices = pusIndices;
    kBuild.pkModelVertices = pkModelVertices;
    kBuild.pkWorldVertices = pkWorldVertices;
    kBuild.iSplitThreshold = iSplitThreshold;
    // A single triangle becomes the leaf directly, and kBuild carries no areas, centroids or
    // lists.
    if (iTriangleCount < 2) {
        m_pkTop = new SgOBBLeaf(this, kBuild, 0);
        return;
    }

    BuildArrays kArrays(iTriangleCount);
    if (!kArrays.Valid()) return;
    for (int i = 0; i < iTriangleCount; ++i) {
        const SgPoint3& kV0 = kBuild.ModelVertex(i, 0);
        const SgPoint3& kV1 = kBuild.ModelVertex(i, 1);
        const SgPoint3& kV2 = kBuild.ModelVertex(i, 2);
        kArrays.m_pfAreas[i] = 0.5f * (kV1 - kV0).Cross(kV2 - kV0).Length();
        // The centroids steer Split, and the areas weight the box fit in SgOBBNode::FitBox.
        kArrays.m_pkCentroids[i] = (kV0 + kV1 + kV2) * 0.33333334f;
        kArrays.m_apiLists[0][i] = i;
    }
    kBuild.pfAreas = kArrays.m_pfAreas;
    kBuild.pkCentroids = kArrays.m_pkCentroids;
    kBuild.apiLists[0] = kArrays.m_apiLists[0];
    kBuild.apiLists[1] = kArrays.m_apiLists[1];
    // kArrays is freed when the constructor returns; SgOBBNode keeps only its box and world-vertex
    // pointers.
    m_pkTop = new SgOBBNode(this, kBuild, 0, 0, iTriangleCount - 1);
}

SgOBBRoot::~SgOBBRoot() { delete m_pkTop; }

void SgOBBRoot::SetTransform(const SgTransform& kTransform) {
    // Storing an unchanged pose keeps the stamp, so the boxes are not recomputed.
    if (kTransform == m_kTransform) return;
    m_kTransform = kTransform;
    m_bDirty = true;
    // Incrementing through unsigned keeps the step past INT_MAX defined: the stamp wraps to
    // INT_MIN.
    m_iStamp = static_cast<int>(static_cast<unsigned int>(m_iStamp) + 1u);
}

bool SgOBBRoot::TestCollision(SgOBBRoot* pkOther, int iDepth0, int iDepth1) {
    if (!pkOther || pkOther == this || !m_pkTop || !pkOther->m_pkTop) return false;
    SgOBBRoot* const apkRoots[2] = {this, pkOther};
    for (SgOBBRoot* pkRoot : apkRoots) {
        // Only the top boxes are refreshed here. The nodes below catch up through their stamps as
        // the descent visits them.
        if (pkRoot->m_bDirty) {
            pkRoot->m_pkTop->RefreshNow(pkRoot->m_kTransform, pkRoot->m_iStamp);
            pkRoot->m_bDirty = false;
        }
    }
    return m_pkTop->TestCollision(pkOther->m_pkTop, iDepth0, iDepth1);
}

int SgOBBRoot::FindCollisions(SgOBBRoot* pkOther, SgAVObject* pkRoot0, SgAVObject* pkRoot1, SgAVObject* pkObject0,
                              SgAVObject* pkObject1, int iDepth0, int iDepth1) {
    if (!pkOther || pkOther == this || !m_pkTop || !pkOther->m_pkTop) return 0;
    SgOBBFindQuery kQuery;
    kQuery.pkRoot0 = pkRoot0;
    kQuery.pkRoot1 = pkRoot1;
    kQuery.pkObject0 = pkObject0;
    kQuery.pkObject1 = pkObject1;
    return m_pkTop->FindCollisions(pkOther->m_pkTop, iDepth0, iDepth1, kQuery);
}

void SgOBBRoot::FindIntersections(const SgPoint3& kOrigin, const SgPoint3& kDirection, SgPick& kPick, bool& bHit,
                                  SgAVObject* pkGeometry, int iStamp) {
    if (!m_pkTop) return;
    m_pkTop->FindIntersections(kOrigin, kDirection, kPick, bHit, pkGeometry, iStamp);
}
