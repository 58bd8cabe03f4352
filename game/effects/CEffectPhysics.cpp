/*
 * Loose physical track objects that fade out and go after use. CreateObject marks the node as not
 * drivable and builds the body through the physics type. It rejects a node whose body is not in
 * the world, then reads the event translations, the hit limit and the fade, and installs two
 * static callbacks on the body. At run time OnCollision counts hits, RefuseCollision drops
 * contacts once the count passes the limit, and OnActivityChanged starts the fade when a hit body
 * comes to rest. Update removes the object and its listeners when the fade is done. The destructor
 * takes the callbacks off again.
 */
#include "game/effects/CEffectPhysics.h"

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/effects/CEffect.h"
#include "game/effects/CEffectNodePath.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/GameObjectCast.h"
#include "game/physics/CPhysicalCollision.h"
#include "game/physics/CPhysicalObject.h"

namespace {

// The body's owner, seen as a game object, when it is one of these objects; null for a null body
// or any other owner.
CEffectPhysics* EffectOf(CPhysicalObject* pkBody) {
    return dynamic_cast<CEffectPhysics*>(static_cast<CVeskGameObject*>(pkBody ? pkBody->GetOwner() : nullptr));
}

// A null body counts as not fixed.
bool IsFixedBody(const CPhysicalObject* pkBody) { return pkBody && pkBody->IsFixed(); }

}  // namespace

CEffectPhysics::CEffectPhysics(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskGameObjectWithPhysics(kName, pkType) {}

CEffectPhysics::~CEffectPhysics() {
    // The body may outlive the object for a moment inside the world: it must not call back.
    if (CPhysicalObject* pkBody = GetPhysics().GetPhysicalObject()) {
        // Each callback is cleared only when it is still the one this class installed; any other
        // callback stays.
        if (pkBody->m_pfnEnableCallback == &OnActivityChanged) pkBody->m_pfnEnableCallback = nullptr;
        if (pkBody->m_pfnFilterCallback == &RefuseCollision) pkBody->m_pfnFilterCallback = nullptr;
    }
}

// Without a level the time is 0.
float CEffectPhysics::LevelTime() const { return GetLevel() ? GetLevel()->GetLastUpdateTime() : 0.0f; }

void CEffectPhysics::HandleEvent(intptr_t iValue, const VeskString& kEvent) {
    CVeskGameObjectWithPhysics::HandleEvent(iValue, TranslateEventWord(m_spEventTranslations.Get(), kEvent));
}

bool CEffectPhysics::IsMoving() const {
    if (GetPhysics().IsMovable()) return true;
    return m_kFade.m_bEnabled && !m_kFade.m_bDone &&
           (m_kFade.m_iState == CEffectFade::STATE_DELAY || m_kFade.m_iState == CEffectFade::STATE_FADING);
}

bool CEffectPhysics::IsInViewRange(SgAVObject*, SgCamera*) {
    // Every node is reported in range; the call only records when it was last drawn.
    m_kFade.m_fLastVisibleTime = LevelTime();
    return true;
}

void CEffectPhysics::OnCollision(CPhysicalCollisionInfo* pkInfo) {
    HandleEvent(0, "Collide");
    m_kFade.m_fLastCollisionTime = LevelTime();
    // The first collision stamps its time and adds one to the type's hit count, so each object
    // counts as hit once.
    if (!m_kFade.m_bCollided) {
        m_kFade.m_fFirstCollisionTime = m_kFade.m_fLastCollisionTime;
        if (auto* pkType = dynamic_cast<CEffectPhysicsType*>(GetType())) ++pkType->GetCounts().m_iHit;
    }
    m_kFade.m_bCollided = true;
    // A negative limit means no limit, and no collisions are counted.
    if (m_iMaxCollisionsWithVehicles < 0 || !pkInfo) return;
    // Both bodies' listeners report the same collision; only the report naming this body first
    // counts.
    CPhysicalObject* pkFirst = pkInfo->GetFirstObject();
    CPhysicalObject* pkSecond = pkInfo->GetSecondObject();
    // A collision is counted only when it is with another non-fixed body. For example, with a
    // limit of 2, the third counted collision raises the count to 3, and RefuseCollision then
    // refuses further contacts.
    if (pkFirst && pkSecond && !IsFixedBody(pkFirst) && !IsFixedBody(pkSecond) && EffectOf(pkFirst) == this)
        ++m_iCountedCollisions;
}

bool CEffectPhysics::RefuseCollision(CPhysicalObject* pkSelf, CPhysicalObject*, PkBody* const*) {
    const CEffectPhysics* pkEffect = EffectOf(pkSelf);
    // The object refuses contacts only when it is movable, its limit is set, and the count is
    // above the limit. With a limit of 0, one counted collision is already enough.
    return pkEffect && !IsFixedBody(pkSelf) && pkEffect->m_iMaxCollisionsWithVehicles >= 0 &&
           pkEffect->m_iCountedCollisions > pkEffect->m_iMaxCollisionsWithVehicles;
}

void CEffectPhysics::OnActivityChanged(int, CPhysicalObject* pkBody) {
    CEffectPhysics* pkEffect = EffectOf(pkBody);
    if (!pkEffect) return;
    CEffectFade& kFade = pkEffect->m_kFade;
    // -1 marks a body at rest.
    kFade.m_fMovingSince = pkBody->IsEnabled() ? pkEffect->LevelTime() : -1.0f;
    // The fade starts only when a body that was hit comes to rest.
    if (!pkBody->IsEnabled() && kFade.m_bCollided) kFade.Start();
    // The object stays active while the body moves or the fade runs.
    pkEffect->SetActive(pkEffect->IsMoving());
}

void CEffectPhysics::Update(const CVeskGameFrameInfo& kInfo) {
    CVeskGameObjectWithPhysics::Update(kInfo);
    m_kFade.Update(kInfo);
    // Once the object is marked, later frames neither count it again nor mark it again.
    if (!m_kFade.m_bDone || IsMarkedForRemoval()) return;
    if (auto* pkType = dynamic_cast<CEffectPhysicsType*>(GetType())) ++pkType->GetCounts().m_iRemoved;
    MarkForRemoval();
    for (int i = 0; i < GetListenerCount(); ++i) {
        if (CVeskGameObject* pkListener = GetListener(i)) pkListener->MarkForRemoval();
    }
}

CEffectPhysicsType::CEffectPhysicsType(const CEffectTypeDefaults* pkDefaults)
    : CVeskGameObjectWithPhysicsType(VeskString(TYPE_NAME)) {
    if (pkDefaults) m_kDefaults = *pkDefaults;
}

CEffectPhysicsType::~CEffectPhysicsType() = default;

CVeskGameObject* CEffectPhysicsType::CreateObject(CVeskGameObjectDescription kDescription) {
    CVeskIniFile* pkIni = kDescription.m_pkIni;
    // The seed step comes before the body is built from the text.
    CEffect::AdvanceRandomSeedIfAsked(pkIni);
    // Debris is never driven on: the physics part reads this key from the node's text.
    CVeskIniSection* pkPhysicsSection = pkIni ? pkIni->FindSection("Physics") : nullptr;
    if (pkPhysicsSection) pkPhysicsSection->GetStringOrAdd("IsDrivable", "0");
    // A null result ends the creation.
    auto* pkPhysics = CastOrDelete<CEffectPhysics>(CVeskGameObjectWithPhysicsType::CreateObject(kDescription));
    if (!pkPhysics) return nullptr;
    CPhysicalObject* pkBody = pkPhysics->GetPhysics().GetPhysicalObject();
    // A body that is missing or outside the world is logged, and the object is deleted.
    if (!pkBody || !pkBody->IsInWorld()) {
        const char* pcName = kDescription.m_spNode ? kDescription.m_spNode->GetName() : nullptr;
        VeskErrorLog(VeskString::Format("EffectPhysics: node '%s' makes no physical object", pcName ? pcName : "").GetText());
        delete pkPhysics;
        return nullptr;
    }
    // Without text the object is returned as built: no translations and no fade are read, the
    // limit stays -1, and no callbacks are installed.
    if (!pkIni) return pkPhysics;
    ReadEventTranslations(pkPhysics->EventTranslations(), pkIni->GetOrAddSection("EffectEvents"));
    ApplyEffectChildrenAction(kDescription.m_spNode, false);
    // The type's defaults hold unless the node's [Physics] section gives the key.
    bool bAggressive = m_kDefaults.m_bAllowAggressiveRemoval;
    pkPhysics->m_iMaxCollisionsWithVehicles = m_kDefaults.m_iMaxCollisionsWithVehicles;
    if (pkPhysicsSection) {
        bAggressive = pkPhysicsSection->GetBool("AllowAggressiveRemoval", bAggressive);
        pkPhysics->m_iMaxCollisionsWithVehicles =
            pkPhysicsSection->GetInt("MaxCollisionsWithVehicles", pkPhysics->m_iMaxCollisionsWithVehicles);
    }
    // The activity callback is installed on every body that gets this far.
    pkBody->m_pfnEnableCallback = &CEffectPhysics::OnActivityChanged;
    CEffectFade& kFade = pkPhysics->GetFade();
    kFade.m_spNode = pkPhysics->GetNode();
    kFade.m_bAllowAggressiveRemoval = bAggressive;
    // The fade loads after its node and aggressive flag are set.
    kFade.Load(pkIni, kDescription.m_pkApplication);
    SgAVObject* pkNode = pkPhysics->GetNode();
    if (kFade.m_bEnabled && pkNode) {
        PrepareForFade(pkNode, false);
        pkNode->UpdateProperties();
    }
    // With aggressive removal the node is also registered as an extra node.
    if (kFade.m_bAllowAggressiveRemoval && pkNode) pkPhysics->SetExtraNode(pkNode, true);
    pkPhysics->SetActive(pkPhysics->IsMoving());
    const bool bFixed = pkPhysics->GetPhysics().IsFixed();
    // The filter is installed only on movable bodies that have a limit.
    if (pkPhysics->m_iMaxCollisionsWithVehicles >= 0 && !bFixed) pkBody->m_pfnFilterCallback = &CEffectPhysics::RefuseCollision;
    // Bits are added to the body's existing mask, with fixed and movable bodies getting the type's
    // separate masks.
    pkBody->m_uiCollisionGroupMask |= bFixed ? m_kDefaults.m_uiFixedGroupMask : m_kDefaults.m_uiMovableGroupMask;
    return pkPhysics;
}

void CEffectPhysicsType::DescribeSettings(CVeskIniFile* pkIni) { CEffect::DescribeEffectKeys(pkIni, {"EffectName"}); }

CVeskGameObject* CEffectPhysicsType::NewInstance(const VeskString& kName) { return new CEffectPhysics(kName, this); }
