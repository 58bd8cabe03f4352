#pragma once
// The scene node of one particle system: it carries the system's bound so that cameras cull the
// system as one sphere around its emitter, and leads the culling back to the system. It lives on
// the game side only and is never written to a scene file.
#include "Libraries/SgSDK/core/SgNode.h"

class CParticleSystem;

class SgParticleSystemNode : public SgNode {
    SG_DECLARE_RTTI
public:
    explicit SgParticleSystemNode(CParticleSystem* pkSystem);
    ~SgParticleSystemNode() override;

    // Null once the system is gone.
    CParticleSystem* GetSystem() const { return m_pkSystem; }
    void ClearSystem() { m_pkSystem = nullptr; }

    // The sphere (emitter position, the system's bounding radius), which the parent's bound takes
    // in; kept as it is without a system.
    void UpdateWorldBound() override;
    void UpdateDownwardPass(float fTime, bool bUpdateControllers) override;

private:
    CParticleSystem* m_pkSystem;
};
