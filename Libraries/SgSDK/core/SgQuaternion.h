#pragma once
// A quaternion (w, x, y, z), w first. Unit quaternions are rotations in the usual
// counter-clockwise convention (unlike the transposed SgMatrix3 rotation builders).
#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgPoint3.h"

class SgStream;

class SgQuaternion {
public:
    constexpr SgQuaternion() : w(0.0f), x(0.0f), y(0.0f), z(0.0f) {}
    constexpr SgQuaternion(float fW, float fX, float fY, float fZ) : w(fW), x(fX), y(fY), z(fZ) {}

    // The Hamilton product this * q.
    SgQuaternion operator*(const SgQuaternion& q) const {
        return SgQuaternion(w * q.w - x * q.x - y * q.y - z * q.z,
                            w * q.x + x * q.w + y * q.z - z * q.y,
                            w * q.y + y * q.w + z * q.x - x * q.z,
                            w * q.z + z * q.w + x * q.y - y * q.x);
    }
    SgQuaternion operator+(const SgQuaternion& q) const { return SgQuaternion(w + q.w, x + q.x, y + q.y, z + q.z); }
    SgQuaternion operator-(const SgQuaternion& q) const { return SgQuaternion(w - q.w, x - q.x, y - q.y, z - q.z); }
    // Also the same rotation: callers use it to keep successive keys on one hemisphere.
    SgQuaternion operator-() const { return SgQuaternion(-w, -x, -y, -z); }
    // The inverse of a unit quaternion.
    SgQuaternion Conjugate() const { return SgQuaternion(w, -x, -y, -z); }

    // w = cos(a/2), (x, y, z) = sin(a/2) * axis, for a unit axis.
    void FromAngleAxis(float fAngle, const SgPoint3& kAxis);
    // The rotation matrix of a unit quaternion.
    void ToRotation(SgMatrix3& kRot) const;
    // The unit quaternion of a rotation matrix.
    void FromRotation(const SgMatrix3& kRot);

    // Of a unit quaternion: (0, angle/sin(angle) * (x, y, z)) with angle = acos(w).
    SgQuaternion Log() const;
    // Of (ignored w, v): (cos |v|, sin|v|/|v| * v).
    SgQuaternion Exp() const;

    // Fast approximate spherical interpolation without trigonometric calls; t = 0 gives p and
    // t = 1 gives q, both renormalised. p and q must already lie on one hemisphere.
    static SgQuaternion Slerp(float t, const SgQuaternion& p, const SgQuaternion& q);
    // The squad control point for key q1 between its neighbours q0 and q2.
    static SgQuaternion Intermediate(const SgQuaternion& q0, const SgQuaternion& q1, const SgQuaternion& q2);
    // Slerp(2t(1-t), Slerp(t, p, q), Slerp(t, a, b)).
    static SgQuaternion Squad(float t, const SgQuaternion& p, const SgQuaternion& a, const SgQuaternion& b,
                              const SgQuaternion& q);

    // Scene-file form: four 32-bit floats w, x, y, z.
    void LoadBinary(SgStream& kStream);
    void SaveBinary(SgStream& kStream) const;

    float w;
    float x;
    float y;
    float z;

    static const SgQuaternion IDENTITY;
};

inline SgQuaternion operator*(float s, const SgQuaternion& q) { return SgQuaternion(s * q.w, s * q.x, s * q.y, s * q.z); }

inline constexpr SgQuaternion SgQuaternion::IDENTITY{1.0f, 0.0f, 0.0f, 0.0f};

static_assert(sizeof(SgQuaternion) == 16, "rotation keys are streamed as four packed floats");
