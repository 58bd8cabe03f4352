/*
 * Dispatches collision queries between abstract volumes through the function tables in
 * SgCollisionTables, so each volume kind supplies its own tests. All four queries first check that
 * the type numbers fall in 0 to TYPE_COUNT - 1, then look up an entry and return false when the
 * slot is empty. Pair queries try the (type0, type1) slot first. If that slot is empty they try
 * the (type1, type0) slot with the arguments swapped. Triangle queries use one slot per volume
 * type.
 */
#include "Libraries/SgSDK/core/SgBoundingVolume.h"

#include "Libraries/SgSDK/core/SgCollisionTables.h"
#include "Libraries/SgSDK/core/SgPoint3.h"

namespace {

// Guards every table index: a GetType result below zero or at TYPE_COUNT or above would read
// outside arrays of N or N * N entries.
bool ValidType(int iType) { return iType >= 0 && iType < SgBoundingVolume::TYPE_COUNT; }

}  // namespace

bool SgBoundingVolume::TestIntersect(float fTimeStep, const SgBoundingVolume& kVolume0, const SgPoint3& kVelocity0,
                                     const SgBoundingVolume& kVolume1, const SgPoint3& kVelocity1) {
    const int iType0 = kVolume0.GetType();
    const int iType1 = kVolume1.GetType();
    if (!ValidType(iType0) || !ValidType(iType1)) return false;
    const SgCollisionTables& kTables = SgCollisionTables::Get();
    // Row-major index: for types 2 and 5 with TYPE_COUNT 6 the slot is 2 * 6 + 5 = 17.
    if (auto pfnTest = kTables.m_apfnPairTest[iType0 * TYPE_COUNT + iType1]) {
        return pfnTest(fTimeStep, kVolume0, kVelocity0, kVolume1, kVelocity1);
    }
    // Reversed slot, 5 * 6 + 2 = 32 in the same example; volumes and velocities are passed swapped
    // so the function sees its own first type first. Only one order per pair needs filling; when
    // both are filled the direct slot wins.
    if (auto pfnTest = kTables.m_apfnPairTest[iType1 * TYPE_COUNT + iType0]) {
        return pfnTest(fTimeStep, kVolume1, kVelocity1, kVolume0, kVelocity0);
    }
    return false;
}

bool SgBoundingVolume::FindIntersect(float fTimeStep, const SgBoundingVolume& kVolume0, const SgPoint3& kVelocity0,
                                     const SgBoundingVolume& kVolume1, const SgPoint3& kVelocity1, float& fTime,
                                     SgPoint3& kPoint, bool bWantNormals, SgPoint3& kNormal0, SgPoint3& kNormal1) {
    const int iType0 = kVolume0.GetType();
    const int iType1 = kVolume1.GetType();
    if (!ValidType(iType0) || !ValidType(iType1)) return false;
    const SgCollisionTables& kTables = SgCollisionTables::Get();
    if (auto pfnFind = kTables.m_apfnPairFind[iType0 * TYPE_COUNT + iType1]) {
        return pfnFind(fTimeStep, kVolume0, kVelocity0, kVolume1, kVelocity1, fTime, kPoint, bWantNormals, kNormal0,
                       kNormal1);
    }
    if (auto pfnFind = kTables.m_apfnPairFind[iType1 * TYPE_COUNT + iType0]) {
        // The called function writes its first normal for its first volume, which is kVolume1, so
        // kNormal1 is passed in that place; fTime and kPoint are shared and need no exchange.
        return pfnFind(fTimeStep, kVolume1, kVelocity1, kVolume0, kVelocity0, fTime, kPoint, bWantNormals, kNormal1,
                       kNormal0);
    }
    return false;
}

bool SgBoundingVolume::TestTriangle(float fTimeStep, const SgBoundingVolume& kVolume, const SgPoint3& kVelocity,
                                    const SgPoint3* pkP0, const SgPoint3* pkP1, const SgPoint3* pkP2,
                                    const SgPoint3& kTriangleVelocity) {
    const int iType = kVolume.GetType();
    // Null vertex pointers count as no contact, so registered triangle functions never receive a
    // null vertex.
    if (!ValidType(iType) || !pkP0 || !pkP1 || !pkP2) return false;
    auto pfnTest = SgCollisionTables::Get().m_apfnTriangleTest[iType];
    // With no entry for this type the call is skipped and the result is false.
    return pfnTest && pfnTest(fTimeStep, kVolume, kVelocity, pkP0, pkP1, pkP2, kTriangleVelocity);
}

bool SgBoundingVolume::FindTriangle(float fTimeStep, const SgBoundingVolume& kVolume, const SgPoint3& kVelocity,
                                    const SgPoint3* pkP0, const SgPoint3* pkP1, const SgPoint3* pkP2,
                                    const SgPoint3& kTriangleVelocity, float& fTime, SgPoint3& kPoint,
                                    bool bWantNormals, SgPoint3& kVolumeNormal, SgPoint3& kTriangleNormal) {
    const int iType = kVolume.GetType();
    if (!ValidType(iType) || !pkP0 || !pkP1 || !pkP2) return false;
    auto pfnFind = SgCollisionTables::Get().m_apfnTriangleFind[iType];
    // On every false return before the call, fTime, kPoint and both normals are left unwritten.
    return pfnFind && pfnFind(fTimeStep, kVolume, kVelocity, pkP0, pkP1, pkP2, kTriangleVelocity, fTime, kPoint,
                              bWantNormals, kVolumeNormal, kTriangleNormal);
}
