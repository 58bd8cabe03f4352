/*
 * Runs a fixed-step simulation over Bullet and turns its state into the kit's events.
 * SimulateTimeStep and SimulateUntil advance m_time, and RunDueSteps then runs StepOnce for every
 * whole step of m_step due since m_stepBaseTime. Each step runs actuators and cars, records the
 * pre-step velocities, steps Bullet once, clips rotations, scans contacts into collision, contact
 * and phantom events, and then scans sleep changes. While m_deferDepth is above zero, requested
 * deletions are queued and flushed afterwards. Bodies and constraints are owned here, and per-pair
 * records are keyed by the ordered pair of body ids. Bullet bodies sit at their mass centre, so
 * poses are converted at creation.
 */
#include "platform/physkit/PkEnvironment.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "platform/physkit/PkMaterial.h"
#include "platform/physkit/PkSurface.h"
#include "platform/physkit/internal/PkBodyImpl.h"
#include "platform/physkit/internal/PkCarRunner.h"
#include "platform/physkit/internal/PkSurfaceImpl.h"

namespace {

// Used for templates without a material; it lives as long as the program, so bodies may point at
// it.
const PkMaterial kDefaultMaterial(0.5f, 0.3f);

// Floating-point sums of frame times fall a hair short of whole steps (twenty calls of 0.05 s are
// 59.99999 steps of 1/60 s in single precision); a step counts as due this close to its end.
constexpr double kStepTolerance = 1e-4;

// A body falls asleep after two seconds below both speeds. Bullet's own defaults (0.8 and 1.0)
// would put slowly sliding or rolling bodies to sleep in mid-motion.
constexpr float kSleepLinearSpeed = 0.1f;
constexpr float kSleepAngularSpeed = 0.1f;

// Closing speeds below this along the normal are resting, not approaching.
constexpr float kApproachSpeed = 1e-5f;

bool IsFiniteValue(const PkVec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// All nine rotation entries are checked as well as the position.
bool IsFiniteValue(const PkPose& p) {
    for (const auto& row : p.rotation.m) {
        for (float f : row) {
            if (!std::isfinite(f)) return false;
        }
    }
    return IsFiniteValue(p.position);
}

// CreateBody sets each rigid body's user pointer to its PkBody; a null object gives null.
PkBody* BodyOf(const btCollisionObject* object) {
    return object ? static_cast<PkBody*>(object->getUserPointer()) : nullptr;
}

// Both Bullet's sleeping-island state and disabled simulation count as asleep.
bool IsAsleep(const btRigidBody& rigid) {
    const int state = rigid.getActivationState();
    return state == ISLAND_SLEEPING || state == DISABLE_SIMULATION;
}

// Asks the environment about every overlapping pair Bullet would process in this step, instead of
// Bullet's group and mask, which it reads only when a pair first overlaps.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // Bullet's own test runs first; pairs it rejects are left alone, manifolds included.
    if (!dispatcher.needsCollision(a, b)) return;
    PkBody* bodyA = BodyOf(a);
    PkBody* bodyB = BodyOf(b);
    const PkEnvironment* environment = static_cast<PkDispatcher&>(dispatcher).environment;
    // A pair in which either object carries no PkBody is refused as well.
    if (!bodyA || !bodyB || !environment->AllowsPair(*bodyA, *bodyB)) {
        // The solver would go on using the contacts it kept; a refused pair must lose them now.
        if (pair.m_algorithm) {
            btManifoldArray manifolds;
            pair.m_algorithm->getAllContactManifolds(manifolds);
            for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
        }
        return;
    }
    // A manifold keeps its points while they stay within reach of the bodies' surfaces, and a
    // point from the side a body entered a phantom by only sinks deeper as the body goes on
    // through. Nothing is solved for a phantom, so its pairs start each step afresh.
    if ((bodyA->GetPhantom() || bodyB->GetPhantom()) && pair.m_algorithm) {
        btManifoldArray manifolds;
        pair.m_algorithm->getAllContactManifolds(manifolds);
        for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
    }
    // The default callback then creates the algorithm if needed and runs the narrow phase for the
    // pair.
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

// A step that is not finite and positive falls back to 1/60 s. Gravity starts at 9.81 along world
// -z.
PkEnvironment::PkEnvironment(float internalStep)
    : m_step(std::isfinite(internalStep) && internalStep > 0.0f ? internalStep : 1.0f / 60.0f),
      m_impl(std::make_unique<PkEnvironmentImpl>(this)) {
    m_impl->dispatcher.setNearCallback(NearCallback);
    m_impl->world.setGravity(btVector3(0, 0, -9.81f));
    StartCars();
    // Bullet pushes shallow penetrations apart through the contact's velocity, which a body keeps:
    // it adds to the rebound (and makes one where the elasticity is 0), and the more so the
    // shorter the step. Corrected in position only, every penetration leaves the rebound to the
    // elasticity.
    btContactSolverInfo& solverInfo = m_impl->world.getSolverInfo();
    solverInfo.m_splitImpulse = true;
    solverInfo.m_splitImpulsePenetrationThreshold = 0.0f;
}

// The raised depth queues any deletions asked for by listeners during teardown instead of running
// them. Cars are stopped and phantom listeners told first; the joints are removed before the rigid
// bodies they refer to.
PkEnvironment::~PkEnvironment() {
    ++m_deferDepth;
    StopCars();
    for (auto& body : m_bodies) EndPhantom(*body);
    for (auto& constraint : m_constraints) m_impl->world.removeConstraint(constraint->m_impl->joint.get());
    m_constraints.clear();
    for (auto& body : m_bodies) m_impl->world.removeRigidBody(body->m_impl->rigid.get());
    m_bodies.clear();
}

void PkEnvironment::SetGravity(const PkVec3& gravity) { m_impl->world.setGravity(PkToBt(gravity)); }
PkVec3 PkEnvironment::GetGravity() const { return PkFromBt(m_impl->world.getGravity()); }

bool PkEnvironment::SetInternalStep(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) return false;
    m_stepBaseTime = GetSimulatedTime();
    m_stepsSinceBase = 0;
    m_step = seconds;
    for (auto& constraint : m_constraints) {
        const float force = constraint->m_impl->breakForce;
        if (force > 0.0f) constraint->m_impl->joint->setBreakingImpulseThreshold(force * m_step);
    }
    return true;
}

double PkEnvironment::StepsTime(uint64_t steps) const {
    // With a base of 2.0 s and a step of 1/60 s, 30 steps end at 2.5 s.
    return m_stepBaseTime + static_cast<double>(steps) * static_cast<double>(m_step);
}

double PkEnvironment::GetSimulatedTime() const { return StepsTime(m_stepsSinceBase); }

void PkEnvironment::SimulateTimeStep(float dt) {
    // Non-finite and non-positive frame times are ignored.
    if (!std::isfinite(dt) || dt <= 0.0f) return;
    m_time += dt;
    RunDueSteps();
}

void PkEnvironment::SimulateUntil(double t) {
    // Time only moves forward; a target at or before m_time does nothing.
    if (!std::isfinite(t) || t <= m_time) return;
    m_time = t;
    RunDueSteps();
}

void PkEnvironment::RunDueSteps() {
    // With a base of 0 and a step of 1/60 s, m_time 0.05 gives floor(3.0001) = 3 steps due, and
    // m_time 0.049 gives floor(2.9401) = 2.
    const double due = std::floor((m_time - m_stepBaseTime) / static_cast<double>(m_step) + kStepTolerance);
    while (static_cast<double>(m_stepsSinceBase) < due) StepOnce();
}

void PkEnvironment::StepOnce() {
    // Deletions asked for by actuators, cars or listeners during the step are queued until the
    // step ends.
    ++m_deferDepth;
    // Indices, not iterators: actuators may create bodies.
    for (size_t i = 0; i < m_bodies.size(); ++i) {
        PkBody& body = *m_bodies[i];
        PkBodyImpl& impl = *body.m_impl;
        // Fixed and sleeping bodies run no actuators.
        if (impl.fixed || IsAsleep(*impl.rigid)) continue;
        for (size_t k = 0; k < body.m_actuators.size(); ++k) body.m_actuators[k]->DoSimulation(body, m_step);
    }
    RunCars(m_step);
    for (auto& body : m_bodies) {
        PkBodyImpl& impl = *body->m_impl;
        // These pre-step values give the impact velocity in ScanContacts, from before the solver
        // stopped the approach.
        impl.preLinear = impl.rigid->getLinearVelocity();
        impl.preAngular = impl.rigid->getAngularVelocity();
        impl.preCentre = impl.rigid->getCenterOfMassPosition();
    }
    // No sub-stepping of Bullet's own: one call, one step of exactly this length.
    m_impl->world.stepSimulation(m_step, 0, m_step);
    // m_stepsSinceBase counts from the last rebase and sets the due time; m_stepCount keeps
    // counting across rebases.
    ++m_stepsSinceBase;
    ++m_stepCount;
    ClipRotations();
    ScanContacts();
    ScanSleep();
    --m_deferDepth;
    // The flush runs only after the depth is back down, when listeners are no longer being called.
    FlushDeletes();
}

void PkEnvironment::FlushDeletes() {
    // Front first keeps the order of the requests; DestroyBody may queue more deletions, which
    // this loop also picks up.
    while (m_deferDepth == 0 && !m_pendingDeletes.empty()) {
        PkBody* body = m_pendingDeletes.front();
        m_pendingDeletes.erase(m_pendingDeletes.begin());
        DestroyBody(body);
    }
}

bool PkEnvironment::AllowsPair(PkBody& a, PkBody& b) const {
    if (!a.m_collisionEnabled || !b.m_collisionEnabled) return false;
    if (!m_filter) return true;
    // The filter is never asked about a pair in which a body has no client pointer.
    if (!a.GetClient() || !b.GetClient()) return false;
    return m_filter->CheckPair(a, b);
}

namespace {

// The deepest point of one pair in one step; the distance starts huge, so the first point is
// always taken.
struct Touch {
    PkBody* low = nullptr;
    PkBody* high = nullptr;
    btVector3 normal;  // towards the lower-id body
    btVector3 point;
    btScalar distance = BT_LARGE_FLOAT;
};

// Entered and Left go to phantom listeners, the other kinds to collision listeners.
enum class EventKind { Collision, Begin, End, Entered, Left };

struct PendingEvent {
    EventKind kind;
    PkBody* low;
    PkBody* high;
    btVector3 normal;
    btVector3 point;
    btVector3 relativeVelocity;  // low minus high
    double timeSince;
};

// A pair stops touching: a contact ends, or a phantom loses a body.
PendingEvent EndEvent(PkBody* low, PkBody* high, const PkPairRecord& record) {
    // End events carry the normal and point last recorded for the pair, no velocity and no time.
    const bool phantom = low->GetPhantom() || high->GetPhantom();
    return {phantom ? EventKind::Left : EventKind::End, low, high, record.normal, record.point, btVector3(0, 0, 0), 0.0};
}

btVector3 PointVelocity(const PkBodyImpl& impl, const btVector3& point) {
    // Uses the pre-step velocities and mass centre, so that the velocity is the one before the
    // step's solve.
    return impl.preLinear + impl.preAngular.cross(point - impl.preCentre);
}

void DeliverToPhantom(PkBody& own, PkBody& other, EventKind kind) {
    PkPhantom* phantom = own.GetPhantom();
    if (!phantom) return;
    // A listener may remove itself or another one while it is called.
    const std::vector<PkPhantomListener*> listeners = phantom->GetListeners();
    for (PkPhantomListener* listener : listeners) {
        if (!phantom->HasListener(listener)) continue;
        if (kind == EventKind::Entered) {
            listener->OnObjectEntered(*phantom, other);
        } else {
            listener->OnObjectLeft(*phantom, other);
        }
    }
}

void Deliver(PkBody& own, const PendingEvent& e) {
    if (e.kind == EventKind::Entered || e.kind == EventKind::Left) {
        // Only a body that is a phantom receives these, so between a phantom and a solid only the
        // phantom side hears of it.
        DeliverToPhantom(own, &own == e.low ? *e.high : *e.low, e.kind);
        return;
    }
    PkCollisionListener* listener = own.GetCollisionListener();
    if (!listener) return;
    // The high body gets the normal and relative velocity negated, so that first is always the
    // listener's own body: a normal of (0, 0, 1) towards the low body reaches the high one as (0,
    // 0, -1).
    const bool isLow = &own == e.low;
    PkCollisionEvent event;
    event.first = isLow ? e.low : e.high;
    event.second = isLow ? e.high : e.low;
    event.normal = PkFromBt(isLow ? e.normal : -e.normal);
    event.point = PkFromBt(e.point);
    event.relativeVelocity = PkFromBt(isLow ? e.relativeVelocity : -e.relativeVelocity);
    event.timeSinceLastCollision = static_cast<float>(e.timeSince);
    switch (e.kind) {
        case EventKind::Collision:
            listener->OnCollision(event);
            break;
        case EventKind::Begin:
            listener->OnContactBegin(event);
            break;
        case EventKind::End:
            listener->OnContactEnd(event);
            break;
        case EventKind::Entered:
        case EventKind::Left:
            break;
    }
}

}  // namespace

// Gathers the deepest point of each touching pair, ends the records that no longer touch, then
// begins the new ones and marks impacts. All events are collected first and delivered afterwards,
// so listeners run after every record is up to date.
void PkEnvironment::ScanContacts() {
    std::map<std::pair<uint32_t, uint32_t>, Touch> touches;
    btCollisionDispatcher& dispatcher = m_impl->dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        if (manifold->getNumContacts() == 0) continue;
        PkBody* a = BodyOf(manifold->getBody0());
        PkBody* b = BodyOf(manifold->getBody1());
        // Objects without a PkBody and self pairs are skipped.
        if (!a || !b || a == b) continue;
        const bool aLow = a->GetId() < b->GetId();
        // Points are found a little before the surfaces meet; a phantom holds a body only while
        // they overlap.
        const bool phantom = a->GetPhantom() || b->GetPhantom();
        Touch* found = nullptr;
        for (int k = 0; k < manifold->getNumContacts(); ++k) {
            const btManifoldPoint& p = manifold->getContactPoint(k);
            // Phantom pairs count only overlapping points, with distance at or below 0.
            if (phantom && p.getDistance() > 0) continue;
            // The map entry is made only when a point is used, so a phantom manifold whose points
            // are all apart adds no touch.
            if (!found) found = &touches[{std::min(a->GetId(), b->GetId()), std::max(a->GetId(), b->GetId())}];
            Touch& touch = *found;
            if (p.getDistance() >= touch.distance) continue;
            touch.low = aLow ? a : b;
            touch.high = aLow ? b : a;
            // Bullet's normal points from body 1 towards body 0.
            touch.normal = aLow ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
            touch.point = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5);
            touch.distance = p.getDistance();
        }
    }

    const double now = GetSimulatedTime();
    std::vector<PendingEvent> events;
    for (auto& [key, record] : m_impl->pairs) {
        if (!record.touching || touches.count(key)) continue;
        record.touching = false;
        PkBody* low = nullptr;
        PkBody* high = nullptr;
        // A record whose body can no longer be found sends no end event, but it is still marked as
        // not touching.
        for (auto& body : m_bodies) {
            if (body->GetId() == key.first) low = body.get();
            if (body->GetId() == key.second) high = body.get();
        }
        if (low && high) {
            events.push_back(EndEvent(low, high, record));
        }
    }
    for (const auto& [key, touch] : touches) {
        PkPairRecord& record = m_impl->pairs[key];
        // Normal and point are refreshed every step while the pair touches, so a later end event
        // carries the last contact.
        record.normal = touch.normal;
        record.point = touch.point;
        if (record.touching) continue;
        record.touching = true;
        // Phantom pairs report entry only, with no begin and no impact.
        if (touch.low->GetPhantom() || touch.high->GetPhantom()) {
            events.push_back({EventKind::Entered, touch.low, touch.high, touch.normal, touch.point, btVector3(0, 0, 0), 0.0});
            continue;
        }
        const btVector3 relative =
            PointVelocity(*touch.low->m_impl, touch.point) - PointVelocity(*touch.high->m_impl, touch.point);
        events.push_back({EventKind::Begin, touch.low, touch.high, touch.normal, touch.point, relative, 0.0});
        // Normal (0, 0, 1) with relative velocity (0, 0, -2) gives -2, an impact; a resting
        // contact near 0 gives only the begin.
        if (relative.dot(touch.normal) < -kApproachSpeed) {
            // For the first impact the younger body's creation time is used, the later of the two.
            const double since = record.hadImpact
                                     ? now - record.lastImpact
                                     : now - std::max(touch.low->m_impl->createdAt, touch.high->m_impl->createdAt);
            record.hadImpact = true;
            record.lastImpact = now;
            events.push_back({EventKind::Collision, touch.low, touch.high, touch.normal, touch.point, relative, since});
        }
    }

    // A pair's begin comes before its impact, and all ends before any begin.
    for (const PendingEvent& e : events) {
        // The same event goes to both bodies; Deliver picks each one's own listener and
        // orientation.
        Deliver(*e.low, e);
        Deliver(*e.high, e);
    }
}

// Changes are collected before any listener runs, so the scan sees the bodies as the step left
// them.
void PkEnvironment::ScanSleep() {
    std::vector<std::pair<PkBody*, bool>> changes;
    for (auto& body : m_bodies) {
        PkBodyImpl& impl = *body->m_impl;
        if (impl.fixed) continue;
        const bool asleep = IsAsleep(*impl.rigid);
        if (asleep == impl.wasAsleep) continue;
        // The state is stored even without a listener, so a listener attached later gets no stale
        // change.
        impl.wasAsleep = asleep;
        if (body->GetObjectListener()) changes.emplace_back(body.get(), asleep);
    }
    for (auto& [body, asleep] : changes) {
        if (asleep) {
            body->GetObjectListener()->OnObjectFrozen(*body);
        } else {
            body->GetObjectListener()->OnObjectRevived(*body);
        }
    }
}

PkBody* PkEnvironment::CreateBall(const PkBodyTemplate& tmpl, float radius, const PkPose& pose) {
    if (!std::isfinite(radius) || radius <= 0.0f) return nullptr;
    // If creation fails the sphere is freed here; otherwise the body takes it, since Bullet's body
    // only points at it.
    auto sphere = std::make_unique<btSphereShape>(radius);
    PkSurfaceShape shape{sphere.get(), PkVec3()};
    PkBody* body = CreateBody(tmpl, nullptr, shape, PkMassProperties::SolidBall(radius), pose);
    if (body) body->m_impl->ownShape = std::move(sphere);
    return body;
}

PkBody* PkEnvironment::CreatePolygon(const PkBodyTemplate& tmpl, const PkSurface& surface, const PkPose& pose) {
    const PkSurfaceImpl& s = *surface.m_impl;
    // Fixed bodies use the surface's fixed shape and movable ones its movable shape; the mass
    // properties come from the surface.
    return CreateBody(tmpl, &surface, tmpl.fixed ? s.fixed : s.movable, s.mass, pose);
}

PkBody* PkEnvironment::CreateBody(const PkBodyTemplate& tmpl, const PkSurface* surface, const PkSurfaceShape& shape,
                                  const PkMassProperties& massProperties, const PkPose& pose) {
    // Refused, returning null: a non-finite pose, a non-fixed body without a finite positive mass,
    // or a given mass centre that is not finite.
    if (!IsFiniteValue(pose)) return nullptr;
    if (!tmpl.fixed && !(std::isfinite(tmpl.mass) && tmpl.mass > 0.0f)) return nullptr;
    if (!tmpl.fixed && tmpl.hasMassCentre && !IsFiniteValue(tmpl.massCentre)) return nullptr;

    std::unique_ptr<PkBody> body(new PkBody(*this, m_nextId++));
    PkBodyImpl& impl = *body->m_impl;
    impl.surface = surface;
    impl.material = tmpl.material ? tmpl.material : &kDefaultMaterial;
    impl.fixed = tmpl.fixed;
    // A fixed body never turns, so its mass centre is wherever its shape sits.
    impl.massCentre = tmpl.fixed ? shape.offset : (tmpl.hasMassCentre ? tmpl.massCentre : massProperties.centre);
    impl.mass = tmpl.fixed ? 0.0f : tmpl.mass;
    // A non-finite inertia factor counts as 1. Mass 2, factor 1.5 and unit inertia (0.4, 0.4, 0.4)
    // give (1.2, 1.2, 1.2).
    const float inertiaScale = impl.mass * (std::isfinite(tmpl.inertiaFactor) ? tmpl.inertiaFactor : 1.0f);
    impl.inertia = tmpl.fixed ? PkVec3() : massProperties.unitInertia * inertiaScale;
    const PkVec3& axes = tmpl.inertiaAxisFactors;
    // The axis factors apply only when all three are finite and positive; otherwise none of them
    // is used.
    if (std::isfinite(axes.x) && std::isfinite(axes.y) && std::isfinite(axes.z) && axes.x > 0.0f && axes.y > 0.0f &&
        axes.z > 0.0f) {
        impl.inertia = PkVec3(impl.inertia.x * axes.x, impl.inertia.y * axes.y, impl.inertia.z * axes.z);
    }

    btCollisionShape* used = shape.shape;
    // Bullet places a body's origin at its mass centre, so the shape is moved by its offset less
    // the centre: offset (0, 0, 0.5) with centre (0, 0, 0.2) puts the child at (0, 0, 0.3).
    const PkVec3 shift = shape.offset - impl.massCentre;
    if (shift != PkVec3()) {
        impl.wrapper = std::make_unique<btCompoundShape>(false, 1);
        impl.wrapper->addChildShape(btTransform(btMatrix3x3::getIdentity(), PkToBt(shift)), shape.shape);
        used = impl.wrapper.get();
    }

    btRigidBody::btRigidBodyConstructionInfo info(impl.mass, nullptr, used, PkToBt(impl.inertia));
    // Bullet multiplies the two bodies' values; square roots make that the geometric mean.
    info.m_friction = std::sqrt(std::max(0.0f, impl.material->GetFriction()));
    info.m_restitution = std::sqrt(std::max(0.0f, impl.material->GetElasticity()));
    // Damping is clamped to 0 to 1.
    info.m_linearDamping = std::clamp(tmpl.linearDamping, 0.0f, 1.0f);
    info.m_angularDamping = std::clamp(tmpl.angularDamping, 0.0f, 1.0f);
    impl.rigid = std::make_unique<btRigidBody>(info);
    impl.rigid->setUserPointer(body.get());
    impl.rigid->setSleepingThresholds(kSleepLinearSpeed, kSleepAngularSpeed);
    const PkPose centre = body->OriginPoseToMassCentre(pose);
    impl.rigid->setWorldTransform(btTransform(PkToBt(centre.rotation), PkToBt(centre.position)));
    // Bullet's interpolation transform starts equal to the world transform.
    impl.rigid->setInterpolationWorldTransform(impl.rigid->getWorldTransform());
    m_impl->world.addRigidBody(impl.rigid.get());

    body->m_client = tmpl.client;
    body->m_collisionEnabled = tmpl.collisionEnabled;
    // The simulated time of creation, from which the first impact's time-since is measured.
    impl.createdAt = GetSimulatedTime();
    if (tmpl.startFrozen) body->Freeze();
    // Read after the optional freeze, so that the sleep scan reports only changes that come later.
    impl.wasAsleep = !impl.fixed && IsAsleep(*impl.rigid);
    m_bodies.push_back(std::move(body));
    return m_bodies.back().get();
}

void PkEnvironment::DeleteBody(PkBody* body) {
    // Null bodies and bodies of another environment are ignored; during a step a body is queued
    // only once.
    if (!body || &body->GetEnvironment() != this) return;
    if (m_deferDepth > 0) {
        if (std::find(m_pendingDeletes.begin(), m_pendingDeletes.end(), body) == m_pendingDeletes.end()) {
            m_pendingDeletes.push_back(body);
        }
        return;
    }
    DestroyBody(body);
}

void PkEnvironment::DestroyBody(PkBody* body) {
    auto owned = [&](const auto& b) { return b.get() == body; };
    // A body that is not owned here, for example one already destroyed, is ignored.
    if (std::find_if(m_bodies.begin(), m_bodies.end(), owned) == m_bodies.end()) return;

    // Listeners of the ended pairs and of the phantom run with the depth raised, so their
    // deletions are queued.
    ++m_deferDepth;
    EndPairsOf(*body);
    EndPhantom(*body);
    --m_deferDepth;

    while (!body->m_impl->constraints.empty()) DeleteConstraint(body->m_impl->constraints.back());
    DeleteCarsOf(*body);
    m_impl->world.removeRigidBody(body->m_impl->rigid.get());
    // Listeners may have created bodies, so the body is looked up again.
    m_bodies.erase(std::find_if(m_bodies.begin(), m_bodies.end(), owned));
    FlushDeletes();
}

// End events are built for every touching pair of this body. All its pair records are then erased,
// the non-touching ones too, so impact history is forgotten. The events are delivered after the
// erase.
void PkEnvironment::EndPairsOf(PkBody& body) {
    const uint32_t id = body.GetId();
    std::vector<PendingEvent> events;
    for (auto& [key, record] : m_impl->pairs) {
        if (!record.touching || (key.first != id && key.second != id)) continue;
        const uint32_t otherId = key.first == id ? key.second : key.first;
        auto other = std::find_if(m_bodies.begin(), m_bodies.end(), [&](const auto& b) { return b->GetId() == otherId; });
        if (other == m_bodies.end()) continue;
        PkBody* low = key.first == id ? &body : other->get();
        PkBody* high = key.first == id ? other->get() : &body;
        events.push_back(EndEvent(low, high, record));
    }
    std::erase_if(m_impl->pairs, [id](const auto& entry) { return entry.first.first == id || entry.first.second == id; });
    for (const PendingEvent& e : events) {
        Deliver(*e.low, e);
        Deliver(*e.high, e);
    }
}

void PkEnvironment::EndPhantom(PkBody& body) {
    PkPhantom* phantom = body.GetPhantom();
    if (!phantom) return;
    // The list is cleared before the calls, so the phantom has no listeners left by the time
    // OnPhantomDeleted runs.
    const std::vector<PkPhantomListener*> listeners = phantom->m_listeners;
    phantom->m_listeners.clear();
    for (PkPhantomListener* listener : listeners) listener->OnPhantomDeleted(*phantom);
}

PkPhantom* PkEnvironment::MakePhantom(PkBody& body) {
    if (&body.GetEnvironment() != this) return nullptr;
    // Asking twice returns the existing phantom.
    if (body.m_phantom) return body.m_phantom.get();
    // What the body touched as a solid ends now; as a phantom it starts afresh.
    ++m_deferDepth;
    EndPairsOf(body);
    --m_deferDepth;
    PkBodyImpl& impl = *body.m_impl;
    btRigidBody& rigid = *impl.rigid;
    // Re-added so that the broadphase files it with the fixed bodies (it never meets them). As a
    // kinematic body that never sleeps it still meets sleeping bodies, and without contact response
    // it neither pushes nor wakes them.
    m_impl->world.removeRigidBody(&rigid);
    rigid.setMassProps(0.0f, btVector3(0, 0, 0));
    rigid.setLinearVelocity(btVector3(0, 0, 0));
    rigid.setAngularVelocity(btVector3(0, 0, 0));
    rigid.setCollisionFlags(rigid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                            btCollisionObject::CF_NO_CONTACT_RESPONSE);
    rigid.setActivationState(DISABLE_DEACTIVATION);
    m_impl->world.addRigidBody(&rigid);
    // Marked fixed, so that actuators skip it and the sleep scan ignores it.
    impl.fixed = true;
    impl.mass = 0.0f;
    impl.inertia = PkVec3();
    impl.wasAsleep = false;
    PkPhantom* phantom = new PkPhantom(body);
    body.m_phantom.reset(phantom);
    FlushDeletes();
    // A listener of the ended contacts may have deleted the body.
    const bool alive = std::any_of(m_bodies.begin(), m_bodies.end(), [&](const auto& b) { return b.get() == &body; });
    return alive ? phantom : nullptr;
}

PkConstraint* PkEnvironment::CreateConstraint(PkBody& body, const PkConstraintTemplate& tmpl) {
    // Refused, returning null: fixed bodies (phantoms included), bodies of another environment and
    // a non-finite anchor.
    if (&body.GetEnvironment() != this || body.m_impl->fixed || !IsFiniteValue(tmpl.anchor)) return nullptr;
    std::unique_ptr<PkConstraint> constraint(new PkConstraint(body));
    // The joint frame is relative to Bullet's body frame at the mass centre: anchor (1, 0, 0) with
    // centre (0, 0, 0.5) gives (1, 0, -0.5).
    const btTransform frame(btMatrix3x3::getIdentity(), PkToBt(tmpl.anchor - body.m_impl->massCentre));
    auto joint = std::make_unique<btGeneric6DofSpring2Constraint>(*body.m_impl->rigid, frame, RO_XYZ);
    btVector3 linLow, linHigh, angLow, angHigh;
    constexpr float kHalfPi = 1.5707963f;
    for (int axis = 0; axis < 3; ++axis) {
        const auto range = [](const PkConstraintAxis& a, float bound, btScalar& low, btScalar& high) {
            switch (a.mode) {
                case PkAxisMode::Fixed:
                    low = high = 0.0f;
                    break;
                case PkAxisMode::Free:
                    // Bullet reads a lower limit above the upper one as free.
                    low = 1.0f;
                    high = -1.0f;
                    break;
                case PkAxisMode::Limited:
                    low = std::clamp(a.low, -bound, bound);
                    high = std::clamp(a.high, -bound, bound);
                    break;
            }
        };
        range(tmpl.translation[axis], BT_LARGE_FLOAT, linLow[axis], linHigh[axis]);
        // Rotation ranges are clamped to plus or minus pi, and to plus or minus pi/2 about the
        // second axis; translation is clamped only to Bullet's large value.
        range(tmpl.rotation[axis], axis == 1 ? kHalfPi : 3.1415926f, angLow[axis], angHigh[axis]);
    }
    joint->setLinearLowerLimit(linLow);
    joint->setLinearUpperLimit(linHigh);
    joint->setAngularLowerLimit(angLow);
    joint->setAngularUpperLimit(angHigh);
    if (tmpl.breakForce > 0.0f) {
        constraint->m_impl->breakForce = tmpl.breakForce;
        // Bullet breaks on impulse per step, so the force is multiplied by the step;
        // SetInternalStep rescales it.
        joint->setBreakingImpulseThreshold(tmpl.breakForce * m_step);
    }
    m_impl->world.addConstraint(joint.get(), true);
    constraint->m_impl->joint = std::move(joint);
    body.m_impl->constraints.push_back(constraint.get());
    m_constraints.push_back(std::move(constraint));
    return m_constraints.back().get();
}

void PkEnvironment::DeleteConstraint(PkConstraint* constraint) {
    auto it = std::find_if(m_constraints.begin(), m_constraints.end(),
                           [&](const auto& c) { return c.get() == constraint; });
    // A constraint not owned here is ignored; otherwise it leaves the world, its body's list and
    // ownership.
    if (it == m_constraints.end()) return;
    m_impl->world.removeConstraint(constraint->m_impl->joint.get());
    std::erase(constraint->m_body->m_impl->constraints, constraint);
    m_constraints.erase(it);
}

namespace {

class NearestRay : public btCollisionWorld::ClosestRayResultCallback {
public:
    NearestRay(const btVector3& from, const btVector3& to, const PkBody* ignore)
        : ClosestRayResultCallback(from, to), m_ignore(ignore) {
        // Bullet's default cast against convex shapes misses their faces by millimetres; a car's
        // springs turn that into noise in its wheel loads.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PkBody* body = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        // Phantoms are volumes that report what enters them, not surfaces anything stands on.
        return body && body != m_ignore && body->IsCollisionEnabled() && !body->GetPhantom();
    }

private:
    const PkBody* m_ignore;
};

}  // namespace

bool PkEnvironment::CastRayNearest(const PkVec3& from, const PkVec3& to, PkRayHit* hit, const PkBody* ignore) const {
    // Non-finite endpoints and a zero-length ray find nothing.
    if (!IsFiniteValue(from) || !IsFiniteValue(to) || from == to) return false;
    NearestRay ray(PkToBt(from), PkToBt(to), ignore);
    m_impl->world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
    if (!ray.hasHit()) return false;
    if (hit) {
        hit->body = BodyOf(ray.m_collisionObject);
        // The hit fraction times the ray length: from (0, 0, 10) to (0, 0, 0) with fraction 0.3
        // gives 3.
        hit->distance = static_cast<float>(ray.m_closestHitFraction) * (to - from).Length();
        hit->point = PkFromBt(ray.m_hitPointWorld);
        // hit is optional; with null only the boolean reports the hit.
        hit->normal = PkFromBt(ray.m_hitNormalWorld.normalized());
    }
    return true;
}
