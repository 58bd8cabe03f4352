/*
 * Joins each wheel body to the car's body with a Bullet hinge2 joint, which provides a spring
 * along the body's z limited to the template's travel, a steering angle held by equal lower and
 * upper z limits, and free spin about the axle. The constructor adds the joints to the world and
 * the destructor removes them, and on an invalid template no joints are made, so Simulate does
 * nothing. Each Simulate reads the previous step's contact manifolds for the wheels' contact force
 * and normal. It then applies drive and brake torques between wheel and body, caps spin, advances
 * the wheel angle, and pushes the body with extra force and downforce. Steering, locking and
 * unlocking each rewrite the joint's angular limits.
 */
#include "platform/physkit/PkRealWheelCar.h"

#include <BulletDynamics/ConstraintSolver/btHinge2Constraint.h>

#include <algorithm>
#include <cmath>

#include "platform/physkit/PkEnvironment.h"
#include "platform/physkit/internal/PkBodyImpl.h"

namespace {

// Wraps the wheel angle into [0, 2π).
constexpr float kWheelTwoPi = 6.2831853f;

// Bullet reads a lower limit above the upper one as a free axis.
const btScalar kFreeLow = 1.0f;
const btScalar kFreeHigh = -1.0f;

// The hinge measures its steering angle the other way round: the body against the wheel.
btScalar HingeSteer(float radians) { return -radians; }

}  // namespace

// The world pointer is set only after the validity check, so the destructor finds either joints
// and a world, or neither.
struct PkRealWheelCarImpl {
    std::unique_ptr<btHinge2Constraint> joints[PkCar::kMaxWheels];
    btDiscreteDynamicsWorld* world = nullptr;
};

PkRealWheelCar::PkRealWheelCar(PkEnvironment& environment, const PkCarTemplate& tmpl)
    : PkCar(environment, tmpl), m_impl(std::make_unique<PkRealWheelCarImpl>()) {
    // An invalid template leaves joints[0] null, and Simulate tests that to return early.
    if (!PkRealWheelCar::IsValid()) return;
    m_impl->world = &environment.m_impl->world;
    btRigidBody& body = *m_body->m_impl->rigid;
    const btMatrix3x3& basis = body.getWorldTransform().getBasis();
    // A negative travel becomes 0, which pins the wheel at its hard point.
    const float travel = std::fmax(0.0f, m_template.suspensionTravel);
    for (int i = 0; i < m_wheelCount; ++i) {
        const PkCarWheelTemplate& w = m_template.wheels[i];
        btRigidBody& wheel = *w.wheelBody->m_impl->rigid;
        btVector3 anchor = wheel.getCenterOfMassPosition();
        btVector3 up = basis.getColumn(2);
        btVector3 right = basis.getColumn(0);
        auto joint = std::make_unique<btHinge2Constraint>(body, wheel, anchor, up, right);
        // Index 2 of the linear limits is the spring axis (body z), with the spring resting at
        // zero offset.
        joint->setLinearLowerLimit(btVector3(0, 0, -travel));
        joint->setLinearUpperLimit(btVector3(0, 0, travel));
        joint->setStiffness(2, w.springConstant);
        joint->setDamping(2, w.relaxationDamping);
        joint->setEquilibriumPoint(2, 0.0f);
        // Lower above upper frees the spin axis; the steer limits start at 0 until
        // OnSteeringChanged sets them.
        joint->setAngularLowerLimit(btVector3(kFreeLow, 0, 0));
        joint->setAngularUpperLimit(btVector3(kFreeHigh, 0, 0));
        // True stops Bullet from colliding the body with its own wheel.
        m_impl->world->addConstraint(joint.get(), true);
        m_impl->joints[i] = std::move(joint);
        // Bullet's default contact friction is the product of both bodies' frictions, so the wheel
        // supplies the square root, with negatives taken as 0.
        wheel.setFriction(std::sqrt(std::fmax(0.0f, w.friction)));
    }
}

// Joints leave the world before m_impl destroys them, so the world never keeps a pointer to a
// freed constraint.
PkRealWheelCar::~PkRealWheelCar() {
    for (auto& joint : m_impl->joints) {
        if (joint && m_impl->world) m_impl->world->removeConstraint(joint.get());
    }
}

// Each wheel body must exist, differ from the car's body, belong to the same environment, not be
// fixed, and be listed once; wheels 0 and 2 sharing a body fail at i = 2, k = 0.
bool PkRealWheelCar::IsValid() const {
    if (!PkCar::IsValid()) return false;
    for (int i = 0; i < m_wheelCount; ++i) {
        const PkBody* wheel = m_template.wheels[i].wheelBody;
        if (!wheel || wheel == m_body || &wheel->GetEnvironment() != m_environment ||
            wheel->GetMovementState() == PkMovementState::Fixed) {
            return false;
        }
        for (int k = 0; k < i; ++k) {
            if (m_template.wheels[k].wheelBody == wheel) return false;
        }
    }
    return true;
}

bool PkRealWheelCar::UsesBody(const PkBody& body) const {
    if (&body == m_body) return true;
    for (int i = 0; i < m_wheelCount; ++i) {
        if (m_template.wheels[i].wheelBody == &body) return true;
    }
    return false;
}

// Steer 0 gives the body's x axis; steer π/2 gives its y.
PkVec3 PkRealWheelCar::Axle(int wheel) const {
    const PkMat3 rotation = m_body->GetPose().rotation;
    return rotation * PkVec3(std::cos(m_steer[wheel]), std::sin(m_steer[wheel]), 0.0f);
}

// Measured against the body, so a car that yaws does not count as wheel spin; a wheel turning at
// −5 rad/s about body x gives spin 5.
float PkRealWheelCar::GetWheelSpin(int wheel) const {
    if (!IsWheel(wheel)) return 0.0f;
    const PkVec3 relative = m_template.wheels[wheel].wheelBody->GetAngularVelocity() - m_body->GetAngularVelocity();
    // Rolling forward turns the wheel about the body's -x.
    return -relative.Dot(Axle(wheel));
}

float PkRealWheelCar::GetWheelAngle(int wheel) const { return IsWheel(wheel) ? m_angle[wheel] : 0.0f; }
float PkRealWheelCar::GetContactValue(int wheel) const { return IsWheel(wheel) ? m_contact[wheel] : 0.0f; }
PkVec3 PkRealWheelCar::GetContactNormal(int wheel) const { return IsWheel(wheel) ? m_normal[wheel] : PkVec3(); }

void PkRealWheelCar::SetWheelFriction(int wheel, float friction) {
    PkCar::SetWheelFriction(wheel, friction);
    // The Bullet body is updated only once a joint exists, again with the square root.
    if (IsWheel(wheel) && m_impl->joints[wheel]) {
        m_template.wheels[wheel].wheelBody->m_impl->rigid->setFriction(std::sqrt(m_template.wheels[wheel].friction));
    }
}

// Setting both z limits to the same value pins the steering, and the x limits keep whatever free
// or locked state they had.
void PkRealWheelCar::OnSteeringChanged(int wheel) {
    btHinge2Constraint* joint = m_impl->joints[wheel].get();
    if (!joint) return;
    btVector3 low, high;
    joint->getAngularLowerLimit(low);
    joint->getAngularUpperLimit(high);
    low.setZ(HingeSteer(m_steer[wheel]));
    high.setZ(HingeSteer(m_steer[wheel]));
    joint->setAngularLowerLimit(low);
    joint->setAngularUpperLimit(high);
}

void PkRealWheelCar::LockWheel(int wheel) {
    // Read before the base call, so only a fresh lock captures the angle, and locking twice keeps
    // the first angle.
    const bool was = IsWheelLocked(wheel);
    PkCar::LockWheel(wheel);
    btHinge2Constraint* joint = IsWheel(wheel) ? m_impl->joints[wheel].get() : nullptr;
    if (was || !joint) return;
    // Refreshes the hinge's angles from the bodies' current poses before reading the spin angle.
    joint->calculateTransforms();
    const btScalar angle = joint->getAngle(0);
    // Equal x limits at the current angle hold the wheel in its present turn against the body.
    joint->setAngularLowerLimit(btVector3(angle, 0, HingeSteer(m_steer[wheel])));
    joint->setAngularUpperLimit(btVector3(angle, 0, HingeSteer(m_steer[wheel])));
}

void PkRealWheelCar::UnlockWheel(int wheel) {
    PkCar::UnlockWheel(wheel);
    btHinge2Constraint* joint = IsWheel(wheel) ? m_impl->joints[wheel].get() : nullptr;
    if (!joint) return;
    // Restores the free spin axis while keeping the steering angle.
    joint->setAngularLowerLimit(btVector3(kFreeLow, 0, HingeSteer(m_steer[wheel])));
    joint->setAngularUpperLimit(btVector3(kFreeHigh, 0, HingeSteer(m_steer[wheel])));
}

// Clears only the contact readings; wheel angles, joints and locks stay.
void PkRealWheelCar::Reset() {
    for (int i = 0; i < kMaxWheels; ++i) {
        m_contact[i] = 0.0f;
        m_normal[i] = PkVec3();
    }
}

void PkRealWheelCar::Simulate(float dt) {
    // A zero, negative or NaN dt does nothing.
    if (!(dt > 0.0f) || !m_impl->joints[0]) return;
    // Contacts that the last step left open.
    const btRigidBody* bodyRigid = m_body->m_impl->rigid.get();
    btCollisionDispatcher& dispatcher = m_environment->m_impl->dispatcher;
    for (int i = 0; i < m_wheelCount; ++i) {
        const btRigidBody* wheel = m_template.wheels[i].wheelBody->m_impl->rigid.get();
        float impulse = 0.0f;
        btVector3 normal(0, 0, 0);
        // Sums the applied impulses of touching points in manifolds between the wheel and anything
        // but the car's body.
        for (int k = 0; k < dispatcher.getNumManifolds(); ++k) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(k);
            const bool first = manifold->getBody0() == wheel;
            if (!first && manifold->getBody1() != wheel) continue;
            if ((first ? manifold->getBody1() : manifold->getBody0()) == bodyRigid) continue;
            for (int p = 0; p < manifold->getNumContacts(); ++p) {
                const btManifoldPoint& point = manifold->getContactPoint(p);
                // Points still apart carried no force in the last step.
                if (point.getDistance() > 0.0f) continue;
                impulse += point.getAppliedImpulse();
                // Bullet's normal points from the second body towards the first.
                normal += (first ? point.m_normalWorldOnB : -point.m_normalWorldOnB) * point.getAppliedImpulse();
            }
        }
        // Impulse over step gives force: 0.5 N.s at dt 1/60 is 30 N.
        m_contact[i] = impulse / dt;
        // The impulse-weighted normal points towards the wheel, and it is zero when nothing
        // pushed.
        m_normal[i] = normal.length2() > 0.0f ? PkFromBt(normal.normalized()) : PkVec3();
    }

    for (int i = 0; i < m_wheelCount; ++i) {
        PkBody& wheel = *m_template.wheels[i].wheelBody;
        const PkVec3 axle = Axle(i);
        const float spin = GetWheelSpin(i);
        // Mean of the diagonal inertia, kept above zero for the division-free cap below.
        const float inertia = std::fmax(1e-6f, wheel.GetInertia().Dot(PkVec3(1, 1, 1)) / 3.0f);
        // Locked wheels are held by their joint limits, so they take no torque.
        float impulse = m_locked[i] ? 0.0f : m_torque[i] * dt;
        // A torque against the spin stops the wheel at most.
        if (impulse != 0.0f && spin != 0.0f && (impulse > 0.0f) != (spin > 0.0f)) {
            // Caps a brake at the impulse that takes the wheel's own spin to zero: with spin 10
            // and inertia 0.2 the cap is 2, so a braking impulse of −5 becomes −2.
            impulse = std::copysign(std::fmin(std::fabs(impulse), std::fabs(spin) * inertia), impulse);
        }
        if (impulse != 0.0f) {
            // Equal and opposite, so drive torques never change the car's total angular momentum.
            wheel.ApplyAngularImpulse(axle * -impulse);
            m_body->ApplyAngularImpulse(axle * impulse);
        }
        const float limit = m_template.maxSpin[AxleOf(i)];
        const float now = GetWheelSpin(i);
        // A negative or non-finite limit means no cap; with spin 60 and limit 50 the wheel loses
        // 10 rad/s along its axle.
        if (std::isfinite(limit) && limit >= 0.0f && std::fabs(now) > limit) {
            wheel.AddVelocity(PkVec3(), axle * (now - std::copysign(limit, now)));
        }
        m_angle[i] = std::fmod(m_angle[i] + GetWheelSpin(i) * dt, kWheelTwoPi);
        // fmod keeps the sign, so −0.5 wraps to about 5.78.
        if (m_angle[i] < 0.0f) m_angle[i] += kWheelTwoPi;
    }

    const PkPose centre = m_body->GetMassCentrePose();
    const PkVec3 gravity = m_environment->GetGravity();
    const float g = gravity.Length();
    // The extra force points along gravity with magnitude extraForce and acts at the mass centre,
    // so it adds no torque.
    if (g > 0.0f && m_template.extraForce != 0.0f) {
        m_body->ApplyImpulse(centre.position, gravity * (m_template.extraForce / g * dt));
    }
    if (m_downforce != 0.0f) {
        // The offset along the body's y moves where downforce acts, which tips the body; the force
        // itself is along the body's −z.
        const PkVec3 point = centre.position + centre.rotation.Column(1) * m_template.downforceOffset;
        m_body->ApplyImpulse(point, centre.rotation.Column(2) * (-m_downforce * dt));
    }
}
