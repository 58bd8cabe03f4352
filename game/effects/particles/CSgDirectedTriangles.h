#pragma once
// The geometry a particle system draws its quads into: a plain triangle list over dynamic shape
// data, triangle k on vertices 3k, 3k+1 and 3k+2, with vertex colours and one texture set. Each
// particle takes six vertices (two triangles); only the quads written in the last build are
// active. The particle system type pools these by their vertex count.
#include "Libraries/SgSDK/core/SgPoint2.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/geometry/SgTriShapeDynamicData.h"

class CSgDirectedTriangles : public SgTriShape {
    SG_DECLARE_RTTI
public:
    static constexpr int VERTICES_PER_QUAD = 6;
    // Pool sizes are multiples of this many vertices.
    static constexpr int VERTEX_GRANULE = 16;
    static constexpr int MAX_VERTICES = 65535 / VERTEX_GRANULE * VERTEX_GRANULE;

    // The count rounded up to a multiple of 16, within 0..MAX_VERTICES.
    static int RoundedVertexCount(int iVertices);

    // Vertices at zero, white colours, texture coordinates at zero, nothing active; the count is
    // rounded as RoundedVertexCount does.
    explicit CSgDirectedTriangles(int iVertices);

    SgTriShapeDynamicData* GetDynamicData() const { return static_cast<SgTriShapeDynamicData*>(GetModelData()); }
    int GetVertexCount() const { return GetModelData() ? GetModelData()->GetVertexCount() : 0; }
    // How many quads fit.
    int GetQuadCapacity() const { return GetVertexCount() / VERTICES_PER_QUAD; }
    // 6n vertices and 2n triangles active (n within the capacity).
    void SetActiveQuads(int iQuads);
    int GetActiveQuads() const;
    // Every quad's six corners take (l,t), (l,b), (r,t), (r,t), (l,b), (r,b).
    void WriteQuadTextures(const SgPoint2& kTopLeft, const SgPoint2& kBottomRight);
};
