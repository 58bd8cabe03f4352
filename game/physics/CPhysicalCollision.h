#pragma once
// The game's side of the kit's pair filter, collision and contact events, sleep events and force
// actuators. All of it runs inside the world's step.
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "platform/physkit/PkActuator.h"
#include "platform/physkit/PkCollisionEvent.h"

class CPhysicalObject;
class CPhysicalWorldManager;

// What collision and contact callbacks receive: a view of the kit's event record.
class CPhysicalCollisionInfo {
public:
    explicit CPhysicalCollisionInfo(const PkCollisionEvent* pkEvent) : m_pkEvent(pkEvent) {}

    // Null for a kit body without a physical object.
    CPhysicalObject* GetFirstObject() const;
    CPhysicalObject* GetSecondObject() const;
    SgPoint3 GetSurfaceNormal() const;
    // Game units per second.
    SgPoint3 GetContactSpeed() const;
    // Game units, world axes.
    SgPoint3 GetContactPoint() const;
    float GetTimeSinceLastCollision() const { return m_pkEvent->timeSinceLastCollision; }
    const PkCollisionEvent* GetEvent() const { return m_pkEvent; }

private:
    const PkCollisionEvent* m_pkEvent;
};

// Decides which pairs may collide: both must be physical objects, objects whose group masks share
// a bit collide only when their ident masks share one too, and either object's filter callback can
// veto the pair.
class CPhysicalCollisionFilter : public PkCollisionFilter {
public:
    bool CheckPair(PkBody& kA, PkBody& kB) override { return CheckObjectsAreEnabled(kA, kB) != 0; }
    virtual int CheckObjectsAreEnabled(PkBody& kA, PkBody& kB);
};

// Turns the kit's collision and contact events of one body into the physical objects' callbacks.
class CPhysicalObjectCollisionCallback : public PkCollisionListener {
public:
    explicit CPhysicalObjectCollisionCallback(PkBody* pkKitObject) : m_pkKitObject(pkKitObject) {}

    void OnCollision(const PkCollisionEvent& kEvent) override;
    void OnContactBegin(const PkCollisionEvent& kEvent) override;
    void OnContactEnd(const PkCollisionEvent& kEvent) override;

    PkBody* GetKitObject() const { return m_pkKitObject; }

private:
    PkBody* m_pkKitObject;
};

// Keeps each physical object's enabled flag in step with the kit's sleep and wake; one instance for
// the whole program, registered on every kit body the objects make.
class CListenerObject : public PkObjectListener {
public:
    static CListenerObject* Get();
    void OnObjectRevived(PkBody& kBody) override;
    void OnObjectFrozen(PkBody& kBody) override;
};

// Pushes its body at a fixed point with a force given in the body's own axes, every kit step. The
// kit body owns it.
class CPhysicalActuatorForce : public PkActuator {
public:
    CPhysicalActuatorForce(CPhysicalWorldManager* pkWorld, PkBody* pkBody, const PkVec3& kAnchor)
        : m_pkWorld(pkWorld), m_pkBody(pkBody), m_kAnchor(kAnchor) {}

    // A changed force (or any force while inactive) is stored; a force of no length makes the
    // actuator inactive and ends there. Otherwise the body is kept in simulation, also when the
    // force is the same as before.
    void SetForce(const SgPoint3& kForce);
    void DoSimulation(PkBody& kBody, float fDt) override;

    bool IsActive() const { return m_bActive; }
    const SgPoint3& GetRequestedForce() const { return m_kRequestedForce; }
    const SgPoint3& GetAppliedForce() const { return m_kAppliedForce; }
    const PkVec3& GetAnchor() const { return m_kAnchor; }
    CPhysicalWorldManager* GetWorld() const { return m_pkWorld; }

private:
    CPhysicalWorldManager* m_pkWorld;
    PkBody* m_pkBody;
    PkVec3 m_kAnchor;
    SgPoint3 m_kRequestedForce;
    SgPoint3 m_kAppliedForce;
    bool m_bActive = false;
};
