/*
 * Gives triangle-based geometry its triangle access, collision queries and ray picking. Triangles
 * resolve to pointers into either the model vertices or the cached world vertices; a triangle or
 * index out of range gives null pointers. TestCollisions and FindCollisions first run the
 * bound-level check, hand a node partner that wants triangles or OBBs back to the node, and
 * otherwise pick the test from the two propagation modes. The options are triangle pairs,
 * triangles against a volume, volume against volume, or the two OBB trees, and the world vertex
 * cache is refreshed before any test that reads it. The OBB tree points into that cache, is built
 * on first need through CreateOBBTree, and is dropped whenever the model data or the world
 * vertices go. Picking tests the world bound first, then either walks the OBB tree or tests every
 * model triangle against the ray carried into model space.
 */
#include "Libraries/SgSDK/geometry/SgTriBasedGeom.h"

#include "Libraries/SgSDK/core/SgBoundingVolume.h"
#include "Libraries/SgSDK/core/SgCollisionPair.h"
#include "Libraries/SgSDK/core/SgCollisionRecord.h"
#include "Libraries/SgSDK/core/SgCollisionTables.h"
#include "Libraries/SgSDK/core/SgIntersectRecord.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/geometry/IntersectRayTriangle.h"
#include "Libraries/SgSDK/geometry/SgOBBRoot.h"
#include "Libraries/SgSDK/geometry/SgPick.h"
#include "Libraries/SgSDK/geometry/SgTriIntersect.h"

SG_IMPLEMENT_RTTI(SgTriBasedGeom, SgGeometry);

SgTriBasedGeom::~SgTriBasedGeom() { DestroyOBBTree(); }

void SgTriBasedGeom::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgGeometry::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(SgViewerFormat("%s = %p", "m_pkOBBRoot", static_cast<const void*>(m_pkOBBRoot)));
}

// Builds nothing at this level. With no tree, PrepareTree reports none and PickOBBTree returns
// false.
void SgTriBasedGeom::CreateOBBTree(int) {}

void SgTriBasedGeom::DestroyOBBTree() {
    // The tree is owned here, created with new in BuildOBBTree.
    delete m_pkOBBRoot;
    m_pkOBBRoot = nullptr;
}

void SgTriBasedGeom::BuildOBBTree(int iTriangleCount, const unsigned short* pusIndices, int iSplitThreshold) {
    const SgGeometryData* pkData = GetModelData();
    // An existing tree is kept, so rebuilding needs DestroyOBBTree first. Without model data or a
    // world vertex cache nothing is built, since the leaves need both.
    if (m_pkOBBRoot || !pkData || !GetWorldVertices()) return;
    // The leaves point at the cache, which the geometry refreshes in place before each query.
    m_pkOBBRoot = new SgOBBRoot(iTriangleCount, pusIndices, pkData->GetVertices(),
                                const_cast<SgPoint3*>(GetWorldVertices()), iSplitThreshold, pkData->GetVertexCount());
}

void SgTriBasedGeom::DestroyWorldVertices() {
    // The tree goes before the cache its leaves point into is freed.
    DestroyOBBTree();
    SgGeometry::DestroyWorldVertices();
}

void SgTriBasedGeom::SetModelData(SgGeometryData* pkData) {
    SgGeometry::SetModelData(pkData);
    // A tree built over the old vertices no longer matches the new data, so it is dropped after
    // the base switches data.
    DestroyOBBTree();
}

unsigned short SgTriBasedGeom::GetTriangleCount() const {
    const SgTriBasedGeomData* pkData = GetTriData();
    return pkData ? pkData->GetTriangleCount() : 0;
}

namespace {

// Resolves a triangle's indices against an array of the data's vertex count.
void TrianglePointers(const SgTriBasedGeomData* pkData, SgPoint3* pkArray, unsigned short usTriangle,
                      SgPoint3*& pkP0, SgPoint3*& pkP1, SgPoint3*& pkP2) {
    // All three are cleared first, so every early return leaves them null and callers need only
    // test pkP0.
    pkP0 = pkP1 = pkP2 = nullptr;
    if (!pkData || !pkArray || usTriangle >= pkData->GetTriangleCount()) return;
    unsigned short i0 = 0, i1 = 0, i2 = 0;
    pkData->GetTriangleIndices(usTriangle, i0, i1, i2);
    const unsigned short usCount = pkData->GetVertexCount();
    // Indices are checked against the data's vertex count: with 10 vertices, an index of 10 gives
    // no triangle.
    if (i0 >= usCount || i1 >= usCount || i2 >= usCount) return;
    pkP0 = &pkArray[i0];
    pkP1 = &pkArray[i1];
    pkP2 = &pkArray[i2];
}

}  // namespace

void SgTriBasedGeom::GetModelTriangleVertices(unsigned short usTriangle, SgPoint3*& pkP0, SgPoint3*& pkP1,
                                              SgPoint3*& pkP2) const {
    const SgTriBasedGeomData* pkData = GetTriData();
    TrianglePointers(pkData, pkData ? pkData->GetVertices() : nullptr, usTriangle, pkP0, pkP1, pkP2);
}

void SgTriBasedGeom::GetTriangleVertices(unsigned short usTriangle, SgPoint3*& pkP0, SgPoint3*& pkP1,
                                         SgPoint3*& pkP2) const {
    // The world cache may not exist yet. A null array then gives null pointers.
    TrianglePointers(GetTriData(), const_cast<SgPoint3*>(GetWorldVertices()), usTriangle, pkP0, pkP1, pkP2);
}

// ---- Collision queries

namespace {

// Short names for the propagation modes that Mode returns, compared against in the dispatch below.
constexpr int NONE = SgAVObject::NONE;
constexpr int USE_TRIANGLES = SgAVObject::USE_TRIANGLES;
constexpr int USE_OBBS = SgAVObject::USE_OBBS;
constexpr int CONTINUE = SgAVObject::CONTINUE;

int Mode(const SgAVObject* pkObject) { return static_cast<int>(pkObject->GetPropagationMode()); }

// Gives a geometry without a volume one from the volume-from-geometry hook; false when it still
// has none.
bool PrepareVolume(SgGeometry* pkGeometry) {
    if (pkGeometry->GetModelABV()) return true;
    auto pfnMake = SgCollisionTables::Get().m_pfnVolumeFromGeometry;
    const SgGeometryData* pkData = pkGeometry->GetModelData();
    if (!pfnMake || !pkData) return false;
    SgBoundingVolume* pkVolume = pfnMake(pkData->GetVertexCount(), pkData->GetVertices());
    if (!pkVolume) return false;
    pkGeometry->SetModelABV(pkVolume);
    return true;
}

// The world volume of the object, brought up to date; null without a model volume.
SgBoundingVolume* CurrentWorldVolume(SgAVObject* pkObject) {
    // Without a model volume there is nothing to update, and the caller treats null as no contact.
    if (!pkObject->GetModelABV()) return nullptr;
    // Only the object's own volume: a node's override would go on through its subtree.
    pkObject->SgAVObject::UpdateWorldABV();
    return pkObject->GetWorldABV();
}

// The triangles' world vertices against the other object's world volume.
bool TestVolumeVsTriangles(float fTimeStep, SgTriBasedGeom* pkTriangles, SgAVObject* pkVolumeOwner) {
    // The cache is refreshed first because GetTriangleVertices reads the world vertices.
    pkTriangles->UpdateWorldVertices();
    const SgBoundingVolume* pkVolume = CurrentWorldVolume(pkVolumeOwner);
    if (!pkVolume) return false;
    const unsigned short usCount = pkTriangles->GetTriangleCount();
    // Stops at the first triangle the volume touches.
    for (unsigned short i = 0; i < usCount; ++i) {
        SgPoint3 *pkP0, *pkP1, *pkP2;
        pkTriangles->GetTriangleVertices(i, pkP0, pkP1, pkP2);
        if (SgBoundingVolume::TestTriangle(fTimeStep, *pkVolume, pkVolumeOwner->GetWorldVelocity(), pkP0, pkP1, pkP2,
                                           pkTriangles->GetWorldVelocity())) {
            return true;
        }
    }
    return false;
}

// The contact of the two objects' bounds (or volumes), reported to the callbacks.
int BoundLevelReport(float fTimeStep, SgAVObject* pkObject0, SgAVObject* pkObject1, SgIntersectRecord& kRecord) {
    if (!pkObject0->FindCollisionPoint(fTimeStep, pkObject1, kRecord.m_fTime, kRecord.m_kPoint, true,
                                       kRecord.m_kNormal0, kRecord.m_kNormal1)) {
        // No contact gives 0. A contact gives 1 only when the callbacks answer true.
        return 0;
    }
    return SgAVObject::CallCollisionCallbacks(kRecord) ? 1 : 0;
}

}  // namespace

bool SgTriBasedGeom::TestCollisions(float fTimeStep, SgCollisionRecord* pkRecord0, SgCollisionRecord* pkRecord1) {
    // Without both records there is no query, so the answer is false.
    if (!pkRecord0 || !pkRecord1) return false;
    SgAVObject* pkB = pkRecord1->m_pkCurrent;
    // Nothing on the other side to be exact about: the caller's bound-level answer stands.
    if (!pkB) return true;
    // A failed bound-level check settles the pair before any finer test.
    if (!SgCollisionPair::FirstLevel(fTimeStep, pkRecord0, pkRecord1)) return false;

    const int a = Mode(this);
    const int b = Mode(pkB);
    if (SgDynamicCast<SgNode>(pkB)) {
        // A node partner asking for triangles or OBBs gets the query back with the records
        // swapped, so the test runs from its side.
        if (b == USE_TRIANGLES || b == USE_OBBS) return pkB->TestCollisions(fTimeStep, pkRecord1, pkRecord0);
        switch (a) {
            case NONE:
                return true;
            case USE_TRIANGLES:
                return TestVolumeVsTriangles(fTimeStep, this, pkB);
            case USE_OBBS:
                if (GetModelABV() || !PrepareVolume(this)) return true;
                return TestCollision(fTimeStep, pkB);
            default:
                break;
        }
    }

    SgTriBasedGeom* pkOther = SgDynamicCast<SgTriBasedGeom>(pkB);
    // A partner that is neither a node nor tri-based geometry keeps the bound-level answer.
    if (!pkOther) return true;

    // The two modes pick the test. NONE means the object's volume and USE_TRIANGLES its triangles.
    // USE_OBBS means a volume made on demand, or the trees when both sides ask for OBBs. For
    // example, USE_TRIANGLES against USE_OBBS tests this geometry's triangles against the other's
    // volume.
    if (a == NONE && b == USE_TRIANGLES) return TestVolumeVsTriangles(fTimeStep, pkOther, this);
    if (a == NONE && b == USE_OBBS) {
        if (pkOther->GetModelABV() || !PrepareVolume(pkOther)) return true;
        return TestCollision(fTimeStep, pkOther);
    }
    if (a == USE_TRIANGLES && b == NONE) return TestVolumeVsTriangles(fTimeStep, this, pkOther);
    if (a == USE_TRIANGLES && b == USE_TRIANGLES) {
        // Both caches are refreshed, since every triangle pair reads world vertices on both sides.
        UpdateWorldVertices();
        pkOther->UpdateWorldVertices();
        return TestTrianglePairs(fTimeStep, pkOther);
    }
    if (a == USE_TRIANGLES && b == USE_OBBS) {
        UpdateWorldVertices();
        // The volume is made before the test. If none can be made, TestVolumeVsTriangles finds no
        // volume and returns false.
        PrepareVolume(pkOther);
        return TestVolumeVsTriangles(fTimeStep, this, pkOther);
    }
    if (a == USE_OBBS && b == NONE) {
        if (GetModelABV() || !PrepareVolume(this)) return true;
        return TestCollision(fTimeStep, pkOther);
    }
    if (a == USE_OBBS && b == USE_TRIANGLES) {
        pkOther->UpdateWorldVertices();
        PrepareVolume(this);
        return TestVolumeVsTriangles(fTimeStep, pkOther, this);
    }
    if (a == USE_OBBS && b == USE_OBBS) return TestOBBTrees(fTimeStep, pkOther, *pkRecord0, *pkRecord1);
    // NONE against NONE, and anything with CONTINUE: the bound-level answer.
    return true;
}

int SgTriBasedGeom::FindCollisions(float fTimeStep, SgCollisionRecord* pkRecord0, SgCollisionRecord* pkRecord1) {
    // Unlike TestCollisions, a missing current object gives 0 here: no contact is reported.
    if (!pkRecord0 || !pkRecord1) return 0;
    SgAVObject* pkB = pkRecord1->m_pkCurrent;
    if (!pkB) return 0;
    if (!SgCollisionPair::FirstLevel(fTimeStep, pkRecord0, pkRecord1)) return 0;

    // The record names the roots and the current objects in query order, and every report below
    // fills it.
    SgIntersectRecord kRecord(pkRecord0->m_pkRoot, pkRecord1->m_pkRoot, this, pkB);
    const int a = Mode(this);
    const int b = Mode(pkB);
    if (SgDynamicCast<SgNode>(pkB)) {
        // Handed to the node with the records swapped, as in TestCollisions.
        if (b == USE_TRIANGLES || b == USE_OBBS) return pkB->FindCollisions(fTimeStep, pkRecord1, pkRecord0);
        switch (a) {
            case NONE:
                return BoundLevelReport(fTimeStep, this, pkB, kRecord);
            case USE_TRIANGLES:
                UpdateWorldVertices();
                return FindTrianglesVsVolume(fTimeStep, pkB, kRecord);
            case USE_OBBS:
                PrepareVolume(this);
                return BoundLevelReport(fTimeStep, this, pkB, kRecord);
            default:
                break;
        }
    }

    SgTriBasedGeom* pkOther = SgDynamicCast<SgTriBasedGeom>(pkB);
    // Any other partner kind reports nothing.
    if (!pkOther) return 0;

    if (a == NONE && b == NONE) return BoundLevelReport(fTimeStep, this, pkOther, kRecord);
    if (a == USE_OBBS && b == NONE) {
        PrepareVolume(this);
        return BoundLevelReport(fTimeStep, this, pkOther, kRecord);
    }
    if (a == NONE && b == USE_OBBS) {
        PrepareVolume(pkOther);
        return BoundLevelReport(fTimeStep, this, pkOther, kRecord);
    }
    if (a == NONE && b == USE_TRIANGLES) {
        pkOther->UpdateWorldVertices();
        // The other geometry's triangles against this one's volume. The record still names this
        // object first, so FindTrianglesVsVolume swaps the normals to match.
        return pkOther->FindTrianglesVsVolume(fTimeStep, this, kRecord);
    }
    // On the other side, NONE and USE_OBBS are both treated as a volume here; USE_OBBS first gets
    // one made.
    if (a == USE_TRIANGLES && (b == NONE || b == USE_OBBS)) {
        if (b == USE_OBBS) PrepareVolume(pkOther);
        UpdateWorldVertices();
        return FindTrianglesVsVolume(fTimeStep, pkOther, kRecord);
    }
    if (a == USE_TRIANGLES && b == USE_TRIANGLES) {
        UpdateWorldVertices();
        pkOther->UpdateWorldVertices();
        return FindTrianglePairs(fTimeStep, pkOther, kRecord);
    }
    if (a == USE_OBBS && b == USE_TRIANGLES) {
        pkOther->UpdateWorldVertices();
        PrepareVolume(this);
        return pkOther->FindTrianglesVsVolume(fTimeStep, this, kRecord);
    }
    if (a == USE_OBBS && b == USE_OBBS) return FindOBBTrees(fTimeStep, pkOther, *pkRecord0, *pkRecord1);
    // CONTINUE on either side, or any other mode, reports nothing.
    return 0;
}

namespace {

// Runs the check on the moving pair of every triangle of A (outer loop) with every triangle of B,
// in index order; stops at the first pair it answers true for.
template <class Check>
bool AnyTrianglePair(const SgTriBasedGeom& kA, const SgTriBasedGeom& kB, Check&& kCheck) {
    // The work is usCount0 × usCount1 checks at most: 100 against 200 triangles is 20000 pairs.
    const unsigned short usCount0 = kA.GetTriangleCount();
    const unsigned short usCount1 = kB.GetTriangleCount();
    for (unsigned short i = 0; i < usCount0; ++i) {
        SgPoint3 *pkV0, *pkV1, *pkV2;
        kA.GetTriangleVertices(i, pkV0, pkV1, pkV2);
        // Triangles whose indices do not resolve are skipped, on either side.
        if (!pkV0) continue;
        for (unsigned short j = 0; j < usCount1; ++j) {
            SgPoint3 *pkW0, *pkW1, *pkW2;
            kB.GetTriangleVertices(j, pkW0, pkW1, pkW2);
            if (!pkW0) continue;
            SgTriIntersect kPair(pkV0, pkV1, pkV2, &kA.GetWorldVelocity(), pkW0, pkW1, pkW2, &kB.GetWorldVelocity());
            if (kCheck(kPair)) return true;
        }
    }
    return false;
}

}  // namespace

bool SgTriBasedGeom::TestTrianglePairs(float fTimeStep, SgTriBasedGeom* pkOther) {
    if (!pkOther) return false;
    return AnyTrianglePair(*this, *pkOther, [&](SgTriIntersect& kPair) { return kPair.Test(fTimeStep); });
}

int SgTriBasedGeom::FindTrianglePairs(float fTimeStep, SgTriBasedGeom* pkOther, SgIntersectRecord& kRecord) {
    if (!pkOther) return 0;
    // A pair ends the search only when a contact is found and the callbacks answer true. Contacts
    // the callbacks reject let the search go on to the next pair.
    const bool bEnded = AnyTrianglePair(*this, *pkOther, [&](SgTriIntersect& kPair) {
        if (!kPair.Find(fTimeStep, kRecord.m_fTime, kRecord.m_kPoint, true, kRecord.m_kNormal0, kRecord.m_kNormal1)) {
            return false;
        }
        return SgAVObject::CallCollisionCallbacks(kRecord);
    });
    // 1 only when the callbacks stopped the search; otherwise 0, even if contacts were reported.
    return bEnded ? 1 : 0;
}

int SgTriBasedGeom::FindTrianglesVsVolume(float fTimeStep, SgAVObject* pkOther, SgIntersectRecord& kRecord) {
    if (!pkOther) return 0;
    const SgBoundingVolume* pkVolume = CurrentWorldVolume(pkOther);
    if (!pkVolume) return 0;
    // The record names the two objects in the order of the query; each normal goes to its owner.
    const bool bTrianglesFirst = kRecord.m_pkObject0 == this;
    SgPoint3& kTriangleNormal = bTrianglesFirst ? kRecord.m_kNormal0 : kRecord.m_kNormal1;
    SgPoint3& kVolumeNormal = bTrianglesFirst ? kRecord.m_kNormal1 : kRecord.m_kNormal0;
    const unsigned short usCount = GetTriangleCount();
    for (unsigned short i = 0; i < usCount; ++i) {
        SgPoint3 *pkP0, *pkP1, *pkP2;
        GetTriangleVertices(i, pkP0, pkP1, pkP2);
        if (!SgBoundingVolume::FindTriangle(fTimeStep, *pkVolume, pkOther->GetWorldVelocity(), pkP0, pkP1, pkP2,
                                            GetWorldVelocity(), kRecord.m_fTime, kRecord.m_kPoint, true,
                                            kVolumeNormal, kTriangleNormal)) {
            continue;
        }
        // As with triangle pairs, a contact ends the search only when the callbacks answer true.
        if (SgAVObject::CallCollisionCallbacks(kRecord)) return 1;
    }
    return 0;
}

namespace {

// Builds the geometry's tree when it has none and poses it for a collision query; false when the
// kind builds no tree.
bool PrepareTree(SgTriBasedGeom* pkGeometry, float fTimeStep, int iSplitThreshold) {
    // The record's split threshold is used only when the tree is first built; an existing tree
    // keeps its own.
    if (!pkGeometry->GetOBBRoot()) pkGeometry->CreateOBBTree(iSplitThreshold);
    SgOBBRoot* pkRoot = pkGeometry->GetOBBRoot();
    if (!pkRoot) return false;
    // Posed for every query, so the boxes sit where the object is now and move with it over the
    // time step.
    pkRoot->SetTimeStep(fTimeStep);
    pkRoot->SetVelocity(pkGeometry->GetWorldVelocity());
    pkRoot->SetTransform(pkGeometry->GetWorldTransform());
    return true;
}

}  // namespace

bool SgTriBasedGeom::TestOBBTrees(float fTimeStep, SgTriBasedGeom* pkOther, SgCollisionRecord& kRecord0,
                                  SgCollisionRecord& kRecord1) {
    const bool bTree0 = PrepareTree(this, fTimeStep, kRecord0.splitThreshold);
    const bool bTree1 = PrepareTree(pkOther, fTimeStep, kRecord1.splitThreshold);
    // A geometry without a tree has no boxes to touch.
    if (!bTree0 || !bTree1) return false;
    // The leaves read the world caches, so both are refreshed before the trees are walked.
    UpdateWorldVertices();
    pkOther->UpdateWorldVertices();
    // Each side descends no deeper than its own record's maximum depth.
    return m_pkOBBRoot->TestCollision(pkOther->m_pkOBBRoot, kRecord0.maxDepth, kRecord1.maxDepth);
}

int SgTriBasedGeom::FindOBBTrees(float fTimeStep, SgTriBasedGeom* pkOther, SgCollisionRecord& kRecord0,
                                 SgCollisionRecord& kRecord1) {
    const bool bTree0 = PrepareTree(this, fTimeStep, kRecord0.splitThreshold);
    const bool bTree1 = PrepareTree(pkOther, fTimeStep, kRecord1.splitThreshold);
    if (!bTree0 || !bTree1) return 0;
    UpdateWorldVertices();
    pkOther->UpdateWorldVertices();
    const int iResult = m_pkOBBRoot->FindCollisions(pkOther->m_pkOBBRoot, kRecord0.m_pkRoot, kRecord1.m_pkRoot, this,
                                                    pkOther, kRecord0.maxDepth, kRecord1.maxDepth);
    // Only a result of exactly 1 passes through; any other value becomes 0.
    return iResult == 1 ? 1 : 0;
}

// ---- Ray pick

bool SgTriBasedGeom::FindIntersections(const SgPoint3& kOrigin, const SgPoint3& kDirection, SgPick& kPick) {
    // The cull flag counts only when the pick asks for it.
    if (kPick.m_bObserveAppCullFlag && GetAppCulled()) return false;
    // A ray that misses the world bound costs no triangle work.
    if (!GetWorldBound().TestRay(kOrigin, kDirection)) return false;
    // Bound-only picks record the object with a default color and no triangle data.
    if (kPick.m_eIntersectType == SgPick::BOUND_INTERSECT) {
        SgPick::Record* pkRecord = kPick.AddRecord(this);
        if (!pkRecord) return false;
        pkRecord->m_kColor = SgColorA();
        return true;
    }
    // The tree is walked only when the pick allows OBBs and this geometry's mode asks for them.
    if (kPick.m_bUseOBBs && Mode(this) == USE_OBBS) return PickOBBTree(kOrigin, kDirection, kPick);

    const SgTriBasedGeomData* pkData = GetTriData();
    if (!pkData) return false;
    const SgTransform& kWorld = GetWorldTransform();
    const SgMatrix3& kR = kWorld.m_Rotate;
    const float fScale = kWorld.m_fScale;
    // The transpose undoes a pure rotation, then the scale is divided out. The direction is scaled
    // too, so fT is the same ray parameter in both spaces: with scale 2, a world direction of
    // length 1 becomes 0.5 in model space, and the same t reaches the same point.
    const SgPoint3 kModelOrigin = kR.TransposeTimes(kOrigin - kWorld.m_Translate) / fScale;
    const SgPoint3 kModelDirection = kR.TransposeTimes(kDirection) / fScale;
    const bool bWorld = kPick.m_eCoordinateType == SgPick::WORLD_COORDINATES;
    // With sorting, every hit is needed to sort, so only an unsorted first-hit pick stops early.
    const bool bStopAtFirst = kPick.m_ePickType == SgPick::FIND_FIRST && kPick.m_eSortType == SgPick::NO_SORT;
    // Only texture set 0 is interpolated.
    const SgPoint2* pkTextures = pkData->GetTextureSet(0);
    const SgPoint3* pkNormals = pkData->GetNormals();
    const SgColorA* pkColors = pkData->GetColors();

    bool bFound = false;
    const unsigned short usCount = pkData->GetTriangleCount();
    for (unsigned short i = 0; i < usCount; ++i) {
        SgPoint3 *pkP0, *pkP1, *pkP2;
        GetModelTriangleVertices(i, pkP0, pkP1, pkP2);
        if (!pkP0) continue;
        SgPoint3 kPoint;
        float fT = 0.0f, fU = 0.0f, fV = 0.0f;
        if (!IntersectRayTriangle(kModelOrigin, kModelDirection, *pkP0, *pkP1, *pkP2, kPick.m_bFrontOnly, kPoint, fT,
                                  fU, fV)) {
            continue;
        }
        SgPick::Record* pkRecord = kPick.AddRecord(this);
        // When no record can be added, the pick ends with what it has already found.
        if (!pkRecord) return bFound;
        bFound = true;

        unsigned short ai[3];
        pkData->GetTriangleIndices(i, ai[0], ai[1], ai[2]);
        // Barycentric weights: fU = 0.2 and fV = 0.3 give vertex 0 a weight of 0.5, vertex 1 0.2
        // and vertex 2 0.3.
        const float fW0 = 1.0f - fU - fV;
        // The model-space hit is carried back through the world transform when world coordinates
        // are asked for.
        pkRecord->m_kIntersection = bWorld ? kWorld * kPoint : kPoint;
        pkRecord->m_fDistance = fT;
        pkRecord->m_usTriangle = i;
        for (int k = 0; k < 3; ++k) pkRecord->m_usVertexIndex[k] = ai[k];
        if (kPick.m_bReturnTexture && pkTextures) {
            const SgPoint2& t0 = pkTextures[ai[0]];
            const SgPoint2& t1 = pkTextures[ai[1]];
            const SgPoint2& t2 = pkTextures[ai[2]];
            pkRecord->m_kTexture = SgPoint2(t0.x * fW0 + t1.x * fU + t2.x * fV, t0.y * fW0 + t1.y * fU + t2.y * fV);
        }
        if (kPick.m_bReturnNormal) {
            SgPoint3 kNormal;
            // Smooth normals are interpolated from the vertex normals; otherwise the face normal
            // comes from the model triangle's edges. Either is unitized before use.
            if (kPick.m_bReturnSmoothNormal && pkNormals) {
                kNormal = pkNormals[ai[0]] * fW0 + pkNormals[ai[1]] * fU + pkNormals[ai[2]] * fV;
            } else {
                kNormal = (*pkP1 - *pkP0).Cross(*pkP2 - *pkP0);
            }
            kNormal.Unitize();
            // Only the rotation applies, since the scale is uniform and the normal is already unit
            // length.
            pkRecord->m_kNormal = bWorld ? kR * kNormal : kNormal;
        }
        if (kPick.m_bReturnColor && pkColors) {
            const SgColorA& c0 = pkColors[ai[0]];
            const SgColorA& c1 = pkColors[ai[1]];
            const SgColorA& c2 = pkColors[ai[2]];
            pkRecord->m_kColor = SgColorA(c0.r * fW0 + c1.r * fU + c2.r * fV, c0.g * fW0 + c1.g * fU + c2.g * fV,
                                          c0.b * fW0 + c1.b * fU + c2.b * fV, c0.a * fW0 + c1.a * fU + c2.a * fV);
        }
        if (bStopAtFirst) break;
    }
    return bFound;
}

bool SgTriBasedGeom::PickOBBTree(const SgPoint3& kOrigin, const SgPoint3& kDirection, SgPick& kPick) {
    // A tree built for picking uses a split threshold of 1.
    if (!m_pkOBBRoot) CreateOBBTree(1);
    if (!m_pkOBBRoot) return false;
    m_pkOBBRoot->SetTransform(GetWorldTransform());
    // The leaves test the cached world vertices: stale ones would be hit where the object was.
    UpdateWorldVertices();
    bool bHit = false;
    m_pkOBBRoot->FindIntersections(kOrigin, kDirection, kPick, bHit, this, m_pkOBBRoot->GetStamp());
    return bHit;
}
