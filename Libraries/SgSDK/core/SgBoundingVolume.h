#pragma once
// The abstract collision volume. The engine defines no kind of volume: a kind registers its
// functions in SgCollisionTables, and objects receive volumes only from such a kind.
#include "Libraries/vesksupport2/VeskMem.h"

class SgPoint3;
class SgStream;
class SgTransform;

class SgBoundingVolume : public CVeskHeapObject {
public:
    // Volume type numbers index the extension tables.
    static constexpr int TYPE_COUNT = 6;

    virtual ~SgBoundingVolume() = default;

    // 0 to TYPE_COUNT - 1.
    virtual int GetType() const = 0;
    // A new volume of the same kind to hold the world-space copy; null when no memory was had.
    virtual SgBoundingVolume* Create() const = 0;
    // A copy of this volume, for cloning its owner; null when no memory was had.
    virtual SgBoundingVolume* Clone() const = 0;
    // This volume = the model volume carried by the transform.
    virtual void UpdateWorldData(const SgBoundingVolume& kModel, const SgTransform& kWorld) = 0;
    virtual bool IsEqual(const SgBoundingVolume& kOther) const = 0;
    // The volume's data in a scene file, after its type number; the kind's create function in
    // SgCollisionTables reads it back.
    virtual void SaveBinary(SgStream& kStream) const = 0;

    // Whether two moving volumes touch within the step, by the pair table: the entry for
    // (type0, type1), else the one for (type1, type0) with the sides exchanged. No entry, or a type
    // outside the tables, is no contact.
    static bool TestIntersect(float fTimeStep, const SgBoundingVolume& kVolume0, const SgPoint3& kVelocity0,
                              const SgBoundingVolume& kVolume1, const SgPoint3& kVelocity1);
    // The same with the contact: on exchange the two normals are exchanged back, so that normal 0
    // always belongs to volume 0.
    static bool FindIntersect(float fTimeStep, const SgBoundingVolume& kVolume0, const SgPoint3& kVelocity0,
                              const SgBoundingVolume& kVolume1, const SgPoint3& kVelocity1, float& fTime,
                              SgPoint3& kPoint, bool bWantNormals, SgPoint3& kNormal0, SgPoint3& kNormal1);
    // A moving volume against a moving triangle (world vertices), by the volume-triangle tables;
    // no entry for the volume's type is no contact.
    static bool TestTriangle(float fTimeStep, const SgBoundingVolume& kVolume, const SgPoint3& kVelocity,
                             const SgPoint3* pkP0, const SgPoint3* pkP1, const SgPoint3* pkP2,
                             const SgPoint3& kTriangleVelocity);
    static bool FindTriangle(float fTimeStep, const SgBoundingVolume& kVolume, const SgPoint3& kVelocity,
                             const SgPoint3* pkP0, const SgPoint3* pkP1, const SgPoint3* pkP2,
                             const SgPoint3& kTriangleVelocity, float& fTime, SgPoint3& kPoint, bool bWantNormals,
                             SgPoint3& kVolumeNormal, SgPoint3& kTriangleNormal);

protected:
    SgBoundingVolume() = default;
};
