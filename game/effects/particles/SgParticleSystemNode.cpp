#include "game/effects/particles/SgParticleSystemNode.h"

#include "game/effects/particles/CParticleSystem.h"

SG_IMPLEMENT_RTTI(SgParticleSystemNode, SgNode);

SgParticleSystemNode::SgParticleSystemNode(CParticleSystem* pkSystem) : m_pkSystem(pkSystem) {}

SgParticleSystemNode::~SgParticleSystemNode() = default;

void SgParticleSystemNode::UpdateWorldBound() {
    if (!m_pkSystem) return;
    SgBound kBound;
    kBound.m_kCenter = m_pkSystem->GetPosition();
    kBound.m_fRadius = m_pkSystem->GetBoundingRadius();
    SetWorldBound(kBound);
    // The node has no children, yet its bound is real: it counts in its parent's bound, so that
    // culling reaches it under a parent with nothing else to show.
    SetFlagBit(true, CHILD_BOUND_BIT);
}

void SgParticleSystemNode::UpdateDownwardPass(float fTime, bool bUpdateControllers) {
    SgNode::UpdateDownwardPass(fTime, bUpdateControllers);
    UpdateWorldBound();
}
