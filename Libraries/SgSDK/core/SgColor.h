#pragma once
// A colour without alpha: red, green, blue as floats, normally 0 to 1 (fog, material and light
// colours).

class SgColor {
public:
    constexpr SgColor() : r(0.0f), g(0.0f), b(0.0f) {}
    constexpr SgColor(float fR, float fG, float fB) : r(fR), g(fG), b(fB) {}

    bool operator==(const SgColor& c) const { return r == c.r && g == c.g && b == c.b; }
    bool operator!=(const SgColor& c) const { return !(*this == c); }

    float r;
    float g;
    float b;
};

static_assert(sizeof(SgColor) == 12, "colours are streamed as three packed floats");
