#include "platform/physkit/internal/PkContactSolver.h"

namespace {

// The velocity of the body's point, with the forces of the step applied over step seconds.
btVector3 VelocityAt(const btCollisionObject* object, const btVector3& point, btScalar step) {
    const btRigidBody* body = btRigidBody::upcast(object);
    if (!body) return btVector3(0, 0, 0);
    const btVector3 linear = body->getLinearVelocity() + body->getTotalForce() * (body->getInvMass() * step);
    const btVector3 angular =
        body->getAngularVelocity() + body->getInvInertiaTensorWorld() * body->getTotalTorque() * step;
    return linear + angular.cross(point - body->getCenterOfMassPosition());
}

// How fast the two bodies close in on each other at the point. The normal points from the
// second body towards the first.
btScalar Approach(const btPersistentManifold& manifold, const btManifoldPoint& point, btScalar step) {
    return -point.m_normalWorldOnB.dot(VelocityAt(manifold.getBody0(), point.getPositionWorldOnA(), step) -
                                       VelocityAt(manifold.getBody1(), point.getPositionWorldOnB(), step));
}

}  // namespace

void PkContactSolver::convertContacts(btPersistentManifold** manifolds, int count, const btContactSolverInfo& info) {
    const btScalar step = info.m_timeStep;
    m_adjusted.clear();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold& manifold = *manifolds[i];
        for (int k = 0; k < manifold.getNumContacts(); ++k) {
            btManifoldPoint& point = manifold.getContactPoint(k);
            const btScalar gap = point.getDistance();
            if (gap <= 0 || point.m_combinedRestitution <= 0) continue;
            // Bullet takes the rebound from the speed before the step's forces, and none below
            // its threshold; bodies at rest, which only the step's forces press together, are
            // left as they are.
            const btScalar speed = Approach(manifold, point, 0);
            if (speed < info.m_restitutionVelocityThreshold) continue;
            const btScalar closing = Approach(manifold, point, step);
            const btScalar e = point.m_combinedRestitution;
            m_adjusted.push_back({&point, point.m_distance1, e});
            // Met within the step, the bodies hit at their speed plus what the step's forces add
            // over the gap, and leave at the elasticity's share of that less what climbing back
            // up the gap takes, so that a bounce caught early gains no height.
            const btScalar pull = (closing - speed) / step;
            const btScalar leaving = e * e * (speed * speed + 2 * pull * gap) - 2 * pull * gap;
            if (closing * step >= gap && leaving > 0) {
                point.m_distance1 = 0;
                point.m_combinedRestitution = btSqrt(leaving) / speed;
            } else {
                // Not met yet, or too slow to climb back up the gap: it only keeps the bodies from
                // passing each other, and closes its gap.
                point.m_combinedRestitution = 0;
            }
        }
    }
    btSequentialImpulseConstraintSolver::convertContacts(manifolds, count, info);
    for (const Adjusted& adjusted : m_adjusted) {
        adjusted.point->m_distance1 = adjusted.distance;
        adjusted.point->m_combinedRestitution = adjusted.restitution;
    }
}
