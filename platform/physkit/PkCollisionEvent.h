#pragma once
// What collision and contact listeners receive. The listener's own body is always `first`.
class PkBody;

#include "platform/physkit/PkVec3.h"

struct PkCollisionEvent {
    PkBody* first = nullptr;
    PkBody* second = nullptr;
    // Unit surface normal pointing from the second body towards the first.
    PkVec3 normal;
    // Contact point in world axes.
    PkVec3 point;
    // Velocity of the first body's material point at the contact minus the second's, as it was
    // before the internal step that found the contact (after that step the solver has stopped the
    // approach). Negative along the normal for an impact.
    PkVec3 relativeVelocity;
    // Seconds of simulated time since this pair's previous impact; for its first impact, since the
    // younger of the two bodies was created.
    float timeSinceLastCollision = 0.0f;
};

// Collision events are impacts: a pair gains a contact it did not have in the previous internal
// step while its bodies approach along the normal. A resting or sliding contact reports nothing
// more until the pair has separated. Contact begin and end bracket the time the pair touches.
// Listeners run inside the environment's step and must not delete bodies (the environment defers
// such deletions until the step is over).
class PkCollisionListener {
public:
    virtual ~PkCollisionListener() = default;
    virtual void OnCollision(const PkCollisionEvent& event) { (void)event; }
    virtual void OnContactBegin(const PkCollisionEvent& event) { (void)event; }
    virtual void OnContactEnd(const PkCollisionEvent& event) { (void)event; }
};

// Sleep and wake, found by comparing each body's state after every internal step with the state
// after the one before. A freeze or revive asked by the caller is reported the same way at the
// next internal step.
class PkObjectListener {
public:
    virtual ~PkObjectListener() = default;
    virtual void OnObjectFrozen(PkBody& body) { (void)body; }
    virtual void OnObjectRevived(PkBody& body) { (void)body; }
};

// Decides, for every live pair of bodies at every internal step, whether they may collide; a
// changed answer acts in the same step (contacts of a refused pair are dropped at once). "Live"
// means at least one of the two is simulated: a pair of sleeping or fixed bodies has nothing to
// decide. The environment refuses on its own, without asking, a pair in which a body has its
// collision switched off or, while a filter is installed, has no client pointer.
class PkCollisionFilter {
public:
    virtual ~PkCollisionFilter() = default;
    // True lets the pair collide.
    virtual bool CheckPair(PkBody& a, PkBody& b) = 0;
};
