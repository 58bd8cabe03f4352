#pragma once
// A rotation-translation-scale transform: it maps p to s * (R * p) + T. Thirteen packed floats,
// copied as one block.
#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgPoint3.h"

class SgTransform {
public:
    // The identity transform.
    constexpr SgTransform() : m_Rotate(SgMatrix3::IDENTITY), m_Translate(SgPoint3::ZERO), m_fScale(1.0f) {}
    constexpr SgTransform(const SgMatrix3& kRotate, const SgPoint3& kTranslate, float fScale)
        : m_Rotate(kRotate), m_Translate(kTranslate), m_fScale(fScale) {}

    void MakeIdentity() { *this = SgTransform(); }

    // this * b applies b first: rotate Ra Rb, translate Ra (sa Tb) + Ta, scale sa sb.
    SgTransform operator*(const SgTransform& b) const;
    // s * (R * p) + T.
    SgPoint3 operator*(const SgPoint3& p) const { return m_fScale * (m_Rotate * p) + m_Translate; }

    // kDest = the inverse: rotate Rᵀ, scale 1/s, translate (1/s) (Rᵀ (-T)). kDest may be this.
    void Invert(SgTransform& kDest) const;

    bool operator!=(const SgTransform& t) const {
        return m_Rotate != t.m_Rotate || m_Translate != t.m_Translate || m_fScale != t.m_fScale;
    }
    bool operator==(const SgTransform& t) const { return !(*this != t); }

    SgMatrix3 m_Rotate;
    SgPoint3 m_Translate;
    float m_fScale;
};

static_assert(sizeof(SgTransform) == 52, "a transform is thirteen packed floats");
