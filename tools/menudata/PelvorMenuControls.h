#pragma once
// Makers of the node descriptions of each control kind, with the node texts and extra child nodes
// the framework looks up: a label's text box, a text carousel's "TextNode", a simple carousel's and
// an edit's "Carousel" node, a slider's "Thumb"; a text carousel also shows an arrow at either end.
// Numbers are written in hundredths and colours as four integers 0-255, as menu node texts hold them.
#include <string>
#include <vector>

#include "tools/menudata/PelvorMenuScene.h"
#include "tools/menudata/PelvorMenuTexts.h"

namespace PelvorMenuData {

// The font names labels and texts give: the set's two fonts ("deffont" and ours with kerning).
inline constexpr const char* kDefaultFontName = "deffont";
inline constexpr const char* kMenuFontName = "menufont";
inline constexpr const char* kMenuFontFile = "menufont.ini";

// The registered type names of the menu level and the node kinds of a window's field names.
inline constexpr const char* kTypeButton = "ControlButton";
inline constexpr const char* kTypeCarousel = "ControlCarousel";
inline constexpr const char* kTypeCarouselSimple = "ControlCarouselSimple";
inline constexpr const char* kTypeCarouselText = "ControlCarouselText";
inline constexpr const char* kTypeCheckBox = "ControlCheckBox";
inline constexpr const char* kTypeEdit = "ControlEdit";
inline constexpr const char* kTypeEditGrid = "ControlEditGrid";
inline constexpr const char* kTypeForm = "ControlForm";
inline constexpr const char* kTypeLabel = "ControlLabel";
inline constexpr const char* kTypeOption = "ControlOption";
inline constexpr const char* kTypePlaceholder = "ControlPlaceholder";
inline constexpr const char* kTypeProgress = "ControlProgress";
inline constexpr const char* kTypeProgressItem = "ControlProgressItem";
inline constexpr const char* kTypeSlider = "ControlSlider";
inline constexpr const char* kTypeState = "ControlState";
inline constexpr const char* kTypeRotator = "Rotator";
inline constexpr const char* kTypeText = "Text";
inline constexpr const char* kTypeFocusFollower = "FocusFollower";

// "Key=Value\r\n".
std::string Line(const std::string& kKey, const std::string& kValue);
std::string Line(const std::string& kKey, int iValue);

// The text lines of a label, a free text or a text carousel: font, centred, white.
std::string TextLines(const char* pcFont);

MenuNodeDesc Form(const std::string& kName, const MenuRect& kRect, uint32_t uiColor);
// A literal text and a language text id (-1 none).
MenuNodeDesc Label(const std::string& kName, const MenuRect& kRect, const std::string& kText, int iTextId,
                   const char* pcFont = kDefaultFontName);
// A free text node ("Text") with its own text box.
MenuNodeDesc FreeText(const std::string& kName, const MenuRect& kRect, const std::string& kText, int iTextId,
                      const char* pcFont = kDefaultFontName);
// A button's frame; its caption is a free text node below it named <name>Text.
std::vector<MenuNodeDesc> Button(const std::string& kName, const MenuRect& kRect, const std::string& kText,
                                 int iTextId);
// Items as "Text%d" and, where they have one, "TextID%d"; the text node <name>Text; the arrows
// <name>ArrowLeft and <name>ArrowRight at the frame's ends, beside the text box.
MenuNodeDesc TextCarousel(const std::string& kName, const MenuRect& kRect, const std::vector<MenuText>& kItems,
                          const char* pcFont = kDefaultFontName);
// The scrolling node <name>Carousel, kFramesPerItem frames to an item.
MenuNodeDesc SimpleCarousel(const std::string& kName, const MenuRect& kRect, int iItems, int iFramesPerItem);
// The thumb <name>Thumb, carried along the bar by a key track, one frame a position.
MenuNodeDesc Slider(const std::string& kName, const MenuRect& kRect, int iCount);
// The character carousel <name>Carousel; the items include the backspace character.
MenuNodeDesc Edit(const std::string& kName, const MenuRect& kRect, const std::string& kItems, char cBackSpace,
                  const std::string& kLabel, char cFirst);

// Numbered texts "<prefix><n>" as literal items, numbers from iFirst.
std::vector<MenuText> NumberItems(int iFirst, int iCount, const char* pcSuffix = "");

// True for the kinds that can hold the focus.
bool IsInteractiveType(const std::string& kType);
// Links the interactive nodes below the root into rings, in description order: "NextUp",
// "NextDown", "TabPrev", "TabNext"; "NextLeft" and "NextRight" too where bSides.
void LinkFocusRing(MenuSceneDesc& kDesc, bool bSides);

// The frame colours of the generated scenes (0xRRGGBBAA).
inline constexpr uint32_t kFrameColor = 0x203A6CFFu;
inline constexpr uint32_t kControlColor = 0x3C64B4FFu;
inline constexpr uint32_t kBackgroundColor = 0x101828FFu;
inline constexpr uint32_t kThumbColor = 0xF0C040FFu;
// The frame of the control that holds its window's focus.
inline constexpr uint32_t kFocusColor = 0xC8501EFFu;
// A text carousel's arrows.
inline constexpr uint32_t kArrowColor = 0xF0F0F0FFu;

}  // namespace PelvorMenuData
