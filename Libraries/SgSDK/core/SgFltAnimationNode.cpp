/*
 * Implements the flip-book switch. On each visible pass, the time of the last update is mapped to
 * a child slot, and the switch then draws that child. The period is saved after the switch record.
 * Bounce is held in a flag bit rather than a field.
 */
#include "Libraries/SgSDK/core/SgFltAnimationNode.h"

#include <cmath>

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"

SG_IMPLEMENT_RTTI(SgFltAnimationNode, SgSwitchNode);

SgFltAnimationNode::SgFltAnimationNode() { SetFlagBit(false, BOUNCE_BIT); }

SgFltAnimationNode::~SgFltAnimationNode() = default;

SgObject* SgFltAnimationNode::CreateObject() { return new SgFltAnimationNode; }

// Example with 4 children and period 2 at time 5.5: the remainder is 1.5. Without bounce, 1.5 × 4
// / 2 = 3, so child 3. With bounce, 1.5 is past the half period and becomes 0.5, and 0.5 × 8 / 2
// gives child 2.
void SgFltAnimationNode::SetIndexFromTime(float fTime) {
    const unsigned int uiCount = GetChildCount();
    const float fPeriod = m_fPeriod;
    if (uiCount == 0 || !(fPeriod > 0.0f)) return;
    float fX = std::fmod(fTime, fPeriod);
    // fmod keeps the sign of the time, so a negative time is wrapped forward: -0.5 with period 2
    // becomes 1.5.
    if (fX < 0.0f) fX += fPeriod;
    if (GetBounce()) {
        if (fX > fPeriod * 0.5f) fX = fPeriod - fX;
        fX *= static_cast<float>(2 * uiCount);
    } else {
        fX *= static_cast<float>(uiCount);
    }
    const float fIndex = fX / fPeriod;
    // Not a number (from an infinite time) shows the first child rather than an undefined one.
    unsigned int uiIndex = fIndex >= 0.0f ? static_cast<unsigned int>(std::fmin(fIndex, static_cast<float>(uiCount))) : 0;
    // The index reaches the child count at the bouncing midpoint, where fX equals the period, so
    // it is clamped to the last child.
    if (uiIndex > uiCount - 1) uiIndex = uiCount - 1;
    m_iIndex = static_cast<int>(uiIndex);
}

void SgFltAnimationNode::OnVisible(SgCamera* pkCamera) {
    SetIndexFromTime(GetUpdateTime());
    SgSwitchNode::OnVisible(pkCamera);
}

void SgFltAnimationNode::AttachChild(SgAVObject* pkChild, bool bFirstAvailable) {
    SgSwitchNode::AttachChild(pkChild, bFirstAvailable);
    if (GetChildCount() == 1) m_iIndex = 0;
}

SgPointer<SgAVObject> SgFltAnimationNode::SetAt(unsigned int uiIndex, SgAVObject* pkChild) {
    SgPointer<SgAVObject> spFormer = SgSwitchNode::SetAt(uiIndex, pkChild);
    if (GetChildCount() == 1) m_iIndex = 0;
    return spFormer;
}

// ---- Cloning and comparison

SgObject* SgFltAnimationNode::CreateClone() {
    SgFltAnimationNode* pkClone = new SgFltAnimationNode;
    CopyMembers(pkClone);
    pkClone->m_fPeriod = m_fPeriod;
    return pkClone;
}

bool SgFltAnimationNode::IsEqual(const SgObject* pkObject) const {
    if (!SgSwitchNode::IsEqual(pkObject)) return false;
    const SgFltAnimationNode* pkOther = SgDynamicCast<SgFltAnimationNode>(pkObject);
    // Bounce is compared through its flag bit together with the period.
    return pkOther && m_fPeriod == pkOther->m_fPeriod && GetBounce() == pkOther->GetBounce();
}

void SgFltAnimationNode::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgSwitchNode::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(SgViewerString("m_fPeriod", m_fPeriod));
    kStrings.Add(SgViewerString("m_bBounce", GetBounce()));
}

// ---- Scene-file record

void SgFltAnimationNode::LoadBinary(SgStream& kStream) {
    SgSwitchNode::LoadBinary(kStream);
    m_fPeriod = kStream.ReadF32();
}

void SgFltAnimationNode::SaveBinary(SgStream& kStream) {
    SgSwitchNode::SaveBinary(kStream);
    kStream.WriteF32(m_fPeriod);
}
