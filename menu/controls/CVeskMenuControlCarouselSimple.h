#pragma once
// "ControlCarouselSimple": chooses one of "ItemCount" items with MenuLeft and MenuRight and shows
// it by scrolling a separate "Carousel" node, "FramesPerItem" frames an item, with a carousel
// manager of its own (CVeskMenuFrameScroll). Its state names do not carry the item: a press plays
// "ClickLeft" or "ClickRight" and the state again on the control's own manager, even at the end of
// a carousel that does not loop. The car selection uses it.
#include <cstdint>

#include "menu/controls/CVeskMenuControlInteractive.h"
#include "menu/controls/CVeskMenuFrameScroll.h"

// The scroll and the hold of "CurrentItem"; its holds are silent.
class CVeskMenuAnimationCarouselRef : public CVeskMenuAnimationScrollRef<int32_t> {
public:
    using CVeskMenuAnimationScrollRef<int32_t>::CVeskMenuAnimationScrollRef;
    ~CVeskMenuAnimationCarouselRef() override;
};

// "Carousel": its node becomes the carousel manager's scene node.
class CVeskMenuPropertyCarousel : public CVeskMenuPropertyScrollNode {
public:
    using CVeskMenuPropertyScrollNode::CVeskMenuPropertyScrollNode;
    ~CVeskMenuPropertyCarousel() override;
};

// "CurrentItem": changes queue on the carousel manager.
class CVeskMenuPropertyCarouselItem
    : public CVeskMenuPropertyScrollValue<int32_t, CVeskMenuAnimationCarouselRef, CVeskMenuPropertyInt> {
public:
    using CVeskMenuPropertyScrollValue<int32_t, CVeskMenuAnimationCarouselRef, CVeskMenuPropertyInt>::CVeskMenuPropertyScrollValue;
    ~CVeskMenuPropertyCarouselItem() override;
};

class CVeskMenuControlCarouselSimple : public CVeskMenuControlInteractive, public CVeskMenuFrameScroll {
public:
    static const SgRuntimeType ms_RTTI;

    // Owns "Carousel", "CurrentItem", "FramesPerItem", "ItemCount", "Looping" and "ScrollTime"
    // after the interactive properties, and holds item 0.
    CVeskMenuControlCarouselSimple(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVeskMenuControlCarouselSimple() override;

    const SgRuntimeType* GetRuntimeType() const override { return &ms_RTTI; }
    // The control's own manager, the carousel manager, then the game object's update.
    void Update(const CVeskGameFrameInfo& kInfo) override;
    void DetachRelations() override;
    bool OnActionPressed(int iAction, bool bFlag) override;
    // The item of [Mouse] "Item" in the level's pointer text, when it is one; then the focus.
    bool OnPointerPressed() override;

    float GetScrollTime() const override { return m_spScrollTime->Get(2); }
    int32_t GetScrollFramesPerItem() const override { return m_spFramesPerItem->Get(2); }
    int32_t GetScrollWrapCount() const override;

    CVeskMenuPropertyCarousel* GetCarouselProperty() const { return m_spCarousel.Get(); }
    CVeskMenuPropertyCarouselItem* GetCurrentItemProperty() const { return m_spCurrentItem.Get(); }
    CVeskMenuPropertyInt* GetFramesPerItemProperty() const { return m_spFramesPerItem.Get(); }
    CVeskMenuPropertyInt* GetItemCountProperty() const { return m_spItemCount.Get(); }
    CVeskMenuPropertyBool* GetLoopingProperty() const { return m_spLooping.Get(); }
    CVeskMenuPropertyFloat* GetScrollTimeProperty() const { return m_spScrollTime.Get(); }

private:
    CVeskRCPtr<CVeskMenuPropertyCarousel> m_spCarousel;
    CVeskRCPtr<CVeskMenuPropertyCarouselItem> m_spCurrentItem;
    CVeskRCPtr<CVeskMenuPropertyInt> m_spFramesPerItem;
    CVeskRCPtr<CVeskMenuPropertyInt> m_spItemCount;
    CVeskRCPtr<CVeskMenuPropertyBool> m_spLooping;
    CVeskRCPtr<CVeskMenuPropertyFloat> m_spScrollTime;
};

class CVeskMenuControlCarouselSimpleType : public CVeskMenuControlInteractiveType {
public:
    CVeskMenuControlCarouselSimpleType() : CVeskMenuControlInteractiveType("ControlCarouselSimple") {}
    ~CVeskMenuControlCarouselSimpleType() override;
    CVeskMenuControl* CreateControl(const VeskString& kName) override {
        return new CVeskMenuControlCarouselSimple(kName, this);
    }
};
