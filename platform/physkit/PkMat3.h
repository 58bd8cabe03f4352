/*
 * Stores the rotation row by row as m[row][column]. Vectors multiply as columns, matrices compose
 * by ordinary products, and the transpose undoes a rotation, which is how PkPose::ToLocal turns
 * world points back into body axes.
 */
#pragma once
// A 3 x 3 rotation for the physics kit. Column vectors: world = m * local, so the columns are the
// body's own axes expressed in world axes.
#include "platform/physkit/PkVec3.h"

struct PkMat3 {
    // The initializer makes every default-constructed matrix the identity, which Identity() and
    // the matrices built inside the methods below rely on.
    float m[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};

    static constexpr PkMat3 Identity() { return PkMat3{}; }

    // Right-handed rotation by `radians` about the unit axis.
    static PkMat3 FromAxisAngle(const PkVec3& axis, float radians) {
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        const float t = 1.0f - c;
        const float x = axis.x, y = axis.y, z = axis.z;
        PkMat3 r;
        // This is the axis-angle (Rodrigues) form. For example, for the axis (0, 0, 1) at pi/2, c
        // = 0 and s = 1, so m[0][1] = -1 and m[1][0] = 1, which carries x onto y.
        r.m[0][0] = t * x * x + c;
        r.m[0][1] = t * x * y - s * z;
        r.m[0][2] = t * x * z + s * y;
        r.m[1][0] = t * x * y + s * z;
        r.m[1][1] = t * y * y + c;
        r.m[1][2] = t * y * z - s * x;
        r.m[2][0] = t * x * z - s * y;
        r.m[2][1] = t * y * z + s * x;
        r.m[2][2] = t * z * z + c;
        return r;
    }

    constexpr PkVec3 operator*(const PkVec3& v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    // In (this * o), o acts on a vector first and this second.
    constexpr PkMat3 operator*(const PkMat3& o) const {
        PkMat3 r;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
            }
        }
        return r;
    }
    constexpr PkMat3 Transposed() const {
        PkMat3 r;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) r.m[i][j] = m[j][i];
        }
        return r;
    }
    constexpr PkVec3 Column(int j) const { return {m[0][j], m[1][j], m[2][j]}; }
    constexpr bool operator==(const PkMat3&) const = default;
};
