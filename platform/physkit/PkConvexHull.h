#pragma once
// Convex hull of a point set: the hull's own points and its faces as triangles.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/physkit/PkVec3.h"

class PkConvexHull {
public:
    // Computes the hull. Fails (returning false and leaving the hull empty) for fewer than four
    // points, a non-finite coordinate, or points that span no volume (all on one plane or line).
    bool Compute(const PkVec3* points, size_t count);

    // The input points that are hull vertices, in input order, without duplicates.
    const std::vector<PkVec3>& GetPoints() const { return m_points; }
    // Three indices into GetPoints() per triangle, counter-clockwise seen from outside, so that
    // (b - a) x (c - a) points outward.
    const std::vector<uint32_t>& GetTriangles() const { return m_triangles; }
    size_t GetTriangleCount() const { return m_triangles.size() / 3; }

private:
    std::vector<PkVec3> m_points;
    std::vector<uint32_t> m_triangles;
};
