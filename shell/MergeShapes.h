#pragma once
// One triangle shape built from several geometries (the dynamic shadows draw a model's parts as
// one), and a sorted set of geometries with distinct data (traffic finds a car model's data).
#include <vector>

#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/geometry/SgTriBasedGeom.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"

class SgNode;

// Flag bits: 1 normals, 2 texture coordinates, 3 the first geometry's properties, 4 vertex
// colours (bit 0 unused). The first geometry decides which arrays the shape has; null when a
// later geometry lacks one of them, when the totals do not fit 16-bit counts, or when the array
// holds no usable geometry.
SgPointer<SgTriShape> MergeShapes(const std::vector<SgTriBasedGeom*>& kGeometries, int iFlags);

class CVeskSortedGeometryArray {
public:
    // Inserts the geometries below the node whose data is not yet present; returns how many.
    int AddChildren(SgNode* pkNode);
    int GetCount() const { return static_cast<int>(m_kGeometries.size()); }
    SgGeometry* GetAt(int iIndex) const { return m_kGeometries[iIndex]; }

private:
    bool Insert(SgGeometry* pkGeometry);

    // Ordered by the address of the geometry's data.
    std::vector<SgPointer<SgGeometry>> m_kGeometries;
    bool m_bUnique = true;
};
