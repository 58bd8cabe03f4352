/*
 * Manages the two-way links between a dynamic effect and the nodes it affects. It also keeps the
 * effect states cached below those nodes in step when links are removed. Attaching links both the
 * effect's list and the node's list. Detaching all nodes also walks each former subtree and takes
 * the effect out of every effect state it finds. Loading and saving carry an affected-node list
 * only for files older than 4.1.0.0.
 */
#include "Libraries/SgSDK/render/SgDynamicEffect.h"

#include <cstdio>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgSceneState.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/render/SgDynamicEffectState.h"

SG_IMPLEMENT_RTTI(SgDynamicEffect, SgAVObject);

namespace {
// Older files listed the affected nodes in the effect's record too.
constexpr unsigned int VERSION_NO_AFFECTED_LIST = SgMakeVersion(4, 1, 0, 0);
}  // namespace

// Each effect takes the next number from the scene-state counter, so indices differ between
// effects while that counter keeps counting. The visual bit is cleared here.
SgDynamicEffect::SgDynamicEffect(EffectType eType)
    : m_iIndex(SgSceneState::Get().m_iNextEffectIndex++), m_eEffectType(eType) {
    SetExtraFlagBit(false, VISUAL_BIT);
}

SgDynamicEffect::~SgDynamicEffect() { DetachAllAffectedNodes(); }

int SgDynamicEffect::GetTextureMode() const { return -1; }

void SgDynamicEffect::AttachAffectedNode(SgNode* pkNode) {
    if (!pkNode) return;
    // The Contains checks keep duplicates out of both lists, so attaching the same node twice
    // still leaves one link on each side.
    if (!m_kAffectedNodes.Contains(pkNode)) m_kAffectedNodes.AddHead(pkNode);
    if (!pkNode->m_kEffectList.Contains(this)) pkNode->m_kEffectList.AddHead(this);
}

void SgDynamicEffect::DetachAffectedNode(SgNode* pkNode) {
    if (!pkNode) return;
    m_kAffectedNodes.Remove(pkNode);
    pkNode->m_kEffectList.Remove(this);
}

void SgDynamicEffect::DetachAllAffectedNodes() {
    // The head is taken on every pass instead of walking the list, because Remove changes the list
    // while the loop runs.
    while (!m_kAffectedNodes.IsEmpty()) {
        SgTList<SgNode*>::Position pos = m_kAffectedNodes.GetHeadPos();
        SgNode* pkNode = m_kAffectedNodes.GetNext(pos);
        m_kAffectedNodes.Remove(pkNode);
        pkNode->m_kEffectList.Remove(this);
        // Null is passed as the parent state, so the node's own cached state is always eligible
        // for the removal.
        RemoveFromEffectStates(pkNode, this, nullptr);
    }
}

void SgDynamicEffect::RemoveFromEffectStates(SgAVObject* pkObject, SgDynamicEffect* pkEffect,
                                             SgDynamicEffectState* pkParentState) {
    if (!pkObject) return;
    SgDynamicEffectState* pkState = pkObject->GetEffectState();
    // A child that shares its parent's state pointer is skipped because that state was already
    // changed. A child with its own state is changed, and that state becomes the one compared
    // against further down.
    if (pkState && pkState != pkParentState) {
        pkState->RemoveEffect(pkEffect);
        pkParentState = pkState;
    }
    SgNode* pkNode = SgDynamicCast<SgNode>(pkObject);
    if (!pkNode) return;
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
        RemoveFromEffectStates(pkNode->GetAt(i), pkEffect, pkParentState);
    }
}

void SgDynamicEffect::CopyMembers(SgDynamicEffect* pkClone) {
    SgAVObject::CopyMembers(pkClone);
    pkClone->m_uiUserWord = m_uiUserWord;
    pkClone->m_uiRevision = m_uiRevision;
}

void SgDynamicEffect::LoadBinary(SgStream& kStream) {
    SgAVObject::LoadBinary(kStream);
    if (kStream.GetFileVersion() >= VERSION_NO_AFFECTED_LIST) return;
    const unsigned int uiCount = kStream.ReadU32();
    // If CheckRemaining rejects uiCount entries of 4 bytes, the list is left unread.
    if (!kStream.CheckRemaining(uiCount, 4)) return;
    // The link ids are read only to advance the stream; the links themselves are rebuilt from the
    // nodes' records.
    for (unsigned int i = 0; i < uiCount; ++i) kStream.ReadU32();
}

void SgDynamicEffect::SaveBinary(SgStream& kStream) {
    SgAVObject::SaveBinary(kStream);
    if (kStream.GetFileVersion() >= VERSION_NO_AFFECTED_LIST) return;
    // Writes the count, then one link id per node from head to tail, which is the layout
    // LoadBinary skips.
    kStream.WriteU32(m_kAffectedNodes.GetSize());
    SgTList<SgNode*>::Position pos = m_kAffectedNodes.GetHeadPos();
    while (pos) kStream.SaveLinkID(m_kAffectedNodes.GetNext(pos));
}

bool SgDynamicEffect::IsEqual(const SgObject* pkObject) const {
    if (!SgAVObject::IsEqual(pkObject)) return false;
    const SgDynamicEffect* pkOther = SgDynamicCast<SgDynamicEffect>(pkObject);
    // Only the numbers of affected nodes are compared, not which nodes they are.
    return pkOther && m_kAffectedNodes.GetSize() == pkOther->m_kAffectedNodes.GetSize();
}

void SgDynamicEffect::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgAVObject::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    int iIndex = 0;
    SgTList<SgNode*>::Position pos = m_kAffectedNodes.GetHeadPos();
    while (pos) {
        const SgNode* pkNode = m_kAffectedNodes.GetNext(pos);
        char acName[32];
        // Labels count from the head, so node[0] is the node attached most recently.
        snprintf(acName, sizeof acName, "node[%d]", iIndex++);
        kStrings.Add(SgViewerString(acName, static_cast<const void*>(pkNode)));
    }
}
