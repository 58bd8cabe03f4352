#pragma once
// One triangle strip whose vertices are the strip itself: strip position t is the triangle over
// vertices t, t+1 and t+2, every odd one with its last two corners exchanged so that the whole
// strip keeps one orientation. The vertex count is the triangle count + 2.
#include "Libraries/SgSDK/geometry/SgTriBasedGeomData.h"

class SgTriStripData : public SgTriBasedGeomData {
    SG_DECLARE_RTTI
public:
    // Takes ownership of the arrays, which hold triangle count + 2 vertices; all triangles active.
    SgTriStripData(unsigned short usTriangles, SgPoint3* pkVertex, SgPoint3* pkNormal, SgColorA* pkColor,
                   SgPoint2* pkTexture);

    static SgObject* CreateObject();

    // Record: the data record, the triangle count and the active count. More triangles than the
    // vertices make are refused.
    void LoadBinary(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;

    // Fewer than three vertices draw nothing; n below the vertex count draws n - 2 triangles.
    void SetActiveVertexCount(unsigned short usCount) override;
    // The active triangles' vertices; 0 when none is active.
    unsigned short GetActiveVertexCount() const override;
    // Clamped to the triangle count.
    void SetActiveTriangleCount(unsigned short usCount) override;
    unsigned short GetActiveTriangleCount() const override;
    void GetTriangleIndices(unsigned short usTriangle, unsigned short& i0, unsigned short& i1,
                            unsigned short& i2) const override;
    // No index data: the outputs stay as they were.
    void GetIndexData(unsigned short& usPrimitives, const unsigned short*& pusStripLengths,
                      const unsigned short*& pusIndices, unsigned short& usIndices) const override;
    // Smooth normals over the active triangles; the active vertices' normals are normalised.
    void CalculateNormals() override;

protected:
    SgTriStripData() = default;

private:
    // The triangles the vertices really make.
    unsigned short GetUsableTriangles() const;

    unsigned short m_usActiveTriangles = 0;
};
