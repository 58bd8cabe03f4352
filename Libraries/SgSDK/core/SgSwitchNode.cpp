/*
 * A scene node that, while its update-only-active flag is set (the constructor sets it), updates,
 * culls, picks and collides only the child in slot m_iIndex, where -1 means none. With the flag
 * clear, each override defers to SgNode. Update passes raise m_uiRevision and record, per slot,
 * the revision at which that slot's child was last updated. Culling compares the two and brings a
 * stale active child up to date with the stored time. Attaching, detaching and replacing a child
 * reset the revision and clear that slot's entry, so the new occupant counts as stale.
 */
#include "Libraries/SgSDK/core/SgSwitchNode.h"

#include "Libraries/SgSDK/core/SgCollisionRecord.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/geometry/SgPick.h"

SG_IMPLEMENT_RTTI(SgSwitchNode, SgNode);

namespace {

// The query's side for a child: same root and settings, the child as the object tested.
SgCollisionRecord SwitchChildRecord(const SgCollisionRecord& kParent, SgAVObject* pkChild) {
    return SgCollisionRecord(kParent.m_pkRoot, pkChild, kParent.maxDepth, kParent.splitThreshold);
}

}  // namespace

SgSwitchNode::SgSwitchNode() { SetFlagBit(true, UPDATE_ONLY_ACTIVE_BIT); }

SgSwitchNode::~SgSwitchNode() = default;

SgObject* SgSwitchNode::CreateObject() { return new SgSwitchNode; }

// Null when the index is negative or past the slot array.
SgAVObject* SgSwitchNode::GetActiveChild() const {
    if (m_iIndex < 0 || static_cast<unsigned int>(m_iIndex) >= GetArrayCount()) return nullptr;
    return GetAt(static_cast<unsigned int>(m_iIndex));
}

// ---- Children

void SgSwitchNode::ChildrenChanged() { m_uiRevision = 1; }

// A cleared entry reads 0, which differs from m_uiRevision once ChildrenChanged has set it to 1 or
// a later pass has raised it; trimming the last entry keeps the array no longer than needed.
void SgSwitchNode::ClearChildRevision(unsigned int uiIndex) {
    // Entries beyond the array read as 0 already.
    if (uiIndex >= m_kChildRevisions.GetSize()) return;
    if (uiIndex + 1 == m_kChildRevisions.GetSize()) {
        m_kChildRevisions.RemoveAtAndFill(uiIndex);
    } else {
        m_kChildRevisions.SetAt(uiIndex, 0);
    }
}

// Grows the array as needed, so any slot index can be recorded.
void SgSwitchNode::MarkChildUpdated(unsigned int uiIndex) { m_kChildRevisions.SetAtGrow(uiIndex, m_uiRevision); }

// Clamps the index to the new child count: with three children showing slot 2, detaching one moves
// the index to 1, and detaching the only child leaves -1.
void SgSwitchNode::AfterDetach(unsigned int uiIndex) {
    ChildrenChanged();
    ClearChildRevision(uiIndex);
    const int iCount = static_cast<int>(GetChildCount());
    if (m_iIndex >= iCount) m_iIndex = iCount - 1;
}

void SgSwitchNode::AttachChild(SgAVObject* pkChild, bool bFirstAvailable) {
    SgNode::AttachChild(pkChild, bFirstAvailable);
    // The base refused the child if the child's parent is not this node.
    if (!pkChild || pkChild->GetParent() != this) return;
    ChildrenChanged();
    // The slot's entry is kept in step with the slot the child went to.
    for (unsigned int i = 0; i < GetArrayCount(); ++i) {
        if (GetAt(i) == pkChild) {
            ClearChildRevision(i);
            break;
        }
    }
}

// Goes through DetachChildAt so that the index and revision bookkeeping run.
SgPointer<SgAVObject> SgSwitchNode::DetachChild(SgAVObject* pkChild) {
    if (!pkChild) return nullptr;
    for (unsigned int i = 0; i < GetArrayCount(); ++i) {
        if (GetAt(i) == pkChild) return DetachChildAt(i);
    }
    return nullptr;
}

SgPointer<SgAVObject> SgSwitchNode::DetachChildAt(unsigned int uiIndex) {
    SgPointer<SgAVObject> spChild = SgNode::DetachChildAt(uiIndex);
    // A null result leaves the bookkeeping untouched.
    if (spChild) AfterDetach(uiIndex);
    return spChild;
}

SgPointer<SgAVObject> SgSwitchNode::SetAt(unsigned int uiIndex, SgAVObject* pkChild) {
    SgPointer<SgAVObject> spFormer = SgNode::SetAt(uiIndex, pkChild);
    // Runs even when the new child is null or the same, so the slot is marked stale either way.
    ChildrenChanged();
    ClearChildRevision(uiIndex);
    return spFormer;
}

// ---- Update passes

void SgSwitchNode::TakeActiveChildBound(const SgAVObject* pkChild, bool bCopyAlways) {
    // Copies the child's bound when it contributes, or whenever bCopyAlways is set;
    // CHILD_BOUND_BIT records only whether it contributes, and a null child clears the bit.
    const bool bContributes = pkChild && pkChild->ContributesBound();
    if (pkChild && (bContributes || bCopyAlways)) SetWorldBound(pkChild->GetWorldBound());
    SetFlagBit(bContributes, CHILD_BOUND_BIT);
}

void SgSwitchNode::UpdateDownwardPass(float fTime, bool bUpdateControllers) {
    // Time and controller flag are kept for OnVisible, which may update the active child later.
    m_fUpdateTime = fTime;
    m_bUpdateControllers = bUpdateControllers;
    if (!GetUpdateOnlyActive()) {
        SgNode::UpdateDownwardPass(fTime, bUpdateControllers);
        return;
    }

    // Raised before the index check, so every recorded child revision goes stale even when nothing
    // is shown.
    ++m_uiRevision;
    if (m_iIndex < 0) return;
    // Unlike the other passes, the controllers run whatever the time says.
    if (bUpdateControllers) {
        RunPropertyControllers(fTime);
        RunOwnControllers(fTime);
    }
    UpdateWorldData();
    const SgPointer<SgAVObject> spChild = GetActiveChild();
    if (!spChild) return;
    spChild->UpdateDownwardPass(fTime, bUpdateControllers);
    // Recorded at the raised revision, so OnVisible will not update this child again before the
    // next pass.
    MarkChildUpdated(static_cast<unsigned int>(m_iIndex));
    TakeActiveChildBound(spChild, true);
}

void SgSwitchNode::UpdateSelectedDownwardPass(float fTime) {
    m_fUpdateTime = fTime;
    if (!GetUpdateOnlyActive()) {
        SgNode::UpdateSelectedDownwardPass(fTime);
        return;
    }
    UpdateActiveChildSelectively(fTime, false);
}

void SgSwitchNode::UpdateRigidDownwardPass(float fTime) {
    m_fUpdateTime = fTime;
    if (!GetUpdateOnlyActive()) {
        SgNode::UpdateRigidDownwardPass(fTime);
        return;
    }
    UpdateActiveChildSelectively(fTime, true);
}

void SgSwitchNode::UpdateActiveChildSelectively(float fTime, bool bRigidPass) {
    ++m_uiRevision;
    if (m_iIndex < 0) return;
    // Property controllers run here only when flagged for the selective pass, but the node's own
    // controllers always run.
    if (GetFlagBit(SELECTIVE_PROP_CONTROLLERS_BIT)) RunPropertyControllers(fTime);
    RunOwnControllers(fTime);
    UpdateWorldData();
    const SgPointer<SgAVObject> spChild = GetActiveChild();
    if (!spChild) return;
    // A child without the selective flag is not updated, yet it is still marked updated and still
    // supplies the bound.
    if (spChild->GetFlagBit(SELECTIVE_UPDATE_BIT)) {
        // A rigid subtree stays on the rigid pass.
        if (bRigidPass || spChild->GetFlagBit(SELECTIVE_RIGID_BIT)) {
            spChild->UpdateRigidDownwardPass(fTime);
        } else {
            spChild->UpdateSelectedDownwardPass(fTime);
        }
    }
    MarkChildUpdated(static_cast<unsigned int>(m_iIndex));
    TakeActiveChildBound(spChild, true);
}

void SgSwitchNode::UpdateControllers(float fTime) {
    if (!GetUpdateOnlyActive()) {
        SgNode::UpdateControllers(fTime);
        return;
    }
    if (m_iIndex < 0) return;
    RunPropertyControllers(fTime);
    RunOwnControllers(fTime);
    // Only the shown child's controllers run.
    if (SgAVObject* pkChild = GetActiveChild()) pkChild->UpdateControllers(fTime);
}

void SgSwitchNode::UpdateWorldBound() {
    if (!GetUpdateOnlyActive()) {
        SgNode::UpdateWorldBound();
        return;
    }
    // false: a shown child that adds no bound leaves the switch's bound as it was.
    TakeActiveChildBound(GetActiveChild(), false);
}

void SgSwitchNode::SetSelectiveUpdateFlags(bool& bSelective, bool bTransforms, bool& bRigid) {
    SgNode::SetSelectiveUpdateFlags(bSelective, bTransforms, bRigid);
    // The shown child may change at any time, so the switch always needs its selective pass.
    bSelective = true;
    SetFlagBit(true, SELECTIVE_UPDATE_BIT);
}

// ---- Culling

void SgSwitchNode::OnVisible(SgCamera* pkCamera) {
    const SgPointer<SgAVObject> spChild = GetActiveChild();
    if (!spChild) return;
    const unsigned int uiIndex = static_cast<unsigned int>(m_iIndex);
    // A stale child is updated with the time and controller flag of the last full downward pass,
    // then culled.
    if (GetChildRevision(uiIndex) != m_uiRevision) {
        MarkChildUpdated(uiIndex);
        spChild->UpdateDownwardPass(m_fUpdateTime, m_bUpdateControllers);
    }
    spChild->Cull(pkCamera);
}

// ---- Picking and collisions

bool SgSwitchNode::FindIntersections(const SgPoint3& kOrigin, const SgPoint3& kDirection, SgPick& kPick) {
    if (kPick.m_bObserveAppCullFlag && GetAppCulled()) return false;

    const SgBound& kBound = GetWorldBound();
    const SgPoint3 kDiff = kOrigin - kBound.m_kCenter;
    // Ray and sphere rejection: fC > 0 means the origin lies outside the bound, fB >= 0 means the
    // ray points away, and a·c > b² means no real root. For example, a unit sphere at the origin
    // with a ray from (3,0,0) going (-1,0,0) gives fC 8 and fB -3, and 1·8 < 9, so it passes.
    const float fC = kDiff.SqrLength() - kBound.m_fRadius * kBound.m_fRadius;
    if (fC > 0.0f) {
        const float fB = kDirection.Dot(kDiff);
        if (fB >= 0.0f) return false;
        if (kDirection.Dot(kDirection) * fC > fB * fB) return false;
    }

    // A first-hit bound query is satisfied by this node's own bound, without descending into the
    // child.
    if (kPick.m_eIntersectType == SgPick::BOUND_INTERSECT && kPick.m_ePickType == SgPick::FIND_FIRST) {
        return kPick.AddRecord(this) != nullptr;
    }

    SgAVObject* pkChild = GetActiveChild();
    // Only the active child is tested; hidden children are never picked.
    return pkChild && pkChild->FindIntersections(kOrigin, kDirection, kPick);
}

bool SgSwitchNode::TestChild(float fTimeStep, SgAVObject* pkChild, SgCollisionRecord* pkRecord0,
                             SgCollisionRecord* pkRecord1) {
    // The other side must have an object to receive the query.
    if (!pkChild || !pkRecord0 || !pkRecord1 || !pkRecord1->m_pkCurrent) return false;
    // The sides are swapped: the other record's object is asked, with itself first and the active
    // child second.
    SgCollisionRecord kChild = SwitchChildRecord(*pkRecord0, pkChild);
    return pkRecord1->m_pkCurrent->TestCollisions(fTimeStep, pkRecord1, &kChild);
}

int SgSwitchNode::FindChild(float fTimeStep, SgAVObject* pkChild, SgCollisionRecord* pkRecord0,
                            SgCollisionRecord* pkRecord1) {
    if (!pkChild || !pkRecord0 || !pkRecord1 || !pkRecord1->m_pkCurrent) return 0;
    SgCollisionRecord kChild = SwitchChildRecord(*pkRecord0, pkChild);
    return pkRecord1->m_pkCurrent->FindCollisions(fTimeStep, pkRecord1, &kChild);
}

bool SgSwitchNode::TestCollisions(float fTimeStep, SgCollisionRecord* pkRecord0, SgCollisionRecord* pkRecord1) {
    if (!GetUpdateOnlyActive()) return SgNode::TestCollisions(fTimeStep, pkRecord0, pkRecord1);
    return TestChild(fTimeStep, GetActiveChild(), pkRecord0, pkRecord1);
}

int SgSwitchNode::FindCollisions(float fTimeStep, SgCollisionRecord* pkRecord0, SgCollisionRecord* pkRecord1) {
    if (!GetUpdateOnlyActive()) return SgNode::FindCollisions(fTimeStep, pkRecord0, pkRecord1);
    return FindChild(fTimeStep, GetActiveChild(), pkRecord0, pkRecord1);
}

// ---- Cloning and comparison

SgObject* SgSwitchNode::CreateClone() {
    SgSwitchNode* pkClone = new SgSwitchNode;
    CopyMembers(pkClone);
    return pkClone;
}

void SgSwitchNode::CopyMembers(SgSwitchNode* pkClone) {
    SgNode::CopyMembers(pkClone);
    pkClone->m_iIndex = m_iIndex;
}

bool SgSwitchNode::IsEqual(const SgObject* pkObject) const {
    if (!SgNode::IsEqual(pkObject)) return false;
    const SgSwitchNode* pkOther = SgDynamicCast<SgSwitchNode>(pkObject);
    // The update-only-active flag is compared as well as the index.
    return pkOther && m_iIndex == pkOther->m_iIndex && GetUpdateOnlyActive() == pkOther->GetUpdateOnlyActive();
}

void SgSwitchNode::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgNode::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(SgViewerString("m_iIndex", m_iIndex));
    kStrings.Add(SgViewerString("m_bUpdateOnlyActive", GetUpdateOnlyActive()));
}

// ---- Scene-file record

void SgSwitchNode::LoadBinary(SgStream& kStream) {
    SgNode::LoadBinary(kStream);
    // Read after the node record, the order in which SaveBinary writes it.
    m_iIndex = kStream.ReadI32();
}

void SgSwitchNode::LinkObject(SgStream& kStream) {
    // The children are set one by one, which may move the index (a flip book shows its first
    // child); the file's index stands.
    const int iIndex = m_iIndex;
    SgNode::LinkObject(kStream);
    m_iIndex = iIndex;
    // An index naming no slot is kept but marks the stream damaged: with 3 slots, index 3 fails,
    // while -1 and 0 to 2 pass.
    if (!IndexFitsSlots(m_iIndex, GetArrayCount())) kStream.MarkDamaged();
}

void SgSwitchNode::SaveBinary(SgStream& kStream) {
    // The node record moves the children down over empty slots; the index must move with the
    // shown child, or the saved node (and this one) would show another.
    const bool bCompacts = GetChildCount() != GetArrayCount();
    const SgAVObject* pkShown = GetActiveChild();
    SgNode::SaveBinary(kStream);
    if (bCompacts) {
        // Searches the compacted slots for the child shown before saving: slots [A, empty, B]
        // showing 2 become [A, B], and B is found at 1; if nothing was shown, the index stays -1.
        m_iIndex = -1;
        for (unsigned int i = 0; i < GetArrayCount(); ++i) {
            if (pkShown && GetAt(i) == pkShown) m_iIndex = static_cast<int>(i);
        }
        // The children were moved behind this node's back: every one is due for an update.
        ChildrenChanged();
        m_kChildRevisions.RemoveAll();
    }
    // An index naming no slot shows nothing, as -1 does, and readers refuse it.
    kStream.WriteI32(IndexFitsSlots(m_iIndex, GetArrayCount()) ? m_iIndex : -1);
}

bool SgSwitchNode::IndexFitsSlots(int iIndex, unsigned int uiSlots) {
    if (iIndex == -1) return true;
    if (iIndex < 0) return false;
    // A new detail node shows slot 0 before it has any child.
    return static_cast<unsigned int>(iIndex) < uiSlots || (iIndex == 0 && uiSlots == 0);
}
