#pragma once
// Model data made of triangles: the kinds add a triangle count and say how their triangles index
// the vertices. Dynamic data may draw only a prefix of its triangles (the active count).
#include "Libraries/SgSDK/geometry/SgGeometryData.h"

class SgTriBasedGeomData : public SgGeometryData {
    SG_DECLARE_RTTI
public:
    virtual void SetActiveTriangleCount(unsigned short usCount) = 0;
    virtual unsigned short GetActiveTriangleCount() const = 0;
    // The three vertex indices of a triangle.
    virtual void GetTriangleIndices(unsigned short usTriangle, unsigned short& i0, unsigned short& i1,
                                    unsigned short& i2) const = 0;
    // What a renderer draws from: the primitive count, the strip lengths (null for plain lists),
    // the index array and its length.
    virtual void GetIndexData(unsigned short& usPrimitives, const unsigned short*& pusStripLengths,
                              const unsigned short*& pusIndices, unsigned short& usIndices) const = 0;

    unsigned short GetTriangleCount() const { return m_usTriangles; }

protected:
    using SgGeometryData::SgGeometryData;

    unsigned short m_usTriangles = 0;
};
