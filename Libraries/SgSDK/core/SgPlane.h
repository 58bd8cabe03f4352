#pragma once
// A plane {p : normal . p = constant}; a point lies on its positive side when
// normal . p - constant > 0.
#include "Libraries/SgSDK/core/SgPoint3.h"

class SgPlane {
public:
    // Zero normal, constant 0.
    constexpr SgPlane() : m_kNormal(), m_fConstant(0.0f) {}
    constexpr SgPlane(const SgPoint3& kNormal, float fConstant) : m_kNormal(kNormal), m_fConstant(fConstant) {}
    // Through the point: constant = normal . point.
    SgPlane(const SgPoint3& kNormal, const SgPoint3& kPoint)
        : m_kNormal(kNormal), m_fConstant(kNormal.Dot(kPoint)) {}
    // Through three points, the normal (p1 - p0) x (p2 - p1) normalised; a degenerate triangle
    // (cross product not longer than 1e-6) gives the zero plane.
    SgPlane(const SgPoint3& kP0, const SgPoint3& kP1, const SgPoint3& kP2);

    // normal . p - constant.
    float Distance(const SgPoint3& p) const { return m_kNormal.Dot(p) - m_fConstant; }

    SgPoint3 m_kNormal;
    float m_fConstant;
};

static_assert(sizeof(SgPlane) == 16, "frustum planes are copied as four packed floats");
