/*
 * A plain two-float value type with exact comparison and three named constants, laid out as two
 * packed floats.
 */
#pragma once
// A 2D float vector: texture coordinates and 2D menu positions.

class SgPoint2 {
public:
    constexpr SgPoint2() : x(0.0f), y(0.0f) {}
    constexpr SgPoint2(float fX, float fY) : x(fX), y(fY) {}

    // Exact float equality with no tolerance: 0.0f equals -0.0f, and NaN never equals itself.
    bool operator==(const SgPoint2& p) const { return x == p.x && y == p.y; }
    bool operator!=(const SgPoint2& p) const { return !(*this == p); }

    float x;
    float y;

    static const SgPoint2 ZERO;
    static const SgPoint2 UNIT_X;
    static const SgPoint2 UNIT_Y;
};

inline constexpr SgPoint2 SgPoint2::ZERO{0.0f, 0.0f};
inline constexpr SgPoint2 SgPoint2::UNIT_X{1.0f, 0.0f};
inline constexpr SgPoint2 SgPoint2::UNIT_Y{0.0f, 1.0f};

static_assert(sizeof(SgPoint2) == 8, "texture coordinate arrays are streamed and copied as floats");
