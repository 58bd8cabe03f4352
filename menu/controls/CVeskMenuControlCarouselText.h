#pragma once
// "ControlCarouselText": a carousel whose items are texts. The node's "Properties" list one text
// ("Text%d") or language text id ("TextID%d") per item, and the control draws the selected item's
// text with a text generator of its own on the "TextNode" node, with the label's text keys. The
// text follows a change at once; the item's value change and the click play on the control's own
// manager. The main menu's entries are of this kind.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "menu/controls/CVeskMenuControlInteractive.h"
#include "menu/text/CVeskMenuTextGenerator.h"

class CVeskMenuControlCarouselText : public CVeskMenuControlInteractive {
public:
    static const SgRuntimeType ms_RTTI;

    // Owns "CurrentItem", "ItemCount", "Looping", then the label's text keys without "Text" and
    // "TextID", with "TextNode" before "WordWrap".
    CVeskMenuControlCarouselText(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVeskMenuControlCarouselText() override;

    const SgRuntimeType* GetRuntimeType() const override { return &ms_RTTI; }
    // Reads the item lists, binds the generator to "TextNode" and draws the current item.
    void OnPropertiesRead(CVeskIniSection* pkSection) override;
    bool OnActionPressed(int iAction, bool bFlag) override;
    bool OnPointerPressed() override;

    // The text properties into the generator, with the text and id of the "CurrentItem" target;
    // an item outside the lists shows the empty text.
    void UpdateText();
    // Items outside 0 to "ItemCount" - 1 change nothing.
    void SelectItem(int32_t iItem);

    int GetItemListCount() const { return m_kItemTexts.GetCount(); }
    // The empty text and -1 outside the lists.
    VeskString GetItemText(int iItem) const;
    int32_t GetItemTextID(int iItem) const;
    // Game windows fill their lists at run time: item 0 to "ItemCount" - 1 (target value) takes the
    // text and the language text id (-1: the text is shown); the current item is drawn again.
    // Other items change nothing.
    void SetItemText(int32_t iItem, const VeskString& kText, int32_t iTextId = -1);
    const CVeskMenuTextGenerator& GetGenerator() const { return m_kGenerator; }

    CVeskMenuPropertyInt* GetCurrentItemProperty() const { return m_spCurrentItem.Get(); }
    CVeskMenuPropertyInt* GetItemCountProperty() const { return m_spItemCount.Get(); }
    CVeskMenuPropertyBool* GetLoopingProperty() const { return m_spLooping.Get(); }
    CVeskMenuPropertyInt* GetAlignmentProperty() const { return m_spAlignment.Get(); }
    CVeskMenuPropertyBool* GetBilerpProperty() const { return m_spBilerp.Get(); }
    CVeskMenuPropertySgPoint2* GetCharSpacingProperty() const { return m_spCharSpacing.Get(); }
    CVeskMenuPropertyBool* GetClipProperty() const { return m_spClip.Get(); }
    CVeskMenuPropertySgColorA* GetColorProperty() const { return m_spColor.Get(); }
    CVeskMenuPropertyChar* GetCRLFProperty() const { return m_spCRLF.Get(); }
    CVeskMenuPropertySgPoint2* GetDisplacementProperty() const { return m_spDisplacement.Get(); }
    CVeskMenuPropertyBool* GetFixedBlendingProperty() const { return m_spFixedBlending.Get(); }
    CVeskMenuPropertyBool* GetFixedColorProperty() const { return m_spFixedColor.Get(); }
    CVeskMenuPropertyFont* GetFontProperty() const { return m_spFont.Get(); }
    CVeskMenuPropertyInt* GetLinesProperty() const { return m_spLines.Get(); }
    CVeskMenuPropertyFloat* GetScaleProperty() const { return m_spScale.Get(); }
    CVeskMenuPropertyNode* GetTextNodeProperty() const { return m_spTextNode.Get(); }
    CVeskMenuPropertyBool* GetWordWrapProperty() const { return m_spWordWrap.Get(); }

private:
    // Set with the property's Set, then UpdateText.
    void ChangeItem(int32_t iItem);

    CVeskMenuTextGenerator m_kGenerator;
    CVeskRCPtr<CVeskMenuPropertyInt> m_spCurrentItem;
    CVeskRCPtr<CVeskMenuPropertyInt> m_spItemCount;
    CVeskRCPtr<CVeskMenuPropertyBool> m_spLooping;
    CVeskRCPtr<CVeskMenuPropertyInt> m_spAlignment;
    CVeskRCPtr<CVeskMenuPropertyBool> m_spBilerp;
    CVeskRCPtr<CVeskMenuPropertySgPoint2> m_spCharSpacing;
    CVeskRCPtr<CVeskMenuPropertyBool> m_spClip;
    CVeskRCPtr<CVeskMenuPropertySgColorA> m_spColor;
    CVeskRCPtr<CVeskMenuPropertyChar> m_spCRLF;
    CVeskRCPtr<CVeskMenuPropertySgPoint2> m_spDisplacement;
    CVeskRCPtr<CVeskMenuPropertyBool> m_spFixedBlending;
    CVeskRCPtr<CVeskMenuPropertyBool> m_spFixedColor;
    CVeskRCPtr<CVeskMenuPropertyFont> m_spFont;
    CVeskRCPtr<CVeskMenuPropertyInt> m_spLines;
    CVeskRCPtr<CVeskMenuPropertyFloat> m_spScale;
    CVeskRCPtr<CVeskMenuPropertyNode> m_spTextNode;
    CVeskRCPtr<CVeskMenuPropertyBool> m_spWordWrap;
    CVeskArray<VeskString> m_kItemTexts;
    CVeskArray<int32_t> m_kItemTextIDs;
};

class CVeskMenuControlCarouselTextType : public CVeskMenuControlInteractiveType {
public:
    CVeskMenuControlCarouselTextType() : CVeskMenuControlInteractiveType("ControlCarouselText") {}
    ~CVeskMenuControlCarouselTextType() override;
    CVeskMenuControl* CreateControl(const VeskString& kName) override { return new CVeskMenuControlCarouselText(kName, this); }
};
