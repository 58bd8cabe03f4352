#pragma once
// The drawable kind for one strip whose vertices are the strip itself (SgTriStripData).
#include "Libraries/SgSDK/geometry/SgTriBasedGeom.h"
#include "Libraries/SgSDK/geometry/SgTriStripData.h"

class SgTriStrip : public SgTriBasedGeom {
    SG_DECLARE_RTTI
public:
    const SgRuntimeType* GetModelDataType() const override { return &SgTriStripData::ms_RTTI; }
    // Makes its data from the arrays (taking ownership) of triangle count + 2 vertices, all
    // triangles active.
    SgTriStrip(SgPoint3* pkVertex, SgPoint3* pkNormal, SgColorA* pkColor, SgPoint2* pkTexture,
               unsigned short usTriangles);
    explicit SgTriStrip(SgTriStripData* pkData);

    static SgObject* CreateObject();
    // Shares the model data; a source with a box tree gives the clone a tree of its own.
    SgObject* CreateClone() override;

    void GetViewerStrings(SgTArray<char*>& kStrings) const override;
    // Builds the box tree over all triangles when there is none.
    void CreateOBBTree(int iSplitThreshold) override;
    void OnVisible(SgCamera* pkCamera) override;
    // Vertices t, t+1 and t+2 in strip order for every triangle: odd triangles are not turned
    // here, unlike their indices. All null past the triangles or without the array.
    void GetModelTriangleVertices(unsigned short usTriangle, SgPoint3*& pkP0, SgPoint3*& pkP1,
                                  SgPoint3*& pkP2) const override;
    void GetTriangleVertices(unsigned short usTriangle, SgPoint3*& pkP0, SgPoint3*& pkP1,
                             SgPoint3*& pkP2) const override;

    SgTriStripData* GetTriStripData() const { return static_cast<SgTriStripData*>(GetModelData()); }

protected:
    SgTriStrip() = default;
};
