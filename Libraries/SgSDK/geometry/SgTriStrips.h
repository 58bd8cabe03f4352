#pragma once
// The drawable kind for indexed strips over shared vertices (SgTriStripsData).
#include "Libraries/SgSDK/geometry/SgTriBasedGeom.h"
#include "Libraries/SgSDK/geometry/SgTriStripsData.h"

class SgTriStrips : public SgTriBasedGeom {
    SG_DECLARE_RTTI
public:
    const SgRuntimeType* GetModelDataType() const override { return &SgTriStripsData::ms_RTTI; }
    // Makes its data from the arrays, lengths and lists (taking ownership).
    SgTriStrips(unsigned short usVertices, SgPoint3* pkVertex, SgPoint3* pkNormal, SgColorA* pkColor,
                SgPoint2* pkTexture, unsigned short usTriangles, unsigned short usStrips,
                unsigned short* pusStripLengths, unsigned short* pusStripLists);
    explicit SgTriStrips(SgTriStripsData* pkData);

    static SgObject* CreateObject();
    // Shares the model data; a source with a box tree gives the clone a tree of its own.
    SgObject* CreateClone() override;

    void GetViewerStrings(SgTArray<char*>& kStrings) const override;
    // Builds the box tree over all triangles when there is none.
    void CreateOBBTree(int iSplitThreshold) override;
    void OnVisible(SgCamera* pkCamera) override;

    SgTriStripsData* GetTriStripsData() const { return static_cast<SgTriStripsData*>(GetModelData()); }

protected:
    SgTriStrips() = default;
};
