#pragma once
// Something that acts on a body at every internal step, with that step's length. Actuators belong
// to their body and are deleted with it; they are not run while the body sleeps or is fixed.
#include "platform/physkit/PkVec3.h"

class PkBody;

class PkActuator {
public:
    virtual ~PkActuator() = default;
    virtual void DoSimulation(PkBody& body, float dt) = 0;
};

// Pushes at a point fixed on the body (its own axes, relative to its origin) with a force given in
// the body's own axes: each internal step applies the impulse force x dt there, so the impulse over
// a time is the same however the time is cut into calls.
class PkForceActuator : public PkActuator {
public:
    explicit PkForceActuator(const PkVec3& anchor) : m_anchor(anchor) {}
    void SetForce(const PkVec3& force) { m_force = force; }
    const PkVec3& GetForce() const { return m_force; }
    const PkVec3& GetAnchor() const { return m_anchor; }
    void DoSimulation(PkBody& body, float dt) override;

private:
    PkVec3 m_anchor;
    PkVec3 m_force;
};
