#pragma once
// The base of every triangle geometry kind: triangle access in model and world space, the
// optional box tree over the triangles, and the collision and pick queries answered by triangles.
#include "Libraries/SgSDK/geometry/SgGeometry.h"
#include "Libraries/SgSDK/geometry/SgTriBasedGeomData.h"

class SgIntersectRecord;
class SgOBBRoot;

class SgTriBasedGeom : public SgGeometry {
    SG_DECLARE_RTTI
public:
    const SgRuntimeType* GetModelDataType() const override { return &SgTriBasedGeomData::ms_RTTI; }
    ~SgTriBasedGeom() override;

    void GetViewerStrings(SgTArray<char*>& kStrings) const override;

    // The kinds build the tree from their triangles; the base has none to build.
    void CreateOBBTree(int iSplitThreshold) override;
    void DestroyOBBTree() override;
    bool TestCollisions(float fTimeStep, SgCollisionRecord* pkRecord0, SgCollisionRecord* pkRecord1) override;
    int FindCollisions(float fTimeStep, SgCollisionRecord* pkRecord0, SgCollisionRecord* pkRecord1) override;
    bool FindIntersections(const SgPoint3& kOrigin, const SgPoint3& kDirection, SgPick& kPick) override;
    // The box tree points into the world vertex cache, so it goes with it.
    void DestroyWorldVertices() override;
    // New data drops the box tree built over the old triangles.
    void SetModelData(SgGeometryData* pkData) override;

    SgTriBasedGeomData* GetTriData() const { return static_cast<SgTriBasedGeomData*>(GetModelData()); }
    unsigned short GetTriangleCount() const;
    // Pointers to a triangle's three model vertices; all null when the triangle or the vertices do
    // not exist.
    virtual void GetModelTriangleVertices(unsigned short usTriangle, SgPoint3*& pkP0, SgPoint3*& pkP1, SgPoint3*& pkP2) const;
    // The same in the world-vertex cache; all null when the cache does not exist.
    virtual void GetTriangleVertices(unsigned short usTriangle, SgPoint3*& pkP0, SgPoint3*& pkP1, SgPoint3*& pkP2) const;

    SgOBBRoot* GetOBBRoot() const { return m_pkOBBRoot; }

    // Every triangle of this geometry against every triangle of the other, both moving with their
    // world velocities (world vertices as they are now): true at the first pair that touches.
    bool TestTrianglePairs(float fTimeStep, SgTriBasedGeom* pkOther);
    // The same, reporting each contact to the callbacks through the record (object 0 is this
    // geometry); 1 when a callback ended the query, else 0.
    int FindTrianglePairs(float fTimeStep, SgTriBasedGeom* pkOther, SgIntersectRecord& kRecord);
    // This geometry's triangles against the other object's world volume, each contact reported
    // through the record (its slots for this geometry and the other as they stand); 0 without a
    // volume.
    int FindTrianglesVsVolume(float fTimeStep, SgAVObject* pkOther, SgIntersectRecord& kRecord);

protected:
    // For the kinds' CreateOBBTree: builds the tree over the triangles (three vertex indices each)
    // when there is none and the world vertex cache exists; the tree keeps pointers into that
    // cache.
    void BuildOBBTree(int iTriangleCount, const unsigned short* pusIndices, int iSplitThreshold);

    // The box-tree step of two USE_OBBS geometries, and the pick through this geometry's tree.
    bool TestOBBTrees(float fTimeStep, SgTriBasedGeom* pkOther, SgCollisionRecord& kRecord0,
                      SgCollisionRecord& kRecord1);
    int FindOBBTrees(float fTimeStep, SgTriBasedGeom* pkOther, SgCollisionRecord& kRecord0,
                     SgCollisionRecord& kRecord1);
    bool PickOBBTree(const SgPoint3& kOrigin, const SgPoint3& kDirection, SgPick& kPick);

    explicit SgTriBasedGeom(SgTriBasedGeomData* pkData) : SgGeometry(pkData) {}
    SgTriBasedGeom() = default;

    SgOBBRoot* m_pkOBBRoot = nullptr;
};
