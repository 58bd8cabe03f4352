#pragma once
// A particle emitter placed in the level. For now it keeps only what its carriers set: whether it
// emits, where, turned how, and the velocity its particles inherit; the particles themselves come
// with the effects' own classes.
#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "game/objects/CVeskGameObject.h"

class CParticleSystem : public CVeskGameObject {
public:
    CParticleSystem(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CParticleSystem() override;

    // Switches the emitter on or off.
    void SetEnabled(bool bEnabled) override;
    bool IsEmitterEnabled() const { return m_bEmitterEnabled; }
    void SetPosition(const SgPoint3& kPosition) { m_kPosition = kPosition; }
    const SgPoint3& GetPosition() const { return m_kPosition; }

    SgMatrix3 m_kEmitterRotation;
    // World units per second.
    SgPoint3 m_kInheritedVelocity{0, 0, 0};

private:
    bool m_bEmitterEnabled = true;
    SgPoint3 m_kPosition{0, 0, 0};
};
