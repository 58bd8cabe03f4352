#pragma once
// The drawable kind for indexed triangle lists (SgTriShapeData, or its dynamic variant). It also
// offers the two mesh clean-ups used when scene parts are merged: welding equal vertices and
// removing degenerate triangles.
#include "Libraries/SgSDK/geometry/SgTriBasedGeom.h"
#include "Libraries/SgSDK/geometry/SgTriShapeData.h"

class SgTriShape : public SgTriBasedGeom {
    SG_DECLARE_RTTI
public:
    const SgRuntimeType* GetModelDataType() const override { return &SgTriShapeData::ms_RTTI; }
    // Makes its data from the arrays (taking ownership of them).
    SgTriShape(unsigned short usVertices, SgPoint3* pkVertex, SgPoint3* pkNormal, SgColorA* pkColor,
               SgPoint2* pkTexture, unsigned short usTriangles, unsigned short* pusTriList);
    explicit SgTriShape(SgTriShapeData* pkData);

    static SgObject* CreateObject();
    // Shares the model data; a source with a box tree gives the clone a tree of its own.
    SgObject* CreateClone() override;

    void GetViewerStrings(SgTArray<char*>& kStrings) const override;
    // Builds the box tree over the whole list when there is none.
    void CreateOBBTree(int iSplitThreshold) override;
    void OnVisible(SgCamera* pkCamera) override;

    // Rebuilds the vertex arrays at the new count: each old vertex whose entry in the old-to-new
    // table is not -1 goes to that index, with its normal, colour and every texture set. Entries
    // at or past the new count are not copied. False (data unchanged) without memory.
    virtual bool RemapVertexArrays(unsigned short usNewVertices, const int* piOldToNew);

    SgTriShapeData* GetTriShapeData() const { return static_cast<SgTriShapeData*>(GetModelData()); }

    // Merges vertices equal in position, colour and every texture set (normals are not compared),
    // rewrites the list and keeps only the vertices the list uses, numbered in order of first use.
    // When asked, *ppusNewToOld receives a new table (the caller frees it with VeskMem::FreeObject)
    // giving each new vertex's old index. False, with nothing changed, when the data has no
    // vertices, the list names a vertex that does not exist, or memory runs out.
    bool WeldVertices(unsigned short** ppusNewToOld);
    // Removes triangles with repeated corners, near-zero edges, very unequal edges at the first
    // corner or a near-zero angle there; kept triangles keep their order. True when no triangle
    // is left.
    bool RemoveDegenerateTriangles();

protected:
    SgTriShape() = default;
};
