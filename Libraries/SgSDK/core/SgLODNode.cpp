/*
 * Implements a level-of-detail switch. Each child slot has a near and far range in model units.
 * Updating world data turns them into squared world distances. The visible pass picks the highest
 * slot whose range holds the camera's adjusted squared distance from the world center. Ranges live
 * in their own VeskMem array, so their count can differ from the slot count. Saving first drops
 * the ranges of empty slots. Collisions follow either the active child or every child, depending
 * on the update-only-active setting.
 */
#include "Libraries/SgSDK/core/SgLODNode.h"

#include <cstdint>
#include <new>

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/vesksupport2/VeskMem.h"

SG_IMPLEMENT_RTTI(SgLODNode, SgSwitchNode);

namespace {

// Returns null for a count of 0 or when the byte count would overflow size_t; each entry is
// constructed in place.
SgLODNode::Range* AllocateRanges(unsigned int uiCount) {
    if (uiCount == 0) return nullptr;
    if (uiCount > SIZE_MAX / sizeof(SgLODNode::Range)) return nullptr;
    auto* pkRanges = static_cast<SgLODNode::Range*>(VeskMem::AllocObject(sizeof(SgLODNode::Range) * uiCount));
    if (pkRanges) {
        for (unsigned int i = 0; i < uiCount; ++i) new (pkRanges + i) SgLODNode::Range();
    }
    return pkRanges;
}

}  // namespace

SgLODNode::SgLODNode() {
    m_iIndex = 0;
    SetRangeCount(1);
}

SgLODNode::~SgLODNode() { ReplaceRanges(nullptr, 0); }

SgObject* SgLODNode::CreateObject() { return new SgLODNode; }

// Takes ownership of pkRanges, which comes from AllocateRanges or is null, and frees the former
// array.
void SgLODNode::ReplaceRanges(Range* pkRanges, unsigned int uiCount) {
    VeskMem::FreeObject(m_pkRanges);
    m_pkRanges = pkRanges;
    m_uiRangeCount = uiCount;
}

// Builds the new array first and copies the shared prefix. Growing from 3 to 5 ranges keeps the
// first 3 and default-constructs 2. A failed allocation returns false and leaves the old ranges; a
// count of 0 empties them.
bool SgLODNode::SetRangeCount(unsigned int uiCount) {
    Range* pkRanges = AllocateRanges(uiCount);
    if (uiCount && !pkRanges) return false;
    for (unsigned int i = 0; i < uiCount && i < m_uiRangeCount; ++i) pkRanges[i] = m_pkRanges[i];
    ReplaceRanges(pkRanges, uiCount);
    return true;
}

void SgLODNode::SetRange(unsigned int uiIndex, float fNear, float fFar) {
    if (uiIndex >= m_uiRangeCount) return;
    m_pkRanges[uiIndex].m_fNear = fNear;
    m_pkRanges[uiIndex].m_fFar = fFar;
}

// ---- Update and drawing

void SgLODNode::UpdateWorldData() {
    SgSwitchNode::UpdateWorldData();
    const SgTransform& kWorld = GetWorldTransform();
    // The center is scaled, rotated and then translated. Squared world ranges let the visible pass
    // compare without a square root: with scale 2, near 10 and far 50 become 400 and 10000.
    m_kWorldCenter = kWorld.m_Translate + kWorld.m_Rotate * (kWorld.m_fScale * m_kCenter);
    for (unsigned int i = 0; i < m_uiRangeCount; ++i) {
        Range& kRange = m_pkRanges[i];
        const float fNear = kRange.m_fNear * kWorld.m_fScale;
        const float fFar = kRange.m_fFar * kWorld.m_fScale;
        kRange.m_fWorldNearSqr = fNear * fNear;
        kRange.m_fWorldFarSqr = fFar * fFar;
    }
}

void SgLODNode::FollowWhileHidden() {
    // Only when update-only-active is set and no child is chosen (index -1). The center and ranges
    // are refreshed, and the world bound is moved by however far the world translation changed
    // during that refresh.
    if (!GetUpdateOnlyActive() || m_iIndex >= 0) return;
    const SgPoint3 kFormer = GetWorldTranslate();
    UpdateWorldData();
    SgBound kBound = GetWorldBound();
    kBound.m_kCenter += GetWorldTranslate() - kFormer;
    SetWorldBound(kBound);
}

void SgLODNode::UpdateDownwardPass(float fTime, bool bUpdateControllers) {
    SgSwitchNode::UpdateDownwardPass(fTime, bUpdateControllers);
    FollowWhileHidden();
}

void SgLODNode::UpdateSelectedDownwardPass(float fTime) {
    SgSwitchNode::UpdateSelectedDownwardPass(fTime);
    FollowWhileHidden();
}

void SgLODNode::UpdateRigidDownwardPass(float fTime) {
    SgSwitchNode::UpdateRigidDownwardPass(fTime);
    FollowWhileHidden();
}

int SgLODNode::ChooseIndex(float fDistanceSqr) const {
    // Walks from the last slot down, so the highest slot wins where ranges overlap. Slots without
    // a range are skipped. Ranges are half-open: with world squares [0,400) and [400,10000), a
    // squared distance of 400 picks slot 1. No match gives -1, so no child is chosen.
    for (unsigned int i = GetArrayCount(); i > 0; --i) {
        const unsigned int uiSlot = i - 1;
        if (uiSlot >= m_uiRangeCount) continue;
        const Range& kRange = m_pkRanges[uiSlot];
        if (kRange.m_fWorldNearSqr <= fDistanceSqr && fDistanceSqr < kRange.m_fWorldFarSqr) {
            return static_cast<int>(uiSlot);
        }
    }
    return -1;
}

void SgLODNode::OnVisible(SgCamera* pkCamera) {
    const float fAdjust = pkCamera->GetLODAdjust();
    // The adjust factor is squared because the distance is squared: an adjust of 2 at distance 10
    // gives 400.
    const float fDistanceSqr = (m_kWorldCenter - pkCamera->GetWorldTranslate()).SqrLength() * (fAdjust * fAdjust);
    m_iIndex = ChooseIndex(fDistanceSqr);
    SgSwitchNode::OnVisible(pkCamera);
}

// ---- Collisions

bool SgLODNode::TestCollisions(float fTimeStep, SgCollisionRecord* pkRecord0, SgCollisionRecord* pkRecord1) {
    if (GetUpdateOnlyActive()) return TestChild(fTimeStep, GetActiveChild(), pkRecord0, pkRecord1);
    for (unsigned int i = 0; i < GetArrayCount(); ++i) {
        SgAVObject* pkChild = GetAt(i);
        if (pkChild && TestChild(fTimeStep, pkChild, pkRecord0, pkRecord1)) return true;
    }
    return false;
}

int SgLODNode::FindCollisions(float fTimeStep, SgCollisionRecord* pkRecord0, SgCollisionRecord* pkRecord1) {
    if (GetUpdateOnlyActive()) return FindChild(fTimeStep, GetActiveChild(), pkRecord0, pkRecord1);
    for (unsigned int i = 0; i < GetArrayCount(); ++i) {
        SgAVObject* pkChild = GetAt(i);
        // The first child reporting 1 ends the search; any other result moves on to the next
        // child.
        if (pkChild && FindChild(fTimeStep, pkChild, pkRecord0, pkRecord1) == 1) return 1;
    }
    return 0;
}

// ---- Cloning and comparison

SgObject* SgLODNode::CreateClone() {
    SgLODNode* pkClone = new SgLODNode;
    CopyMembers(pkClone);
    pkClone->m_kCenter = m_kCenter;
    // If the clone's array cannot be allocated, the clone keeps the single default range from its
    // constructor.
    if (pkClone->SetRangeCount(m_uiRangeCount)) {
        for (unsigned int i = 0; i < m_uiRangeCount; ++i) pkClone->m_pkRanges[i] = m_pkRanges[i];
    }
    return pkClone;
}

bool SgLODNode::IsEqual(const SgObject* pkObject) const {
    if (!SgSwitchNode::IsEqual(pkObject)) return false;
    const SgLODNode* pkOther = SgDynamicCast<SgLODNode>(pkObject);
    // Only the model-unit ranges are compared; the squared world values are derived from them.
    if (!pkOther || m_kCenter != pkOther->m_kCenter || m_uiRangeCount != pkOther->m_uiRangeCount) return false;
    for (unsigned int i = 0; i < m_uiRangeCount; ++i) {
        if (m_pkRanges[i].m_fNear != pkOther->m_pkRanges[i].m_fNear ||
            m_pkRanges[i].m_fFar != pkOther->m_pkRanges[i].m_fFar) {
            return false;
        }
    }
    return true;
}

void SgLODNode::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgSwitchNode::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(SgViewerFormat("%s = (%g,%g,%g)", "m_kCenter", m_kCenter.x, m_kCenter.y, m_kCenter.z));
    for (unsigned int i = 0; i < m_uiRangeCount; ++i) {
        const Range& kRange = m_pkRanges[i];
        kStrings.Add(SgViewerFormat("N=%g,WN^2=%g,F=%g,WF^2=%g", kRange.m_fNear, kRange.m_fWorldNearSqr, kRange.m_fFar,
                                    kRange.m_fWorldFarSqr));
    }
}

// ---- Scene-file record

void SgLODNode::LoadBinary(SgStream& kStream) {
    SgSwitchNode::LoadBinary(kStream);
    m_kCenter.LoadBinary(kStream);
    const unsigned int uiCount = kStream.ReadU32();
    // The count comes from the file: it must fit in what remains before storage is taken for it.
    if (!kStream.CheckRemaining(uiCount, 2 * sizeof(float))) {
        // A count that does not fit in the remaining bytes leaves the node with no ranges.
        ReplaceRanges(nullptr, 0);
        return;
    }
    Range* pkRanges = AllocateRanges(uiCount);
    // A count that fits but cannot be allocated marks the stream damaged and also leaves no
    // ranges.
    if (uiCount && !pkRanges) {
        kStream.MarkDamaged();
        ReplaceRanges(nullptr, 0);
        return;
    }
    for (unsigned int i = 0; i < uiCount; ++i) {
        pkRanges[i].m_fNear = kStream.ReadF32();
        pkRanges[i].m_fFar = kStream.ReadF32();
    }
    ReplaceRanges(pkRanges, uiCount);
}

// Changes the node itself: range i is kept only when slot i holds a child. With 3 slots, children
// in slots 0 and 2, and 4 ranges, ranges 0, 2 and 3 remain. If allocation fails, the ranges stay
// as they were.
void SgLODNode::CompactRanges() {
    const unsigned int uiSlots = GetArrayCount();
    // Nothing to drop when every slot holds a child.
    if (GetChildCount() == uiSlots) return;
    Range* pkRanges = AllocateRanges(m_uiRangeCount);
    if (!pkRanges) return;
    unsigned int uiCount = 0;
    for (unsigned int i = 0; i < m_uiRangeCount; ++i) {
        // Ranges beyond the slots belong to no child yet and stay behind the others.
        if (i >= uiSlots || GetAt(i)) pkRanges[uiCount++] = m_pkRanges[i];
    }
    ReplaceRanges(pkRanges, uiCount);
}

void SgLODNode::SaveBinary(SgStream& kStream) {
    // Compaction comes first so that the count written matches the ranges that follow it.
    CompactRanges();
    SgSwitchNode::SaveBinary(kStream);
    m_kCenter.SaveBinary(kStream);
    kStream.WriteU32(m_uiRangeCount);
    for (unsigned int i = 0; i < m_uiRangeCount; ++i) {
        kStream.WriteF32(m_pkRanges[i].m_fNear);
        kStream.WriteF32(m_pkRanges[i].m_fFar);
    }
}
