/*
 * OnVisible sets the renderer's accumulator according to the sorting mode around the subtree's
 * SgNode culling, then puts the saved one back. The node's accumulator is cloned with it and
 * compared by value. It is written as a link id: LoadBinary reads only the id, and LinkObject
 * resolves it once every record exists.
 */
#include "Libraries/SgSDK/core/SgSortAdjustNode.h"

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgRenderer.h"

SG_IMPLEMENT_RTTI(SgSortAdjustNode, SgNode);

SgSortAdjustNode::SgSortAdjustNode() = default;

SgSortAdjustNode::~SgSortAdjustNode() = default;

SgObject* SgSortAdjustNode::CreateObject() { return new SgSortAdjustNode; }

void SgSortAdjustNode::OnVisible(SgCamera* pkCamera) {
    // Without a camera or renderer there is no accumulator to swap, so the subtree is culled as a
    // plain SgNode.
    SgRenderer* pkRenderer = pkCamera ? pkCamera->GetRenderer() : nullptr;
    if (!pkRenderer) {
        SgNode::OnVisible(pkCamera);
        return;
    }
    // Held: the subtree's culling may replace the renderer's accumulator.
    const SgPointer<SgAccumulator> spSaved = pkRenderer->GetAccumulator();
    switch (m_uiSortingMode) {
    case ACCUMULATE_OFF:
        pkRenderer->SetAccumulator(nullptr);
        SgNode::OnVisible(pkCamera);
        break;
    case ACCUMULATE_OWN: {
        // The local reference keeps the accumulator alive through the subtree's culling even if
        // the member is changed.
        const SgPointer<SgAccumulator> spOwn = m_spAccumulator;
        pkRenderer->SetAccumulator(spOwn);
        // With no accumulator, or one that declines to start, the subtree is drawn at once as in
        // ACCUMULATE_OFF; FinishAccumulating runs only after a successful start.
        if (spOwn && spOwn->StartAccumulating(pkCamera)) {
            SgNode::OnVisible(pkCamera);
            spOwn->FinishAccumulating();
        } else {
            pkRenderer->SetAccumulator(nullptr);
            SgNode::OnVisible(pkCamera);
        }
        break;
    }
    // ACCUMULATE_INHERIT and any unknown value leave the renderer's accumulator as it is.
    default:
        SgNode::OnVisible(pkCamera);
        break;
    }
    // The saved accumulator is restored in every mode, including the early-return paths above.
    pkRenderer->SetAccumulator(spSaved);
}

// ---- Cloning and comparison

SgObject* SgSortAdjustNode::CreateClone() {
    SgSortAdjustNode* pkClone = new SgSortAdjustNode;
    CopyMembers(pkClone);
    pkClone->m_uiSortingMode = m_uiSortingMode;
    // The clone gets its own copy of the accumulator rather than sharing it.
    if (m_spAccumulator) pkClone->m_spAccumulator = SgDynamicCast<SgAccumulator>(m_spAccumulator->CreateClone());
    return pkClone;
}

bool SgSortAdjustNode::IsEqual(const SgObject* pkObject) const {
    if (!SgNode::IsEqual(pkObject)) return false;
    const SgSortAdjustNode* pkOther = SgDynamicCast<SgSortAdjustNode>(pkObject);
    if (!pkOther || m_uiSortingMode != pkOther->m_uiSortingMode) return false;
    // Two absent accumulators are equal; one present and one absent are not.
    if (!m_spAccumulator || !pkOther->m_spAccumulator) return !m_spAccumulator && !pkOther->m_spAccumulator;
    return m_spAccumulator->IsEqual(pkOther->m_spAccumulator);
}

// ---- Scene-file record

void SgSortAdjustNode::LoadBinary(SgStream& kStream) {
    SgNode::LoadBinary(kStream);
    // The order must match SaveBinary: node record, mode, then the link id, which the stream keeps
    // for LinkObject.
    m_uiSortingMode = kStream.ReadU32();
    kStream.ReadLinkID();
}

void SgSortAdjustNode::LinkObject(SgStream& kStream) {
    SgNode::LinkObject(kStream);
    // The accumulator is resolved from the id that LoadBinary read.
    m_spAccumulator = kStream.GetObjectFromLinkID<SgAccumulator>();
}

bool SgSortAdjustNode::RegisterStreamables(SgStream& kStream) {
    if (!SgNode::RegisterStreamables(kStream)) return false;
    // The accumulator is registered after the node, so it gets a record of its own and a link id
    // for SaveBinary.
    if (m_spAccumulator) m_spAccumulator->RegisterStreamables(kStream);
    return true;
}

void SgSortAdjustNode::SaveBinary(SgStream& kStream) {
    SgNode::SaveBinary(kStream);
    kStream.WriteU32(m_uiSortingMode);
    kStream.SaveLinkID(m_spAccumulator);
}
