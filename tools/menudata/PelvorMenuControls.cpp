/*
 * Builds menu node descriptions. Typed gives each node its name, type, rectangle, shape and the
 * control colour, and each maker adds its properties as "Key=Value" lines from Line, plus child
 * parts. Button returns the frame and a separate caption node that names the button as its parent,
 * while the other makers keep their children as parts of the one node. LinkFocusRing runs over a
 * finished description and appends navigation lines to its interactive nodes; it keeps pointers
 * into kDesc.m_kNodes, so that vector must not change during the call.
 */
#include "tools/menudata/PelvorMenuControls.h"

#include <algorithm>
#include <string>
#include <tuple>

namespace PelvorMenuData {

namespace {

// Parts of a control share its centre; a text box fills most of its control's frame.
constexpr float kTextInset = 0.85f;
// A text carousel's arrows take this share of the margin beside its text box.
constexpr float kArrowShare = 0.6f;

// Keeps the centre and scales only the size: 200 x 40 at 0.85 becomes 170 x 34.
MenuRect Inset(const MenuRect& kRect, float fShare) {
    return MenuRect{kRect.m_fX, kRect.m_fZ, kRect.m_fWidth * fShare, kRect.m_fHeight * fShare};
}

MenuNodeDesc Typed(const std::string& kName, const char* pcType, const MenuRect& kRect, MenuShape eShape) {
    MenuNodeDesc kNode;
    kNode.m_kName = kName;
    kNode.m_kType = pcType;
    kNode.m_kRect = kRect;
    kNode.m_eShape = eShape;
    kNode.m_uiColor = kControlColor;
    return kNode;
}

// The id line is written even for -1, the value meaning no language text.
std::string TextValueLines(const std::string& kText, int iTextId) {
    return Line("Text", kText) + Line("TextID", iTextId);
}

}  // namespace

// Every line ends in CR LF, so the returned strings can be concatenated directly.
std::string Line(const std::string& kKey, const std::string& kValue) { return kKey + "=" + kValue + "\r\n"; }

std::string Line(const std::string& kKey, int iValue) { return Line(kKey, std::to_string(iValue)); }

// Alignment 2 with opaque white, one line and scale 100.
std::string TextLines(const char* pcFont) {
    return Line("Font", pcFont) + Line("Alignment", 2) + Line("Color", "255,255,255,255") + Line("Lines", 1) +
           Line("Scale", 100);
}

MenuNodeDesc Form(const std::string& kName, const MenuRect& kRect, uint32_t uiColor) {
    // Replaces the control colour that Typed set with the caller's colour.
    MenuNodeDesc kNode = Typed(kName, kTypeForm, kRect, MenuShape::FRAME);
    kNode.m_uiColor = uiColor;
    return kNode;
}

MenuNodeDesc Label(const std::string& kName, const MenuRect& kRect, const std::string& kText, int iTextId,
                   const char* pcFont) {
    MenuNodeDesc kNode = Typed(kName, kTypeLabel, kRect, MenuShape::TEXT_BOX);
    kNode.m_kProperties = TextLines(pcFont) + TextValueLines(kText, iTextId);
    return kNode;
}

MenuNodeDesc FreeText(const std::string& kName, const MenuRect& kRect, const std::string& kText, int iTextId,
                      const char* pcFont) {
    MenuNodeDesc kNode = Typed(kName, kTypeText, kRect, MenuShape::TEXT_BOX);
    kNode.m_kProperties = TextLines(pcFont) + TextValueLines(kText, iTextId);
    return kNode;
}

std::vector<MenuNodeDesc> Button(const std::string& kName, const MenuRect& kRect, const std::string& kText,
                                 int iTextId) {
    MenuNodeDesc kButton = Typed(kName, kTypeButton, kRect, MenuShape::FRAME);
    // The caption shares the button's centre at 0.85 of its size and uses the default font; the
    // vector holds the button first, then the caption.
    MenuNodeDesc kCaption = FreeText(kName + "Text", Inset(kRect, kTextInset), kText, iTextId);
    kCaption.m_kParent = kName;
    return {kButton, kCaption};
}

MenuNodeDesc TextCarousel(const std::string& kName, const MenuRect& kRect, const std::vector<MenuText>& kItems,
                          const char* pcFont) {
    MenuNodeDesc kNode = Typed(kName, kTypeCarouselText, kRect, MenuShape::FRAME);
    const std::string kTextNode = kName + "Text";
    // ItemCount counts every item, including those written without a TextID.
    std::string kLines = Line("ItemCount", static_cast<int>(kItems.size())) + Line("Looping", 1) + TextLines(pcFont) +
                         Line("TextNode", kTextNode);
    for (size_t i = 0; i < kItems.size(); ++i) {
        kLines += Line("Text" + std::to_string(i), kItems[i].m_kText);
        // An id below 0 leaves the item with its literal text only.
        if (kItems[i].m_iId >= 0) kLines += Line("TextID" + std::to_string(i), kItems[i].m_iId);
    }
    kNode.m_kProperties = kLines;
    kNode.m_kParts.push_back(MenuPart{kTextNode, MenuShape::TEXT_BOX, Inset(kRect, kTextInset)});
    // An arrow at either end, in the margin the text box leaves inside the frame: the player sees
    // that Left and Right turn the carousel to other items.
    const float fMargin = kRect.m_fWidth * (1.0f - kTextInset) * 0.5f;
    // For a 200 x 40 frame: margin 200 x 0.15 x 0.5 = 15, arrow width min(9, 16) = 9, height
    // 11.25, and fArrowX = 100 - 7.5 = 92.5, the middle of each margin.
    const float fArrowWidth = std::min(fMargin * kArrowShare, kRect.m_fHeight * 0.4f);
    const float fArrowHeight = fArrowWidth * 1.25f;
    const float fArrowX = kRect.m_fWidth * 0.5f - fMargin * 0.5f;
    // fSign mirrors the offset, putting the left arrow at the centre minus fArrowX and the right
    // arrow at the centre plus it.
    for (const auto& [pcSide, eShape, fSign] : {std::tuple{"ArrowLeft", MenuShape::ARROW_LEFT, -1.0f},
                                               std::tuple{"ArrowRight", MenuShape::ARROW_RIGHT, 1.0f}}) {
        const MenuRect kArrow{kRect.m_fX + fSign * fArrowX, kRect.m_fZ, fArrowWidth, fArrowHeight};
        kNode.m_kParts.push_back(MenuPart{kName + pcSide, eShape, kArrow, kArrowColor});
    }
    return kNode;
}

MenuNodeDesc SimpleCarousel(const std::string& kName, const MenuRect& kRect, int iItems, int iFramesPerItem) {
    MenuNodeDesc kNode = Typed(kName, kTypeCarouselSimple, kRect, MenuShape::FRAME);
    const std::string kCarousel = kName + "Carousel";
    kNode.m_kProperties = Line("Carousel", kCarousel) + Line("ItemCount", iItems) +
                          Line("FramesPerItem", iFramesPerItem) + Line("Looping", 1) + Line("ScrollTime", 20);
    // The scrolling part has no shape of its own and covers the whole frame.
    kNode.m_kParts.push_back(MenuPart{kCarousel, MenuShape::NONE, kRect});
    return kNode;
}

MenuNodeDesc Slider(const std::string& kName, const MenuRect& kRect, int iCount) {
    MenuNodeDesc kNode = Typed(kName, kTypeSlider, kRect, MenuShape::FRAME);
    const std::string kThumb = kName + "Thumb";
    kNode.m_kProperties = Line("Count", iCount) + Line("ScrollTime", 10) + Line("Thumb", kThumb);
    // The thumb is a square as tall as the bar, centred on the bar's left end.
    const MenuRect kThumbRect{kRect.m_fX - kRect.m_fWidth * 0.5f, kRect.m_fZ, kRect.m_fHeight, kRect.m_fHeight};
    MenuPart kThumbPart{kThumb, MenuShape::FRAME, kThumbRect, kThumbColor};
    // The slider poses its thumb at the frame of its position: the track carries the thumb from the
    // bar's left end at frame 0 to its right end at frame Count - 1, the last position's.
    if (iCount > 1) kThumbPart.m_fTrackSlide = kRect.m_fWidth / static_cast<float>(iCount - 1);
    kNode.m_kParts.push_back(kThumbPart);
    return kNode;
}

MenuNodeDesc Edit(const std::string& kName, const MenuRect& kRect, const std::string& kItems, char cBackSpace,
                  const std::string& kLabel, char cFirst) {
    MenuNodeDesc kNode = Typed(kName, kTypeEdit, kRect, MenuShape::FRAME);
    const std::string kCarousel = kName + "Carousel";
    // The backspace and first characters are written as one-character values.
    kNode.m_kProperties = Line("BackSpace", std::string(1, cBackSpace)) + Line("Carousel", kCarousel) +
                          Line("CurrentItem", std::string(1, cFirst)) + Line("Items", kItems) + Line("Label", kLabel) +
                          Line("Looping", 1) + Line("ScrollTime", 10);
    kNode.m_kParts.push_back(MenuPart{kCarousel, MenuShape::NONE, kRect});
    return kNode;
}

std::vector<MenuText> NumberItems(int iFirst, int iCount, const char* pcSuffix) {
    std::vector<MenuText> kItems;
    // Id -1 keeps TextCarousel from writing a TextID; NumberItems(1, 3, " LAPS") gives "1 LAPS",
    // "2 LAPS" and "3 LAPS".
    for (int i = 0; i < iCount; ++i) kItems.push_back(MenuText{-1, std::to_string(iFirst + i) + pcSuffix});
    return kItems;
}

bool IsInteractiveType(const std::string& kType) {
    // Forms, labels, texts, progress bars and the other kinds are left out of the focus ring.
    return kType == kTypeButton || kType == kTypeCarousel || kType == kTypeCarouselSimple ||
           kType == kTypeCarouselText || kType == kTypeCheckBox || kType == kTypeOption || kType == kTypeEdit ||
           kType == kTypeEditGrid || kType == kTypeSlider;
}

void LinkFocusRing(MenuSceneDesc& kDesc, bool bSides) {
    std::vector<MenuNodeDesc*> kRing;
    for (MenuNodeDesc& kNode : kDesc.m_kNodes) {
        // Collects every interactive node in the order of m_kNodes, whatever its parent.
        if (IsInteractiveType(kNode.m_kType)) kRing.push_back(&kNode);
    }
    const size_t n = kRing.size();
    // With fewer than two interactive nodes no links are written.
    if (n < 2) return;
    for (size_t i = 0; i < n; ++i) {
        // The indices wrap: with A, B and C, A gets NextUp C and NextDown B, and C gets NextDown
        // A.
        const std::string& kPrev = kRing[(i + n - 1) % n]->m_kName;
        const std::string& kNext = kRing[(i + 1) % n]->m_kName;
        std::string kLinks =
            Line("NextUp", kPrev) + Line("NextDown", kNext) + Line("TabPrev", kPrev) + Line("TabNext", kNext);
        if (bSides) kLinks += Line("NextLeft", kPrev) + Line("NextRight", kNext);
        // The links are appended, so existing properties stay, and a second call adds a second set
        // of lines.
        kRing[i]->m_kProperties += kLinks;
    }
}

}  // namespace PelvorMenuData
