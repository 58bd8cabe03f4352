#include "platform/physkit/PkRaycastCar.h"

#include <algorithm>
#include <cmath>

#include "platform/physkit/PkBody.h"
#include "platform/physkit/PkEnvironment.h"
#include "platform/physkit/PkMaterial.h"
#include "platform/physkit/PkRayHit.h"

namespace {

constexpr float kTwoPi = 6.2831853f;

// Side forces of the wheels of one axle meet through the body's roll and yaw, and between them a
// squeeze that moves nothing; solved at full strength it grows from round to round and uses up
// the grip that the wheels need along their way. Taking a little less than full strength each
// round keeps it small.
constexpr float kLateralSoftness = 1.25f;

bool IsFiniteNumber(const PkVec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

PkVec3 Normalized(const PkVec3& v) {
    const float length = v.Length();
    return length > 1e-6f ? v * (1.0f / length) : PkVec3();
}

// A body's response to an impulse, taken once per use. Sleeping and fixed bodies do not respond.
struct BodyResponse {
    PkBody* body = nullptr;
    bool moves = false;
    float inverseMass = 0.0f;
    PkMat3 rotation;
    PkVec3 inverseInertia;  // body axes
    PkVec3 centre;

    explicit BodyResponse(PkBody* b) : body(b) {
        if (!b || b->GetMovementState() != PkMovementState::Simulated || b->GetMass() <= 0.0f) return;
        moves = true;
        inverseMass = 1.0f / b->GetMass();
        const PkPose pose = b->GetMassCentrePose();
        rotation = pose.rotation;
        centre = pose.position;
        const PkVec3 inertia = b->GetInertia();
        inverseInertia = PkVec3(inertia.x > 0.0f ? 1.0f / inertia.x : 0.0f, inertia.y > 0.0f ? 1.0f / inertia.y : 0.0f,
                                inertia.z > 0.0f ? 1.0f / inertia.z : 0.0f);
    }

    PkVec3 VelocityAt(const PkVec3& point) const {
        if (!moves) return PkVec3();
        return body->GetVelocity() + body->GetAngularVelocity().Cross(point - centre);
    }

    // Velocity change at the point along the direction per unit impulse there along it.
    float Denominator(const PkVec3& point, const PkVec3& direction) const {
        if (!moves) return 0.0f;
        const PkVec3 arm = (point - centre).Cross(direction);
        const PkVec3 local = rotation.Transposed() * arm;
        const PkVec3 scaled(local.x * inverseInertia.x, local.y * inverseInertia.y, local.z * inverseInertia.z);
        return inverseMass + arm.Dot(rotation * scaled);
    }

    void Apply(const PkVec3& point, const PkVec3& impulse) const {
        if (moves) body->ApplyImpulse(point, impulse);
    }
};

struct Longitudinal {
    float impulse;  // on the body along the wheel's forward direction
    float spin;
};

// Rolling contact of one wheel against the body's forward motion at the contact: vf is the
// contact's forward speed over the ground, spin the wheel's spin before the contact acts, brake
// the angular impulse that a torque against the spin may take out of it (0: none) and direction
// the way the wheel turns that the brake works against (+1 or -1), limit the grip
// impulse, bodyDenominator the body's response at the contact, r and inertia the wheel's.
Longitudinal SolveRolling(float vf, float spin, float brake, float direction, float limit, float bodyDenominator,
                          float r, float inertia, bool locked) {
    if (limit <= 0.0f) return {0.0f, locked ? 0.0f : spin};
    const auto clampGrip = [limit](float p) { return std::clamp(p, -limit, limit); };
    if (locked) return {bodyDenominator > 0.0f ? clampGrip(-vf / bodyDenominator) : 0.0f, 0.0f};
    const float denominator = bodyDenominator + r * r / inertia;
    const auto rolling = [&](float brakeImpulse) {
        const float p = clampGrip((-(vf - r * spin) + r * brakeImpulse / inertia) / denominator);
        return Longitudinal{p, spin + (brakeImpulse - r * p) / inertia};
    };
    if (brake <= 0.0f || direction == 0.0f) return rolling(0.0f);
    // The brake at full strength, while the wheel still turns the same way.
    const Longitudinal turning = rolling(-direction * brake);
    if (direction * turning.spin >= 0.0f) return turning;
    // The wheel stops and the brake holds it, as long as it is strong enough.
    const float held = bodyDenominator > 0.0f ? clampGrip(-vf / bodyDenominator) : 0.0f;
    const float holding = r * held - inertia * spin;
    if (std::fabs(holding) <= brake) return {held, 0.0f};
    return rolling(std::copysign(brake, holding));
}

}  // namespace

PkRaycastCar::PkRaycastCar(PkEnvironment& environment, const PkCarTemplate& tmpl) : PkCar(environment, tmpl) {
    Reset();
}

float PkRaycastCar::WheelInertia(int wheel) const {
    const float r = m_template.wheels[wheel].radius;
    const float inertia = 0.0025f * m_body->GetMass() * r * r;
    return inertia > 1e-6f ? inertia : 1e-6f;
}

void PkRaycastCar::CastRays(const PkCarRay* rays, PkCarRayHit* hits, int count) {
    for (int i = 0; i < count; ++i) {
        PkRayHit hit;
        hits[i] = PkCarRayHit();
        const PkCarRay& ray = rays[i];
        if (!m_environment->CastRayNearest(ray.start, ray.start + ray.direction * ray.length, &hit, m_body)) continue;
        hits[i].hit = true;
        hits[i].body = hit.body;
        hits[i].distance = hit.distance;
        hits[i].point = hit.point;
        hits[i].normal = hit.normal;
        hits[i].friction = hit.body && hit.body->GetMaterial() ? hit.body->GetMaterial()->GetFriction() : 0.0f;
    }
}

float PkRaycastCar::GetWheelSpin(int wheel) const { return IsWheel(wheel) ? m_wheels[wheel].spin : 0.0f; }
float PkRaycastCar::GetWheelAngle(int wheel) const { return IsWheel(wheel) ? m_wheels[wheel].angle : 0.0f; }
float PkRaycastCar::GetContactValue(int wheel) const {
    return IsWheel(wheel) ? m_wheels[wheel].contactValue : 0.0f;
}
PkVec3 PkRaycastCar::GetContactNormal(int wheel) const { return IsWheel(wheel) ? m_wheels[wheel].normal : PkVec3(); }

float PkRaycastCar::GetRayLength(int wheel) const {
    return IsWheel(wheel) ? m_template.suspensionTravel + m_template.wheels[wheel].radius : 0.0f;
}

float PkRaycastCar::GetSpringLength(int wheel) const { return IsWheel(wheel) ? m_wheels[wheel].springLength : 0.0f; }

PkBody* PkRaycastCar::GetGroundBody(int wheel) const { return IsWheel(wheel) ? m_hits[wheel].body : nullptr; }

float PkRaycastCar::GetGroundFriction(int wheel) const { return IsWheel(wheel) ? m_hits[wheel].friction : 0.0f; }

void PkRaycastCar::LockWheel(int wheel) {
    PkCar::LockWheel(wheel);
    if (IsWheel(wheel)) m_wheels[wheel].spin = 0.0f;
}

void PkRaycastCar::Reset() {
    const float travel = m_template.suspensionTravel;
    for (int i = 0; i < kMaxWheels; ++i) {
        m_wheels[i].spin = 0.0f;
        m_wheels[i].springLength = std::clamp(travel - m_staticLoad[i], 0.0f, travel);
        m_wheels[i].contactValue = 0.0f;
        m_wheels[i].normal = PkVec3();
        m_hits[i] = PkCarRayHit();
        m_contacts[i] = TyreContact();
    }
}

void PkRaycastCar::ApplyTyreImpulse(const TyreContact& contact, int wheel, float sign) {
    const PkVec3 impulse = (contact.forward * contact.longitudinal + contact.side * contact.lateral) * sign;
    if (impulse == PkVec3()) return;
    BodyResponse(m_body).Apply(contact.point, impulse);
    BodyResponse(m_hits[wheel].body).Apply(contact.point, -impulse);
}

void PkRaycastCar::SolveTyre(int wheel, TyreContact& contact, float dt, const PkVec3& sidePull, const PkVec3& heldPull) {
    // Each round solves this wheel afresh against what the other wheels have done meanwhile.
    ApplyTyreImpulse(contact, wheel, -1.0f);
    const BodyResponse car(m_body);
    const BodyResponse ground(m_hits[wheel].body);
    const PkVec3 velocity = car.VelocityAt(contact.point) - ground.VelocityAt(contact.point);
    float forwardSpeed = velocity.Dot(contact.forward);
    float sideSpeed = velocity.Dot(contact.side);
    const float hold = m_template.holdSpeed;
    if (std::fabs(sideSpeed) < hold) sideSpeed += sidePull.Dot(contact.side);
    if (m_locked[wheel] && std::fabs(forwardSpeed) < hold) forwardSpeed += heldPull.Dot(contact.forward);

    const PkCarWheelTemplate& w = m_template.wheels[wheel];
    const float grip = contact.load * dt * w.friction * m_hits[wheel].friction * kFrictionScale;
    const float forwardLimit = std::fmax(0.0f, grip * w.longitudinalScale);
    const float sideLimit = std::fmax(0.0f, grip * w.lateralScale);
    const float forwardDenominator =
        car.Denominator(contact.point, contact.forward) + ground.Denominator(contact.point, contact.forward);
    const float sideDenominator =
        car.Denominator(contact.point, contact.side) + ground.Denominator(contact.point, contact.side);

    const float inertia = WheelInertia(wheel);
    Longitudinal along = SolveRolling(forwardSpeed, contact.spinStart, contact.brake, contact.brakeDirection, forwardLimit, forwardDenominator,
                                      w.radius, inertia, m_locked[wheel]);
    float across =
        sideDenominator > 0.0f && sideLimit > 0.0f ? -sideSpeed / (sideDenominator * kLateralSoftness) : 0.0f;
    if (forwardLimit > 0.0f && sideLimit > 0.0f) {
        // Grip is shared between the two directions (an ellipse of the two limits).
        const float a = along.impulse / forwardLimit;
        const float b = across / sideLimit;
        const float excess = a * a + b * b;
        if (excess > 1.0f) {
            const float scale = 1.0f / std::sqrt(excess);
            along = SolveRolling(forwardSpeed, contact.spinStart, contact.brake, contact.brakeDirection, std::fabs(along.impulse) * scale,
                                 forwardDenominator, w.radius, inertia, m_locked[wheel]);
            across *= scale;
        }
    }
    contact.longitudinal = along.impulse;
    contact.lateral = across;
    m_wheels[wheel].spin = along.spin;
    ApplyTyreImpulse(contact, wheel, 1.0f);
}

void PkRaycastCar::Simulate(float dt) {
    if (!(dt > 0.0f)) return;
    PkBody& body = *m_body;
    const PkPose pose = body.GetPose();
    const PkVec3 right = pose.rotation.Column(0);
    const PkVec3 forward = pose.rotation.Column(1);
    const PkVec3 up = pose.rotation.Column(2);
    const float travel = m_template.suspensionTravel;

    for (int i = 0; i < m_wheelCount; ++i) {
        m_rays[i].start = pose.ToWorld(m_template.wheels[i].hardPoint);
        m_rays[i].direction = -up;
        m_rays[i].length = travel + m_template.wheels[i].radius;
        m_hits[i] = PkCarRayHit();
    }
    CastRays(m_rays, m_hits, m_wheelCount);

    // Suspension, from the state the step found.
    const BodyResponse car(m_body);
    float compression[kMaxWheels] = {};
    for (int i = 0; i < m_wheelCount; ++i) {
        PkCarRayHit& hit = m_hits[i];
        m_contacts[i] = TyreContact();
        if (hit.hit && !(std::isfinite(hit.distance) && IsFiniteNumber(hit.point) && IsFiniteNumber(hit.normal))) hit = PkCarRayHit();
        if (!hit.hit) {
            hit.friction = 0.0f;
            m_wheels[i].springLength = travel;
            continue;
        }
        m_wheels[i].springLength = std::clamp(hit.distance - m_template.wheels[i].radius, 0.0f, travel);
        compression[i] = travel - m_wheels[i].springLength;
    }
    for (int i = 0; i < m_wheelCount; ++i) {
        WheelState& wheel = m_wheels[i];
        const PkCarRayHit& hit = m_hits[i];
        wheel.contactValue = 0.0f;
        wheel.normal = PkVec3();
        if (!hit.hit) continue;
        const PkCarWheelTemplate& w = m_template.wheels[i];
        const PkVec3 velocity = car.VelocityAt(hit.point) - BodyResponse(hit.body).VelocityAt(hit.point);
        const float rate = -velocity.Dot(up);
        float force = w.springConstant * compression[i] + (rate > 0.0f ? w.compressionDamping : w.relaxationDamping) * rate;
        if (m_wheelCount == 4) {
            const int partner = i ^ 1;
            force += m_template.antiRoll[AxleOf(i)] * (compression[i] - compression[partner]);
        }
        force = std::isfinite(force) ? std::clamp(force, 0.0f, std::fmax(0.0f, w.maxSuspensionForce)) : 0.0f;
        wheel.contactValue = force;
        wheel.normal = hit.normal;
    }
    for (int i = 0; i < m_wheelCount; ++i) {
        if (m_wheels[i].contactValue <= 0.0f) continue;
        const PkVec3 impulse = m_hits[i].normal * (m_wheels[i].contactValue * dt);
        car.Apply(m_hits[i].point, impulse);
        BodyResponse(m_hits[i].body).Apply(m_hits[i].point, -impulse);
    }

    const PkVec3 gravity = m_environment->GetGravity();
    const float g = gravity.Length();
    // What gravity adds to the body after this step's tyres: the holding tyres take it up now.
    // A locked wheel holds against gravity's pull only: the extra force is in the body's velocity
    // already (applied just below), so the wheel sees it there; counted in both, locked wheels
    // pushed a car on its handbrake up a slope.
    const PkVec3 heldPull = gravity * dt;
    PkVec3 pull = heldPull;
    if (g > 0.0f && m_template.extraForce != 0.0f) {
        const PkVec3 extra = gravity * (m_template.extraForce / g);
        car.Apply(car.centre, extra * dt);
        if (car.moves) pull += extra * (car.inverseMass * dt);
    }
    if (m_downforce != 0.0f) car.Apply(car.centre + forward * m_template.downforceOffset, up * (-m_downforce * dt));

    // Tyres. A torque against the wheel's turning brakes it; a stopped wheel on the ground turns
    // the way the ground passes under it.
    for (int i = 0; i < m_wheelCount; ++i) {
        TyreContact& contact = m_contacts[i];
        WheelState& wheel = m_wheels[i];
        const float torque = m_locked[i] ? 0.0f : m_torque[i];
        const float spin = m_locked[i] ? 0.0f : wheel.spin;
        const float inertia = WheelInertia(i);
        if (wheel.contactValue > 0.0f) {
            const float c = std::cos(m_steer[i]);
            const float s = std::sin(m_steer[i]);
            const PkVec3 heading = forward * c - right * s;
            const PkVec3 normal = wheel.normal;
            contact.forward = Normalized(heading - normal * normal.Dot(heading));
            contact.side = normal.Cross(contact.forward);
            contact.point = m_hits[i].point;
            contact.load = wheel.contactValue;
            contact.active = contact.forward != PkVec3();
        }
        float turning = spin;
        if (turning == 0.0f && contact.active) {
            const PkVec3 velocity = car.VelocityAt(contact.point) - BodyResponse(m_hits[i].body).VelocityAt(contact.point);
            turning = velocity.Dot(contact.forward);
            if (std::fabs(turning) < 1e-6f) turning = 0.0f;
        }
        const bool braking = torque != 0.0f && turning != 0.0f && (torque > 0.0f) != (turning > 0.0f);
        contact.brake = braking ? std::fabs(torque) * dt : 0.0f;
        contact.brakeDirection = braking ? (turning > 0.0f ? 1.0f : -1.0f) : 0.0f;
        contact.spinStart = braking ? spin : spin + torque * dt / inertia;
        if (!contact.active) {
            // In the air a brake still stops the wheel, and never turns it back.
            float next = braking ? spin + torque * dt / inertia : contact.spinStart;
            if (braking && next * contact.brakeDirection < 0.0f) next = 0.0f;
            wheel.spin = next;
        }
    }
    for (int round = 0; round < kSolverRounds; ++round) {
        for (int i = 0; i < m_wheelCount; ++i) {
            if (m_contacts[i].active) SolveTyre(i, m_contacts[i], dt, pull, heldPull);
        }
    }

    PkVec3 tyreTorque;
    const BodyResponse after(m_body);
    for (int i = 0; i < m_wheelCount; ++i) {
        const TyreContact& contact = m_contacts[i];
        if (contact.active) {
            tyreTorque += (contact.point - after.centre)
                              .Cross(contact.forward * contact.longitudinal + contact.side * contact.lateral);
        }
        WheelState& wheel = m_wheels[i];
        if (m_locked[i]) wheel.spin = 0.0f;
        const float limit = m_template.maxSpin[AxleOf(i)];
        if (std::isfinite(limit) && limit >= 0.0f) wheel.spin = std::clamp(wheel.spin, -limit, limit);
        if (!std::isfinite(wheel.spin)) wheel.spin = 0.0f;
        wheel.angle = std::fmod(wheel.angle + wheel.spin * dt, kTwoPi);
        if (wheel.angle < 0.0f) wheel.angle += kTwoPi;
    }
    const PkVec3 local = pose.rotation.Transposed() * tyreTorque;
    const PkVec3 extra(local.x * m_template.torquePitchFactor, local.y * m_template.torqueRollFactor,
                       local.z * m_template.torqueYawFactor);
    if (extra != PkVec3() && after.moves) body.ApplyAngularImpulse(pose.rotation * extra);
}
