#include "game/effects/CEffectPhysics.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "game/effects/CEffect.h"
#include "game/effects/CEffectNodePath.h"
#include "game/objects/GameObjectCast.h"

CEffectPhysics::CEffectPhysics(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskGameObjectWithPhysics(kName, pkType) {}

CEffectPhysics::~CEffectPhysics() = default;

void CEffectPhysics::HandleEvent(intptr_t iValue, const VeskString& kEvent) {
    CVeskGameObjectWithPhysics::HandleEvent(iValue, TranslateEventWord(m_spEventTranslations.Get(), kEvent));
}

CEffectPhysicsType::CEffectPhysicsType(const CEffectTypeDefaults* pkDefaults)
    : CVeskGameObjectWithPhysicsType(VeskString(TYPE_NAME)) {
    if (pkDefaults) m_kDefaults = *pkDefaults;
}

CEffectPhysicsType::~CEffectPhysicsType() = default;

CVeskGameObject* CEffectPhysicsType::CreateObject(CVeskGameObjectDescription kDescription) {
    CEffect::AdvanceRandomSeedIfAsked(kDescription.m_pkIni);
    auto* pkPhysics = CastOrDelete<CEffectPhysics>(CVeskGameObjectWithPhysicsType::CreateObject(kDescription));
    if (!pkPhysics || !kDescription.m_pkIni) return pkPhysics;
    ReadEventTranslations(pkPhysics->EventTranslations(), kDescription.m_pkIni->GetOrAddSection("EffectEvents"));
    ApplyEffectChildrenAction(kDescription.m_spNode, false);
    return pkPhysics;
}

void CEffectPhysicsType::DescribeSettings(CVeskIniFile* pkIni) { CEffect::DescribeEffectKeys(pkIni, {"EffectName"}); }

CVeskGameObject* CEffectPhysicsType::NewInstance(const VeskString& kName) { return new CEffectPhysics(kName, this); }
