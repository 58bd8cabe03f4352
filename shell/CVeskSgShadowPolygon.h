#pragma once
// One shadow polygon of a shadow volume: a silhouette loop (or a piece of one) and its side
// planes through the light, one per edge (plane i through vertex i and vertex i + 1).
#include "Libraries/SgSDK/core/SgPlane.h"

class CVeskSgPolygon;

struct CVeskSgShadowPolygon {
    CVeskSgPolygon* m_pkPolygon = nullptr;
    // As many as the polygon has vertices, in the state holder's plane pool.
    SgPlane* m_pkSidePlanes = nullptr;
};
