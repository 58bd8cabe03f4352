/*
 * Moves a scene node through its frames item by item. Each scroll becomes one animation from the
 * old item's frame to the new item's frame, played by the object's own manager over the scroll
 * time. A scroll node property hands the node to that manager.
 */
#include "menu/controls/CVeskMenuFrameScroll.h"

#include <limits>

#include "game/objects/CVeskGameFrameInfo.h"

namespace {
// Frame counts and item counts come from the designer's INI text.
int32_t FrameOf(int64_t iFramesPerItem, int64_t iItem) {
    // The product is taken in 64 bits and then clamped to the int32 range: 1000 frames per item at
    // item 3000000 gives 3000000000, which becomes 2147483647.
    const int64_t iFrame = iFramesPerItem * iItem;
    if (iFrame > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (iFrame < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(iFrame);
}
}  // namespace

CVeskMenuFrameScroll::CVeskMenuFrameScroll(HoldRule eHoldRule)
    : m_spScrollManager(new CVeskMenuAnimationManager), m_eHoldRule(eHoldRule) {}

CVeskMenuFrameScroll::~CVeskMenuFrameScroll() { ClearScroll(); }

CVeskMenuAnimation* CVeskMenuFrameScroll::MakeScrollAnimation(int32_t iFromValue, int32_t iToValue) const {
    const int32_t iFrom = GetScrollPosition(iFromValue);
    const int32_t iTo = GetScrollPosition(iToValue);
    const int32_t iWrap = GetScrollWrapCount();
    int64_t iStartItem = iFrom;
    int64_t iEndItem = iTo;
    // Only a real scroll crosses the end: with one item, item 0 is also the last, and its hold
    // would otherwise sweep over the whole extra item in a loop.
    if (iWrap > 0 && iFrom != iTo) {
        // With 4 items, moving from 0 to 3 starts at item 4, the extra item past the end, so the
        // node runs from 4 to 3 instead of across every item; moving from 3 to 0 ends at 4.
        if (iFrom == 0 && iTo == iWrap - 1) iStartItem = iWrap;
        else if (iFrom == iWrap - 1 && iTo == 0) iEndItem = iWrap;
    }
    const int64_t iFramesPerItem = GetScrollFramesPerItem();
    return new CVeskMenuAnimation(VeskString(), FrameOf(iFramesPerItem, iStartItem), FrameOf(iFramesPerItem, iEndItem),
                                  GetScrollTime());
}

void CVeskMenuFrameScroll::SetScrollNode(SgAVObject* pkNode) {
    if (m_spScrollManager.IsValid()) m_spScrollManager->SetSceneNode(pkNode);
}

float CVeskMenuFrameScroll::UpdateScroll(const CVeskGameFrameInfo& kInfo) {
    return m_spScrollManager.IsValid() ? m_spScrollManager->Update(kInfo) : 0.0f;
}

void CVeskMenuFrameScroll::ClearScroll() {
    if (m_spScrollManager.IsValid()) m_spScrollManager->ClearAnimations();
}

CVeskMenuPropertyScrollNode::~CVeskMenuPropertyScrollNode() = default;

bool CVeskMenuPropertyScrollNode::ApplyValue(const SgPointer<SgNode>& spNode) {
    // Does nothing when the owner is not also a CVeskMenuFrameScroll.
    if (auto* pkScroll = dynamic_cast<CVeskMenuFrameScroll*>(GetOwner())) pkScroll->SetScrollNode(spNode.Get());
    return true;
}
