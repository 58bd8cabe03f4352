#pragma once
// Triangles without an index list: every three consecutive vertices form one (triangle t is
// vertices 3t, 3t+1, 3t+2). Only the first active triangles are drawn.
#include "Libraries/SgSDK/geometry/SgTriBasedGeomData.h"

class SgTrianglesData : public SgTriBasedGeomData {
    SG_DECLARE_RTTI
public:
    // Takes ownership of the arrays. The triangle count is bounded by the vertices (a third of
    // them); all triangles start active.
    SgTrianglesData(unsigned short usVertices, SgPoint3* pkVertex, SgPoint3* pkNormal, SgColorA* pkColor,
                    SgPoint2* pkTexture, unsigned short usTriangles);

    static SgObject* CreateObject();

    // Record: the data record, the triangle count and the active count. More triangles than the
    // vertices hold are refused.
    void LoadBinary(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;

    // The active vertices are the corners of the active triangles.
    void SetActiveVertexCount(unsigned short usCount) override;
    unsigned short GetActiveVertexCount() const override;
    // Clamped to the triangle count.
    void SetActiveTriangleCount(unsigned short usCount) override;
    // A stored count past the triangles is reported as the triangle count.
    unsigned short GetActiveTriangleCount() const override;
    void GetTriangleIndices(unsigned short usTriangle, unsigned short& i0, unsigned short& i1,
                            unsigned short& i2) const override;
    // No index data: the outputs stay as they were.
    void GetIndexData(unsigned short& usPrimitives, const unsigned short*& pusStripLengths,
                      const unsigned short*& pusIndices, unsigned short& usIndices) const override;
    // Flat normals: each corner gets exactly its own triangle's face normal.
    void CalculateNormals() override;

protected:
    SgTrianglesData() = default;

private:
    unsigned short m_usActiveTriangles = 0;
};
