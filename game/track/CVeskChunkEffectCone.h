#pragma once
// The race track's effect cone: it remembers the batch managers whose lit batches its owner's
// light was added to in the last cull, so that the light can be taken off them again.
//
// The engine's effect states hold engine effects, while a cone's owner is a framework object;
// an owner reaches the scenery by being (or deriving from) CVeskConeEffectHolder, which names the
// engine effect it lights with. Any other owner lights nothing.
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgDynamicEffect.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "game/objects/CVeskGameLevelVizMgr.h"

class CBatchMgr;

class CVeskConeEffectHolder : public CVeskRC {
public:
    explicit CVeskConeEffectHolder(SgDynamicEffect* pkEffect) : m_spEffect(pkEffect) {}
    ~CVeskConeEffectHolder() override;

    virtual SgDynamicEffect* GetConeEffect() const { return m_spEffect; }

private:
    SgPointer<SgDynamicEffect> m_spEffect;
};

class CVeskChunkEffectCone : public CVeskGameLevelVizMgr::CEffectCone {
public:
    explicit CVeskChunkEffectCone(CVeskRC* pkOwner) : CEffectCone(pkOwner) {}
    // Takes the owner's light off the batches it was added to.
    ~CVeskChunkEffectCone() override;

    // The engine effect of the owner, or null.
    SgDynamicEffect* GetOwnerEffect() const;
    // The owner's light leaves every lit batch (with an effect state) of every listed manager,
    // and the list is emptied.
    void DetachFromBatches();
    // The manager joins the list (once) and the owner's light reaches each of its lit batches.
    void AttachToBatches(CBatchMgr* pkManager);
    bool HasManager(const CBatchMgr* pkManager) const;
    int GetManagerCount() const { return m_kManagers.GetCount(); }

private:
    CVeskArray<CBatchMgr*> m_kManagers;
};
