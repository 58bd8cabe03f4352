#pragma once
// Bullet's sequential-impulse solver, with contacts that are found before the surfaces meet made
// to rebound by the elasticity like those that touch.
//
// Bullet keeps such a contact from closing faster than its gap allows within the step and aims
// it at the rebound speed less the gap's own speed: a contact the bodies reach within the step
// loses that much of its rebound, and one they do not reach yet is slowed before it touches, so
// that it meets at a lower speed and rebounds less. Here a contact reached within the step
// rebounds as one that touches, less what climbing back up its gap takes, and one that is not
// reached yet only keeps the bodies from passing each other.
#include <btBulletDynamicsCommon.h>

#include <vector>

class PkContactSolver : public btSequentialImpulseConstraintSolver {
protected:
    void convertContacts(btPersistentManifold** manifolds, int count, const btContactSolverInfo& info) override;

private:
    struct Adjusted {
        btManifoldPoint* point;
        btScalar distance;
        btScalar restitution;
    };
    // Kept from step to step, so that a step does not allocate.
    std::vector<Adjusted> m_adjusted;
};
