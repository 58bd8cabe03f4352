#pragma once
// Model data made of triangles: the kinds add a triangle count and say how their triangles index
// the vertices. Dynamic data may draw only a prefix of its triangles (the active count).
//
// Counts and indices may come from files. The kinds keep them as stored but never let them reach
// past an array: the active counts they report are bounded by the arrays they drive, and every
// index a kind hands out has been checked against the vertex count.
#include "Libraries/SgSDK/geometry/SgGeometryData.h"

class SgTriBasedGeomData : public SgGeometryData {
    SG_DECLARE_RTTI
public:
    // The data record, then the triangle count.
    void LoadBinary(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    // Equal data and triangle counts.
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;

    virtual void SetActiveTriangleCount(unsigned short usCount) = 0;
    virtual unsigned short GetActiveTriangleCount() const = 0;
    // The three vertex indices of a triangle, in drawing order. A triangle past the count gives
    // three zeros.
    virtual void GetTriangleIndices(unsigned short usTriangle, unsigned short& i0, unsigned short& i1,
                                    unsigned short& i2) const = 0;
    // What a renderer draws from: the primitive count, the strip lengths (null for plain lists),
    // the index array and its length. Kinds without an index array leave the outputs as they
    // were. The length is 16-bit and so wraps for a list of more than 21,845 triangles: renderers
    // take the length from GetIndexCount.
    virtual void GetIndexData(unsigned short& usPrimitives, const unsigned short*& pusStripLengths,
                              const unsigned short*& pusIndices, unsigned short& usIndices) const = 0;
    // The whole length of the index array GetIndexData hands out; 0 for kinds without one.
    virtual unsigned int GetIndexCount() const { return 0; }

    unsigned short GetTriangleCount() const { return m_usTriangles; }

    // The unit face normal of a triangle in drawing order, (b - a) x (c - b), normalised with the
    // fast square-root table; zero for a degenerate triangle. Every triangle counts alike,
    // whatever its area.
    static SgPoint3 FaceNormal(const SgPoint3& a, const SgPoint3& b, const SgPoint3& c);
    // True when every one of the count entries is below the limit.
    static bool IndicesBelow(const unsigned short* pusIndices, unsigned int uiCount, unsigned int uiLimit);

protected:
    using SgGeometryData::SgGeometryData;

    unsigned short m_usTriangles = 0;
};
