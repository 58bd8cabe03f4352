#pragma once
// A rigid placement: rotation and position of a body's origin in world axes.
#include "platform/physkit/PkMat3.h"

struct PkPose {
    PkMat3 rotation;
    PkVec3 position;

    constexpr PkPose() = default;
    constexpr explicit PkPose(const PkVec3& p) : position(p) {}
    constexpr PkPose(const PkMat3& r, const PkVec3& p) : rotation(r), position(p) {}

    // A point given in the body's own axes, carried to world axes.
    constexpr PkVec3 ToWorld(const PkVec3& local) const { return rotation * local + position; }
    constexpr PkVec3 ToLocal(const PkVec3& world) const {
        return rotation.Transposed() * (world - position);
    }
    constexpr bool operator==(const PkPose&) const = default;
};
