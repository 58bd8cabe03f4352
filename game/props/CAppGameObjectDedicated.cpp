/*
 * Runs a level prop each frame and decides when a physical prop that was hit should go. Its
 * particle system, water, trigger and animation sub-objects are forwarded events and updated from
 * its own Update, with the particles first moved to the prop node's world transform. Removal goes
 * from none to waiting to fading, ending with the prop and its listeners marked for removal,
 * driven by Update's timeouts, by the physics enable callback and by the aggressive check. The
 * static callbacks reach the prop through the owner of the physical object. A time of -1 means the
 * event has not happened yet.
 */
#include "game/props/CAppGameObjectDedicated.h"

#include "Libraries/SgSDK/core/SgNode.h"
#include "game/effects/CEffectFade.h"
#include "game/effects/particles/CParticleSystem.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameLevelVizMgr.h"
#include "game/objects/CVeskGameObjectPhysics.h"
#include "game/physics/CPhysicalCollision.h"
#include "game/physics/CPhysicalObject.h"
#include "game/props/CGOLantern.h"
#include "game/props/CVeskGameObjectTrigger.h"
#include "platform/physkit/PkBody.h"

namespace {

bool IsSimulated(const CPhysicalObject* pkObject) {
    return pkObject && pkObject->GetKitObject() &&
           pkObject->GetKitObject()->GetMovementState() == PkMovementState::Simulated;
}

CAppGameObjectDedicated* PropOf(CPhysicalObject* pkObject) {
    // Yields null when the body has no owner or the owner is some other kind of game object.
    return dynamic_cast<CAppGameObjectDedicated*>(static_cast<CVeskGameObject*>(pkObject ? pkObject->GetOwner() : nullptr));
}

}  // namespace

CAppGameObjectDedicated::CAppGameObjectDedicated(const VeskString& kName, CVeskGameObjectType* pkType)
    : CRaceGameObjectEntity(kName, pkType) {}

CAppGameObjectDedicated::~CAppGameObjectDedicated() {
    // The physical object may outlive the prop for a moment inside the world: it must not call
    // back into it.
    if (CVeskGameObjectPhysics* pkPhysics = GetPhysics()) {
        if (CPhysicalObject* pkObject = pkPhysics->GetPhysicalObject()) {
            pkObject->m_pfnEnableCallback = nullptr;
            pkObject->m_pfnFilterCallback = nullptr;
        }
    }
}

// Without a level every time reads 0.
float CAppGameObjectDedicated::LevelTime() const { return GetLevel() ? GetLevel()->GetLastUpdateTime() : 0.0f; }

CParticleSystem* CAppGameObjectDedicated::GetParticleSystem() const {
    return static_cast<CParticleSystem*>(static_cast<CVeskGameObject*>(m_kParticleSystem.Get()));
}

CVeskGameObjectTrigger* CAppGameObjectDedicated::GetTrigger() const {
    return static_cast<CVeskGameObjectTrigger*>(static_cast<CVeskGameObject*>(m_kTrigger.Get()));
}

bool CAppGameObjectDedicated::IsMoving() const {
    // The order matters only for cost: a trigger keeps the prop active even when unseen, while
    // particles, water and animation do so only while it is visible.
    const bool bVisible = *GetVisibleFlag();
    if (m_bFadeAllowed && m_iRemovalState != REMOVAL_NONE) return true;
    if (GetParticleSystem() && bVisible) return true;
    if (GetWater() && bVisible) return true;
    if (GetTrigger()) return true;
    // Whether an animation plays while unseen is the animation's own setting, which is not known
    // here yet: it counts as playing only while the prop is seen.
    if (GetTimeAnimation() && bVisible) return true;
    return CRaceGameObjectEntity::IsMoving();
}

bool CAppGameObjectDedicated::IsCoronaHolder() const {
    return GetCorona() && !GetParticleSystem() && !GetWater() && !GetTrigger() && !GetTimeAnimation() &&
           !GetSoundProperty() && !GetPhysics();
}

// Activity always follows IsMoving, so an unseen prop with only particles stops being updated.
void CAppGameObjectDedicated::OnVisibilityChanged() { SetActive(IsMoving()); }

bool CAppGameObjectDedicated::IsInViewRange(SgAVObject*, SgCamera*) {
    // The in-view test always passes; it is used only to stamp the time that
    // CheckAggressiveRemoval measures from.
    m_fLastInViewTime = LevelTime();
    return true;
}

void CAppGameObjectDedicated::HandleEvent(intptr_t iValue, const VeskString& kEvent) {
    // The sub-objects get the event before the base class handles it.
    if (CParticleSystem* pkParticles = GetParticleSystem()) pkParticles->PostEvent(iValue, kEvent);
    if (CVeskGameObject* pkAnimation = GetTimeAnimation()) pkAnimation->PostEvent(iValue, kEvent);
    CRaceGameObjectEntity::HandleEvent(iValue, kEvent);
}

void CAppGameObjectDedicated::OnCollision(CPhysicalCollisionInfo* pkInfo) {
    m_fLastCollisionTime = LevelTime();
    // The first-collision time is set only once, so MaxTimeSinceFirstCollision counts from the
    // first hit, not the latest.
    if (!m_bHit) m_fFirstCollisionTime = m_fLastCollisionTime;
    m_bHit = true;
    if (m_bCollisionTrigger) HandleEvent(0, "Collide");
    if (m_spLantern.Get()) m_spLantern->OnCollision();
    // A negative limit means unlimited, so nothing is counted.
    if (m_kProfile.m_iMaxCollisionsWithVehicles < 0 || !pkInfo) return;
    // Both bodies' listeners report the same collision; only the report naming this prop's body
    // first counts.
    CPhysicalObject* pkFirst = pkInfo->GetFirstObject();
    CPhysicalObject* pkSecond = pkInfo->GetSecondObject();
    if (IsSimulated(pkFirst) && IsSimulated(pkSecond) && PropOf(pkFirst) == this) ++m_iVehicleCollisions;
}

bool CAppGameObjectDedicated::CollisionFilter(CPhysicalObject* pkSelf, CPhysicalObject*, PkBody* const*) {
    const CAppGameObjectDedicated* pkProp = PropOf(pkSelf);
    // With a limit of 2, the third counted collision brings the count to 3, which is greater than
    // 2, and from then on the filter returns true while the body is simulated.
    return pkProp && IsSimulated(pkSelf) && pkProp->m_kProfile.m_iMaxCollisionsWithVehicles >= 0 &&
           pkProp->m_iVehicleCollisions > pkProp->m_kProfile.m_iMaxCollisionsWithVehicles;
}

void CAppGameObjectDedicated::PhysicsEnabled(int, CPhysicalObject* pkObject) {
    CAppGameObjectDedicated* pkProp = PropOf(pkObject);
    if (!pkProp) return;
    // Going to rest resets the woken time to -1, which stops both the simulation timeout and the
    // aggressive check.
    pkProp->m_fPhysicsWokenTime = pkObject->IsEnabled() ? pkProp->LevelTime() : -1.0f;
    // A prop that was hit starts its removal as soon as its body comes to rest.
    if (pkProp->m_bHit && !pkObject->IsEnabled()) pkProp->StartRemoval();
    pkProp->SetActive(pkProp->IsMoving());
}

void CAppGameObjectDedicated::Update(const CVeskGameFrameInfo& kInfo) {
    // With MaxSimulationTime 10 and the body woken at 5 s, removal starts on the first frame after
    // 15 s; a zero or negative limit turns the check off.
    if (m_kProfile.m_fMaxSimulationTime > 0.0f && m_fPhysicsWokenTime != -1.0f &&
        kInfo.m_fTime - m_fPhysicsWokenTime > m_kProfile.m_fMaxSimulationTime) {
        // Both timeouts may fire in the same frame; StartRemoval ignores every call after the
        // first.
        StartRemoval();
    }
    if (m_kProfile.m_fMaxTimeSinceFirstCollision > 0.0f && m_fFirstCollisionTime != -1.0f &&
        kInfo.m_fTime - m_fFirstCollisionTime > m_kProfile.m_fMaxTimeSinceFirstCollision) {
        StartRemoval();
    }
    CheckAggressiveRemoval();
    StepRemoval(kInfo);
    if (CParticleSystem* pkParticles = GetParticleSystem()) {
        if (SgAVObject* pkNode = GetNode()) {
            // The emitter is moved before the particles update, so they spawn at the prop's
            // current position.
            pkParticles->SetPosition(pkNode->GetWorldTranslate());
            pkParticles->m_kEmitterRotation = pkNode->GetWorldRotate();
        }
        pkParticles->UpdateIfDue(kInfo);
    }
    for (CVeskGameObject* pkChild : {GetWater(), static_cast<CVeskGameObject*>(GetTrigger()), GetTimeAnimation()}) {
        if (pkChild) pkChild->UpdateIfDue(kInfo);
    }
    // The base update runs after the sub-objects, and the visibility manager is told about the
    // prop last.
    CRaceGameObjectEntity::Update(kInfo);
    if (CVeskGameLevelVizMgr* pkVizMgr = GetVizMgr()) pkVizMgr->UpdateDynamicObject(this);
}

void CAppGameObjectDedicated::RemoveWithListeners() {
    MarkForRemoval();
    for (int i = 0; i < GetListenerCount(); ++i) {
        if (CVeskGameObject* pkListener = GetListener(i)) pkListener->MarkForRemoval();
    }
}

void CAppGameObjectDedicated::StartRemoval() {
    // Does nothing when fading is off, a removal is already running, or the prop is already
    // marked.
    if (!m_bFadeAllowed || m_iRemovalState != REMOVAL_NONE || IsMarkedForRemoval()) return;
    // A delay takes precedence: with delay 2 and fade 1 the prop waits 2 s and then fades for
    // kFadeAfterDelay, so the profile's fade time is used only when there is no delay.
    if (m_kProfile.m_fDelayBeforeFade > 0.0f) {
        m_iRemovalState = REMOVAL_WAITING;
        m_kRemovalTimer.Reset(m_kProfile.m_fDelayBeforeFade);
    } else if (m_kProfile.m_fFadeTime > 0.0f) {
        m_iRemovalState = REMOVAL_FADING;
        m_kRemovalTimer.Reset(m_kProfile.m_fFadeTime);
    } else {
        RemoveWithListeners();
    }
}

bool CAppGameObjectDedicated::CheckAggressiveRemoval() {
    // Only a prop whose body is awake qualifies; being hit is not required.
    if (!m_kProfile.m_bAllowAggressiveRemoval || !m_bFadeAllowed || m_fPhysicsWokenTime == -1.0f) return false;
    // A prop never seen goes at once; otherwise, with MinInVisibleTime 2 and the last sighting at
    // 10 s, the prop stays at 11.5 s and goes at 12 s.
    if (m_fLastInViewTime != -1.0f && LevelTime() - m_fLastInViewTime < m_kProfile.m_fMinInVisibleTime) return false;
    RemoveWithListeners();
    return true;
}

void CAppGameObjectDedicated::StepRemoval(const CVeskGameFrameInfo& kInfo) {
    if (m_iRemovalState == REMOVAL_WAITING) {
        // The code relies on Update returning false once the countdown runs out, which is when the
        // wait turns into the fade.
        if (!m_kRemovalTimer.Update(kInfo.m_fTime)) {
            m_kRemovalTimer.Reset(kFadeAfterDelay);
            m_iRemovalState = REMOVAL_FADING;
        }
    } else if (m_iRemovalState == REMOVAL_FADING) {
        if (m_kRemovalTimer.Update(kInfo.m_fTime)) {
            // The alpha follows the timer's fraction on each frame of the fade.
            SetFadeAlpha(m_kRemovalTimer.GetFraction());
        } else {
            RemoveWithListeners();
        }
    }
}

void CAppGameObjectDedicated::SetFadeAlpha(float fAlpha) {
    // An unchanged alpha returns before any node work.
    if (fAlpha == m_fCurrentAlpha) return;
    m_fCurrentAlpha = fAlpha;
    SgNode* pkNode = SgDynamicCast<SgNode>(GetNode());
    if (!pkNode) return;
    // Nodes are prepared lazily, on the first alpha change.
    PrepareFade();
    SetSubtreeMaterialAlpha(pkNode, fAlpha);
}

void CAppGameObjectDedicated::PrepareFade() {
    if (m_bFadePrepared) return;
    // The flag is set before the node is looked at, so a prop without a node is never tried again.
    m_bFadePrepared = true;
    PrepareNodeForFade(SgDynamicCast<SgNode>(GetNode()));
}
