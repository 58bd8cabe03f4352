/*
 * Builds particle systems from scene nodes. CreateObject gets an instance bound to the node,
 * copies the node's world placement into it, and reads its camera level-of-detail limit.
 */
#include "game/effects/CParticleSystemType.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "game/effects/CParticleSystem.h"

CParticleSystemType::CParticleSystemType() : CVeskGameObjectType(TYPE_NAME) {}

CParticleSystemType::~CParticleSystemType() = default;

void CParticleSystemType::ReadSettings(CVeskIniFile* pkIni) {
    // Without an INI file the flag keeps its value.
    if (pkIni)
        m_bUseColorMorphByDefault = pkIni->GetBool("ParticleSystem", "UseColorMorphByDefault", m_bUseColorMorphByDefault);
}

CVeskGameObject* CParticleSystemType::CreateObject(CVeskGameObjectDescription kDescription) {
    SgNode* pkNode = kDescription.m_spNode;
    // The node is where the system emits from, not what draws it: it stays out of the visibility
    // manager.
    auto* pkSystem = static_cast<CParticleSystem*>(NewInstanceForNode(pkNode, CVeskGameObject::VIZ_NONE));
    // A null instance returns before the node is read.
    if (!pkSystem) return nullptr;
    // Position and rotation are a snapshot of the node's world transform at creation; later moves
    // of the node are not copied here.
    pkSystem->SetPosition(pkNode->GetWorldTranslate());
    pkSystem->m_kEmitterRotation = pkNode->GetWorldRotate();
    const float fDefault = m_fDefaultMinCameraLODAdjust;
    // A missing key and a missing INI both give the type's default, which is -1 unless a race set
    // one.
    pkSystem->SetMinCameraLODAdjust(kDescription.m_pkIni ? kDescription.m_pkIni->GetFloat("ParticleSystem", "MinCameraLODAdjust", fDefault)
                                                         : fDefault);
    return pkSystem;
}

CVeskGameObject* CParticleSystemType::NewInstance(const VeskString& kName) { return new CParticleSystem(kName, this); }
