#pragma once
// One simulated world.
//
// Time: the world advances only in whole internal steps of a fixed length. SimulateTimeStep(dt)
// runs every whole step that the time asked so far holds and carries the remainder to the next
// call, so no time is dropped and nothing is interpolated: poses are those of the last internal
// step. SimulateUntil(t) takes t as absolute kit time (0 at creation).
//
// Everything runs on the caller's thread; filters, listeners and actuators are called inside the
// steps.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physkit/PkBody.h"
#include "platform/physkit/PkBodyTemplate.h"
#include "platform/physkit/PkCar.h"
#include "platform/physkit/PkCollisionEvent.h"
#include "platform/physkit/PkConstraint.h"
#include "platform/physkit/PkConstraintTemplate.h"
#include "platform/physkit/PkRayHit.h"

class PkCar;
struct PkCarRunner;
struct PkEnvironmentImpl;
struct PkMassProperties;
struct PkSurfaceShape;

class PkEnvironment {
public:
    explicit PkEnvironment(float internalStep = 1.0f / 60.0f);
    ~PkEnvironment();
    PkEnvironment(const PkEnvironment&) = delete;
    PkEnvironment& operator=(const PkEnvironment&) = delete;

    // Gravity starts at (0, 0, -9.81): world up is +z.
    void SetGravity(const PkVec3& gravity);
    PkVec3 GetGravity() const;
    // A non-positive or non-finite step is refused (false). Time already asked but not yet stepped
    // is carried over into the new step length.
    bool SetInternalStep(float seconds);
    float GetInternalStep() const { return m_step; }

    // Non-positive and non-finite durations are ignored.
    void SimulateTimeStep(float dt);
    // A time at or before the kit time does nothing.
    void SimulateUntil(double t);
    // Time asked so far, and the time reached by whole internal steps.
    double GetTime() const { return m_time; }
    double GetSimulatedTime() const;
    uint64_t GetStepCount() const { return m_stepCount; }

    // Not owned; null removes it.
    void SetCollisionFilter(PkCollisionFilter* filter) { m_filter = filter; }
    PkCollisionFilter* GetCollisionFilter() const { return m_filter; }

    // Both give null for values they cannot simulate: a radius or dynamic mass that is not
    // positive, a non-finite pose or mass centre.
    PkBody* CreateBall(const PkBodyTemplate& tmpl, float radius, const PkPose& pose);
    PkBody* CreatePolygon(const PkBodyTemplate& tmpl, const PkSurface& surface, const PkPose& pose);
    // Deletes the body with its actuators, constraints and phantom. Before it goes, its open
    // contacts end and every phantom-and-body pair it is part of reports the body as left; then a
    // phantom's listeners hear that it is deleted. Called from a filter, listener or actuator, the
    // deletion waits until the running step or deletion is over.
    void DeleteBody(PkBody* body);
    size_t GetBodyCount() const { return m_bodies.size(); }

    // Turns the body into a phantom: from now on it is fixed in place (Beam still moves it), pushes
    // nothing and reports the movable bodies that overlap it to its listeners instead of raising
    // collision and contact events. Its open contacts end first. Pairs still pass the filter. A
    // body already a phantom gives its phantom again.
    PkPhantom* MakePhantom(PkBody& body);

    // The anchor is fixed in the world where it lies when the constraint is made. Null for a fixed
    // body.
    PkConstraint* CreateConstraint(PkBody& body, const PkConstraintTemplate& tmpl);
    void DeleteConstraint(PkConstraint* constraint);

    // Casts the segment from `from` to `to` and gives its nearest hit; false when nothing lies on it
    // or the segment has no length. Phantoms, bodies with their collision switched off, and `ignore`
    // are not hit.
    bool CastRayNearest(const PkVec3& from, const PkVec3& to, PkRayHit* hit, const PkBody* ignore = nullptr) const;

    // Whether the pair may collide: the built-in refusals, then the filter.
    bool AllowsPair(PkBody& a, PkBody& b) const;

    // Takes the car (any subclass) and runs it in every internal step after those added before it.
    // Null for a car that is not valid, belongs to another environment, or whose body already
    // carries a car.
    PkCar* AddCar(std::unique_ptr<PkCar> car);
    void DeleteCar(PkCar* car);
    size_t GetCarCount() const { return m_cars.size(); }

private:
    friend class PkBody;
    friend class PkRealWheelCar;

    void RunDueSteps();
    void StepOnce();
    void ScanContacts();
    void ScanSleep();
    void DestroyBody(PkBody* body);
    void FlushDeletes();
    // Ends the body's open contacts and phantom pairs, telling their listeners, and forgets its
    // pairs. Callers defer deletions around it.
    void EndPairsOf(PkBody& body);
    // Tells a phantom's listeners that it goes, after which they hear nothing more.
    static void EndPhantom(PkBody& body);
    PkBody* CreateBody(const PkBodyTemplate& tmpl, const PkSurface* surface, const PkSurfaceShape& shape,
                       const PkMassProperties& massProperties, const PkPose& pose);
    double StepsTime(uint64_t steps) const;
    // Cars (PkEnvironmentCars.cpp).
    void StartCars();
    void StopCars();
    void DeleteCarsOf(PkBody& body);
    void ClipRotations();
    void RunCars(float dt);

    float m_step;
    double m_time = 0.0;
    double m_stepBaseTime = 0.0;
    uint64_t m_stepsSinceBase = 0;
    uint64_t m_stepCount = 0;
    uint32_t m_nextId = 1;
    // Above 0 while callbacks run: deletions then wait until they are over.
    int m_deferDepth = 0;
    PkCollisionFilter* m_filter = nullptr;
    std::unique_ptr<PkEnvironmentImpl> m_impl;
    std::vector<std::unique_ptr<PkBody>> m_bodies;
    std::vector<std::unique_ptr<PkConstraint>> m_constraints;
    std::vector<PkBody*> m_pendingDeletes;
    std::vector<std::unique_ptr<PkCar>> m_cars;
    std::unique_ptr<PkCarRunner> m_carRunner;
};
