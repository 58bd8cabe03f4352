/*
 * Owns a Bullet world, with every shape and body added to it, inside Impl. Impl's members are
 * declared so the configuration, dispatcher, broadphase and solver are built before the world that
 * points at them and destroyed after it.
 */
#include "platform/physkit/PkBareWorld.h"

#include <btBulletDynamicsCommon.h>

struct PkBareWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btTriangleMesh mesh;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    // Mass 0 leaves the inertia at zero, so Bullet treats the body as static. DISABLE_DEACTIVATION
    // keeps every body awake, so each step simulates all of them.
    void Add(float mass, btCollisionShape* shape, const btVector3& position) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(position);
        auto body = std::make_unique<btRigidBody>(info);
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get());
        bodies.push_back(std::move(body));
    }

    // This body runs before any member is destroyed, so the bodies leave the world while both
    // still exist.
    ~Impl() {
        for (auto& body : bodies) world.removeRigidBody(body.get());
    }
};

namespace {
btVector3 ToBullet(const PkVec3& v) { return btVector3(v.x, v.y, v.z); }
}  // namespace

PkBareWorld::PkBareWorld() : m_impl(std::make_unique<Impl>()) {
    m_impl->world.setGravity(btVector3(0, 0, -9.81f));
}

PkBareWorld::~PkBareWorld() = default;

void PkBareWorld::AddTriangles(const std::vector<PkVec3>& corners) {
    // Corners left over after the last full three are ignored: 7 corners add two triangles.
    for (size_t i = 0; i + 2 < corners.size(); i += 3) {
        m_impl->mesh.addTriangle(ToBullet(corners[i]), ToBullet(corners[i + 1]), ToBullet(corners[i + 2]));
    }
    // Each mesh shape refers to the one shared mesh, so corners from a second call would be added
    // to the earlier shape's mesh too.
    m_impl->shapes.push_back(std::make_unique<btBvhTriangleMeshShape>(&m_impl->mesh, true));
    m_impl->Add(0.0f, m_impl->shapes.back().get(), btVector3(0, 0, 0));
}

void PkBareWorld::AddBox(float mass, const PkVec3& halfExtents, const PkVec3& position) {
    m_impl->shapes.push_back(std::make_unique<btBoxShape>(ToBullet(halfExtents)));
    m_impl->Add(mass, m_impl->shapes.back().get(), ToBullet(position));
}

// With a maximum of 0 sub-steps, Bullet takes one step of exactly the given length.
void PkBareWorld::Step(float seconds) { m_impl->world.stepSimulation(seconds, 0, seconds); }
