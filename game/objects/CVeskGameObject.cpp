/*
 * Keeps a game object's place in its level and among other objects: intrusive level lists (update,
 * render, visibility tracking, pending removal) chosen by flags, relation slots whose target
 * pointer and the target's follower array SetRelation keeps in step, an owner-to-listener chain
 * that carries events, and the binding between object, scene node and visibility manager. The flag
 * setters link or unlink the level lists only while the object is in a level; the update list
 * differs, since an update parent holds its own child list. The destructor undoes each of these
 * ties.
 */
#include "game/objects/CVeskGameObject.h"

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameLevelVizMgr.h"
#include "game/objects/CVeskGameObjectSgNodeExtraData.h"
#include "game/objects/CVeskGameObjectType.h"
#include "shell/CVeskSgScene.h"

namespace {

// Without a level every stamp check runs against frame 0.
int FrameCounterOf(const CVeskGameFrameInfo& kInfo) { return kInfo.m_pkLevel ? kInfo.m_pkLevel->GetFrameCounter() : 0; }

// Empties the listener entry naming the object (the entry stays, reading null).
void EmptyListenerEntry(CVeskArray<CVeskObjectRef>& kListeners, CVeskGameObject* pkListener) {
    // Only the first matching entry is emptied; keeping it in place means no other entry's index
    // shifts.
    for (int i = 0; i < kListeners.GetCount(); ++i) {
        if (kListeners[i].Get() == pkListener) {
            kListeners[i] = static_cast<CVeskObjectWithRefProp*>(nullptr);
            return;
        }
    }
}

}  // namespace

CVeskGameObject::CVeskGameObject(const VeskString& kName, CVeskGameObjectType* pkType)
    : m_pkType(pkType), m_kName(kName) {
    if (m_pkType) m_pkType->CountCreated();
}

CVeskGameObject::~CVeskGameObject() {
    // Listeners stop naming this object as owner, and this object's entry in its own owner's list
    // is emptied.
    for (int i = 0; i < m_kListeners.GetCount(); ++i) {
        if (CVeskGameObject* pkListener = GetListener(i)) pkListener->m_kOwnerLink = static_cast<CVeskObjectWithRefProp*>(nullptr);
    }
    m_kListeners.Clear(true);
    if (CVeskGameObject* pkOwner = GetOwnerLink()) EmptyListenerEntry(pkOwner->m_kListeners, this);
    m_kOwnerLink = static_cast<CVeskObjectWithRefProp*>(nullptr);
    m_spVizInfo = nullptr;

    // An object destroyed while still in a level or related to others (not through the level's
    // removal) leaves no list or relation pointing at it.
    if (m_pkLevel) {
        if (IsActive()) UnlinkUpdate();
        if (IsRenderable()) UnlinkRender();
        if (IsTrackingVisibility()) UnlinkVisibility();
        if (IsMarkedForRemoval()) UnlinkPending();
    } else if (IsActive() && GetUpdateParent()) {
        UnlinkUpdate();
    }
    // Cleared before ClearRelations so SetUpdateParentKeepingActivity does not link it into
    // another update list.
    m_uiFlags &= ~FLAG_ACTIVE;
    ClearRelations();

    if (m_spNode) DetachFromParent(m_spNode);
    SetExtraNode(nullptr, false);
    // The node may outlive the object; it must not name it any more.
    if (auto* pkBinding = CVeskGameObjectSgNodeExtraData::Find(m_spNode))
        if (pkBinding->GetObject() == this) pkBinding->SetObject(nullptr);
    m_spNode = nullptr;
    if (m_pkType) m_pkType->CountDestroyed();
}

// ---- Overridables

void CVeskGameObject::Update(const CVeskGameFrameInfo& kInfo) {
    // Read once, so every child is checked against the same frame number and a child already
    // updated this frame is skipped.
    const int iFrame = FrameCounterOf(kInfo);
    for (CVeskGameObject* pkChild = m_pkChildUpdateHead; pkChild;) {
        // Taken before the update: the child may leave the list in it.
        CVeskGameObject* pkNext = pkChild->m_pkUpdateNext;
        pkChild->UpdateIfDueAt(kInfo, iFrame);
        pkChild = pkNext;
    }
}

void CVeskGameObject::Render(const CVeskGameFrameInfo& kInfo, int iPass) {
    const int iFrame = FrameCounterOf(kInfo);
    // The followers in the render slot are the objects whose render relation targets this one.
    const CVeskArray<CVeskGameObject*>& kChildren = m_akRelations[RELATION_RENDER];
    for (int i = 0; i < kChildren.GetCount(); ++i) kChildren[i]->RenderIfDueAt(kInfo, iPass, iFrame);
}

void CVeskGameObject::OnAddedToLevel() {}
void CVeskGameObject::OnRemovedFromLevel() {}
void CVeskGameObject::OnVizMgrAttached() {}
void CVeskGameObject::OnVizMgrDetached() {}
void CVeskGameObject::OnVisibilityChanged() {}
bool CVeskGameObject::IsInViewRange(SgAVObject*, SgCamera*) { return true; }
void CVeskGameObject::SetEnabled(bool) {}
void CVeskGameObject::OnCollision(CPhysicalCollisionInfo*) {}
void CVeskGameObject::OnLevelCreated() {}

// Emptied entries read null and are skipped; the base PostEvent passes the event to the listener's
// own HandleEvent, so it runs down the whole owner-listener tree.
void CVeskGameObject::HandleEvent(intptr_t iValue, const VeskString& kEvent) {
    // The count is read on every turn: a listener may add listeners while it handles the event.
    for (int i = 0; i < m_kListeners.GetCount(); ++i) {
        if (CVeskGameObject* pkListener = GetListener(i)) pkListener->PostEvent(iValue, kEvent);
    }
}

void CVeskGameObject::PostEvent(intptr_t iValue, const VeskString& kEvent) {
    // Objects not in a level drop the event.
    if (m_pkLevel) HandleEvent(iValue, kEvent);
}

void CVeskGameObject::DetachRelations() { ClearRelations(); }

void CVeskGameObject::ClearRelations() {
    // Its own targets go first, the update parent through the activity-keeping path so an active
    // object leaves that parent's child list.
    SetRelation(RELATION_OWNER, nullptr);
    if (GetUpdateParent()) SetUpdateParentKeepingActivity(nullptr);
    SetRelation(RELATION_RENDER, nullptr);
    for (int iRelation = 0; iRelation < RELATION_COUNT; ++iRelation) {
        CVeskArray<CVeskGameObject*>& kArray = m_akRelations[iRelation];
        // Each follower's SetRelation removes it from this array, which is what ends the loop.
        while (!kArray.IsEmpty()) {
            CVeskGameObject* pkFollower = kArray[0];
            // Active update followers leave this object's child list and relink at their level's
            // list when they have a level.
            if (iRelation == RELATION_UPDATE)
                pkFollower->SetUpdateParentKeepingActivity(nullptr);
            else
                pkFollower->SetRelation(iRelation, nullptr);
        }
    }
}

// Deactivating first unlinks the object from the list its current parent decides; reactivating
// links it at the new head. An active object moved from P to Q leaves P's child list and becomes
// the head of Q's.
void CVeskGameObject::SetUpdateParentKeepingActivity(CVeskGameObject* pkParent) {
    const bool bWasActive = IsActive();
    if (bWasActive) SetActive(false);
    SetRelation(RELATION_UPDATE, pkParent);
    if (bWasActive) SetActive(true);
}

// ---- Frame work

void CVeskGameObject::UpdateIfDue(const CVeskGameFrameInfo& kInfo) { UpdateIfDueAt(kInfo, FrameCounterOf(kInfo)); }

void CVeskGameObject::UpdateIfDueAt(const CVeskGameFrameInfo& kInfo, int iFrame) {
    // The stamp lets an object update at most once per frame number however often it is reached;
    // objects marked for removal never update.
    if (!IsActive() || IsMarkedForRemoval() || m_iUpdateStamp == iFrame) return;
    m_iUpdateStamp = iFrame;
    Update(kInfo);
    m_uiFlags &= ~FLAG_NEVER_UPDATED;
}

void CVeskGameObject::RenderIfDue(const CVeskGameFrameInfo& kInfo, int iPass) {
    RenderIfDueAt(kInfo, iPass, FrameCounterOf(kInfo));
}

void CVeskGameObject::RenderIfDueAt(const CVeskGameFrameInfo& kInfo, int iPass, int iFrame) {
    // Pass 1 has its own stamp; every other pass shares slot 0, so after pass 2 a pass 0 in the
    // same frame is skipped.
    const int iSlot = iPass == 1 ? 1 : 0;
    if (!IsRenderable() || IsMarkedForRemoval() || m_aiRenderStamp[iSlot] == iFrame) return;
    Render(kInfo, iPass);
    m_uiFlags &= ~(iSlot == 1 ? FLAG_PASS1_PENDING : FLAG_PASS0_PENDING);
    m_aiRenderStamp[iSlot] = iFrame;
}

// ---- Relations

void CVeskGameObject::SetRelation(int iRelation, CVeskGameObject* pkTarget) {
    // Out-of-range relations are ignored. Setting the same target again takes the object out of
    // the follower array and adds it back.
    if (iRelation < 0 || iRelation >= RELATION_COUNT) return;
    if (CVeskGameObject* pkOld = m_apkRelationTarget[iRelation]) pkOld->m_akRelations[iRelation].Remove(this);
    m_apkRelationTarget[iRelation] = pkTarget;
    if (pkTarget) pkTarget->m_akRelations[iRelation].Add(this);
}

void CVeskGameObject::SetUpdateParent(CVeskGameObject* pkParent) {
    if (pkParent == GetUpdateParent()) return;
    SetUpdateParentKeepingActivity(pkParent);
}

// ---- Flags and list membership

void CVeskGameObject::SetActive(bool bActive) {
    // Unlike render and visibility this links without a level too, when an update parent supplies
    // the list; with neither, UpdateListHead is null and nothing is linked.
    if (bActive == IsActive()) return;
    if (bActive) {
        m_uiFlags |= FLAG_ACTIVE;
        LinkUpdate();
    } else {
        UnlinkUpdate();
        m_uiFlags &= ~FLAG_ACTIVE;
    }
}

void CVeskGameObject::SetRenderable(bool bRenderable) {
    if (bRenderable == IsRenderable()) return;
    if (bRenderable) {
        m_uiFlags |= FLAG_RENDERABLE;
        // Outside a level only the flag changes.
        if (m_pkLevel) LinkRender();
    } else {
        if (m_pkLevel) UnlinkRender();
        m_uiFlags &= ~FLAG_RENDERABLE;
    }
}

void CVeskGameObject::SetVisibilityTracking(bool bTracking) {
    if (bTracking == IsTrackingVisibility()) return;
    if (bTracking) {
        m_uiFlags |= FLAG_VISIBILITY_TRACKING;
        if (m_pkLevel) LinkVisibility();
    } else {
        if (m_pkLevel) UnlinkVisibility();
        m_uiFlags &= ~FLAG_VISIBILITY_TRACKING;
    }
}

void CVeskGameObject::MarkForRemoval() {
    // The flag check marks each object once, which also ends the recursion into owned objects on a
    // cycle.
    if (IsMarkedForRemoval()) return;
    m_uiFlags |= FLAG_MARKED_FOR_REMOVAL;
    if (m_pkLevel) LinkPending();
    const CVeskArray<CVeskGameObject*>& kOwned = m_akRelations[RELATION_OWNER];
    for (int i = 0; i < kOwned.GetCount(); ++i) kOwned[i]->MarkForRemoval();
}

CVeskGameObject** CVeskGameObject::UpdateListHead() {
    if (CVeskGameObject* pkParent = GetUpdateParent()) return &pkParent->m_pkChildUpdateHead;
    return m_pkLevel ? &m_pkLevel->m_pkUpdateHead : nullptr;
}

// The member pointers pick which link pair is used; a null pPrev marks a singly linked list
// (render, pending). Insertion is always at the head.
void CVeskGameObject::LinkAtHead(CVeskGameObject*& rpkHead, Link pNext, Link pPrev) {
    this->*pNext = rpkHead;
    if (pPrev) {
        this->*pPrev = nullptr;
        if (rpkHead) rpkHead->*pPrev = this;
    }
    rpkHead = this;
}

void CVeskGameObject::Unlink(CVeskGameObject** ppkHead, Link pNext, Link pPrev) {
    CVeskGameObject* pkPrev = pPrev ? this->*pPrev : nullptr;
    if (!pPrev && ppkHead) {
        // Singly linked: the predecessor is found by walking from the head.
        for (CVeskGameObject* pk = *ppkHead; pk && pk != this; pk = pk->*pNext)
            if (pk->*pNext == this) pkPrev = pk;
    }
    // With no predecessor the object is taken off only if it is the head; an object in no list
    // just has its links cleared.
    if (pkPrev)
        pkPrev->*pNext = this->*pNext;
    else if (ppkHead && *ppkHead == this)
        *ppkHead = this->*pNext;
    if (pPrev) {
        if (this->*pNext) this->*pNext->*pPrev = this->*pPrev;
        this->*pPrev = nullptr;
    }
    this->*pNext = nullptr;
}

void CVeskGameObject::LinkUpdate() {
    if (CVeskGameObject** ppkHead = UpdateListHead())
        LinkAtHead(*ppkHead, &CVeskGameObject::m_pkUpdateNext, &CVeskGameObject::m_pkUpdatePrev);
}

void CVeskGameObject::UnlinkUpdate() {
    Unlink(UpdateListHead(), &CVeskGameObject::m_pkUpdateNext, &CVeskGameObject::m_pkUpdatePrev);
}

void CVeskGameObject::LinkRender() { LinkAtHead(m_pkLevel->m_pkRenderHead, &CVeskGameObject::m_pkRenderNext, nullptr); }

void CVeskGameObject::UnlinkRender() { Unlink(&m_pkLevel->m_pkRenderHead, &CVeskGameObject::m_pkRenderNext, nullptr); }

void CVeskGameObject::LinkVisibility() {
    LinkAtHead(m_pkLevel->m_pkVisibilityHead, &CVeskGameObject::m_pkVisibilityNext, &CVeskGameObject::m_pkVisibilityPrev);
}

void CVeskGameObject::UnlinkVisibility() {
    Unlink(&m_pkLevel->m_pkVisibilityHead, &CVeskGameObject::m_pkVisibilityNext, &CVeskGameObject::m_pkVisibilityPrev);
}

void CVeskGameObject::LinkPending() { LinkAtHead(m_pkLevel->m_pkPendingHead, &CVeskGameObject::m_pkPendingNext, nullptr); }

void CVeskGameObject::UnlinkPending() { Unlink(&m_pkLevel->m_pkPendingHead, &CVeskGameObject::m_pkPendingNext, nullptr); }

// ---- Scene node and visibility

void CVeskGameObject::LeaveVizMgr() {
    if (!m_pkVizMgr) return;
    CVeskGameLevelVizMgr* pkVizMgr = m_pkVizMgr;
    // The hook runs while the manager is still set; DetachObject then removes the object from it.
    OnVizMgrDetached();
    pkVizMgr->DetachObject(this);
    m_pkVizMgr = nullptr;
}

void CVeskGameObject::SetNode(SgAVObject* pkNode, int iVizMode) {
    if (pkNode == m_spNode && iVizMode == m_iVizMode) return;
    // Leaving the manager before node or mode change lets RemoveObject see the old ones.
    LeaveVizMgr();
    if (pkNode != m_spNode) {
        // The old node's binding stops naming this object; the new node reuses its binding or gets
        // a new one, so FromNode finds the object.
        if (auto* pkOld = CVeskGameObjectSgNodeExtraData::Find(m_spNode)) pkOld->SetObject(nullptr);
        m_spNode = pkNode;
        if (SgDynamicCast<SgNode>(pkNode))
            m_uiFlags |= FLAG_NODE_IS_SGNODE;
        else
            m_uiFlags &= ~FLAG_NODE_IS_SGNODE;
        if (pkNode) {
            if (auto* pkBinding = CVeskGameObjectSgNodeExtraData::Find(pkNode))
                pkBinding->SetObject(this);
            else
                pkNode->AddExtraData(new CVeskGameObjectSgNodeExtraData(this));
        }
    }
    m_iVizMode = iVizMode;
    // Rebinding happens only in a level that has a manager; otherwise the object stays without
    // one.
    if (m_pkLevel && m_pkLevel->GetVizMgr()) BindToLevelVizMgr();
}

void CVeskGameObject::SetVizMode(int iVizMode) {
    if (iVizMode == m_iVizMode) return;
    if (CVeskGameLevelVizMgr* pkVizMgr = m_pkVizMgr) {
        OnVizMgrDetached();
        // Removed under the old mode, the same test BindToLevelVizMgr used to add it.
        if (m_spNode && m_iVizMode != VIZ_NONE) pkVizMgr->RemoveObject(this);
        m_pkVizMgr = nullptr;
    }
    m_iVizMode = iVizMode;
    if (m_pkLevel && m_pkLevel->GetVizMgr()) BindToLevelVizMgr();
}

void CVeskGameObject::SetVizMgr(CVeskGameLevelVizMgr* pkVizMgr) {
    if (pkVizMgr == m_pkVizMgr) return;
    // The hooks fire only on a real change: detach for the old manager, attach for the new.
    if (m_pkVizMgr) OnVizMgrDetached();
    m_pkVizMgr = pkVizMgr;
    if (m_pkVizMgr) OnVizMgrAttached();
}

void CVeskGameObject::BindToLevelVizMgr() {
    SetVizMgr(m_pkLevel ? m_pkLevel->GetVizMgr() : nullptr);
    if (m_pkVizMgr && m_spNode && m_iVizMode != VIZ_NONE) m_pkVizMgr->AddObject(this);
}

void CVeskGameObject::UpdateVizInfo() {
    if (m_spVizInfo.IsValid()) m_spVizInfo->Reset(this);
}

void CVeskGameObject::SetVisibleThisFrame(CVeskGameObject* pkObject, bool bVisible) {
    // It only sets the flag; a false bVisible or an object not tracking visibility changes
    // nothing.
    if (pkObject && bVisible && pkObject->IsTrackingVisibility()) pkObject->m_uiFlags |= FLAG_VISIBLE_THIS_FRAME;
}

const bool* CVeskGameObject::GetVisibleFlag() const {
    // One static bool serves every object: the pointer reads the last object asked about, so read
    // it before the next call.
    static bool s_bVisible = false;
    s_bVisible = HasFlag(FLAG_COMMITTED_VISIBLE);
    return &s_bVisible;
}

void CVeskGameObject::SetExtraNode(SgAVObject* pkNode, bool bAdd) {
    // A null node releases every extra node and removes this object's culling callback from each.
    if (!pkNode) {
        for (int i = 0; i < m_kExtraNodes.GetCount(); ++i) {
            m_kExtraNodes[i]->RemoveCullingCallback(this);
            m_kExtraNodes[i]->Release();
        }
        m_kExtraNodes.Clear(true);
        return;
    }
    const int iIndex = m_kExtraNodes.Find(pkNode);
    if (bAdd) {
        // One entry per node: the node's list holds the object once as well.
        if (iIndex < 0 && m_kExtraNodes.Add(pkNode)) pkNode->AddRef();
        pkNode->AddCullingCallback(this);
    } else {
        // The callback is removed even when the node is not in the list.
        pkNode->RemoveCullingCallback(this);
        if (iIndex >= 0) {
            m_kExtraNodes.RemoveAt(iIndex);
            pkNode->Release();
        }
    }
}

CVeskGameObject* CVeskGameObject::FromNode(SgAVObject* pkNode) {
    auto* pkBinding = CVeskGameObjectSgNodeExtraData::Find(pkNode);
    return pkBinding ? pkBinding->GetObject() : nullptr;
}

// ---- Events

void CVeskGameObject::AddListener(CVeskGameObject* pkListener) {
    if (!pkListener) return;
    // A listener has at most one owner: its entry in the previous owner's list is emptied first.
    // Adding it twice to one owner empties the first entry and appends a new one.
    if (CVeskGameObject* pkPrevious = pkListener->GetOwnerLink()) EmptyListenerEntry(pkPrevious->m_kListeners, pkListener);
    m_kListeners.Add(CVeskObjectRef(pkListener));
    pkListener->m_kOwnerLink = this;
}

CVeskGameObject* CVeskGameObject::GetListener(int iIndex) const {
    if (iIndex < 0 || iIndex >= m_kListeners.GetCount()) return nullptr;
    return static_cast<CVeskGameObject*>(m_kListeners[iIndex].Get());
}

CVeskGameObject* CVeskGameObject::GetOwnerLink() const { return static_cast<CVeskGameObject*>(m_kOwnerLink.Get()); }

// Tells whether the word changes the switch: Collide and off change it when on, on when off,
// toggle always, anything else never. With bIsOn true, on returns false.
bool CVeskGameObject::EventWordChangesSwitch(bool bIsOn, const VeskString& kWord) {
    const char* pcWord = kWord.GetText();
    if (StrCmpFlag(pcWord, "Collide", 0) == 0) return bIsOn;
    if (StrCmpFlag(pcWord, "on", 0) == 0) return !bIsOn;
    if (StrCmpFlag(pcWord, "off", 0) == 0) return bIsOn;
    return StrCmpFlag(pcWord, "toggle", 0) == 0;
}
