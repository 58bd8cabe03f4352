/*
 * Wraps one Bullet rigid body held in PkBodyImpl, whose transform sits at the mass centre; the
 * pose methods convert to and from the body's origin by the mass-centre offset rotated into the
 * world. Setters do nothing on a fixed body. The impulse and AddVelocity calls also do nothing
 * while the body is inactive, while Push and SetVelocity wake it first. Beam resets Bullet's
 * interpolation state and the body's broadphase bounds through the environment's world.
 * PkForceActuator turns its body-frame force into a world impulse at each step it is run.
 */
#include "platform/physkit/PkBody.h"

#include <algorithm>
#include <cmath>

#include "platform/physkit/PkEnvironment.h"
#include "platform/physkit/internal/PkBodyImpl.h"

PkBody::PkBody(PkEnvironment& environment, uint32_t id)
    : m_environment(&environment), m_id(id), m_impl(std::make_unique<PkBodyImpl>()) {}

PkBody::~PkBody() = default;

bool PkBody::IsBall() const { return m_impl->surface == nullptr; }
const PkSurface* PkBody::GetSurface() const { return m_impl->surface; }
const PkMaterial* PkBody::GetMaterial() const { return m_impl->material; }
float PkBody::GetMass() const { return m_impl->mass; }
PkVec3 PkBody::GetInertia() const { return m_impl->inertia; }
PkVec3 PkBody::GetMassCentre() const { return m_impl->massCentre; }

PkPose PkBody::GetMassCentrePose() const {
    const btTransform& t = m_impl->rigid->getWorldTransform();
    return PkPose(PkFromBt(t.getBasis()), PkFromBt(t.getOrigin()));
}

PkPose PkBody::MassCentrePoseToOrigin(const PkPose& p) const {
    // With the mass centre at (0,0,1) in body axes and no rotation, a centre pose at (5,0,1) gives
    // an origin at (5,0,0).
    return PkPose(p.rotation, p.position - p.rotation * m_impl->massCentre);
}

PkPose PkBody::OriginPoseToMassCentre(const PkPose& p) const {
    return PkPose(p.rotation, p.position + p.rotation * m_impl->massCentre);
}

PkPose PkBody::GetPose() const { return MassCentrePoseToOrigin(GetMassCentrePose()); }

PkVec3 PkBody::GetVelocity() const { return PkFromBt(m_impl->rigid->getLinearVelocity()); }
PkVec3 PkBody::GetAngularVelocity() const { return PkFromBt(m_impl->rigid->getAngularVelocity()); }

PkVec3 PkBody::GetRotationSpeed() const {
    const btVector3 local =
        m_impl->rigid->getWorldTransform().getBasis().transpose() * m_impl->rigid->getAngularVelocity();
    // Multiplying by the transposed basis expresses the world angular velocity in the body's own
    // axes; the y component is then negated.
    return PkVec3(local.x(), -local.y(), local.z());
}

void PkBody::SetVelocity(const PkVec3& linear, const PkVec3& angular) {
    if (m_impl->fixed) return;
    m_impl->rigid->setLinearVelocity(PkToBt(linear));
    m_impl->rigid->setAngularVelocity(PkToBt(angular));
    // The rotation clipping's previous value is set to the new angular velocity.
    m_impl->clipPrevious = PkToBt(angular);
    m_impl->rigid->activate(true);
}

void PkBody::AddVelocity(const PkVec3& linear, const PkVec3& angular) {
    btRigidBody& rigid = *m_impl->rigid;
    // An inactive body is not woken: the added velocity is dropped.
    if (m_impl->fixed || !rigid.isActive()) return;
    rigid.setLinearVelocity(rigid.getLinearVelocity() + PkToBt(linear));
    rigid.setAngularVelocity(rigid.getAngularVelocity() + PkToBt(angular));
}

void PkBody::Beam(const PkPose& pose) {
    btRigidBody& rigid = *m_impl->rigid;
    const PkPose centre = OriginPoseToMassCentre(pose);
    const btTransform t(PkToBt(centre.rotation), PkToBt(centre.position));
    rigid.setWorldTransform(t);
    // The interpolation transform and velocities are reset as well, so Bullet does not blend from
    // the old place or motion.
    rigid.setInterpolationWorldTransform(t);
    rigid.setLinearVelocity(btVector3(0, 0, 0));
    rigid.setAngularVelocity(btVector3(0, 0, 0));
    rigid.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    rigid.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    m_impl->clipPrevious = btVector3(0, 0, 0);
    // The bounds are refreshed now, so the broadphase sees the body at its new place before the
    // next step.
    m_environment->m_impl->world.updateSingleAabb(&rigid);
}

void PkBody::ApplyImpulse(const PkVec3& worldPoint, const PkVec3& impulse) {
    btRigidBody& rigid = *m_impl->rigid;
    if (m_impl->fixed || !rigid.isActive()) return;
    // Bullet takes the point relative to the centre of mass, not as a world position.
    rigid.applyImpulse(PkToBt(impulse), PkToBt(worldPoint) - rigid.getCenterOfMassPosition());
}

void PkBody::ApplyAngularImpulse(const PkVec3& impulse) {
    btRigidBody& rigid = *m_impl->rigid;
    if (m_impl->fixed || !rigid.isActive()) return;
    rigid.applyTorqueImpulse(PkToBt(impulse));
}

void PkBody::Push(const PkVec3& worldPoint, const PkVec3& impulse) {
    if (m_impl->fixed) return;
    // Waking first lets ApplyImpulse's active check pass.
    m_impl->rigid->activate(true);
    ApplyImpulse(worldPoint, impulse);
}

void PkBody::Wake() {
    if (!m_impl->fixed) m_impl->rigid->activate(true);
}

void PkBody::Revive() { Wake(); }

void PkBody::Freeze() {
    if (m_impl->fixed) return;
    btRigidBody& rigid = *m_impl->rigid;
    rigid.setLinearVelocity(btVector3(0, 0, 0));
    rigid.setAngularVelocity(btVector3(0, 0, 0));
    rigid.setActivationState(ISLAND_SLEEPING);
}

PkMovementState PkBody::GetMovementState() const {
    if (m_impl->fixed) return PkMovementState::Fixed;
    const int state = m_impl->rigid->getActivationState();
    // DISABLE_SIMULATION also counts as frozen; every other activation state reports Simulated.
    return state == ISLAND_SLEEPING || state == DISABLE_SIMULATION ? PkMovementState::Frozen
                                                                  : PkMovementState::Simulated;
}

void PkBody::SetDamping(float linear, float angular) {
    // Out-of-range values are clamped: 1.5 becomes 1 and -0.2 becomes 0.
    m_impl->rigid->setDamping(std::clamp(linear, 0.0f, 1.0f), std::clamp(angular, 0.0f, 1.0f));
}

bool PkBody::SetInertia(const PkVec3& inertia) {
    const auto valid = [](float f) { return std::isfinite(f) && f > 0.0f; };
    // A zero, negative, NaN or infinite component refuses the whole call and leaves the inertia
    // unchanged.
    if (m_impl->fixed || !valid(inertia.x) || !valid(inertia.y) || !valid(inertia.z)) return false;
    m_impl->inertia = inertia;
    m_impl->rigid->setMassProps(m_impl->mass, PkToBt(inertia));
    // The world-space inverse inertia is rebuilt from the new local values and the current
    // orientation.
    m_impl->rigid->updateInertiaTensor();
    return true;
}

bool PkBody::SetRotationClipping(const PkVec3& maxSpeed, const PkVec3& maxChange) {
    const auto valid = [](const PkVec3& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && v.x >= 0.0f && v.y >= 0.0f &&
               v.z >= 0.0f;
    };
    if (!valid(maxSpeed) || !valid(maxChange)) return false;
    m_impl->clipRotation = true;
    // The clipping's previous value starts at the current angular velocity.
    m_impl->clipPrevious = m_impl->rigid->getAngularVelocity();
    m_impl->clipSpeed = maxSpeed;
    m_impl->clipChange = maxChange;
    return true;
}

void PkBody::ClearRotationClipping() { m_impl->clipRotation = false; }
bool PkBody::HasRotationClipping() const { return m_impl->clipRotation; }

PkActuator* PkBody::AddActuator(std::unique_ptr<PkActuator> actuator) {
    // A null actuator is refused with null; otherwise the body owns it from here on.
    if (!actuator) return nullptr;
    m_actuators.push_back(std::move(actuator));
    return m_actuators.back().get();
}

void PkForceActuator::DoSimulation(PkBody& body, float dt) {
    // A zero force returns before the pose is read. Otherwise a force of (0,0,10) over dt 0.01
    // gives an impulse of 0.1, rotated into world axes and applied at the anchor's world point.
    if (m_force == PkVec3()) return;
    const PkPose pose = body.GetPose();
    body.ApplyImpulse(pose.ToWorld(m_anchor), pose.rotation * (m_force * dt));
}
