/*
 * Implements the stepping carousel. Actions compute a target item from "ItemCount" and "Looping",
 * and ScrollToItem reaches it by setting "CurrentItem" one neighbour at a time through StepTo.
 */
#include "menu/controls/CVeskMenuControlCarousel.h"

constinit const SgRuntimeType CVeskMenuControlCarousel::ms_RTTI("CVeskMenuControlCarousel",
                                                                &CVeskMenuControlInteractive::ms_RTTI);

CVeskMenuControlCarouselType::~CVeskMenuControlCarouselType() = default;

CVeskMenuControlCarousel::CVeskMenuControlCarousel(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskMenuControlInteractive(kName, pkType),
      m_spCurrentItem(new CVeskMenuPropertyInt("CurrentItem", 0, true)),
      m_spItemCount(new CVeskMenuPropertyInt("ItemCount", 1, false)),
      m_spLooping(new CVeskMenuPropertyBool("Looping", true, false)) {
    m_spCurrentItem->SetOwner(this);
    m_spItemCount->SetOwner(this);
    m_spLooping->SetOwner(this);
}

CVeskMenuControlCarousel::~CVeskMenuControlCarousel() = default;

VeskString CVeskMenuControlCarousel::GetStateName(int iWhich) const {
    const VeskString kState = CVeskMenuControlInteractive::GetStateName(iWhich);
    // An invisible copy keeps the base name without an item.
    if (!GetVisibleProperty()->Get(iWhich)) return kState;
    return VeskString::Format("%s_%s%d", kState.GetText(), "ITEM", static_cast<int>(m_spCurrentItem->Get(iWhich)));
}

// With five items and looping, MenuLeft from 0 gives 4 and MenuRight from 4 gives 0; without
// looping both stay put. With no items the target falls outside the range and nothing scrolls, yet
// the action is still consumed.
bool CVeskMenuControlCarousel::OnActionPressed(int iAction, bool bFlag) {
    // 64 bits: an item read from the designer's text may sit at the end of the 32-bit range.
    const int64_t iCount = m_spItemCount->Get(2);
    const bool bLooping = m_spLooping->Get(2);
    int64_t iTarget = m_spCurrentItem->Get(2);
    switch (iAction) {
    case MENU_ACTION_LEFT:
        if (--iTarget < 0) iTarget = bLooping ? iCount - 1 : 0;
        break;
    case MENU_ACTION_RIGHT:
        if (++iTarget >= iCount) iTarget = bLooping ? 0 : iCount - 1;
        break;
    case MENU_ACTION_UP: MoveWindowFocus(LINK_UP); return true;
    case MENU_ACTION_DOWN: MoveWindowFocus(LINK_DOWN); return true;
    default: return CVeskMenuControl::OnActionPressed(iAction, bFlag);
    }
    // The range check also keeps the 32-bit cast exact.
    if (iTarget >= 0 && iTarget < iCount) ScrollToItem(static_cast<int32_t>(iTarget));
    return true;
}

void CVeskMenuControlCarousel::StepTo(int32_t iItem) {
    if (iItem != m_spCurrentItem->Get(2)) m_spCurrentItem->Set(iItem);
}

void CVeskMenuControlCarousel::ScrollToItem(int32_t iTarget) {
    const int32_t n = m_spItemCount->Get(2);
    const int32_t c = m_spCurrentItem->Get(2);
    // The step loops below only end on items that exist.
    if (n <= 0 || iTarget < 0 || iTarget >= n) return;
    if (c < 0 || c >= n) {
        StepTo(iTarget);
        return;
    }
    const int32_t iDistance = iTarget > c ? iTarget - c : c - iTarget;
    // Worked case: with five items, current 1 and target 4, the direct distance is 3 against 2
    // across the end, so looping steps to 0 and then 4. A tie, such as four items going from 0 to
    // 2, goes the direct way.
    if (m_spLooping->Get(2) && n - iDistance < iDistance) {
        if (iTarget < c) {
            for (int32_t i = c + 1; i < n; ++i) StepTo(i);
            for (int32_t i = 0; i <= iTarget; ++i) StepTo(i);
        } else {
            for (int32_t i = c - 1; i >= 0; --i) StepTo(i);
            for (int32_t i = n - 1; i >= iTarget; --i) StepTo(i);
        }
        return;
    }
    if (iTarget > c) {
        for (int32_t i = c + 1; i <= iTarget; ++i) StepTo(i);
    } else {
        for (int32_t i = c - 1; i >= iTarget; --i) StepTo(i);
    }
}
