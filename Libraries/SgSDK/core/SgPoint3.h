#pragma once
// A 3D float vector: positions, directions, velocities and normals.
#include <cmath>

class SgStream;

class SgPoint3 {
public:
    constexpr SgPoint3() : x(0.0f), y(0.0f), z(0.0f) {}
    constexpr SgPoint3(float fX, float fY, float fZ) : x(fX), y(fY), z(fZ) {}

    SgPoint3 operator+(const SgPoint3& p) const { return SgPoint3(x + p.x, y + p.y, z + p.z); }
    SgPoint3 operator-(const SgPoint3& p) const { return SgPoint3(x - p.x, y - p.y, z - p.z); }
    SgPoint3 operator-() const { return SgPoint3(-x, -y, -z); }
    SgPoint3& operator+=(const SgPoint3& p) {
        x += p.x;
        y += p.y;
        z += p.z;
        return *this;
    }
    SgPoint3 operator*(float s) const { return SgPoint3(x * s, y * s, z * s); }
    // One division, three products: callers rely on the reciprocal's rounding.
    SgPoint3 operator/(float s) const {
        const float fInv = 1.0f / s;
        return SgPoint3(x * fInv, y * fInv, z * fInv);
    }

    bool operator==(const SgPoint3& p) const { return x == p.x && y == p.y && z == p.z; }
    bool operator!=(const SgPoint3& p) const { return !(*this == p); }

    float Dot(const SgPoint3& p) const { return x * p.x + y * p.y + z * p.z; }
    SgPoint3 Cross(const SgPoint3& p) const {
        return SgPoint3(y * p.z - z * p.y, z * p.x - x * p.z, x * p.y - y * p.x);
    }
    float SqrLength() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }

    // Normalises in place and returns the old length; a vector not longer than 1e-6 becomes zero
    // and 0 is returned, so that degenerate directions never turn into NaNs.
    float Unitize();
    // The normalised cross product; zero when the cross product is not longer than 1e-6.
    SgPoint3 UnitCross(const SgPoint3& p) const;

    // Normalises count vectors spaced stride bytes apart with the fast square-root table (seven
    // significant mantissa bits); zero vectors stay zero.
    static void UnitizeVectors(SgPoint3* pkPoints, unsigned int uiCount, unsigned int uiStride);
    // pkDst[i] += s * pkSrc[i] for i below uiCount.
    static void AddScaledArray(SgPoint3* pkDst, float s, const SgPoint3* pkSrc, unsigned int uiCount);

    // Scene-file form: three 32-bit floats x, y, z.
    void LoadBinary(SgStream& kStream);
    void SaveBinary(SgStream& kStream) const;

    float x;
    float y;
    float z;

    static const SgPoint3 ZERO;
    static const SgPoint3 UNIT_X;
    static const SgPoint3 UNIT_Y;
    static const SgPoint3 UNIT_Z;
    static const SgPoint3 UNIT_ALL;
};

inline SgPoint3 operator*(float s, const SgPoint3& p) { return SgPoint3(s * p.x, s * p.y, s * p.z); }

inline constexpr SgPoint3 SgPoint3::ZERO{0.0f, 0.0f, 0.0f};
inline constexpr SgPoint3 SgPoint3::UNIT_X{1.0f, 0.0f, 0.0f};
inline constexpr SgPoint3 SgPoint3::UNIT_Y{0.0f, 1.0f, 0.0f};
inline constexpr SgPoint3 SgPoint3::UNIT_Z{0.0f, 0.0f, 1.0f};
inline constexpr SgPoint3 SgPoint3::UNIT_ALL{1.0f, 1.0f, 1.0f};

static_assert(sizeof(SgPoint3) == 12, "vertex arrays are walked and copied as packed floats");
