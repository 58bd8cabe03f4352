/*
 * Builds the description of the gallery window scene and of the mouse-cursor scene, and the text
 * of an external node file. Small helpers produce animation-range text and pre-filled node
 * descriptions, and GallerySceneDesc pushes nodes so that each parent comes before its children,
 * because BuildMenuScene looks parents up among nodes already placed. Each node gets its position
 * as root-frame x and z, while its depth comes from nesting when the scene is built. The control
 * given an ini file keeps only its [General] section in the scene, and ExternalNodeFileText
 * gathers its properties and animations for that file.
 */
#include "tools/menudata/PelvorMenuGallery.h"

#include <cstdio>

#include "tools/menudata/PelvorMenuControls.h"

namespace PelvorMenuData {

namespace {

// Standard ranges of the control states, each state resting on one frame, transitions between them
// lasting a few tenths of a second (durations in hundredths).
std::string StateAnimations() {
    // A resting state gives a start and an end frame, and a transition adds a duration:
    // Invisible_TO_Enabled=0,20,30 runs from frame 0 to frame 20 over 30 hundredths.
    return "Invisible=0,0\r\nVisible=10,10\r\nEnabled=20,20\r\nFocussed=30,30\r\n"
           "Invisible_TO_Enabled=0,20,30\r\nEnabled_TO_Invisible=20,0,30\r\nInvisible_TO_Visible=0,10,20\r\n"
           "Visible_TO_Invisible=10,0,20\r\nEnabled_TO_Focussed=20,30,20\r\nFocussed_TO_Enabled=30,20,20\r\n"
           "Focussed_TO_Invisible=30,0,30\r\nEnabled_TO_Visible=20,10,20\r\nVisible_TO_Enabled=10,20,20\r\n";
}

// The click ranges use frames 70 to 85, clear of the frames 0 to 60 used by the state ranges they
// are added to.
std::string ClickAnimations() { return "ClickLeft=70,75,15\r\nClickRight=80,85,15\r\n"; }

std::string Numbered(const char* pcFormat, int a, int b = 0) {
    char acName[64];
    // Both numbers are always passed, and a format with one conversion ignores b. Names longer
    // than 63 characters are cut off.
    std::snprintf(acName, sizeof acName, pcFormat, a, b);
    return acName;
}

// The rect's second value is z, the vertical axis of the menu plane; BuildMenuScene uses x and z
// as the node's root-frame position.
MenuRect At(float x, float z, float w, float h) { return MenuRect{x, z, w, h}; }

MenuNodeDesc Animated(MenuNodeDesc kNode, const std::string& kAnimations) {
    // Works on a copy and replaces the node's animation text rather than adding to it.
    kNode.m_kAnimations = kAnimations;
    return kNode;
}

MenuNodeDesc Typed(const std::string& kName, const char* pcType, const MenuRect& kRect, const std::string& kProperties,
                   const std::string& kAnimations) {
    // The node is framed in the control colour and has no parent, so it hangs from the root unless
    // a parent is set afterwards.
    MenuNodeDesc kNode;
    kNode.m_kName = kName;
    kNode.m_kType = pcType;
    kNode.m_kRect = kRect;
    kNode.m_eShape = MenuShape::FRAME;
    kNode.m_uiColor = kControlColor;
    kNode.m_kProperties = kProperties;
    kNode.m_kAnimations = kAnimations;
    return kNode;
}

// A plain carousel: a state per item and transitions between neighbouring items, wrapping.
std::string CarouselAnimations(int iItems) {
    auto Range = [](const std::string& kName, int iStart, int iEnd, int iDuration) {
        std::string kLine = kName + "=" + std::to_string(iStart) + "," + std::to_string(iEnd);
        // A zero duration leaves the line with two values, the form of a resting state.
        if (iDuration > 0) kLine += "," + std::to_string(iDuration);
        return kLine + "\r\n";
    };
    auto State = [](const char* pcState, int iItem) { return std::string(pcState) + "_ITEM" + std::to_string(iItem); };
    // Enabled states rest on frame 100 + 10 x item and focussed ones on 200 + 10 x item, so
    // Focussed_ITEM2 rests on 220.
    auto Frame = [](const char* pcState, int iItem) { return (pcState[0] == 'E' ? 100 : 200) + 10 * iItem; };
    std::string kLines = "Invisible=0,0\r\n";
    for (int i = 0; i < iItems; ++i) {
        // The last item wraps to the first: with three items, i = 2 gives iNext = 0, which writes
        // Enabled_ITEM2_TO_Enabled_ITEM0=120,100,20 and its reverse.
        const int iNext = (i + 1) % iItems;
        for (const char* pcState : {"Enabled", "Focussed"}) {
            kLines += Range(State(pcState, i), Frame(pcState, i), Frame(pcState, i), 0);
            kLines +=
                Range(State(pcState, i) + "_TO_" + State(pcState, iNext), Frame(pcState, i), Frame(pcState, iNext), 20);
            kLines +=
                Range(State(pcState, iNext) + "_TO_" + State(pcState, i), Frame(pcState, iNext), Frame(pcState, i), 20);
        }
        // Each item also gets transitions between its own enabled and focussed frames, for example
        // 100 to 200 for item 0.
        kLines +=
            Range(State("Enabled", i) + "_TO_" + State("Focussed", i), Frame("Enabled", i), Frame("Focussed", i), 20);
        kLines +=
            Range(State("Focussed", i) + "_TO_" + State("Enabled", i), Frame("Focussed", i), Frame("Enabled", i), 20);
    }
    return kLines;
}

// The edit grid: 4 columns, 3 rows, 4 character cells; every cell node carries a "Text" node.
constexpr int kGridColumns = 4;
constexpr int kGridRows = 3;
constexpr int kGridTextLength = 4;

void AddGrid(MenuSceneDesc& kDesc) {
    // TextLength, ColCount and RowCount come from the same constants as the loops below, so the
    // grid's declared size matches the cell nodes that are made.
    const std::string kGrid = kGalleryGridName;
    kDesc.m_kNodes.push_back(Typed(kGrid, kTypeEditGrid, At(22, -2, 34, 22),
                                   Line("BackSpace", "~") + Line("Characters", "ABCDEFGHIJK~") +
                                       Line("TextLength", kGridTextLength) + Line("ColCount", kGridColumns) +
                                       Line("RowCount", kGridRows),
                                   StateAnimations() + "Select=0,10,10\r\nSelected=10,10\r\nDeselect=10,0,10\r\n"));
    // The cell is pushed before its text node, which names the cell as parent, because
    // BuildMenuScene only finds parents that are already placed.
    auto AddCell = [&](const std::string& kCell, float x, float z) {
        MenuNodeDesc kNode;
        kNode.m_kName = kCell;
        kNode.m_kParent = kGrid;
        kNode.m_kRect = At(x, z, 6, 4);
        kNode.m_eShape = MenuShape::FRAME;
        kNode.m_uiColor = kFrameColor;
        kDesc.m_kNodes.push_back(kNode);
        MenuNodeDesc kText = FreeText(kCell + "Text", At(x, z, 5, 3), " ", -1, kMenuFontName);
        kText.m_kParent = kCell;
        kDesc.m_kNodes.push_back(kText);
    };
    for (int i = 0; i < kGridTextLength; ++i) {
        // The character row: four cells at x = 12, 19, 26 and 33 with z = 6, named
        // GrdGalleryChar_00 to GrdGalleryChar_03.
        AddCell(kGrid + Numbered("Char_%02u", i), 12.0f + 7.0f * static_cast<float>(i), 6);
    }
    for (int r = 0; r < kGridRows; ++r) {
        for (int c = 0; c < kGridColumns; ++c) {
            // Names put the column first, so GrdGalleryCell_03_02 is column 3, row 2, at x = 33, z
            // = -11. The rows sit at z = -1, -6 and -11, inside the grid's rect, which spans z
            // from -13 to 9 around -2.
            AddCell(kGrid + Numbered("Cell_%02u_%02u", c, r), 12.0f + 7.0f * static_cast<float>(c),
                    -1.0f - 5.0f * static_cast<float>(r));
        }
    }
}

}  // namespace

MenuSceneDesc GallerySceneDesc() {
    MenuSceneDesc kDesc;
    kDesc.m_kFile = kGalleryFile;
    kDesc.m_kRootType = "AppWindow";
    kDesc.m_kRootName = "WinGallery";
    // Focus starts on BtnGallery.
    kDesc.m_kRootProperties = Line("FirstControl", "BtnGallery");
    kDesc.m_kRootAnimations = StateAnimations();
    std::vector<MenuNodeDesc>& kNodes = kDesc.m_kNodes;

    // A form grouping a label and the placeholder.
    kNodes.push_back(Animated(Form("FrmGallery", At(-24, 22, 30, 12), kFrameColor), StateAnimations()));
    // The label and the placeholder come after the form in the list because they name it as their
    // parent.
    MenuNodeDesc kLabel = Label("LblGallery", At(-24, 24, 26, 4), "GALLERY", -1, kMenuFontName);
    kLabel.m_kParent = "FrmGallery";
    kNodes.push_back(Animated(kLabel, StateAnimations()));
    MenuNodeDesc kPlaceholder = Typed("NulGallery", kTypePlaceholder, At(-24, 19, 6, 3),
                                      Line("Filename", kGalleryFile) + Line("Scale", 100), StateAnimations());
    kPlaceholder.m_kParent = "FrmGallery";
    kNodes.push_back(kPlaceholder);

    // Only the first node that Button returns gets the pressed ranges and the slide track; the
    // others are pushed after it unchanged.
    std::vector<MenuNodeDesc> kButton = Button("BtnGallery", At(-24, 12, 24, 4), "BUTTON", -1);
    kButton.front().m_kAnimations =
        StateAnimations() + "Pressed=40,40\r\nFocussed_TO_Pressed=30,40,10\r\nPressed_TO_Focussed=40,30,10\r\n";
    kButton.front().m_fTrackSlide = kGalleryTrackSlide;
    for (const MenuNodeDesc& kNode : kButton) kNodes.push_back(kNode);

    kNodes.push_back(Typed("ChkGallery", kTypeCheckBox, At(-24, 7, 24, 4), "",
                           StateAnimations() +
                               "Enabled_Checked=50,50\r\nFocussed_Checked=60,60\r\n"
                               "Focussed_TO_Focussed_Checked=30,60,20\r\nFocussed_Checked_TO_Focussed=60,30,20\r\n"));
    for (int i = 1; i <= 2; ++i) {
        // Two options in the same group, at x = -30 and x = -18.
        kNodes.push_back(Typed(Numbered("OptGallery%d", i), kTypeOption,
                               At(-30.0f + 12.0f * static_cast<float>(i - 1), 2, 10, 4), Line("Group", 1),
                               StateAnimations() + "Enabled_Checked=50,50\r\nFocussed_Checked=60,60\r\n"));
    }
    kNodes.push_back(Typed("CrsGalleryPlain", kTypeCarousel, At(-24, -3, 24, 4),
                           Line("ItemCount", 3) + Line("Looping", 1), CarouselAnimations(3)));
    kNodes.push_back(
        Animated(SimpleCarousel("CrsGallerySimple", At(-24, -8, 24, 4), 4, 10), StateAnimations() + ClickAnimations()));
    kNodes.push_back(
        Animated(TextCarousel("CrsGalleryText", At(-24, -13, 24, 4),
                              {MenuText{-1, "ONE"}, MenuText{-1, "TWO"}, MenuText{-1, "THREE"}}, kMenuFontName),
                 StateAnimations() + ClickAnimations()));
    kNodes.push_back(
        Animated(Edit("EdtGallery", At(-24, -18, 24, 4), "ABC~", '~', "LblGalleryEdit", 'A'), StateAnimations()));
    kNodes.push_back(Animated(Label("LblGalleryEdit", At(-24, -22, 24, 3), "", -1, kMenuFontName), StateAnimations()));
    AddGrid(kDesc);

    MenuNodeDesc kSlider = Animated(Slider("SldGallery", At(22, 16, 30, 3), 5), StateAnimations());
    const std::string kStateThumb = "SldGalleryStateThumb";
    // The slider's StateThumb property names a part added to it. BuildMenuScene makes that part a
    // child node at x = 22, z = 19, three units above the slider.
    kSlider.m_kProperties += Line("StateThumb", kStateThumb);
    kSlider.m_kParts.push_back(MenuPart{kStateThumb, MenuShape::FRAME, At(22, 19, 30, 1), kThumbColor});
    kNodes.push_back(kSlider);

    kNodes.push_back(Typed("PrgGallery", kTypeProgress, At(22, 24, 30, 3), Line("Progress", 0), StateAnimations()));
    for (int i = 0; i < 5; ++i) {
        // Five items, Index 0 to 4, at x = 10 to 34 in steps of 6. Each is a child of PrgGallery,
        // which is pushed first, and each names PrgGallery in ProgressControl.
        MenuNodeDesc kItem = Typed(Numbered("PrgGalleryItem%d", i), kTypeProgressItem,
                                   At(10.0f + 6.0f * static_cast<float>(i), 24, 5, 2),
                                   Line("Index", i) + Line("ProgressControl", "PrgGallery"),
                                   StateAnimations() +
                                       "Selected=40,40\r\nEnabled_TO_Selected=20,40,20\r\n"
                                       "Selected_TO_Enabled=40,20,20\r\n");
        kItem.m_kParent = "PrgGallery";
        kNodes.push_back(kItem);
    }
    kNodes.push_back(Typed("StaGallery", kTypeState, At(30, -20, 8, 4), Line("CurrentState", 0) + Line("StateCount", 3),
                           "0=0,0\r\n1=10,10\r\n2=20,20\r\n0_TO_1=0,10,20\r\n1_TO_2=10,20,20\r\n2_TO_0=20,0,20\r\n"));
    // The animations are empty, so MenuNodeText writes no [Animations] section for the rotator.
    kNodes.push_back(Typed("RotGallery", kTypeRotator, At(14, -20, 4, 4),
                           Line("RotationPeriod", 400) + Line("RotationVectorX", 0) + Line("RotationVectorY", 100) +
                               Line("RotationVectorZ", 0),
                           ""));
    // The focus follower's states are named after the gallery controls BtnGallery, ChkGallery,
    // OptGallery1 and OptGallery2.
    kNodes.push_back(Typed("FocusGallery", kTypeFocusFollower, At(-38, 12, 2, 4), "",
                           "BtnGallery=0,0\r\nChkGallery=10,10\r\nBtnGallery_TO_ChkGallery=0,10,20\r\n"
                           "ChkGallery_TO_BtnGallery=10,0,20\r\n"
                           "OptGallery1=20,20\r\nOptGallery2=30,30\r\nChkGallery_TO_OptGallery1=10,20,20\r\n"
                           "OptGallery1_TO_OptGallery2=20,30,20\r\n"));
    kNodes.push_back(FreeText("TxtGallery", At(0, 28, 40, 3), "AVATAR TALLY", -1, kMenuFontName));

    // Its sections live in the external node file, not in its own text.
    std::vector<MenuNodeDesc> kIniButton = Button(kGalleryIniControl, At(-24, -27, 24, 4), "FROM FILE", -1);
    // Because m_kIni is set, this node's scene text keeps only [General] and its ini entry; its
    // properties and animations reach the file through ExternalNodeFileText.
    kIniButton.front().m_kIni = kGalleryIniFile;
    kIniButton.front().m_kAnimations = StateAnimations();
    kIniButton.front().m_fTrackSlide = kGalleryTrackSlide;
    for (const MenuNodeDesc& kNode : kIniButton) kNodes.push_back(kNode);

    // Called last so it sees every node of the finished list.
    LinkFocusRing(kDesc, true);
    return kDesc;
}

MenuSceneDesc CursorSceneDesc() {
    MenuSceneDesc kDesc;
    kDesc.m_kFile = kCursorFile;
    kDesc.m_kRootType = "Mouse";
    kDesc.m_kRootName = "Mouse";
    // Unparented nodes stand at y = m_fDepth and the camera looks from -y, so -10 puts the cursor
    // nearer the camera than nodes at a depth of 0 or more.
    kDesc.m_fDepth = -10.0f;
    kDesc.m_kRootProperties =
        Line("Cursor", "Default") + Line("CursorNode", "CursorNode") + Line("XAxis", "XAxis") + Line("YAxis", "YAxis");
    kDesc.m_kRootAnimations = "Default=0,0\r\nDefault_Pressed=10,10\r\nDefault_TO_Default=0,0\r\n";
    MenuNodeDesc kCursor;
    kCursor.m_kName = "CursorNode";
    kCursor.m_kRect = At(0, 0, 2, 2);
    kCursor.m_eShape = MenuShape::FRAME;
    kCursor.m_uiColor = 0xFFFFFFFFu;
    MenuNodeDesc kX;
    kX.m_kName = "XAxis";
    MenuNodeDesc kY;
    kY.m_kName = "YAxis";
    // The order XAxis, YAxis, CursorNode puts each parent before its child and gives the chain
    // root, XAxis, YAxis, CursorNode; back() is CursorNode and [1] is YAxis.
    kDesc.m_kNodes = {kX, kY, kCursor};
    kDesc.m_kNodes.back().m_kParent = "YAxis";
    kDesc.m_kNodes[1].m_kParent = "XAxis";
    return kDesc;
}

std::string ExternalNodeFileText(const MenuSceneDesc& kDesc, const std::string& kFile) {
    std::string kText;
    // Only nodes whose m_kIni equals kFile exactly add text. For BtnGalleryIni this gives
    // [BtnGalleryIni_Properties] with its property text, then [BtnGalleryIni_Animations] with the
    // state ranges. Unlike in MenuNodeText, the animations section is written even when it is
    // empty.
    for (const MenuNodeDesc& kNode : kDesc.m_kNodes) {
        if (kNode.m_kIni != kFile) continue;
        kText += "[" + kNode.m_kName + "_Properties]\r\n" + kNode.m_kProperties;
        kText += "[" + kNode.m_kName + "_Animations]\r\n" + kNode.m_kAnimations;
    }
    return kText;
}

}  // namespace PelvorMenuData
