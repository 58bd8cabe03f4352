#pragma once
// A text entry worked with the menu actions alone: MenuLeft and MenuRight step through the allowed
// characters of "Items", which a scene node (the "Carousel" node, one animation frame per
// character) shows scrolling by, and MenuSelect types the selected character into the label that
// "Label" names. One character of "Items" may be the "BackSpace" character, which deletes instead.
// The window's owner sees each character before it is typed through the typing events and may veto
// it by making the pending character one that is no item. Characters compare in any case.
#include "menu/controls/CVeskMenuControlInteractive.h"
#include "menu/controls/CVeskMenuFrameScroll.h"

// "Carousel": the new node becomes the scene node of the edit's character manager.
class CVeskMenuPropertyEdit : public CVeskMenuPropertyScrollNode {
public:
    using CVeskMenuPropertyScrollNode::CVeskMenuPropertyScrollNode;
};

// A scroll of the "Carousel" node from one character's frame to another's, lasting "ScrollTime":
// the value change of "CurrentItem" when the two differ, a hold at the character's frame when they
// are the same character in any case.
class CVeskMenuAnimationEditRef : public CVeskMenuAnimationScrollRef<char> {
public:
    using CVeskMenuAnimationScrollRef<char>::CVeskMenuAnimationScrollRef;
    bool IsHold() const override;
};

// "CurrentItem": its changes scroll the "Carousel" node on the character manager instead of
// playing the control's transitions.
class CVeskMenuPropertyEditItem
    : public CVeskMenuPropertyScrollValue<char, CVeskMenuAnimationEditRef, CVeskMenuPropertyChar> {
public:
    using CVeskMenuPropertyScrollValue::CVeskMenuPropertyScrollValue;
};

class CVeskMenuControlEdit : public CVeskMenuControlInteractive, public CVeskMenuFrameScroll {
public:
    static const SgRuntimeType ms_RTTI;

    CVeskMenuControlEdit(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVeskMenuControlEdit() override;

    const SgRuntimeType* GetRuntimeType() const override { return &ms_RTTI; }
    // The control's manager, the game object's update, then the character manager.
    void Update(const CVeskGameFrameInfo& kInfo) override;
    void DetachRelations() override;
    bool OnActionPressed(int iAction, bool bFlag) override;
    // The key's character (backspace: "BackSpace"), when it is an item, is selected and typed.
    bool OnKeyEvent(intptr_t iArgument, int iEvent, bool bFlag) override;

    // The character carousel: one frame per character of "Items", wrapping after the last one
    // while "Looping".
    float GetScrollTime() const override { return m_spScrollTime->Get(2); }
    int32_t GetScrollWrapCount() const override;
    int32_t GetScrollPosition(int32_t iValue) const override { return FindItemIndex(static_cast<char>(iValue)); }

    // The position of the first character of "Items" equal to the character in any case, or -1.
    int FindItemIndex(char cCharacter) const;
    bool IsItem(char cCharacter) const { return FindItemIndex(cCharacter) != -1; }
    void SetCurrentItem(char cCharacter);
    void TypeCharacter(char cCharacter);

    // The list takes a reference.
    void AddTypingEvent(CVeskMenuEvent* pkEvent) { m_kTypingEvents.Add(CVeskRCPtr<CVeskMenuEvent>(pkEvent)); }
    char GetPendingCharacter() const { return m_cPending; }
    void SetPendingCharacter(char cCharacter) { m_cPending = cCharacter; }

    CVeskMenuAnimationManager* GetCharacterManager() const { return GetScrollManager(); }
    CVeskMenuPropertyChar* GetBackSpaceProperty() const { return m_spBackSpace.Get(); }
    CVeskMenuPropertyEdit* GetCarouselProperty() const { return m_spCarousel.Get(); }
    CVeskMenuPropertyEditItem* GetCurrentItemProperty() const { return m_spCurrentItem.Get(); }
    CVeskMenuPropertyString* GetItemsProperty() const { return m_spItems.Get(); }
    CVeskMenuPropertyControlLabel* GetLabelProperty() const { return m_spLabel.Get(); }
    CVeskMenuPropertyBool* GetLoopingProperty() const { return m_spLooping.Get(); }
    CVeskMenuPropertyFloat* GetScrollTimeProperty() const { return m_spScrollTime.Get(); }

private:
    CVeskRCPtr<CVeskMenuPropertyChar> m_spBackSpace;
    CVeskRCPtr<CVeskMenuPropertyEdit> m_spCarousel;
    CVeskRCPtr<CVeskMenuPropertyEditItem> m_spCurrentItem;
    CVeskRCPtr<CVeskMenuPropertyString> m_spItems;
    CVeskRCPtr<CVeskMenuPropertyControlLabel> m_spLabel;
    CVeskRCPtr<CVeskMenuPropertyBool> m_spLooping;
    CVeskRCPtr<CVeskMenuPropertyFloat> m_spScrollTime;
    char m_cPending = 0;
    CVeskMenuEventList m_kTypingEvents;
};

class CVeskMenuControlEditType : public CVeskMenuControlInteractiveType {
public:
    CVeskMenuControlEditType() : CVeskMenuControlInteractiveType("ControlEdit") {}
    ~CVeskMenuControlEditType() override;
    CVeskMenuControl* CreateControl(const VeskString& kName) override { return new CVeskMenuControlEdit(kName, this); }
};
