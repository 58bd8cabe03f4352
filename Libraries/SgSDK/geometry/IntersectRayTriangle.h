#pragma once
// The ray-triangle test of picking: the minimum-storage intersection with barycentric results.
#include "Libraries/SgSDK/core/SgPoint3.h"

// Intersects the half line origin + t * direction (t >= 0) with triangle (V0, V1, V2). Edges and
// vertices count as hits. With bCullBackFaces set, a triangle whose front side (the side of
// (V1 - V0) x (V2 - V0)) faces away from the ray is never hit. On a hit: the point, t in units of
// the direction's length, and the weights u of V1 and v of V2 (V0 gets 1 - u - v). On a miss the
// outputs are left alone. A ray nearly parallel to the plane, a degenerate triangle and any NaN
// in the input miss.
bool IntersectRayTriangle(const SgPoint3& kOrigin, const SgPoint3& kDirection, const SgPoint3& kV0,
                          const SgPoint3& kV1, const SgPoint3& kV2, bool bCullBackFaces,
                          SgPoint3& kPoint, float& fT, float& fU, float& fV);
