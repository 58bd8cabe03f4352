#pragma once
// "ControlCarousel": chooses one of "ItemCount" items with MenuLeft and MenuRight and shows the
// item through its own state animations, whose names carry the item (Focussed_ITEM3). A change of
// item steps through the items one at a time, each step its own transition, so the scene only
// needs transitions between neighbours.
#include <cstdint>

#include "menu/controls/CVeskMenuControlInteractive.h"

class CVeskMenuControlCarousel : public CVeskMenuControlInteractive {
public:
    static const SgRuntimeType ms_RTTI;

    // Owns "CurrentItem", "ItemCount" and "Looping" after the interactive properties.
    CVeskMenuControlCarousel(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVeskMenuControlCarousel() override;

    const SgRuntimeType* GetRuntimeType() const override { return &ms_RTTI; }
    // The interactive name with "_ITEM<n>" appended while "Visible" is true in that copy.
    VeskString GetStateName(int iWhich) const override;
    // MenuLeft and MenuRight scroll one item (wrapping, or clamped without "Looping"); MenuUp and
    // MenuDown move the focus; the rest goes to the window.
    bool OnActionPressed(int iAction, bool bFlag) override;

    // Sets "CurrentItem" item by item towards the target, across the end when "Looping" and that
    // is strictly shorter. Only items that exist are stepped through: without items, or with a
    // target outside them, nothing happens, and from a current item outside them the carousel goes
    // to the target in one step.
    void ScrollToItem(int32_t iTarget);

    CVeskMenuPropertyInt* GetCurrentItemProperty() const { return m_spCurrentItem.Get(); }
    CVeskMenuPropertyInt* GetItemCountProperty() const { return m_spItemCount.Get(); }
    CVeskMenuPropertyBool* GetLoopingProperty() const { return m_spLooping.Get(); }

private:
    // A step to an item that already is the target is skipped.
    void StepTo(int32_t iItem);

    CVeskRCPtr<CVeskMenuPropertyInt> m_spCurrentItem;
    CVeskRCPtr<CVeskMenuPropertyInt> m_spItemCount;
    CVeskRCPtr<CVeskMenuPropertyBool> m_spLooping;
};

class CVeskMenuControlCarouselType : public CVeskMenuControlInteractiveType {
public:
    CVeskMenuControlCarouselType() : CVeskMenuControlInteractiveType("ControlCarousel") {}
    ~CVeskMenuControlCarouselType() override;
    CVeskMenuControl* CreateControl(const VeskString& kName) override { return new CVeskMenuControlCarousel(kName, this); }
};
