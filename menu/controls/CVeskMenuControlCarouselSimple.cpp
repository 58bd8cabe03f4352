/*
 * Implements a carousel that scrolls through its items by frames. Besides the interactive
 * properties it owns the carousel node, the current item, frames per item, item count, looping and
 * scroll time, and it drives the scroll base from its own Update. Actions go through the shared
 * chooser step, and a pointer press can pick an item through its pointer text.
 */
#include "menu/controls/CVeskMenuControlCarouselSimple.h"

#include "menu/text/CVeskMenuPointerText.h"

constinit const SgRuntimeType CVeskMenuControlCarouselSimple::ms_RTTI("CVeskMenuControlCarouselSimple",
                                                                      &CVeskMenuControlInteractive::ms_RTTI);

CVeskMenuAnimationCarouselRef::~CVeskMenuAnimationCarouselRef() = default;
CVeskMenuPropertyCarousel::~CVeskMenuPropertyCarousel() = default;
CVeskMenuPropertyCarouselItem::~CVeskMenuPropertyCarouselItem() = default;
CVeskMenuControlCarouselSimpleType::~CVeskMenuControlCarouselSimpleType() = default;

CVeskMenuControlCarouselSimple::CVeskMenuControlCarouselSimple(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskMenuControlInteractive(kName, pkType),
      CVeskMenuFrameScroll(HOLD_SILENT),
      m_spCarousel(new CVeskMenuPropertyCarousel("Carousel", SgPointer<SgNode>(), false)),
      m_spCurrentItem(new CVeskMenuPropertyCarouselItem("CurrentItem", 0, true)),
      m_spFramesPerItem(new CVeskMenuPropertyInt("FramesPerItem", 1, false)),
      m_spItemCount(new CVeskMenuPropertyInt("ItemCount", 1, false)),
      m_spLooping(new CVeskMenuPropertyBool("Looping", true, false)),
      m_spScrollTime(new CVeskMenuPropertyFloat("ScrollTime", 0.1f, false)) {
    m_spCarousel->SetOwner(this);
    m_spCurrentItem->SetOwner(this);
    m_spFramesPerItem->SetOwner(this);
    m_spItemCount->SetOwner(this);
    m_spLooping->SetOwner(this);
    m_spScrollTime->SetOwner(this);
    m_spCurrentItem->QueueStateAnimation(0);
}

CVeskMenuControlCarouselSimple::~CVeskMenuControlCarouselSimple() { ClearScroll(); }

// Five looping items give 5; without looping, or with no items, the count is 0.
int32_t CVeskMenuControlCarouselSimple::GetScrollWrapCount() const {
    return m_spLooping->Get(2) && m_spItemCount->Get(2) > 0 ? m_spItemCount->Get(2) : 0;
}

void CVeskMenuControlCarouselSimple::Update(const CVeskGameFrameInfo& kInfo) {
    if (GetAnimationManager()) GetAnimationManager()->Update(kInfo);
    UpdateScroll(kInfo);
    // Calling the node's Update directly updates the animation manager once per frame rather than
    // again through CVeskMenuControl::Update. The scroll advances after the animations.
    CVeskMenuNode::Update(kInfo);
}

void CVeskMenuControlCarouselSimple::DetachRelations() {
    // The scroll is cleared before the relations go, as it also is on destruction.
    ClearScroll();
    CVeskMenuControlInteractive::DetachRelations();
}

bool CVeskMenuControlCarouselSimple::OnActionPressed(int iAction, bool bFlag) {
    const int64_t iCount = m_spItemCount->Get(2);
    int64_t i = m_spCurrentItem->Get(2);
    const char* pcClick = nullptr;
    // Actions the chooser step does not take fall through to focus moves and the window. A taken
    // action has already updated i and pcClick.
    if (!StepChooserItem(iAction, iCount, m_spLooping->Get(2), i, pcClick)) {
        switch (iAction) {
        case MENU_ACTION_UP: MoveWindowFocus(LINK_UP); return true;
        case MENU_ACTION_DOWN: MoveWindowFocus(LINK_DOWN); return true;
        default: return CVeskMenuControl::OnActionPressed(iAction, bFlag);
        }
    }
    if (i >= 0 && i < iCount) m_spCurrentItem->Set(static_cast<int32_t>(i));
    QueueChooserClick(pcClick);
    return true;
}

bool CVeskMenuControlCarouselSimple::OnPointerPressed() {
    int32_t iItem = 0;
    // An item outside the range, or the current item, changes nothing, but the control still takes
    // the focus.
    if (CVeskMenuPointerText::ReadInt(this, "Item", iItem) && iItem >= 0 && iItem < m_spItemCount->Get(2) &&
        iItem != m_spCurrentItem->Get(2))
        m_spCurrentItem->Set(iItem);
    SetFocus(true);
    return false;
}
