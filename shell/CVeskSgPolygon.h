#pragma once
// A planar convex polygon with its supporting plane: the shadow volume keeps the silhouette loops
// of a caster in these and splits them by the side planes of other shadow polygons. Polygons and
// their vertices are scratch objects of one shadow update, taken from the pools of
// CVeskSgShadowVolumeState, which the shadow volume empties at the start of each build; no polygon
// is freed during play.
#include <vector>

#include "Libraries/SgSDK/core/SgPlane.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/CVeskObject.h"

class SgTriBasedGeom;

class CVeskSgPolygon : public CVeskObjectNoCopy {
public:
    // Vertices closer to a plane than this count as lying on it.
    static constexpr float PLANE_TOLERANCE = 0.001f;

    CVeskSgPolygon() = default;
    virtual ~CVeskSgPolygon();

    // Copies the points into the vertex pool and keeps the plane. When the pool has no room for
    // them the polygon is left empty (no vertices) and false is returned.
    virtual bool SetWithPlane(const SgPoint3* pkPoints, unsigned short usCount, const SgPlane& kPlane);
    // The same, with the plane through the first point and normal (p1 - p0) x (p2 - p0)
    // normalised (zero when it is not longer than 1e-6, or with fewer than three points).
    virtual bool Set(const SgPoint3* pkPoints, unsigned short usCount);
    // The parts on the positive and the negative side, as pool polygons with this plane; this
    // polygon itself when it lies wholly on one side (the other part null). Parts the pools cannot
    // hold are null.
    virtual void Split(const SgPlane& kPlane, CVeskSgPolygon** ppkPositive, CVeskSgPolygon** ppkNegative);
    // The part on the positive side, with its plane recomputed; this polygon when nothing lies on
    // the negative side, null when nothing lies on the positive side (or the pools are full).
    virtual void ClipToPlane(const SgPlane& kPlane, CVeskSgPolygon** ppkOut);
    // A strip over the vertices in the order v[n-1], v[0], v[n-2], v[1], ..., every normal the
    // plane's normal and every colour (0, 0, 1, 1); null for fewer than three vertices.
    virtual SgPointer<SgTriBasedGeom> CreateTriStrip() const;
    // The next pool polygon, set with this polygon's vertices and plane (null when the pools are
    // full).
    virtual CVeskSgPolygon* Clone() const;
    // Puts the point before vertex index (after the last vertex for an index past the end). The
    // polygon then owns its vertex array; pool storage is never released. False without memory.
    virtual bool InsertVertex(unsigned short usIndex, const SgPoint3& kPoint);

    const SgPoint3* GetVertices() const { return m_pkVertices; }
    unsigned short GetVertexCount() const { return m_usVertexCount; }
    const SgPlane& GetPlane() const { return m_kPlane; }

    // A polygon of the pool: reused when the pool has one past the next-free index, else made and
    // appended. Null when the pool cannot grow.
    static CVeskSgPolygon* TakeFromPool();

private:
    struct SplitLists;
    // Classifies the vertices; when some lie on each side, walks the edges and sorts vertices and
    // crossing points into the two lists.
    void Classify(const SgPlane& kPlane, SplitLists& kLists) const;
    void ReleaseOwnVertices();

    SgPoint3* m_pkVertices = nullptr;
    unsigned short m_usVertexCount = 0;
    SgPlane m_kPlane;
    // Set once InsertVertex gave the polygon a vertex array outside the pool.
    bool m_bOwnVertices = false;
};
