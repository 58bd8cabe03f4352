#pragma once
// A bounding sphere: centre and radius.
#include "Libraries/SgSDK/core/SgPoint3.h"

class SgPlane;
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

    // A new text "(x,y,z), r" in a buffer of strlen(prefix) + 56 bytes from the allocator table
    // (release it with VeskMem::FreeObject); null when the allocation fails. The prefix only
    // sizes the buffer; a null prefix counts as empty.
    char* GetViewerText(const char* pcPrefix) const;

    SgPoint3 m_kCenter;
    float m_fRadius;
};

static_assert(sizeof(SgBound) == 16, "bounds are copied as four packed floats");
