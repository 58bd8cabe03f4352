#pragma once
// What a carrier (a car, a prop) plugs into a particle chain to steer it from its own state: every
// system of the chain holds the same director and asks it once per frame while it emits. The base
// leaves the system as it is.
#include "Libraries/vesksupport2/CVeskRC.h"

class CParticleSystem;
struct CVeskGameFrameInfo;

class CParticleSystemDirector : public CVeskRC {
public:
    CParticleSystemDirector() = default;
    ~CParticleSystemDirector() override;

    virtual void Direct(CParticleSystem* pkSystem, const CVeskGameFrameInfo& kInfo);
};
