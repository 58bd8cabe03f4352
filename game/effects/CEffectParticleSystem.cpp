/*
 * Creates particle system effects. The type's CreateObject makes the object through the common
 * effect creation and runs Setup with no settings, so the description is read from the node's
 * text; it then binds the node. Setup with settings instead copies them, reads the launch pads
 * again against the new node, and gives the copy its own clone of the rate animation. The type
 * owns the scene cache and stats that the level's systems share, and is updated every frame.
 */
#include "game/effects/CEffectParticleSystem.h"

#include "game/objects/CVeskGameObjectFloatAnimationProperty.h"

CEffectParticleSystem::CEffectParticleSystem(const VeskString& kName, CVeskGameObjectType* pkType)
    : CEffect(kName, pkType) {}

CEffectParticleSystem::~CEffectParticleSystem() = default;

void CEffectParticleSystem::Setup(SgAVObject* pkNode, CVeskIniFile* pkIni, CVeskGameLevel* pkLevel,
                                  const CEffectParticleSystemSettings* pkSettings) {
    if (pkSettings) {
        m_spSettings = new CEffectParticleSystemSettings(*pkSettings);
        // The pads are read against this node, not against the node the source settings were read
        // for.
        m_spSettings->ReadLaunchPads(pkNode, pkIni);
        auto* pkRate = pkSettings->GetRateAnimation();
        // The copy gets a clone of the source's rate animation, or null when the source has none.
        m_spSettings->SetRateAnimation(
            pkRate ? static_cast<CVeskGameObjectFloatAnimationProperty*>(pkRate->Clone()) : nullptr);
        return;
    }
    // Without settings the type's cache is passed when the type is a particle system type, and
    // null otherwise.
    auto* pkType = dynamic_cast<CEffectParticleSystemType*>(GetType());
    m_spSettings = new CEffectParticleSystemSettings(pkType ? pkType->GetSgCache() : nullptr);
    m_spSettings->Read(pkNode, pkIni, pkLevel);
}

void CEffectParticleSystem::ActivateAfterSetup(SgAVObject* pkNode) { BindNodeAndActivate(pkNode); }

CEffectParticleSystemType::CEffectParticleSystemType()
    : CVeskGameObjectType(TYPE_NAME), m_spSgCache(new CEffectParticleSgCache), m_spStats(new CEffectParticleSystemStats) {
    SetNeedsUpdate(true);
}

CEffectParticleSystemType::~CEffectParticleSystemType() = default;

CVeskGameObject* CEffectParticleSystemType::CreateObject(CVeskGameObjectDescription kDescription) {
    auto* pkSystem =
        static_cast<CEffectParticleSystem*>(CEffect::CreateForType(*this, kDescription, "EffectParticleSystem%d"));
    // A null result from the common creation is returned before Setup runs.
    if (!pkSystem) return nullptr;
    pkSystem->Setup(kDescription.m_spNode, kDescription.m_pkIni, kDescription.m_pkLevel, nullptr);
    pkSystem->ActivateAfterSetup(kDescription.m_spNode);
    return pkSystem;
}

void CEffectParticleSystemType::DescribeSettings(CVeskIniFile* pkIni) {
    // Only the effect name and target name keys are described for this type.
    CEffect::DescribeEffectKeys(pkIni, {"EffectName", "TargetName"});
}

CVeskGameObject* CEffectParticleSystemType::NewInstance(const VeskString& kName) {
    return new CEffectParticleSystem(kName, this);
}
