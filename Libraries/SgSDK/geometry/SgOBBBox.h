#pragma once
// An oriented box of a box-tree node: the model-space box fitted when the tree is built and its
// world-space copy, refreshed lazily from the owning geometry's world transform.
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgTransform.h"

class SgOBBBox {
public:
    // Fits the box to one triangle: axis 0 along v1 - v0, axis 2 along the face normal, centred
    // on the centroid. A degenerate triangle gets zero axes. The world box follows the identity.
    void FitTriangle(const SgPoint3& kV0, const SgPoint3& kV1, const SgPoint3& kV2);
    // Sets the model box from unit axes (a proper rotation for inner nodes) and the range of
    // projections, relative to kOrigin, along each: centre kOrigin + sum of axis * (max + min) / 2,
    // half extents (max - min) / 2. The world box follows the identity.
    void SetModelBox(const SgPoint3& kOrigin, const SgPoint3 akAxis[3], const float afMin[3], const float afMax[3]);
    // Widens afMin / afMax by the projection of kPoint - kOrigin on each axis.
    static void AddProjection(const SgPoint3& kOrigin, const SgPoint3 akAxis[3], const SgPoint3& kPoint,
                              float afMin[3], float afMax[3]);

    // World copy: centre s * (R * c) + T, axes R * a, half extents s * e.
    void Update(const SgTransform& kTransform);

    // Whether the two boxes, this one moving with kVelocity and kOther with kOtherVelocity, overlap
    // at some time of [0, fTimeStep] on every separating axis; touching counts.
    bool TestOverlap(const SgOBBBox& kOther, float fTimeStep, const SgPoint3& kVelocity,
                     const SgPoint3& kOtherVelocity) const;
    // First contact of the two moving boxes within the step: false when an axis keeps them apart.
    // When they overlap from the start the time is 0 and the point is midway between the centres.
    bool FindContact(const SgOBBBox& kOther, float fTimeStep, const SgPoint3& kVelocity,
                     const SgPoint3& kOtherVelocity, float& fTime, SgPoint3& kPoint) const;
    // World-space normal of the box at a point; a box flat along an axis answers that axis, so a
    // leaf answers its triangle's normal.
    SgPoint3 GetNormalAt(const SgPoint3& kPoint) const;
    // Whether the half line origin + t * direction (t >= 0) meets the world box.
    bool TestRay(const SgPoint3& kOrigin, const SgPoint3& kDirection) const;

    SgPoint3 m_kModelCenter;
    SgPoint3 m_akModelAxis[3] = {SgPoint3::UNIT_X, SgPoint3::UNIT_Y, SgPoint3::UNIT_Z};
    float m_afModelExtent[3] = {0.0f, 0.0f, 0.0f};
    SgPoint3 m_kWorldCenter;
    SgPoint3 m_akWorldAxis[3] = {SgPoint3::UNIT_X, SgPoint3::UNIT_Y, SgPoint3::UNIT_Z};
    float m_afWorldExtent[3] = {0.0f, 0.0f, 0.0f};
};
