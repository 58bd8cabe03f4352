#pragma once
// Gathers the triangle geometry below a node as collision input: for a game object's physics
// geometry, a vehicle's physics scene and the track's shadow skin.
//
// The walk is depth first from the root: every triangle geometry is taken; nothing below a node
// typed "wheel" is visited, nor below a node whose [Physics] "ExcludeGeometry" is true unless the
// caller includes excluded subtrees. Vertices come in the root's own axes (the root's transform
// itself is not applied), each coordinate snapped to a 0.1 grid.
#include <cstdint>

#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/VeskString.h"

class SgAVObject;
class SgTriBasedGeom;

class CollisionGeometryCollector : public CVeskObjectNoCopy {
public:
    enum Mode {
        // Triangles as three consecutive points; filtered, degenerate and duplicate triangles are
        // dropped.
        MODE_TRIANGLES = 1,
        // Points for a convex hull; filtered, points on the first point collected are dropped.
        MODE_HULL_POINTS = 2,
    };

    explicit CollisionGeometryCollector(SgAVObject* pkRoot);
    ~CollisionGeometryCollector();

    // Off unless set: excluded subtrees are then walked as well. Set it before the first use.
    void SetIncludeExcluded(bool bInclude) { m_bIncludeExcluded = bInclude; }

    // The identities of the collected geometries' model data, 16 hexadecimal digits each, in
    // collection order: objects that instance the same data get the same name and so share one
    // physics geometry. A data identity is never reused within a run, so data that takes the
    // place of freed data never inherits its name. Empty when there is no geometry.
    const VeskString& GetName();
    // The vertices in the mode (see Mode; unfiltered, every triangle's three vertices). Collected
    // on the first call; later calls with the same mode and filter give the same array.
    const CVeskArray<SgPoint3>& GetTriangles(int iMode, bool bFilter);

    int GetGeometryCount();
    SgTriBasedGeom* GetGeometry(int iIndex);

    // v = trunc((v + 0.05) x 10) x 0.1, truncating toward zero, on each coordinate.
    static SgPoint3 SnapToGrid(const SgPoint3& kPoint);

private:
    void CollectGeometries();
    void CollectFrom(SgAVObject* pkObject);
    void CollectVertices(int iMode, bool bFilter);

    SgPointer<SgAVObject> m_spRoot;
    VeskString m_kName;
    CVeskArray<SgPoint3> m_kVertices;
    CVeskArray<SgTriBasedGeom*> m_kGeometries;
    bool m_bCollected = false;
    bool m_bIncludeExcluded = false;
    bool m_bNamed = false;
    // What the vertices were collected for, once they have been.
    bool m_bVerticesCollected = false;
    int m_iVertexMode = 0;
    bool m_bVertexFilter = false;
};
