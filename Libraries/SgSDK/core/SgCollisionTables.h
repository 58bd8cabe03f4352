#pragma once
// The extension points of collision volumes: per-type and per-type-pair functions and the two hooks
// that make volumes. Everything starts empty; a volume kind fills its entries when it is
// registered. The engine registers none.
#include "Libraries/SgSDK/core/SgBoundingVolume.h"

class SgBound;
class SgStream;

struct SgCollisionTables {
    // Reads a volume of the type from a scene file.
    using CreateFunction = SgBoundingVolume* (*)(SgStream& kStream);
    using PairTestFunction = bool (*)(float fTimeStep, const SgBoundingVolume& kVolume0, const SgPoint3& kVelocity0,
                                      const SgBoundingVolume& kVolume1, const SgPoint3& kVelocity1);
    using PairFindFunction = bool (*)(float fTimeStep, const SgBoundingVolume& kVolume0, const SgPoint3& kVelocity0,
                                      const SgBoundingVolume& kVolume1, const SgPoint3& kVelocity1, float& fTime,
                                      SgPoint3& kPoint, bool bWantNormals, SgPoint3& kNormal0, SgPoint3& kNormal1);
    using TriangleTestFunction = bool (*)(float fTimeStep, const SgBoundingVolume& kVolume, const SgPoint3& kVelocity,
                                          const SgPoint3* pkP0, const SgPoint3* pkP1, const SgPoint3* pkP2,
                                          const SgPoint3& kTriangleVelocity);
    using TriangleFindFunction = bool (*)(float fTimeStep, const SgBoundingVolume& kVolume, const SgPoint3& kVelocity,
                                          const SgPoint3* pkP0, const SgPoint3* pkP1, const SgPoint3* pkP2,
                                          const SgPoint3& kTriangleVelocity, float& fTime, SgPoint3& kPoint,
                                          bool bWantNormals, SgPoint3& kVolumeNormal, SgPoint3& kTriangleNormal);
    // A new world-space volume around a world bound; null when none can be made.
    using VolumeFromBoundFunction = SgBoundingVolume* (*)(float fRadius, const SgBound& kBound);
    // A new model-space volume around a geometry's vertices; null when none can be made.
    using VolumeFromGeometryFunction = SgBoundingVolume* (*)(unsigned short usVertices, const SgPoint3* pkVertices);

    static constexpr int N = SgBoundingVolume::TYPE_COUNT;

    CreateFunction m_apfnCreate[N] = {};
    // Indexed type0 * N + type1.
    PairTestFunction m_apfnPairTest[N * N] = {};
    PairFindFunction m_apfnPairFind[N * N] = {};
    TriangleTestFunction m_apfnTriangleTest[N] = {};
    TriangleFindFunction m_apfnTriangleFind[N] = {};
    VolumeFromBoundFunction m_pfnVolumeFromBound = nullptr;
    VolumeFromGeometryFunction m_pfnVolumeFromGeometry = nullptr;

    static SgCollisionTables& Get();
    // Empties every table.
    static void ResetForTests();
};
