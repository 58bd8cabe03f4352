// The environment's cars, and the rotation clipping of its bodies.
#include <algorithm>
#include <cmath>

#include "platform/physkit/PkEnvironment.h"
#include "platform/physkit/internal/PkBodyImpl.h"
#include "platform/physkit/internal/PkCarRunner.h"

// Keeps the environment's cars and clips the turning speed of its bodies. AddCar takes a car only
// if the environment owns its body and no other car uses that body. RunCars simulates the cars in
// the order they were added, skipping bodies that are not simulated or have collision off.
// Deletions asked for while RunCars is going are queued in the runner and applied after its loop.
// StartCars must run before DeleteCar or RunCars, since both dereference the runner.
void PkEnvironment::StartCars() {
    m_carRunner = std::make_unique<PkCarRunner>();
}

void PkEnvironment::StopCars() {
    m_cars.clear();
}

PkCar* PkEnvironment::AddCar(std::unique_ptr<PkCar> car) {
    if (!car || !car->IsValid() || &car->GetBody().GetEnvironment() != this) return nullptr;
    PkBody* body = &car->GetBody();
    const auto owned = [&](const auto& b) { return b.get() == body; };
    if (std::find_if(m_bodies.begin(), m_bodies.end(), owned) == m_bodies.end()) return nullptr;
    for (const auto& other : m_cars) {
        if (&other->GetBody() == body) return nullptr;
    }
    m_cars.push_back(std::move(car));
    return m_cars.back().get();
}

void PkEnvironment::DeleteCar(PkCar* car) {
    auto it = std::find_if(m_cars.begin(), m_cars.end(), [&](const auto& c) { return c.get() == car; });
    if (it == m_cars.end()) return;
    // Erasing here would shift m_cars under RunCars' index loop, so the car is queued once and
    // deleted after the loop.
    if (m_carRunner->running) {
        if (std::find(m_carRunner->pendingDeletes.begin(), m_carRunner->pendingDeletes.end(), car) ==
            m_carRunner->pendingDeletes.end()) {
            m_carRunner->pendingDeletes.push_back(car);
        }
        return;
    }
    m_cars.erase(it);
}

void PkEnvironment::DeleteCarsOf(PkBody& body) {
    // Collected first because DeleteCar may erase from m_cars, which would break this loop.
    std::vector<PkCar*> doomed;
    for (const auto& car : m_cars) {
        if (car->UsesBody(body)) doomed.push_back(car.get());
    }
    for (PkCar* car : doomed) DeleteCar(car);
}

void PkEnvironment::RunCars(float dt) {
    m_carRunner->running = true;
    // The index and size are read again on each pass, so a car added during Simulate also runs in
    // this step.
    for (size_t i = 0; i < m_cars.size(); ++i) {
        PkCar& car = *m_cars[i];
        const bool doomed = std::find(m_carRunner->pendingDeletes.begin(), m_carRunner->pendingDeletes.end(), &car) !=
                            m_carRunner->pendingDeletes.end();
        const PkBody& body = car.GetBody();
        if (doomed || body.GetMovementState() != PkMovementState::Simulated || !body.IsCollisionEnabled()) continue;
        car.Simulate(dt);
    }
    m_carRunner->running = false;
    // Moved out before deleting: with running now false, DeleteCar erases directly.
    const std::vector<PkCar*> pending = std::move(m_carRunner->pendingDeletes);
    m_carRunner->pendingDeletes.clear();
    for (PkCar* car : pending) DeleteCar(car);
}

void PkEnvironment::ClipRotations() {
    // clipChange is a change per 1/60 s; at a step of 1/120 s the allowed change halves.
    const float scale = m_step * 60.0f;
    for (auto& body : m_bodies) {
        PkBodyImpl& impl = *body->m_impl;
        btRigidBody& rigid = *impl.rigid;
        if (!impl.clipRotation || impl.fixed || !rigid.isActive()) continue;
        const btMatrix3x3& basis = rigid.getWorldTransform().getBasis();
        // Body-frame axes. Example: before 1, change 0.5, speed 1.2 and now 3 clamp first to 1.5,
        // then to 1.2.
        const btVector3 before = basis.transpose() * impl.clipPrevious;
        btVector3 now = basis.transpose() * rigid.getAngularVelocity();
        const btVector3 speed = PkToBt(impl.clipSpeed);
        const btVector3 change = PkToBt(impl.clipChange) * scale;
        bool clipped = false;
        for (int k = 0; k < 3; ++k) {
            const btScalar limited = std::clamp(std::clamp(now[k], before[k] - change[k], before[k] + change[k]),
                                                -speed[k], speed[k]);
            if (limited != now[k]) {
                now[k] = limited;
                clipped = true;
            }
        }
        if (clipped) rigid.setAngularVelocity(basis * now);
        // Kept even when nothing was clipped, so the next step's limit follows the real velocity.
        impl.clipPrevious = rigid.getAngularVelocity();
    }
}
