/*
 * Keeps an interior scene-graph node's children as counted pointers in indexed slots, which may be
 * empty, and its dynamic effects in a list. Each tree-wide operation (updates, bounds, collision,
 * pick, render state, culling, cloning, streaming) is done for the node and then passed on to the
 * children in slot order. Attach, detach and SetAt keep each child's m_pkParent equal to the node
 * holding it, and turn away a child that is this node or one of its ancestors. Effects are linked
 * both ways: this node's list and the effect's m_kAffectedNodes change together. LoadBinary reads
 * link ids, LinkObject resolves them, and SaveBinary compacts the slots before it writes.
 */
#include "Libraries/SgSDK/core/SgNode.h"

#include <climits>
#include <cstdio>

#include "Libraries/SgSDK/core/SgCollisionPair.h"
#include "Libraries/SgSDK/core/SgCollisionRecord.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgTimeController.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/geometry/SgPick.h"
#include "Libraries/SgSDK/render/SgDynamicEffect.h"
#include "Libraries/SgSDK/render/SgDynamicEffectState.h"
#include "Libraries/SgSDK/render/SgFadeProperty.h"
#include "Libraries/SgSDK/render/SgPropertyState.h"

SG_IMPLEMENT_RTTI(SgNode, SgAVObject);

namespace {

// Files up to this version appended linked effects instead of putting them at the head.
constexpr unsigned int VERSION_LAST_NODE_TAIL_LINKS = SgMakeVersion(4, 1, 0, 7);

// The effects of a list in list order, for walks that change the list or go backwards.
void CollectEffects(const SgTList<SgDynamicEffect*>& kList, SgTArray<SgDynamicEffect*>& kEffects) {
    SgTList<SgDynamicEffect*>::Position pos = kList.GetHeadPos();
    while (pos) kEffects.Add(kList.GetNext(pos));
}

}  // namespace

SgNode::SgNode() {
    // Set until an update pass works it out from the children.
    SetFlagBit(true, CHILD_BOUND_BIT);
    SetExtraFlagBit(true, IS_NODE_BIT);
}

SgNode::~SgNode() {
    // Effects first, so that every effect's node list drops this node. Then the children lose
    // their parent pointer before the references go.
    DetachAllEffects();
    ReleaseChildren();
}

SgObject* SgNode::CreateObject() { return new SgNode; }

void SgNode::ReleaseChildren() {
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        // The back-pointer is cleared before RemoveAll drops the reference, so that a child held
        // elsewhere does not point at this node.
        if (SgAVObject* pkChild = m_kChildren.GetAt(i)) pkChild->m_pkParent = nullptr;
    }
    m_kChildren.RemoveAll();
}

bool SgNode::IsSelfOrAncestor(const SgAVObject* pkObject) const {
    // Walks the parent chain to the root, so the cost grows with the depth.
    for (const SgAVObject* pkNode = this; pkNode; pkNode = pkNode->GetParent()) {
        if (pkNode == pkObject) return true;
    }
    return false;
}

// ---- Children

void SgNode::AttachChild(SgAVObject* pkChild, bool bFirstAvailable) {
    // A node or one of its ancestors below itself would make the tree a loop that no pass ends.
    if (!pkChild || IsSelfOrAncestor(pkChild)) return;
    // Keeps the child alive while its former parent detaches it, which may drop that parent's
    // reference.
    const SgPointer<SgAVObject> spKeep = pkChild;
    // When the former parent is this node, the old slot is emptied first and the child then goes
    // into a new slot.
    if (pkChild->m_pkParent) pkChild->m_pkParent->DetachChild(pkChild);
    pkChild->m_pkParent = this;
    const int iIndex = bFirstAvailable ? m_kChildren.AddFirstEmpty(spKeep) : m_kChildren.Add(spKeep);
    // A negative index means no storage. The child has already left its former parent and so ends
    // in no node.
    if (iIndex < 0) pkChild->m_pkParent = nullptr;
}

SgPointer<SgAVObject> SgNode::DetachChild(SgAVObject* pkChild) {
    if (!pkChild) return nullptr;
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        // Compares pointers and detaches the first match only.
        if (m_kChildren.GetAt(i) == pkChild) return DetachChildAt(i);
    }
    return nullptr;
}

SgPointer<SgAVObject> SgNode::DetachChildAt(unsigned int uiIndex) {
    if (uiIndex >= m_kChildren.GetSize()) return nullptr;
    SgPointer<SgAVObject> spChild = m_kChildren.GetAt(uiIndex);
    if (!spChild) return nullptr;
    spChild->m_pkParent = nullptr;
    // Only a removal of the last slot changes the size. With size 3, detaching index 2 leaves size
    // 2, while detaching index 1 empties the slot and leaves size 3, so the other children keep
    // their indices.
    if (uiIndex + 1 == m_kChildren.GetSize()) {
        m_kChildren.RemoveAtAndFill(uiIndex);
    } else {
        m_kChildren.SetAt(uiIndex, nullptr);
    }
    return spChild;
}

SgPointer<SgAVObject> SgNode::SetAt(unsigned int uiIndex, SgAVObject* pkChild) {
    if (pkChild && IsSelfOrAncestor(pkChild)) return nullptr;
    // The array grows to index + grow-by, which must not wrap around.
    if (uiIndex > UINT_MAX - m_kChildren.GetGrowBy()) return nullptr;

    // A slot beyond the size has no former child.
    SgPointer<SgAVObject> spFormer = uiIndex < m_kChildren.GetSize() ? m_kChildren.GetAt(uiIndex) : nullptr;
    if (spFormer) spFormer->m_pkParent = nullptr;
    const SgPointer<SgAVObject> spChild = pkChild;
    if (pkChild) {
        // The child may already sit in another slot of this node; detaching it there empties that
        // slot first.
        if (pkChild->m_pkParent) pkChild->m_pkParent->DetachChild(pkChild);
        pkChild->m_pkParent = this;
    }
    // On failure both parent pointers are restored to what they were.
    if (m_kChildren.SetAtGrow(uiIndex, spChild) < 0) {
        // No storage: the slot keeps its former child.
        if (pkChild) pkChild->m_pkParent = nullptr;
        if (spFormer) spFormer->m_pkParent = this;
        return nullptr;
    }
    return spFormer;
}

// ---- Effects

bool SgNode::AttachEffect(SgDynamicEffect* pkEffect) {
    // Contains searches the list, so attaching costs more as a node gains effects.
    if (!pkEffect || m_kEffectList.Contains(pkEffect)) return false;
    m_kEffectList.AddHead(pkEffect);
    // The effect may already list this node, for instance after loading; the check keeps the entry
    // single.
    if (!pkEffect->m_kAffectedNodes.Contains(this)) pkEffect->m_kAffectedNodes.AddHead(this);
    return true;
}

bool SgNode::DetachEffect(SgDynamicEffect* pkEffect) {
    if (!pkEffect || !m_kEffectList.Contains(pkEffect)) return false;
    // Repeats until neither list holds the pair, so duplicate entries on either side are all
    // removed.
    do {
        m_kEffectList.Remove(pkEffect);
        pkEffect->m_kAffectedNodes.Remove(this);
    } while (m_kEffectList.Contains(pkEffect) || pkEffect->m_kAffectedNodes.Contains(this));
    return true;
}

bool SgNode::DetachAllEffects() {
    const bool bAny = !m_kEffectList.IsEmpty();
    while (!m_kEffectList.IsEmpty()) {
        // The head is taken afresh each time, because DetachEffect changes the list and a held
        // position would go stale.
        SgTList<SgDynamicEffect*>::Position pos = m_kEffectList.GetHeadPos();
        DetachEffect(m_kEffectList.GetNext(pos));
    }
    return bAny;
}

// ---- Update passes

void SgNode::MergeChildBounds() {
    // The first contributing child replaces the old world bound. With no contributor the bound is
    // left as it was and the bit is cleared.
    bool bAny = false;
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        const SgAVObject* pkChild = m_kChildren.GetAt(i);
        if (!pkChild || !pkChild->ContributesBound()) continue;
        if (bAny) {
            m_kWorldBound.Merge(pkChild->GetWorldBound());
        } else {
            m_kWorldBound = pkChild->GetWorldBound();
            bAny = true;
        }
    }
    SetFlagBit(bAny, CHILD_BOUND_BIT);
}

void SgNode::UpdateDownwardPass(float fTime, bool bUpdateControllers) {
    // NO_CONTROLLER_TIME skips only the controllers; the world data is still updated.
    if (bUpdateControllers && fTime != NO_CONTROLLER_TIME) {
        RunPropertyControllers(fTime);
        RunOwnControllers(fTime);
    }
    UpdateWorldData();
    // With no children the bit is cleared and the world bound is left untouched.
    if (m_kChildren.GetSize() == 0) {
        SetFlagBit(false, CHILD_BOUND_BIT);
        return;
    }

    // With NO_DESCENT_BIT the children are not updated, though their bounds are still merged.
    // FIXED_BOUND_BIT keeps the bound as it is but still counts contributors for the bit.
    const bool bDescend = !GetExtraFlagBit(NO_DESCENT_BIT);
    const bool bFixedBound = GetExtraFlagBit(FIXED_BOUND_BIT);
    bool bAny = false;
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        SgAVObject* pkChild = m_kChildren.GetAt(i);
        if (!pkChild) continue;
        if (bDescend) pkChild->UpdateDownwardPass(fTime, bUpdateControllers);
        if (!pkChild->ContributesBound()) continue;
        if (!bFixedBound) {
            if (bAny) {
                m_kWorldBound.Merge(pkChild->GetWorldBound());
            } else {
                m_kWorldBound = pkChild->GetWorldBound();
            }
        }
        bAny = true;
    }
    SetFlagBit(bAny, CHILD_BOUND_BIT);
}

void SgNode::UpdateWorldBound() {
    if (GetExtraFlagBit(FIXED_BOUND_BIT)) {
        // A fixed bound only moves by the change in world translation: a move from (0,0,0) to
        // (2,0,0) shifts the centre by 2 along x. Rotation and scale leave it alone.
        const SgPoint3 kOldTranslate = GetWorldTranslate();
        UpdateWorldData();
        m_kWorldBound.m_kCenter += GetWorldTranslate() - kOldTranslate;
        return;
    }
    MergeChildBounds();
}

void SgNode::UpdateUpwardPass() {
    UpdateWorldBound();
    // Recurses to the root, and each ancestor rebuilds its bound from its children.
    if (SgNode* pkParent = GetParent()) pkParent->UpdateUpwardPass();
}

void SgNode::UpdateModelBound() {
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        if (SgAVObject* pkChild = m_kChildren.GetAt(i)) pkChild->UpdateModelBound();
    }
    const SgTransform& kWorld = GetWorldTransform();
    // The world bound is pulled back through the world transform. With scale 2, translation
    // (4,0,0), no rotation, centre (6,0,0) and radius 2, the model bound gets centre (1,0,0) and
    // radius 1.
    const float fInvScale = 1.0f / kWorld.m_fScale;
    m_kModelBound.m_kCenter = kWorld.m_Rotate.TransposeTimes(m_kWorldBound.m_kCenter - kWorld.m_Translate) * fInvScale;
    m_kModelBound.m_fRadius = m_kWorldBound.m_fRadius * fInvScale;
}

void SgNode::UpdateControllers(float fTime) {
    // Unlike the downward pass, NO_CONTROLLER_TIME stops the whole subtree here.
    if (fTime == NO_CONTROLLER_TIME) return;
    RunPropertyControllers(fTime);
    RunOwnControllers(fTime);
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        if (SgAVObject* pkChild = m_kChildren.GetAt(i)) pkChild->UpdateControllers(fTime);
    }
}

void SgNode::SetSelectiveUpdateFlags(bool& bSelective, bool bTransforms, bool& bRigid) {
    bool bOwnTransform = false;
    // A transform controller on this node means that everything below it moves.
    for (SgTimeController* pkController = GetControllers(); pkController; pkController = pkController->GetNext()) {
        if (pkController->ChangesTransform()) bOwnTransform = true;
    }
    if (bOwnTransform) bTransforms = true;

    // The node is selective when transforms must be updated, when any child is selective or when
    // it has controllers of its own.
    bSelective = bTransforms;
    bRigid = true;
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        SgAVObject* pkChild = m_kChildren.GetAt(i);
        if (!pkChild) continue;
        bool bChildSelective = false;
        bool bChildRigid = true;
        // Each child learns whether something above it moves and reports its own pair of flags.
        pkChild->SetSelectiveUpdateFlags(bChildSelective, bTransforms, bChildRigid);
        if (bChildSelective) bSelective = true;
        if (!bChildRigid) bRigid = false;
    }
    const bool bPropertyControllers = HasPropertyControllers();
    if (bPropertyControllers || GetControllers()) bSelective = true;

    SetFlagBit(bSelective, SELECTIVE_UPDATE_BIT);
    SetFlagBit(bTransforms, SELECTIVE_TRANSFORMS_BIT);
    SetFlagBit(bPropertyControllers, SELECTIVE_PROP_CONTROLLERS_BIT);
    SetFlagBit(bRigid, SELECTIVE_RIGID_BIT);
    // The node's own bit keeps what its children say; its parent sees that the node moves.
    if (bOwnTransform) bRigid = false;
}

// Reached only for nodes marked selective. Each marked child then takes the rigid or the selected
// pass according to its bits.
void SgNode::UpdateSelectedDownwardPass(float fTime) {
    if (GetFlagBit(SELECTIVE_PROP_CONTROLLERS_BIT)) RunPropertyControllers(fTime);
    RunOwnControllers(fTime);
    if (GetFlagBit(SELECTIVE_TRANSFORMS_BIT)) UpdateWorldData();

    bool bAny = false;
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        SgAVObject* pkChild = m_kChildren.GetAt(i);
        if (!pkChild) continue;
        if (pkChild->GetFlagBit(SELECTIVE_UPDATE_BIT)) {
            // A rigid subtree gets its bound from its stored model bound instead of merging its
            // children.
            if (pkChild->GetFlagBit(SELECTIVE_RIGID_BIT)) {
                pkChild->UpdateRigidDownwardPass(fTime);
            } else {
                pkChild->UpdateSelectedDownwardPass(fTime);
            }
        }
        // Children that were not updated still give their current bounds.
        if (!pkChild->ContributesBound()) continue;
        if (bAny) {
            m_kWorldBound.Merge(pkChild->GetWorldBound());
        } else {
            m_kWorldBound = pkChild->GetWorldBound();
            bAny = true;
        }
    }
    SetFlagBit(bAny, CHILD_BOUND_BIT);
}

void SgNode::UpdateRigidDownwardPass(float fTime) {
    if (GetFlagBit(SELECTIVE_PROP_CONTROLLERS_BIT)) RunPropertyControllers(fTime);
    RunOwnControllers(fTime);
    if (GetFlagBit(SELECTIVE_TRANSFORMS_BIT)) {
        UpdateWorldData();
        // The world bound is the model bound carried by the new world transform, so the children's
        // bounds need no merge.
        m_kWorldBound.Transform(m_kModelBound, GetWorldTransform());
    }
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        SgAVObject* pkChild = m_kChildren.GetAt(i);
        // Unmarked children keep their last state.
        if (pkChild && pkChild->GetFlagBit(SELECTIVE_UPDATE_BIT)) pkChild->UpdateRigidDownwardPass(fTime);
    }
}

// ---- Forwarding operations

void SgNode::ApplyTransform(const SgMatrix3& kRotate, const SgPoint3& kTranslate, bool bInParentSpace) {
    SgMatrix3 kChildRotate = kRotate;
    SgPoint3 kChildTranslate = kTranslate;
    // Conjugates the change by the node's local transform, so the children receive the same motion
    // in this node's frame. With no local rotation, scale 2, T=(1,0,0) and a move of (4,0,0), the
    // children get (2,0,0). The node itself is not moved.
    if (bInParentSpace) {
        const SgTransform& kLocal = GetLocalTransform();
        const SgMatrix3& R = kLocal.m_Rotate;
        const SgPoint3& T = kLocal.m_Translate;
        kChildRotate = R.TransposeTimes(kRotate * R);
        kChildTranslate = R.TransposeTimes(kRotate * T + kTranslate - T) / kLocal.m_fScale;
    }
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        if (SgAVObject* pkChild = m_kChildren.GetAt(i)) pkChild->ApplyTransform(kChildRotate, kChildTranslate, true);
    }
}

// Each expansion passes the call to every filled slot; the node itself has no geometry to handle.
#define SG_NODE_FORWARD(operation)                                              \
    void SgNode::operation() {                                                  \
        for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {              \
            if (SgAVObject* pkChild = m_kChildren.GetAt(i)) pkChild->operation(); \
        }                                                                       \
    }
SG_NODE_FORWARD(CreateWorldVertices)
SG_NODE_FORWARD(UpdateWorldVertices)
SG_NODE_FORWARD(DestroyWorldVertices)
SG_NODE_FORWARD(CreateWorldNormals)
SG_NODE_FORWARD(UpdateWorldNormals)
SG_NODE_FORWARD(DestroyWorldNormals)
SG_NODE_FORWARD(DestroyOBBTree)
#undef SG_NODE_FORWARD

void SgNode::UpdateWorldABV() {
    // The base class first, then each child.
    SgAVObject::UpdateWorldABV();
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        if (SgAVObject* pkChild = m_kChildren.GetAt(i)) pkChild->UpdateWorldABV();
    }
}

// ---- Collision and pick

bool SgNode::TestCollisions(float fTimeStep, SgCollisionRecord* pkRecord0, SgCollisionRecord* pkRecord1) {
    // Nothing to traverse against: no other side.
    if (!pkRecord0 || !pkRecord1 || !pkRecord1->m_pkCurrent) return false;
    // The pair carries out the traversal against record 1's object.
    SgCollisionPair kPair(fTimeStep, pkRecord0, pkRecord1);
    return kPair.TestCollisions();
}

int SgNode::FindCollisions(float fTimeStep, SgCollisionRecord* pkRecord0, SgCollisionRecord* pkRecord1) {
    if (!pkRecord0 || !pkRecord1 || !pkRecord1->m_pkCurrent) return 0;
    SgCollisionPair kPair(fTimeStep, pkRecord0, pkRecord1);
    return kPair.FindCollisions();
}

bool SgNode::FindIntersections(const SgPoint3& kOrigin, const SgPoint3& kDirection, SgPick& kPick) {
    // When the pick observes the app-cull flag, an app-culled node hides its whole subtree.
    if (kPick.m_bObserveAppCullFlag && GetAppCulled()) return false;
    if (!GetWorldBound().TestRay(kOrigin, kDirection)) return false;
    const bool bFirstOnly = kPick.m_ePickType == SgPick::FIND_FIRST;
    // A first-only bound test records this node itself and does not descend.
    if (kPick.m_eIntersectType == SgPick::BOUND_INTERSECT && bFirstOnly) {
        return kPick.AddRecord(this) != nullptr;
    }

    // The search stops early only when unsorted, since sorting needs every hit.
    const bool bStopAtFirst = bFirstOnly && kPick.m_eSortType == SgPick::NO_SORT;
    bool bFound = false;
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        SgAVObject* pkChild = m_kChildren.GetAt(i);
        if (!pkChild || !pkChild->FindIntersections(kOrigin, kDirection, kPick)) continue;
        bFound = true;
        // Checks the results list rather than the child's return value.
        if (bStopAtFirst && kPick.GetResults().GetEffectiveSize() > 0) return true;
    }
    return bFound;
}

void SgNode::CreateOBBTree(int iSplitThreshold) {
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        if (SgAVObject* pkChild = m_kChildren.GetAt(i)) pkChild->CreateOBBTree(iSplitThreshold);
    }
}

SgAVObject* SgNode::GetObjectByName(const char* pcName) {
    // This node's own name is checked first, then the children depth-first in slot order. A null
    // name is still passed to the base, but the children are not searched.
    if (SgAVObject* pkFound = SgAVObject::GetObjectByName(pcName)) return pkFound;
    if (!pcName) return nullptr;
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        SgAVObject* pkChild = m_kChildren.GetAt(i);
        if (!pkChild) continue;
        if (SgAVObject* pkFound = pkChild->GetObjectByName(pcName)) return pkFound;
    }
    return nullptr;
}

SgFadeProperty* SgNode::GetFadeProperty() const { return m_spFadeProperty; }

void SgNode::SetFadeProperty(SgFadeProperty* pkProperty) { m_spFadeProperty = pkProperty; }

// ---- Render state

void SgNode::UpdatePropertiesDownward(SgPropertyState* pkParentState) {
    // Held in m_spFadeProperty, so the fade stays valid until the next update.
    const SgPointer<SgPropertyState> spState = PushLocalProperties(pkParentState, true);
    m_spFadeProperty = spState ? spState->GetFade() : nullptr;
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        // Held: the child may be detached by whatever it runs.
        const SgPointer<SgAVObject> spChild = m_kChildren.GetAt(i);
        if (spChild) spChild->UpdatePropertiesDownward(spState);
    }
}

SgPointer<SgDynamicEffectState> SgNode::PushLocalEffects(SgDynamicEffectState* pkParentState, bool bCopy) {
    // Without effects the parent's state passes through and nothing is allocated.
    if (m_kEffectList.IsEmpty()) return pkParentState;
    SgPointer<SgDynamicEffectState> spState;
    if (!pkParentState) {
        spState = new SgDynamicEffectState;
    } else if (bCopy) {
        spState = new SgDynamicEffectState(*pkParentState);
    } else {
        spState = pkParentState;
    }
    // A null allocation falls back to the parent's state.
    if (!spState) return pkParentState;
    SgTList<SgDynamicEffect*>::Position pos = m_kEffectList.GetHeadPos();
    while (pos) {
        SgDynamicEffect* pkEffect = m_kEffectList.GetNext(pos);
        // Adds in list order from the head and stops at the first null entry.
        if (!pkEffect) break;
        spState->AddEffect(pkEffect);
    }
    return spState;
}

SgPointer<SgDynamicEffectState> SgNode::GatherEffectState() {
    // Recursion works from the root down. With bCopy false, each level adds to the state created
    // by the topmost node that has effects.
    SgPointer<SgDynamicEffectState> spState = GetParent() ? GetParent()->GatherEffectState() : nullptr;
    return PushLocalEffects(spState, false);
}

void SgNode::UpdateEffectsDownward(SgDynamicEffectState* pkParentState) {
    // A copy, so that sibling subtrees do not see this node's effects.
    const SgPointer<SgDynamicEffectState> spState = PushLocalEffects(pkParentState, true);
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        const SgPointer<SgAVObject> spChild = m_kChildren.GetAt(i);
        if (spChild) spChild->UpdateEffectsDownward(spState);
    }
}

// ---- Culling

void SgNode::OnVisible(SgCamera* pkCamera) {
    // A cleared bit means no child contributes a bound, so there is nothing to cull.
    if (!GetFlagBit(CHILD_BOUND_BIT)) return;
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        const SgPointer<SgAVObject> spChild = m_kChildren.GetAt(i);
        if (spChild) spChild->Cull(pkCamera);
    }
}

// ---- Cloning

SgObject* SgNode::CreateClone() {
    SgNode* pkClone = new SgNode;
    CopyMembers(pkClone);
    return pkClone;
}

void SgNode::CopyMembers(SgNode* pkClone) {
    SgAVObject::CopyMembers(pkClone);
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        SgAVObject* pkChild = m_kChildren.GetAt(i);
        if (!pkChild) continue;
        // A class that cannot be copied answers with the object itself, which must stay here.
        SgAVObject* pkChildClone = SgDynamicCast<SgAVObject>(pkChild->CreateClone());
        // The clone keeps the same slot index, so empty slots stay where they are, and SetAt makes
        // the node clone its parent.
        if (pkChildClone && pkChildClone != pkChild) pkClone->SetAt(i, pkChildClone);
    }
}

void SgNode::ProcessClone() {
    SgAVObject::ProcessClone();
    // When this node has no clone, the effects are attached to the node itself.
    SgNode* pkClone = SgDynamicCast<SgNode>(LookupClone(this));
    if (!pkClone) pkClone = this;

    SgTArray<SgDynamicEffect*> kEffects(4, 4);
    CollectEffects(m_kEffectList, kEffects);
    // Collected first and walked backwards, because AttachEffect adds at the head. For A,B,C the
    // attaches go C, B, A and rebuild A,B,C.
    for (unsigned int i = kEffects.GetSize(); i > 0; --i) {
        SgDynamicEffect* pkEffect = kEffects.GetAt(i - 1);
        SgDynamicEffect* pkEffectClone = SgDynamicCast<SgDynamicEffect>(LookupClone(pkEffect));
        pkClone->AttachEffect(pkEffectClone ? pkEffectClone : pkEffect);
    }

    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        if (SgAVObject* pkChild = m_kChildren.GetAt(i)) pkChild->ProcessClone();
    }
}

// ---- Scene-file record

void SgNode::LoadBinary(SgStream& kStream) {
    SgAVObject::LoadBinary(kStream);
    // Two id sets, children then effects; LinkObject resolves them in the same order.
    kStream.ReadMultipleLinkIDs();
    kStream.ReadMultipleLinkIDs();
}

void SgNode::LinkObject(SgStream& kStream) {
    SgAVObject::LinkObject(kStream);

    // The first set of ids, the children.
    const unsigned int uiChildCount = kStream.GetNumberOfLinkIDs();
    ReleaseChildren();
    // Sized up front, so SetAt does not grow the array slot by slot.
    m_kChildren.SetSize(uiChildCount);
    for (unsigned int i = 0; i < uiChildCount; ++i) {
        SgAVObject* pkChild = kStream.GetObjectFromLinkID<SgAVObject>();
        // Linking it here would make a loop, so the slot is left empty.
        if (pkChild && IsSelfOrAncestor(pkChild)) {
            // The file's tree is a loop.
            kStream.MarkDamaged();
            pkChild = nullptr;
        }
        // An unresolved id leaves an empty slot at the same index.
        SetAt(i, pkChild);
    }

    // Newer files store the effects tail first. Reading C,B,A with AddHead builds A,B,C; older
    // files store them in order and are appended.
    const bool bAppend = kStream.GetFileVersion() <= VERSION_LAST_NODE_TAIL_LINKS;
    for (unsigned int i = kStream.GetNumberOfLinkIDs(); i > 0; --i) {
        SgDynamicEffect* pkEffect = kStream.GetObjectFromLinkID<SgDynamicEffect>();
        // Ids that resolve to no effect are skipped.
        if (!pkEffect) continue;
        if (bAppend) {
            if (!m_kEffectList.Contains(pkEffect)) m_kEffectList.AddTail(pkEffect);
            if (!pkEffect->m_kAffectedNodes.Contains(this)) pkEffect->m_kAffectedNodes.AddTail(this);
        } else {
            if (!m_kEffectList.Contains(pkEffect)) m_kEffectList.AddHead(pkEffect);
            if (!pkEffect->m_kAffectedNodes.Contains(this)) pkEffect->m_kAffectedNodes.AddHead(this);
        }
    }
}

bool SgNode::RegisterStreamables(SgStream& kStream) {
    // A false from the base stops here, so the children and effects are not visited.
    if (!SgAVObject::RegisterStreamables(kStream)) return false;
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        if (SgAVObject* pkChild = m_kChildren.GetAt(i)) pkChild->RegisterStreamables(kStream);
    }
    SgTList<SgDynamicEffect*>::Position pos = m_kEffectList.GetHeadPos();
    while (pos) {
        if (SgDynamicEffect* pkEffect = m_kEffectList.GetNext(pos)) pkEffect->RegisterStreamables(kStream);
    }
    return true;
}

void SgNode::CompactChildren() {
    // Nothing to do when no slot is empty.
    const unsigned int uiCount = m_kChildren.GetEffectiveSize();
    if (uiCount == m_kChildren.GetSize()) return;
    unsigned int uiTarget = 0;
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        // Held, because emptying slot i would otherwise drop the last reference before the move.
        // Slots [A, -, B] become [A, B] with size 2.
        const SgPointer<SgAVObject> spChild = m_kChildren.GetAt(i);
        if (!spChild) continue;
        if (i != uiTarget) {
            m_kChildren.SetAt(i, nullptr);
            m_kChildren.SetAt(uiTarget, spChild);
        }
        ++uiTarget;
    }
    m_kChildren.SetSize(uiCount);
}

void SgNode::SaveBinary(SgStream& kStream) {
    SgAVObject::SaveBinary(kStream);

    CompactChildren();
    // Counted after compaction, so no empty slots are written.
    kStream.WriteU32(m_kChildren.GetSize());
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) kStream.SaveLinkID(m_kChildren.GetAt(i));

    SgTArray<SgDynamicEffect*> kEffects(4, 4);
    CollectEffects(m_kEffectList, kEffects);
    kStream.WriteU32(kEffects.GetSize());
    // The version decides the order and must match the one LinkObject reads.
    if (kStream.GetFileVersion() <= VERSION_LAST_NODE_TAIL_LINKS) {
        for (unsigned int i = 0; i < kEffects.GetSize(); ++i) kStream.SaveLinkID(kEffects.GetAt(i));
    } else {
        for (unsigned int i = kEffects.GetSize(); i > 0; --i) kStream.SaveLinkID(kEffects.GetAt(i - 1));
    }
}

bool SgNode::IsEqual(const SgObject* pkObject) const {
    if (!SgAVObject::IsEqual(pkObject)) return false;
    const SgNode* pkOther = SgDynamicCast<SgNode>(pkObject);
    if (!pkOther) return false;
    if (ContributesBound() != pkOther->ContributesBound()) return false;
    if (m_kChildren.GetSize() != pkOther->m_kChildren.GetSize()) return false;
    for (unsigned int i = 0; i < m_kChildren.GetSize(); ++i) {
        const SgAVObject* pkChild = m_kChildren.GetAt(i);
        const SgAVObject* pkOtherChild = pkOther->m_kChildren.GetAt(i);
        // Empty slots must match slot by slot.
        if (!pkChild || !pkOtherChild) {
            if (pkChild || pkOtherChild) return false;
            continue;
        }
        if (!pkChild->IsEqual(pkOtherChild)) return false;
    }

    // The effects are compared pairwise in list order.
    if (m_kEffectList.GetSize() != pkOther->m_kEffectList.GetSize()) return false;
    SgTList<SgDynamicEffect*>::Position pos = m_kEffectList.GetHeadPos();
    SgTList<SgDynamicEffect*>::Position posOther = pkOther->m_kEffectList.GetHeadPos();
    while (pos && posOther) {
        const SgDynamicEffect* pkEffect = m_kEffectList.GetNext(pos);
        const SgDynamicEffect* pkOtherEffect = pkOther->m_kEffectList.GetNext(posOther);
        if (!pkEffect->IsEqual(pkOtherEffect)) return false;
    }
    return true;
}

void SgNode::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgAVObject::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(SgViewerString("m_bVisual", ContributesBound()));
    int iIndex = 0;
    SgTList<SgDynamicEffect*>::Position pos = m_kEffectList.GetHeadPos();
    while (pos) {
        const SgDynamicEffect* pkEffect = m_kEffectList.GetNext(pos);
        char acName[32];
        // Names run effect[0], effect[1] and so on, cut to fit 32 bytes.
        snprintf(acName, sizeof acName, "effect[%d]", iIndex++);
        kStrings.Add(SgViewerString(acName, static_cast<const void*>(pkEffect)));
    }
}
