#pragma once
// A physical object that hangs frozen until its first event, then drops into the simulation with a
// push along its direction. Registered as "SPOSimWait".
#include "game/objects/CVeskGameObjectWithPhysics.h"
#include "game/objects/CVeskGameObjectWithPhysicsType.h"

class CVeskGameObjectSPOSimWait : public CVeskGameObjectWithPhysics {
public:
    CVeskGameObjectSPOSimWait(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVeskGameObjectSPOSimWait() override;

    // Only the first event counts; listeners get nothing.
    void HandleEvent(intptr_t iValue, const VeskString& kEvent) override;
    // The strength of the push: the force, with a random part of the whole of the force delta
    // centred on it; never negative.
    float DrawStrength() const;

    bool IsReleased() const { return m_bReleased; }

    float m_fForce = 0.0f;
    float m_fForceDelta = 0.0f;
    float m_afDirection[3] = {0.0f, 0.0f, 0.0f};

private:
    bool m_bReleased = false;
};

class CVeskGameObjectSPOSimWaitType : public CVeskGameObjectWithPhysicsType {
public:
    CVeskGameObjectSPOSimWaitType();
    ~CVeskGameObjectSPOSimWaitType() override;

    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    CVeskGameObject* NewInstance(const VeskString& kName) override;
};
