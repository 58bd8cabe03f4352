#pragma once
// A tri-shape whose number of vertices and triangles in use changes at run time: renderers draw
// only the first active vertices and triangles. Both counts start at 0; the owner sets them.
#include "Libraries/SgSDK/geometry/SgTriShapeData.h"

class SgTriShapeDynamicData : public SgTriShapeData {
    SG_DECLARE_RTTI
public:
    SgTriShapeDynamicData(unsigned short usVertices, SgPoint3* pkVertex, SgPoint3* pkNormal, SgColorA* pkColor,
                          SgPoint2* pkTexture, unsigned short usTriangles, unsigned short* pusTriList);

    static SgObject* CreateObject();

    // The tri-shape record, then the two active counts as they were set.
    void LoadBinary(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    // Also equal active counts.
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;

    // The counts are kept as set, without clamping, but reported no larger than the arrays they
    // drive, so that no user walks past the vertices or the list.
    void SetActiveVertexCount(unsigned short usCount) override { m_usActiveVertices = usCount; }
    unsigned short GetActiveVertexCount() const override;
    void SetActiveTriangleCount(unsigned short usCount) override { m_usActiveTriangles = usCount; }
    unsigned short GetActiveTriangleCount() const override;

    // The counts as set.
    unsigned short GetStoredActiveVertexCount() const { return m_usActiveVertices; }
    unsigned short GetStoredActiveTriangleCount() const { return m_usActiveTriangles; }

protected:
    SgTriShapeDynamicData() = default;

private:
    unsigned short m_usActiveVertices = 0;
    unsigned short m_usActiveTriangles = 0;
};
