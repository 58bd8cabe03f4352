#pragma once
// A bounding sphere: centre and radius.
#include "Libraries/SgSDK/core/SgPoint3.h"

class SgCamera;
class SgPlane;
class SgPropertyState;
class SgTransform;

class SgBound {
public:
    // Centre at the origin, radius 0.
    constexpr SgBound() : m_kCenter(), m_fRadius(0.0f) {}
    constexpr SgBound(const SgPoint3& kCenter, float fRadius) : m_kCenter(kCenter), m_fRadius(fRadius) {}

    // The centre of the points' axis-aligned box and the largest distance from it; fewer than one
    // point gives the zero bound.
    void ComputeFromData(int iCount, const SgPoint3* pkPoints);
    // Grows this sphere to enclose the other one.
    void Merge(const SgBound& kOther);
    // This = kBound carried by the transform: centre s (R c) + T, radius s r.
    void Transform(const SgBound& kBound, const SgTransform& kTransform);

    // Sides of the plane the sphere occupies.
    enum { BOTH_SIDES = 0, POSITIVE_SIDE = 1, NEGATIVE_SIDE = 2 };
    // POSITIVE_SIDE when wholly on the positive side (touching counts), NEGATIVE_SIDE when wholly
    // on the negative side or touching it from there, BOTH_SIDES otherwise.
    int WhichSide(const SgPlane& kPlane) const;

    // False when the ray from an origin outside the sphere points away from it or passes it by;
    // a ray from inside (or on) the sphere is never rejected.
    bool TestRay(const SgPoint3& kOrigin, const SgPoint3& kDirection) const;

    // Whether two spheres moving with constant velocities over [0, fTimeStep] touch at some time
    // in it; touching counts. No square root is taken.
    static bool TestMovingIntersect(float fTimeStep, const SgBound& kBound0, const SgPoint3& kVelocity0,
                                    const SgBound& kBound1, const SgPoint3& kVelocity1);
    // The first contact of the two moving spheres: its time, a point on the line of the centres at
    // that time and, when asked for, the unit normals (normal 0 points from sphere 0 towards
    // sphere 1; zero for coincident centres). Spheres already overlapping at the start touch at
    // time 0 in the midpoint of the centres. The outputs are written only on a contact.
    static bool FindMovingIntersect(float fTimeStep, const SgBound& kBound0, const SgPoint3& kVelocity0,
                                    const SgBound& kBound1, const SgPoint3& kVelocity1, float& fTime,
                                    SgPoint3& kPoint, bool bWantNormals, SgPoint3& kNormal0, SgPoint3& kNormal1);

    // Debug display: draws the bound as three thin rings (blue about z, green about y, red about
    // x) through the camera's renderer, with the given render state or, without one, an unlit
    // vertex-coloured state. The shape is built for each call.
    static void Display(const SgBound& kBound, SgCamera* pkCamera, SgPropertyState* pkState);

    // A new text "(x,y,z), r" in a buffer of strlen(prefix) + 56 bytes from the allocator table
    // (release it with VeskMem::FreeObject); null when the allocation fails. The prefix only
    // sizes the buffer; a null prefix counts as empty.
    char* GetViewerText(const char* pcPrefix) const;

    SgPoint3 m_kCenter;
    float m_fRadius;
};

static_assert(sizeof(SgBound) == 16, "bounds are copied as four packed floats");
