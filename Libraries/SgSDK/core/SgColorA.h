#pragma once
// A colour with alpha: red, green, blue, alpha as floats, normally 0 to 1.

class SgColorA {
public:
    constexpr SgColorA() : r(0.0f), g(0.0f), b(0.0f), a(0.0f) {}
    constexpr SgColorA(float fR, float fG, float fB, float fA) : r(fR), g(fG), b(fB), a(fA) {}

    bool operator==(const SgColorA& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const SgColorA& c) const { return !(*this == c); }

    float r;
    float g;
    float b;
    float a;
};

static_assert(sizeof(SgColorA) == 16, "vertex colours are streamed as four packed floats");
