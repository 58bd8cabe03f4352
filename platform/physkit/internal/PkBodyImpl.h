#pragma once
// Inside of PkBody, PkConstraint and PkEnvironment; only the kit's own sources include it.
#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/physkit/PkBody.h"
#include "platform/physkit/PkConstraint.h"
#include "platform/physkit/internal/PkContactSolver.h"

struct PkBodyImpl {
    std::unique_ptr<btCollisionShape> ownShape;  // a ball's sphere
    std::unique_ptr<btCompoundShape> wrapper;    // moves a shared shape to the body's mass centre
    std::unique_ptr<btRigidBody> rigid;
    const PkSurface* surface = nullptr;
    const PkMaterial* material = nullptr;
    PkVec3 massCentre;
    PkVec3 inertia;
    float mass = 0.0f;
    bool fixed = false;
    bool wasAsleep = false;
    // State before the running internal step, for the approach speed of new contacts.
    btVector3 preLinear{0, 0, 0};
    btVector3 preAngular{0, 0, 0};
    btVector3 preCentre{0, 0, 0};
    double createdAt = 0.0;
    std::vector<PkConstraint*> constraints;
    bool clipRotation = false;
    PkVec3 clipSpeed;
    PkVec3 clipChange;
    // Angular velocity (world axes) that the next step's change is measured from.
    btVector3 clipPrevious{0, 0, 0};
};

struct PkConstraintImpl {
    std::unique_ptr<btGeneric6DofSpring2Constraint> joint;
    // Bullet breaks on an impulse per step; the force is kept to follow a change of step length.
    float breakForce = 0.0f;
};

class PkDispatcher : public btCollisionDispatcher {
public:
    PkDispatcher(btCollisionConfiguration* config, PkEnvironment* environment)
        : btCollisionDispatcher(config), environment(environment) {}
    PkEnvironment* environment;
};

// What the environment remembers of a pair of bodies, keyed by their ids (lower first).
struct PkPairRecord {
    bool touching = false;
    bool hadImpact = false;
    double lastImpact = 0.0;
    // Last contact seen, normal pointing towards the lower-id body.
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
};

struct PkEnvironmentImpl {
    explicit PkEnvironmentImpl(PkEnvironment* environment)
        : dispatcher(&config, environment), world(&dispatcher, &broadphase, &solver, &config) {}

    btDefaultCollisionConfiguration config;
    PkDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    PkContactSolver solver;
    btDiscreteDynamicsWorld world;
    std::map<std::pair<uint32_t, uint32_t>, PkPairRecord> pairs;
};

inline btVector3 PkToBt(const PkVec3& v) { return btVector3(v.x, v.y, v.z); }
inline PkVec3 PkFromBt(const btVector3& v) { return PkVec3(v.x(), v.y(), v.z()); }
inline btMatrix3x3 PkToBt(const PkMat3& m) {
    return btMatrix3x3(m.m[0][0], m.m[0][1], m.m[0][2], m.m[1][0], m.m[1][1], m.m[1][2], m.m[2][0], m.m[2][1],
                       m.m[2][2]);
}
inline PkMat3 PkFromBt(const btMatrix3x3& b) {
    PkMat3 m;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) m.m[i][j] = b[i][j];
    }
    return m;
}
