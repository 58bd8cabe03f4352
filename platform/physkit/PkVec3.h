#pragma once
// The physics kit's own 3D vector, so that nothing above the kit sees the simulation library's types.
// Units are whatever the caller works in; the kit itself assumes none.
#include <cmath>

struct PkVec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr PkVec3() = default;
    constexpr PkVec3(float fX, float fY, float fZ) : x(fX), y(fY), z(fZ) {}

    constexpr PkVec3 operator+(const PkVec3& v) const { return {x + v.x, y + v.y, z + v.z}; }
    constexpr PkVec3 operator-(const PkVec3& v) const { return {x - v.x, y - v.y, z - v.z}; }
    constexpr PkVec3 operator-() const { return {-x, -y, -z}; }
    constexpr PkVec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr PkVec3& operator+=(const PkVec3& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    constexpr PkVec3& operator-=(const PkVec3& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    constexpr bool operator==(const PkVec3&) const = default;

    constexpr float Dot(const PkVec3& v) const { return x * v.x + y * v.y + z * v.z; }
    constexpr PkVec3 Cross(const PkVec3& v) const {
        return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
    }
    float Length() const { return std::sqrt(Dot(*this)); }
};
