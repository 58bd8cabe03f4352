#pragma once
// The silhouette of a closed triangle shape as seen from a point light: the loops of edges
// between triangles that face the light and triangles turned away from it. Each triangle knows
// its neighbour across each edge, so a loop is walked from triangle to triangle around its
// vertices.
#include <cstdint>
#include <vector>

#include "Libraries/SgSDK/core/SgPoint3.h"

class SgTriShape;

class CVeskSgSilhouette {
public:
    // Edge end points closer than this (squared) are the same point.
    static constexpr float SAME_POINT_SQUARED = 0.001f;

    // Brings the shape's world vertices up to date and finds every triangle's neighbours.
    explicit CVeskSgSilhouette(SgTriShape* pkShape);

    // The silhouette loops seen from the light: each loop's vertices in walking order with its
    // first vertex repeated at the end and a null entry after it; a final null ends the list.
    // Only closed loops are listed: a walk that meets an edge without neighbour, or that would not
    // fit the loop buffer (1.5 entries per triangle), is abandoned, and a full buffer ends the
    // search.
    const std::vector<const SgPoint3*>& FindLoops(const SgPoint3& kLight);

    int GetTriangleCount() const { return static_cast<int>(m_kTriangles.size()); }
    // The neighbour across edge k (vertex k to vertex k + 1) of the triangle, -1 for none.
    int GetNeighbour(int iTriangle, int iEdge) const { return m_kTriangles[iTriangle].aiNeighbour[iEdge]; }
    size_t GetLoopCapacity() const { return m_uiLoopCapacity; }

private:
    struct Triangle {
        int aiNeighbour[3] = {-1, -1, -1};
        // The matching edge's index in the neighbour.
        int aiNeighbourEdge[3] = {-1, -1, -1};
        // Indices into the shape's world vertices.
        unsigned short ausVertex[3] = {0, 0, 0};
        uint32_t auiEdgeStamp[3] = {0, 0, 0};
        // 1 when turned away from the light.
        int iFacing = 0;
    };

    void ReadTriangles();
    void BuildAdjacency();
    // Stamps the edge and its match in the neighbour.
    void StampEdge(int iTriangle, int iEdge);
    enum WalkResult { WALK_CLOSED, WALK_ABANDONED, WALK_FULL };
    // Walks one loop from the triangle's silhouette edge into the buffer; an abandoned walk
    // leaves the buffer as it was.
    WalkResult WalkLoop(int iStart, int iStartEdge);
    bool IsFacingLight(int iTriangle) const { return m_kTriangles[iTriangle].iFacing == 0; }
    const SgPoint3* Vertex(int iTriangle, int iCorner) const;

    SgTriShape* m_pkShape;
    std::vector<Triangle> m_kTriangles;
    std::vector<const SgPoint3*> m_kLoops;
    size_t m_uiLoopCapacity = 0;
    uint32_t m_uiStamp = 0;
};
