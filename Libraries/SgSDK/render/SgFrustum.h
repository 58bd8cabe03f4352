#pragma once
// A view frustum: the left, right, top and bottom edges at distance 1 from the eye, then the near
// and far distances.
struct SgFrustum {
    constexpr SgFrustum() = default;
    constexpr SgFrustum(float fLeft, float fRight, float fTop, float fBottom, float fNear, float fFar)
        : m_fLeft(fLeft), m_fRight(fRight), m_fTop(fTop), m_fBottom(fBottom), m_fNear(fNear), m_fFar(fFar) {}

    bool operator==(const SgFrustum& kOther) const = default;

    float m_fLeft = -0.5f;
    float m_fRight = 0.5f;
    float m_fTop = 0.5f;
    float m_fBottom = -0.5f;
    float m_fNear = 1.0f;
    float m_fFar = 2.0f;
};
