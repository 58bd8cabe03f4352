/*
 * Keeps a cone's owner light on the lit batches of the managers it is attached to. AttachToBatches
 * records a manager and adds the engine effect to each of its lit batches. DetachFromBatches
 * removes the effect from the batches of every recorded manager and empties the list. The
 * destructor detaches, so no batch keeps the light once the cone is gone.
 */
#include "game/track/CVeskChunkEffectCone.h"

#include "game/track/CBatchMgr.h"

CVeskConeEffectHolder::~CVeskConeEffectHolder() = default;

CVeskChunkEffectCone::~CVeskChunkEffectCone() { DetachFromBatches(); }

SgDynamicEffect* CVeskChunkEffectCone::GetOwnerEffect() const {
    const auto* pkHolder = dynamic_cast<const CVeskConeEffectHolder*>(GetOwner());
    return pkHolder ? pkHolder->GetConeEffect() : nullptr;
}

void CVeskChunkEffectCone::DetachFromBatches() {
    SgDynamicEffect* pkEffect = GetOwnerEffect();
    for (int m = 0; m < m_kManagers.GetCount(); ++m) {
        const CBatchMgr* pkManager = m_kManagers[m];
        for (int b = 0; b < pkManager->GetBatchCount(); ++b) {
            const CBatch* pkBatch = pkManager->GetBatch(b);
            // Only batches that already have an effect state are touched; detaching never creates
            // a state, while attaching does.
            if (pkBatch->m_bLit && pkBatch->GetEffectState()) pkBatch->GetEffectState()->RemoveEffect(pkEffect);
        }
    }
    m_kManagers.Clear(true);
}

bool CVeskChunkEffectCone::HasManager(const CBatchMgr* pkManager) const {
    for (int m = 0; m < m_kManagers.GetCount(); ++m)
        if (m_kManagers[m] == pkManager) return true;
    return false;
}

void CVeskChunkEffectCone::AttachToBatches(CBatchMgr* pkManager) {
    // A manager already in the list is skipped, so the effect is never added twice to the same
    // batches.
    if (!pkManager || HasManager(pkManager)) return;
    m_kManagers.Add(pkManager);
    SgDynamicEffect* pkEffect = GetOwnerEffect();
    for (int b = 0; b < pkManager->GetBatchCount(); ++b) {
        CBatch* pkBatch = pkManager->GetBatch(b);
        if (pkBatch->m_bLit) pkBatch->GetOrCreateEffectState()->AddEffect(pkEffect);
    }
}
