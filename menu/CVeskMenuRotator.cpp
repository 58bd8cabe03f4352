/*
 * Turns a menu node about a fixed unit axis at a steady rate, always on top of the rotation the
 * node had when its properties were read. The type builds the rotator for a scene node and updates
 * it after the object that carries it. Until SetupFromProperties has run, period and axis are
 * zero, so Update only passes on to the base node.
 */
#include "menu/CVeskMenuRotator.h"

#include <cmath>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/objects/CVeskGameLevel.h"

constinit const SgRuntimeType CVeskMenuRotator::ms_RTTI("CVeskMenuRotator", &CVeskMenuNode::ms_RTTI);

CVeskMenuRotator::CVeskMenuRotator(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskMenuNode(kName, pkType) {}

CVeskMenuRotator::~CVeskMenuRotator() = default;

void CVeskMenuRotator::SetupFromProperties(CVeskIniSection* pkSection) {
    // Taken before the section check, so even without a section the stored base matches the node.
    if (SgAVObject* pkNode = GetNode()) m_kInitialRotation = pkNode->GetRotate();
    if (!pkSection) return;
    // Whole hundredths: an entry of 250 gives a period of 2.5 time units per turn.
    m_fPeriod = static_cast<float>(pkSection->GetIntOrAdd("RotationPeriod", 0)) * 0.01f;
    const SgPoint3 kAxis(static_cast<float>(pkSection->GetIntOrAdd("RotationVectorX", 0)) * 0.01f,
                         static_cast<float>(pkSection->GetIntOrAdd("RotationVectorY", 0)) * 0.01f,
                         static_cast<float>(pkSection->GetIntOrAdd("RotationVectorZ", 0)) * 0.01f);
    const float fLength = std::sqrt(kAxis.SqrLength());
    // A unit axis for MakeRotation: (300, 0, 400) hundredths is (3, 0, 4), length 5, so the axis
    // is (0.6, 0, 0.8).
    m_kAxis = fLength > 0.0f ? kAxis * (1.0f / fLength) : SgPoint3(0.0f, 0.0f, 0.0f);
}

void CVeskMenuRotator::Update(const CVeskGameFrameInfo& kInfo) {
    SgAVObject* pkNode = GetNode();
    // About the zero axis the rotation would scale the node by the cosine and flip it every half
    // turn: such a rotator stands still, as one without a period does.
    const bool bHasAxis = m_kAxis.SqrLength() > 0.0f;
    if (pkNode && m_fPeriod > 0.0f && bHasAxis) {
        constexpr float kTwoPi = 6.2831855f;
        SgMatrix3 kRotation;
        // The angle comes from the absolute time and is not summed from frame to frame, so it
        // never drifts. With period 2.5 and time 5 it is 4π, two whole turns.
        kRotation.MakeRotation(kInfo.m_fTime * kTwoPi / m_fPeriod, m_kAxis);
        // Built from the stored base each frame and not from the node's current rotation, so the
        // turns do not pile up.
        pkNode->SetRotate(kRotation * m_kInitialRotation);
        pkNode->Update(0.0f);
    }
    CVeskMenuNode::Update(kInfo);
}

CVeskMenuRotatorType::~CVeskMenuRotatorType() = default;

CVeskGameObject* CVeskMenuRotatorType::CreateObject(CVeskGameObjectDescription kDescription) {
    SgNode* pkNode = kDescription.m_spNode;
    if (!pkNode) return nullptr;
    CVeskRCPtr<CVeskIniFile> spParsed;
    VeskString kName;
    CVeskIniFile* pkIni = DescribeNode(kDescription, "Rotator%d", spParsed, kName);
    auto* pkRotator = new CVeskMenuRotator(kName, this);
    // The node goes in first, because the rotator's property setup takes its initial rotation from
    // GetNode().
    pkRotator->SetNode(pkNode);
    pkRotator->ReadProperties(pkIni);
    // Turned inside whatever carries it: its window or control moves it first.
    pkRotator->SetUpdateParent(FindParentGameObject(pkNode));
    return pkRotator;
}
