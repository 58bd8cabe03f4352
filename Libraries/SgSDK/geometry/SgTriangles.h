#pragma once
// The drawable kind for triangles without an index list (SgTrianglesData).
#include "Libraries/SgSDK/geometry/SgTriBasedGeom.h"
#include "Libraries/SgSDK/geometry/SgTrianglesData.h"

class SgTriangles : public SgTriBasedGeom {
    SG_DECLARE_RTTI
public:
    const SgRuntimeType* GetModelDataType() const override { return &SgTrianglesData::ms_RTTI; }
    // Makes its data from the arrays (taking ownership), one triangle per three vertices.
    SgTriangles(unsigned short usVertices, SgPoint3* pkVertex, SgPoint3* pkNormal, SgColorA* pkColor,
                SgPoint2* pkTexture);
    explicit SgTriangles(SgTrianglesData* pkData);

    static SgObject* CreateObject();
    // Shares the model data; a source with a box tree gives the clone a tree of its own.
    SgObject* CreateClone() override;

    void GetViewerStrings(SgTArray<char*>& kStrings) const override;
    // Builds the box tree over all triangles when there is none.
    void CreateOBBTree(int iSplitThreshold) override;
    void OnVisible(SgCamera* pkCamera) override;

    SgTrianglesData* GetTrianglesData() const { return static_cast<SgTrianglesData*>(GetModelData()); }

protected:
    SgTriangles() = default;
};
