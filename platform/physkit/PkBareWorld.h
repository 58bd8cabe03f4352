#pragma once
// A Bullet world with nothing of the kit in it: static triangles and boxes that never sleep,
// stepped once per call at a fixed step. Benchmarks time the kit against it, so that a ratio shows
// what the kit's own work costs over the library's.
#include <memory>
#include <vector>

#include "platform/physkit/PkVec3.h"

class PkBareWorld {
public:
    PkBareWorld();
    ~PkBareWorld();
    PkBareWorld(const PkBareWorld&) = delete;
    PkBareWorld& operator=(const PkBareWorld&) = delete;

    // One fixed triangle mesh from corners taken three at a time; called once, before any box.
    void AddTriangles(const std::vector<PkVec3>& corners);
    // A box of the given half extents; mass 0 makes it fixed.
    void AddBox(float mass, const PkVec3& halfExtents, const PkVec3& position);
    // One step of the given length, with no sub-steps.
    void Step(float seconds);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
