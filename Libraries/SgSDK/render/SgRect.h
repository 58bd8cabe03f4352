#pragma once
// A rectangle as its four edges, in the order left, right, top, bottom. Viewports are fractions of
// the render target with y growing upwards; pixel rectangles are inclusive pixel positions.
template <class T>
struct SgRect {
    constexpr SgRect() = default;
    constexpr SgRect(T kLeft, T kRight, T kTop, T kBottom)
        : m_left(kLeft), m_right(kRight), m_top(kTop), m_bottom(kBottom) {}

    bool operator==(const SgRect& kOther) const = default;

    T m_left{};
    T m_right{};
    T m_top{};
    T m_bottom{};
};
