#include "tools/menudata/PelvorMenuWindows.h"

#include <cstdio>
#include <string>
#include <utility>

#include "tools/menudata/PelvorMenuControls.h"

namespace PelvorMenuData {

namespace {

// ---- The items of the generated carousels and the tables' headings, each group's texts in order;
// ids follow on from kFirstItemTextId in the order of the groups.

struct ItemGroup {
    const char* m_pcKey;
    std::vector<const char*> m_kTexts;
};

std::vector<ItemGroup> ItemGroups() {
    return {
        {"single", {"SINGLE RACE", "CHAMPIONSHIP", "TIME TRIAL", "COP CHASE"}},
        {"multi", {"DUEL", "COP CHASE"}},
        {"options", {"CONTROLLER 1", "CONTROLLER 2", "PROGRESS", "SOUND", "DISPLAY", "HIGHSCORES"}},
        {"extras", {"CAST", "SERIES", "MOVIES"}},
        {"time", {"DAY", "DUSK", "NIGHT", "DAWN"}},
        {"direction", {"FORWARD", "REVERSE"}},
        {"role", {"COP", "FUGITIVE"}},
        {"difficulty", {"EASY", "MEDIUM", "HARD"}},
        {"switch", {"OFF", "ON"}},
        {"quality", {"HIGH", "LOW"}},
        {"devices", {"KEYBOARD", "GAMEPAD", "WHEEL", "JOYSTICK"}},
        {"scores", {"BEST TIMES", "POINTS"}},
        {"captions",
         {"EXIT", "RESET", "RESUME", "RESTART", "QUIT RACE", "LEAGUE 1", "LEAGUE 2", "LEAGUE 3", "LEAGUE 4"}},
        // The standings' column headings: the points before the race, won in it, and in all.
        {"standings", {"BEFORE", "WON", "TOTAL"}},
    };
}

std::vector<MenuText> Items(const char* pcKey) {
    int32_t iId = kFirstItemTextId;
    for (const ItemGroup& kGroup : ItemGroups()) {
        if (std::string(kGroup.m_pcKey) == pcKey) {
            std::vector<MenuText> kItems;
            for (const char* pcText : kGroup.m_kTexts) kItems.push_back(MenuText{iId++, pcText});
            return kItems;
        }
        iId += static_cast<int32_t>(kGroup.m_kTexts.size());
    }
    return {};
}

MenuText Caption(int iIndex) { return Items("captions")[static_cast<size_t>(iIndex)]; }

// ---- Layout in the menu plane (80 x 60 around the origin).

MenuRect At(float x, float z, float w, float h) { return MenuRect{x, z, w, h}; }

// Rows from the top down, one control per row.
class Column {
public:
    Column(float fX, float fTop, float fStep, float fWidth, float fHeight)
        : m_fX(fX), m_fZ(fTop), m_fStep(fStep), m_fWidth(fWidth), m_fHeight(fHeight) {}
    MenuRect Next() {
        const MenuRect kRect{m_fX, m_fZ, m_fWidth, m_fHeight};
        m_fZ -= m_fStep;
        return kRect;
    }

private:
    float m_fX;
    float m_fZ;
    float m_fStep;
    float m_fWidth;
    float m_fHeight;
};

// The player sees which control holds the focus: its state animations rest on the frame where its
// frame has the focus colour, every other state on the frame where it has its own.
void ShowFocus(MenuSceneDesc& kDesc) {
    const std::string kRest = std::to_string(kMenuRestFrame);
    const std::string kFocus = std::to_string(kMenuFocusFrame);
    for (MenuNodeDesc& kNode : kDesc.m_kNodes) {
        if (!IsInteractiveType(kNode.m_kType) || kNode.m_eShape != MenuShape::FRAME || !kNode.m_kAnimations.empty())
            continue;
        for (const char* pcState : {"Invisible", "Visible", "Enabled"})
            kNode.m_kAnimations += Line(pcState, kRest + "," + kRest);
        kNode.m_kAnimations += Line("Focussed", kFocus + "," + kFocus);
        kNode.m_uiFocusColor = kFocusColor;
    }
}

// Every control of the scene that does not say otherwise is shown from the start.
void ShowControlsFromStart(MenuSceneDesc& kDesc) {
    for (MenuNodeDesc& kNode : kDesc.m_kNodes)
        if (!kNode.m_kType.empty() && kNode.m_kProperties.find("Visible=") == std::string::npos)
            kNode.m_kProperties += Line("Visible", 1);
}

class Window {
public:
    Window(const char* pcFile, const char* pcRootName, float fDepth = 0.0f) {
        m_kDesc.m_kFile = pcFile;
        m_kDesc.m_kRootType = kWindowRootType;
        m_kDesc.m_kRootName = pcRootName;
        m_kDesc.m_fDepth = fDepth;
    }
    Window& Add(const MenuNodeDesc& kNode) {
        m_kDesc.m_kNodes.push_back(kNode);
        return *this;
    }
    Window& Add(const std::vector<MenuNodeDesc>& kNodes) {
        for (const MenuNodeDesc& kNode : kNodes) m_kDesc.m_kNodes.push_back(kNode);
        return *this;
    }
    // A plain node found by name (a model holder), with no shape.
    Window& AddPlain(const std::string& kName, const MenuRect& kRect) {
        MenuNodeDesc kNode;
        kNode.m_kName = kName;
        kNode.m_kRect = kRect;
        return Add(kNode);
    }
    // A popup's backing frame behind its controls.
    Window& AddBacking(const std::string& kName, const MenuRect& kRect) {
        MenuNodeDesc kNode;
        kNode.m_kName = kName;
        kNode.m_kRect = kRect;
        kNode.m_eShape = MenuShape::FRAME;
        kNode.m_uiColor = kFrameColor;
        kNode.m_fLift = -0.5f;
        return Add(kNode);
    }
    // The controls are shown from the start, as the windows expect before they switch them: a
    // control that leaves "Visible" out is drawn while its property says hidden (the kit has no
    // "Invisible" animation to hide it), and hiding it then changes nothing.
    MenuSceneDesc Done(bool bLinkSides = false) {
        LinkFocusRing(m_kDesc, bLinkSides);
        ShowFocus(m_kDesc);
        ShowControlsFromStart(m_kDesc);
        return m_kDesc;
    }
    MenuSceneDesc& Desc() { return m_kDesc; }

private:
    MenuSceneDesc m_kDesc;
};

std::string Numbered(const char* pcFormat, int i) {
    char acName[64];
    std::snprintf(acName, sizeof acName, pcFormat, i);
    return acName;
}

MenuNodeDesc Lifted(MenuNodeDesc kNode, float fLift) {
    kNode.m_fLift = fLift;
    return kNode;
}

// A message label whose box holds iLines lines of text, broken at spaces: the text's height is the
// box's height shared by its lines, so a one-line box as tall as a message needs would draw it in
// letters far too large for its width.
MenuNodeDesc Wrapped(MenuNodeDesc kNode, int iLines) {
    const std::string kOne = Line("Lines", 1);
    const size_t uiAt = kNode.m_kProperties.find(kOne);
    if (uiAt != std::string::npos)
        kNode.m_kProperties.replace(uiAt, kOne.size(), Line("Lines", iLines) + Line("WordWrap", 1));
    return kNode;
}

MenuNodeDesc Under(MenuNodeDesc kNode, const std::string& kParent) {
    kNode.m_kParent = kParent;
    return kNode;
}

// ---- The windows.

// The car window's frame in the background, in the menu plane: from below the title to above the
// navigation's buttons, as wide as the car row's frame and half a unit more either side.
constexpr float kCarFrameZ = -2.5f;
constexpr float kCarFrameWidth = 79.0f;
constexpr float kCarFrameHeight = 42.0f;

// The background stands kBackgroundDepth farther away than the menu plane but is laid out in it:
// a node fLift nearer than that depth is enlarged by its distance, so that it covers on screen
// what its rect covers in the plane.
constexpr float kBackgroundDepth = 10.0f;

MenuRect Far(const MenuRect& kRect, float fLift) {
    const float s = (kMenuCameraDistance + kBackgroundDepth - fLift) / kMenuCameraDistance;
    return At(kRect.m_fX * s, kRect.m_fZ * s, kRect.m_fWidth * s, kRect.m_fHeight * s);
}

MenuNodeDesc Far(const MenuNodeDesc& kNode, float fLift) {
    MenuNodeDesc kFar = Lifted(kNode, fLift);
    kFar.m_kRect = Far(kNode.m_kRect, fLift);
    return kFar;
}

// The white border: a thin outline just inside the screen's four edges (wholly on the screen),
// clear of every window's title and controls. Strip 0 runs along the top, 1 along the bottom, 2 and
// 3 down the left and right.
constexpr uint32_t kBorderColor = 0xF0F0F0FFu;
constexpr float kBorderThickness = 0.5f;
constexpr float kBorderInset = 0.2f;

MenuRect BorderStrip(int iSide) {
    constexpr float fHalfWidth = kMenuPlaneWidth * 0.5f;
    constexpr float fHalfHeight = kMenuPlaneHeight * 0.5f;
    constexpr float fInside = kBorderInset + kBorderThickness * 0.5f;
    constexpr float fWidth = kMenuPlaneWidth - 2.0f * kBorderInset;
    constexpr float fHeight = kMenuPlaneHeight - 2.0f * kBorderInset;
    switch (iSide) {
        case 0: return At(0, fHalfHeight - fInside, fWidth, kBorderThickness);
        case 1: return At(0, fInside - fHalfHeight, fWidth, kBorderThickness);
        case 2: return At(fInside - fHalfWidth, 0, kBorderThickness, fHeight);
        default: return At(fHalfWidth - fInside, 0, kBorderThickness, fHeight);
    }
}

// The border's form draws the top strip itself and holds the other three as parts (a nesting step
// nearer than the form), so that the one form shows and hides the whole outline.
MenuNodeDesc WhiteBorder(float fLift) {
    MenuNodeDesc kBorder = Far(Form("FrmWhiteBorder", BorderStrip(0), kBorderColor), fLift);
    for (int iSide = 1; iSide < 4; ++iSide) {
        kBorder.m_kParts.push_back(MenuPart{Numbered("FrmWhiteBorderSide%d", iSide), MenuShape::FRAME,
                                            Far(BorderStrip(iSide), fLift + kMenuNestingStep), kBorderColor});
    }
    return kBorder;
}

MenuSceneDesc Background() {
    Window w("ScrBackground.vrf", "WinBackground", kBackgroundDepth);
    w.Add(Far(Form("FrmBackground", At(0, 0, 80, 60), kBackgroundColor), 0.0f));
    w.Add(WhiteBorder(0.5f));
    w.Add(Far(Form("FrmScrController", At(-20, 0, 36, 44), kFrameColor), 0.5f));
    // The car window's frame: around its car row, its swatches and its model, below its title.
    w.Add(Far(Form("FrmScrSelectCar", At(0, kCarFrameZ, kCarFrameWidth, kCarFrameHeight), kFrameColor), 0.5f));
    w.Add(Far(Form("FrmTransparent", At(0, 0, 80, 60), 0x00000080u), 1.0f));
    return w.Done();
}

MenuSceneDesc Navigation() {
    Window w("ScrNavigation.vrf", "WinNavigation", -2.0f);
    // The hints stand in from the screen's sides: the frame-rate graph covers the bottom-right
    // tenth of the screen. The accept hint says what Return does and wears the focus colour, as the
    // focused control does: in the questions answered from the bar (YES the accept hint, NO the
    // back hint) the player sees which answer Return gives.
    w.Add(Form("FrmAccept", At(kNavigationHintX, kNavigationHintZ, 24, 4), kFocusColor));
    w.Add(Under(Label("LblAccept", At(kNavigationHintX, kNavigationHintZ, 22, 3), "", 1001), "FrmAccept"));
    w.Add(Form("FrmCancelUK", At(-kNavigationHintX, kNavigationHintZ, 24, 4), kControlColor));
    w.Add(Form("FrmCancelFR", At(-kNavigationHintX, kNavigationHintZ, 24, 4), kFrameColor));
    w.Add(Lifted(Label("LblCancel", At(-kNavigationHintX, kNavigationHintZ, 22, 3), "", 1004), 0.5f));
    return w.Done();
}

// The popups stand nearer than every window they open over (the pause and memory-card windows
// stand at -5): at the same depth the window's controls would hide the popup's backing.
constexpr float kPopupDepth = -10.0f;

MenuSceneDesc Info() {
    Window w("PupInfo.vrf", "WinInfo", kPopupDepth);
    w.AddBacking("PupInfoBacking", At(0, 0, 50, 16));
    w.Add(Wrapped(Label("LblInfo", At(0, 2, 46, 8), "", -1), 2));
    return w.Done();
}

MenuSceneDesc YesNo() {
    Window w("PupYesNo.vrf", "WinYesNo", kPopupDepth);
    w.AddBacking("PupYesNoBacking", At(0, 0, 50, 20));
    w.Add(Wrapped(Label("LblInfo", At(0, 4, 46, 6), "", -1), 2));
    w.Add(Button("BtnYes", At(-10, -5, 16, 4), "YES", 1005));
    w.Add(Button("BtnNo", At(10, -5, 16, 4), "NO", 1006));
    return w.Done(true);
}

MenuSceneDesc LoadMenu() {
    Window w("ScrLoadMenu.vrf", "WinLoadMenu");
    w.Add(Label("LblLoadTitle", At(0, 20, 60, 5), "", -1));
    w.Add(Label("LblLoading", At(0, 4, 40, 4), "LOADING", 2023));
    w.Add(Slider("SldProgress", At(0, -4, 50, 3), 23));
    w.Add(Label("LblInfo", At(0, -14, 60, 4), "", -1));
    return w.Done();
}

MenuSceneDesc MainMenu() {
    Window w("ScrMainMenu.vrf", "WinMain");
    Column c(0, 14, 7, 44, 5);
    w.Add(TextCarousel("CrsSinglePlayer", c.Next(), Items("single")));
    w.Add(TextCarousel("CrsMultiPlayer", c.Next(), Items("multi")));
    w.Add(TextCarousel("CrsOptions", c.Next(), Items("options")));
    w.Add(TextCarousel("CrsExtras", c.Next(), Items("extras")));
    const MenuText kExit = Caption(0);
    w.Add(Button("BtnExit", c.Next(), kExit.m_kText, kExit.m_iId));
    return w.Done();
}

MenuSceneDesc Championship() {
    Window w("ScrChampionship.vrf", "WinChampionship");
    for (int i = 1; i <= 4; ++i) {
        const float z = 18.0f - 9.0f * static_cast<float>(i - 1);
        // Wide enough for the cups' names ("BRONZE CUP") in letters of the buttons' height.
        w.Add(Button(Numbered("BtnChampionship%d", i), At(-19, z, 36, 4.5f), Numbered("CUP %d", i), 2502 + i));
        w.Add(Label(Numbered("LblChampionship%dValue", i), At(8, z, 16, 4), "0/4", -1));
        w.Add(Label(Numbered("LblChampionship%dLocked", i), At(26, z, 20, 4), "", -1));
    }
    return w.Done();
}

MenuSceneDesc League() {
    Window w("ScrLeague.vrf", "WinLeague");
    w.Add(Label("LblLeagueTitle", At(0, 24, 60, 5), "", -1));
    for (int i = 1; i <= 4; ++i) {
        const float z = 14.0f - 7.0f * static_cast<float>(i - 1);
        const MenuText kCaption = Caption(4 + i);
        w.Add(Button(Numbered("BtnLeague%d", i), At(-18, z, 28, 5), kCaption.m_kText, kCaption.m_iId));
        w.Add(Label(Numbered("LblLeagueCompleted%d", i), At(16, z, 28, 4), "", -1));
    }
    w.Add(Label("LblLeagueInfo", At(0, -16, 60, 4), "", -1));
    w.Add(Label("LblInfo", At(0, -22, 70, 4), "", -1));
    return w.Done();
}

MenuSceneDesc SelectCar() {
    Window w("ScrSelectCar.vrf", "WinSelectCar");
    // Wide and low enough for the longest title, "PLAYER 1: CHOOSE YOUR CAR".
    w.Add(Label("LblSelectCarTitle", At(0, 24, 76, 3.8f), "CHOOSE YOUR CAR", 2701));
    // The car carousel scrolls a row of 31 value nodes: three copies of the last cars before the
    // first item and four of the first cars after the last, so neighbours show across the wrap.
    // The row slides one node to the left per item, so the chosen car stands in the middle. The
    // spacing and the pictures' size show three neighbours either side wholly inside the
    // carousel's frame, which spans the screen but for a unit either side, and put the fourth ones
    // wholly off the 80-unit-wide screen, where no part of them shows beside the frame.
    constexpr int kFramesPerCar = 10;
    constexpr float kCarSpacing = 11.5f;
    constexpr float kCarSize = 8.0f;
    constexpr float kCarRowZ = 12.0f;
    MenuNodeDesc kCars = SimpleCarousel("CrsSelectionCar", At(0, kCarRowZ, 78, 10), 24, kFramesPerCar);
    kCars.m_kParts.front().m_fTrackSlide = -kCarSpacing / static_cast<float>(kFramesPerCar);
    w.Add(kCars);
    const std::string kCarRow = kCars.m_kParts.front().m_kName;
    std::vector<std::string> kValues;
    for (int i = 22; i <= 24; ++i) kValues.push_back(Numbered("CrsSelectionCarValue%02ddummy", i));
    for (int i = 1; i <= 24; ++i) kValues.push_back(Numbered("CrsSelectionCarValue%02d", i));
    for (int i = 1; i <= 4; ++i) kValues.push_back(Numbered("CrsSelectionCarValue%02ddummy", i));
    for (size_t k = 0; k < kValues.size(); ++k) {
        MenuNodeDesc kValue;
        kValue.m_kName = kValues[k];
        kValue.m_kParent = kCarRow;
        kValue.m_kRect = At(kCarSpacing * (static_cast<float>(k) - 3.0f), kCarRowZ, kCarSize, kCarSize);
        kValue.m_eShape = MenuShape::FRAME;
        kValue.m_uiColor = kControlColor;
        w.Add(kValue);
    }
    // The colour swatches: the window recolours their materials.
    constexpr float kColorRowZ = 0.0f;
    MenuNodeDesc kColors = SimpleCarousel("CrsSelectionColor", At(0, kColorRowZ, 44, 6), 4, 10);
    w.Add(kColors);
    for (int i = 1; i <= 4; ++i) {
        MenuNodeDesc kSwatch;
        kSwatch.m_kName = Numbered("CrsSelectionColorValue%02d", i);
        kSwatch.m_kParent = kColors.m_kParts.front().m_kName;
        kSwatch.m_kRect = At(-15.0f + 10.0f * static_cast<float>(i - 1), kColorRowZ, 8, 5);
        kSwatch.m_eShape = MenuShape::FRAME;
        kSwatch.m_uiColor = 0xC0C0C0FFu;
        w.Add(kSwatch);
    }
    w.Add(Label("LblLocked", At(0, kColorRowZ, 40, 4), "LOCKED", 1037));
    // The model, shown eight times its size, stands between the swatches and the navigation's
    // buttons (z -24 and below), clear of both, inside the background's car frame.
    w.AddPlain("NulSelectedCar", At(0, -14, 0, 0));
    return w.Done();
}

MenuSceneDesc SelectTrack() {
    Window w("ScrSelectTrack.vrf", "WinSelectTrack");
    Column c(-16, 18, 7, 40, 5);
    w.Add(TextCarousel("CrsSelectTrack", c.Next(), {MenuText{2802, "DEMO TRACK"}}));
    w.Add(TextCarousel("CrsSelectTime", c.Next(), Items("time")));
    w.Add(TextCarousel("CrsSelectDirection", c.Next(), Items("direction")));
    w.Add(Form("FrmSelectTrack", At(22, 10, kTrackFrameWidth, kTrackFrameHeight), 0xFFFFFFFFu));
    w.Add(Label("LblLocked", At(22, 10, kTrackFrameWidth, 4), "LOCKED", 1037));
    return w.Done();
}

MenuSceneDesc SelectRole() {
    Window w("ScrSelectRole.vrf", "WinSelectRole");
    w.Add(TextCarousel("CrsSelectRole", At(0, -16, 40, 5), Items("role")));
    w.Add(Form("FrmSelectRole", At(0, 6, 30, 30), 0xFFFFFFFFu));
    return w.Done();
}

MenuSceneDesc RacerSetup() {
    Window w("ScrRacerSetup.vrf", "WinRacerSetup");
    Column c(0, 20, 6, 44, 4.5f);
    std::vector<MenuText> kLaps;
    for (const int iLaps : kQuickRaceLapCounts) kLaps.push_back(MenuText{-1, std::to_string(iLaps) + " LAPS"});
    w.Add(TextCarousel("CrsLaps", c.Next(), kLaps));
    w.Add(TextCarousel("CrsDifficulty", c.Next(), Items("difficulty")));
    // Each switch names what it switches: a row of bare "ON" and "OFF" tells nothing.
    for (const auto& [pcName, pcWhat] : {std::pair{"CrsDamage", "DAMAGE"}, std::pair{"CrsTraffic", "TRAFFIC"},
                                         std::pair{"CrsPolice", "POLICE"}, std::pair{"CrsGhostCar", "GHOST CAR"},
                                         std::pair{"CrsCatchup", "CATCH UP"}}) {
        const std::string kWhat = pcWhat;
        w.Add(TextCarousel(pcName, c.Next(), {MenuText{-1, kWhat + " OFF"}, MenuText{-1, kWhat + " ON"}}));
    }
    return w.Done();
}

MenuSceneDesc SelectMedia() {
    Window w("ScrSelectMedia.vrf", "WinSelectMedia");
    w.Add(Label("LblSelectMediaTitle", At(0, 24, 60, 5), "CAST", 2034));
    w.Add(TextCarousel("CrsSelectMedia", At(0, -16, 50, 5), {MenuText{-1, "-"}}));
    w.Add(Form("FrmSelectMedia", At(0, 4, 34, 26), 0xFFFFFFFFu));
    w.Add(Label("LblLocked", At(0, 4, 34, 4), "LOCKED", 1037));
    return w.Done();
}

MenuSceneDesc MediaView() {
    Window w("ScrMediaView.vrf", "WinMediaView");
    // The title below the background's white border, the picture between the title and the two
    // counters, and the counters above the navigation's buttons (z -24 to -28), each with a gap.
    w.Add(Form("FrmBackground", At(0, 2, 70, 40), 0xFFFFFFFFu));
    w.Add(Lifted(Form("FrmTransparent", At(0, 2, 70, 40), 0x00000080u), 0.5f));
    w.Add(Lifted(Label("LblMediaViewTitle", At(0, 24.5f, 60, 3.8f), "", -1), 1.0f));
    w.Add(Lifted(Wrapped(Label("LblInfo", At(0, 2, 60, 30), "", -1), 8), 1.0f));
    w.Add(TextCarousel("CrsSelectItem", At(-18, -20.5f, 24, 4), {MenuText{-1, "1/1"}}));
    w.Add(TextCarousel("CrsSelectPage", At(18, -20.5f, 24, 4), {MenuText{-1, "1/1"}}));
    return w.Done(true);
}

MenuSceneDesc Highscore() {
    Window w("ScrHighscore.vrf", "WinHighscore");
    w.Add(TextCarousel("CrsType", At(0, 24, 40, 4), Items("scores")));
    // The four tracks that have highscore pages.
    w.Add(TextCarousel("CrsTrack", At(0, 18, 40, 4),
                       {MenuText{2828, "TRACK 14"}, MenuText{2830, "TRACK 15"}, MenuText{2832, "TRACK 16"},
                        MenuText{2847, "TRACK 18"}}));
    w.Add(TextCarousel("CrsDirection", At(0, 12, 40, 4), Items("direction")));
    for (int i = 1; i <= 5; ++i) {
        const float z = 4.0f - 6.0f * static_cast<float>(i - 1);
        w.Add(Label(Numbered("LblHighscore%d", i), At(-14, z, 30, 4), "", -1));
        // A time of eight characters at this height takes about 24 units.
        w.Add(Label(Numbered("LblHighscore%dValue", i), At(16, z, 28, 4), "--:--:--", -1));
    }
    return w.Done();
}

MenuSceneDesc Credits() {
    Window w("ScrCredits.vrf", "WinCredits");
    w.Add(FreeText("CreditsText", At(0, 0, 60, 6), "PELVOR", -1));
    return w.Done();
}

// A volume carousel's items, 0 to 10, each naming the volume it sets.
std::vector<MenuText> VolumeItems(const char* pcWhat) {
    std::vector<MenuText> kItems = NumberItems(0, 11);
    for (MenuText& kItem : kItems) kItem.m_kText = std::string(pcWhat) + " " + kItem.m_kText;
    return kItems;
}

MenuSceneDesc Sound() {
    Window w("ScrSound.vrf", "WinSound");
    w.Add(TextCarousel("CrsMusic", At(0, 8, 40, 5), VolumeItems("MUSIC")));
    w.Add(TextCarousel("CrsSound", At(0, -2, 40, 5), VolumeItems("EFFECTS")));
    return w.Done();
}

MenuSceneDesc Display() {
    Window w("ScrDisplay.vrf", "WinDisplay");
    w.Add(TextCarousel("CrsResolution", At(0, 12, 44, 5),
                       {MenuText{-1, "640X480"}, MenuText{-1, "800X600"}, MenuText{-1, "1024X768"},
                        MenuText{-1, "1280X1024"}, MenuText{-1, "1600X1200"}}));
    w.Add(TextCarousel("CrsColourDepth", At(0, 4, 44, 5), {MenuText{-1, "16 BIT"}, MenuText{-1, "32 BIT"}}));
    w.Add(TextCarousel("CrsQuality", At(0, -4, 44, 5), Items("quality")));
    return w.Done();
}

MenuSceneDesc Controller() {
    Window w("ScrController.vrf", "WinControllerPC");
    w.Add(Label("LblControlls", At(0, 26, 60, 4), "CONTROLLER 1", 2429));
    w.Add(TextCarousel("CrsTypes", At(-20, 20, 34, 4), Items("devices")));
    w.Add(TextCarousel("CrsPresets", At(20, 20, 34, 4), NumberItems(1, 3)));
    // The rows, the vibration and the sensitivity stay above the navigation's hints and the
    // frame-rate graph in the bottom-right corner.
    Column c(12, 14, 3.8f, 30, 3.2f);
    // Each row's key beside the name of what it does.
    Column kCaptions(-20, 14, 3.8f, 30, 3.2f);
    for (const auto& [pcName, pcCaption] :
         {std::pair{"LblAccelerateValue", "ACCELERATE"}, std::pair{"LblBreakValue", "BRAKE"},
          std::pair{"LblNitroValue", "TURBO"}, std::pair{"LblCameraValue", "CAMERA"}, std::pair{"LblHornValue", "HORN"},
          std::pair{"LblSteerLeftValue", "STEER LEFT"}, std::pair{"LblSteerRightValue", "STEER RIGHT"},
          std::pair{"LblRespawnValue", "RESPAWN"}, std::pair{"LblMenuValue", "PAUSE"}}) {
        w.Add(Label(pcName, c.Next(), "", -1));
        std::string kCaption = pcName;
        kCaption.replace(kCaption.size() - 5, 5, "Caption");
        w.Add(FreeText(kCaption, kCaptions.Next(), pcCaption, -1));
    }
    w.Add(Label("LblVibration", At(-20, -21.5f, 30, 3.2f), "", -1));
    w.Add(TextCarousel("CrsSensitivity", At(20, -21.5f, 30, 4), NumberItems(0, 11)));
    return w.Done();
}

MenuSceneDesc Progress() {
    Window w("ScrLoadSave.vrf", "WinProgress");
    // Each value beside what it counts.
    w.Add(FreeText("LblCompletedCaption", At(-18, 12, 34, 4), "COMPLETED", -1));
    w.Add(Label("LblCompletedValue", At(18, 12, 34, 4), "-", -1));
    w.Add(FreeText("LblTimePlayedCaption", At(-18, 4, 34, 4), "TIME PLAYED", -1));
    w.Add(Label("LblTimePlayedValue", At(18, 4, 34, 4), "-", -1));
    const MenuText kReset = Caption(1);
    w.Add(Button("BtnReset", At(0, -10, 30, 5), kReset.m_kText, kReset.m_iId));
    return w.Done();
}

MenuSceneDesc MemoryCard() {
    Window w("PupMemoryCard.vrf", "WinMemoryCard", -5.0f);
    w.AddBacking("PupMemoryCardBacking", At(0, 0, 60, 20));
    // Four lines' height: the first start's question ("CREATE THE SAVE FILE SAVEGAME.DAT (1 KB)?")
    // takes two lines there, four at the height of three.
    w.Add(Wrapped(Label("LblInfo", At(0, 0, 56, 14), "", -1), 4));
    return w.Done();
}

MenuSceneDesc FinishRace() {
    Window w("ScrFinishRace.vrf", "WinFinishRace");
    w.Add(Label("LblResult", At(0, 20, 60, 5), "", -1));
    w.Add(Label("LblInfo", At(0, 12, 60, 4), "", -1));
    w.Add(Label("LblSinglePlayer", At(0, 0, 60, 6), "", -1));
    // Labels sit nearer the camera than the plane: kept inside +-36 so their boxes stay on screen.
    // Ten letters ("CHASE OVER") at a height of 6 take 45 units: their letters are smaller.
    w.Add(Label("LblMultiPlayer1", At(-19, 0, 34, 4.5f), "", -1));
    w.Add(Label("LblMultiPlayer2", At(19, 0, 34, 4.5f), "", -1));
    return w.Done();
}

// The results' panel: behind the header and the table, which the windows draw over the finished
// race, from below the border's top strip to below the last row.
MenuRect ResultsPanel(float fBottom) {
    constexpr float fTop = 28.5f;
    return At(0, (fTop + fBottom) * 0.5f, 76, fTop - fBottom);
}

MenuSceneDesc RaceResults() {
    Window w("ScrRaceResults.vrf", "WinRaceResults");
    w.AddBacking("ScrRaceResultsBacking", ResultsPanel(-18.0f));
    w.Add(Label("LblChampionship", At(0, 26, 70, 4), "", -1));
    w.Add(Label("LblRace", At(0, 21, 70, 4), "", -1));
    w.Add(Label("LblTrack", At(0, 16, 70, 4), "", -1));
    // The columns keep a gap between their boxes: a time fills its box, and two boxes side by side
    // would run their texts together.
    w.Add(Label("LblTotalTime", At(2, 9, 20, 3), "", -1));
    w.Add(Label("LblLapTime", At(25, 9, 20, 3), "", -1));
    for (int r = 1; r <= 4; ++r) {
        const float z = 3.0f - 6.0f * static_cast<float>(r - 1);
        w.Add(Label(Numbered("LblRacer%d", r), At(-22, z, 24, 3.5f), "", -1));
        w.Add(Label(Numbered("LblRacer%dTotalTime", r), At(2, z, 20, 3), "", -1));
        w.Add(Label(Numbered("LblRacer%dLapTime", r), At(25, z, 20, 3), "", -1));
    }
    return w.Done();
}

MenuSceneDesc InputName() {
    Window w("EdtSelectionName.vrf", "WinInputName");
    // The window opens over the finished race: a panel behind the edit, the name typed so far and
    // the message keeps them off the cars.
    w.AddBacking("EdtSelectionNameBacking", At(0, -5, 64, 30));
    w.Add(Label("LblTitle", At(0, 22, 60, 5), "", -1));
    // Small letters, digits, the end mark and the backspace.
    const std::string kItems = "abcdefghijklmnopqrstuvwxyz0123456789>~";
    const char cBackSpace = '~';
    const MenuRect kEditRect = At(0, 4, 20, 6);
    MenuNodeDesc kEdit = Edit("EdtSelectionName", kEditRect, kItems, cBackSpace, "LblSelectionName", 'a');
    // The character carousel shows the current character in the edit's box: a row of the
    // characters, one animation frame apart, each kCharacterSpacing units from the next, slides one
    // character to the left per frame. The spacing, more than the screen's width and a box, keeps
    // every other character off the screen, also while one slides out and the next in; the first
    // character comes again after the last for the step across the wrap. The end mark and the
    // backspace, which the font has no glyph for, show as words.
    constexpr float kCharacterSpacing = 100.0f;
    MenuPart& kRow = kEdit.m_kParts.front();
    kRow.m_fTrackSlide = -kCharacterSpacing;
    w.Add(kEdit);
    const MenuRect kCharacterBox = At(kEditRect.m_fX, kEditRect.m_fZ, kEditRect.m_fWidth * 0.7f, kEditRect.m_fHeight * 0.75f);
    for (size_t i = 0; i <= kItems.size(); ++i) {
        const char c = kItems[i % kItems.size()];
        const std::string kText = c == '>' ? "END" : c == cBackSpace ? "DEL" : std::string(1, c);
        MenuRect kBox = kCharacterBox;
        kBox.m_fX += kCharacterSpacing * static_cast<float>(i);
        w.Add(Under(FreeText(Numbered("EdtSelectionNameCharacter%02d", static_cast<int>(i)), kBox, kText, -1), kRow.m_kName));
    }
    w.Add(Label("LblSelectionName", At(0, -6, 40, 5), "", -1));
    w.Add(Label("LblInfo", At(0, -16, 60, 4), "", -1));
    return w.Done();
}

MenuSceneDesc LeagueResults() {
    Window w("ScrLeagueResults.vrf", "WinLeagueResults");
    w.AddBacking("ScrLeagueResultsBacking", ResultsPanel(-15.0f));
    w.Add(Label("LblChampionship", At(0, 26, 70, 4), "", -1));
    w.Add(Label("LblRace", At(0, 21, 70, 4), "", -1));
    w.Add(Label("LblTrack", At(0, 16, 70, 4), "", -1));
    // Each number column under its heading, in letters smaller than the numbers', as wide as the
    // columns' spacing.
    const float afColumnX[3] = {0.0f, 14.0f, 28.0f};
    const std::vector<MenuText> kHeadings = Items("standings");
    for (size_t i = 0; i < 3; ++i) {
        const char* pcColumn = i == 0 ? "Previous" : i == 1 ? "Won" : "Total";
        w.Add(FreeText(std::string("Lbl") + pcColumn + "Heading", At(afColumnX[i], 11, 14, 1.9f), kHeadings[i].m_kText,
                       kHeadings[i].m_iId));
    }
    for (int r = 1; r <= 4; ++r) {
        const float z = 6.0f - 6.0f * static_cast<float>(r - 1);
        w.Add(Label(Numbered("LblRacer%d", r), At(-24, z, 26, 3.5f), "", -1));
        w.Add(Label(Numbered("LblRacer%dPrevious", r), At(afColumnX[0], z, 12, 3.5f), "", -1));
        w.Add(Label(Numbered("LblRacer%dWon", r), At(afColumnX[1], z, 12, 3.5f), "", -1));
        w.Add(Label(Numbered("LblRacer%dTotal", r), At(afColumnX[2], z, 12, 3.5f), "", -1));
    }
    return w.Done();
}

MenuSceneDesc Completed() {
    Window w("PupCompleted.vrf", "WinLeagueCompleted", -5.0f);
    w.AddBacking("PupCompletedBacking", At(0, 0, 50, 14));
    w.Add(Wrapped(Label("LblCompleted", At(0, 0, 46, 8), "", -1), 2));
    return w.Done();
}

MenuSceneDesc Unlock() {
    Window w("ScrUnlock.vrf", "WinUnlock");
    w.Add(Form("FrmBackground", At(0, 0, 76, 56), kFrameColor));
    w.Add(Lifted(Form("FrmUnlockedTrack", At(0, 2, 34, 26), 0xFFFFFFFFu), 0.5f));
    w.Add(Lifted(Form("FrmUnlockedCar", At(0, 2, 34, 26), kControlColor), 0.5f));
    w.Add(Lifted(Label("LblInfo", At(0, 22, 60, 5), "", -1), 1.0f));
    w.Add(Lifted(Label("LblName", At(0, -16, 60, 4), "", -1), 1.0f));
    w.AddPlain("NulUnlockedCar", At(0, 2, 0, 0));
    return w.Done();
}

MenuSceneDesc Pause() {
    Window w("PupEndRace.vrf", "WinPause", -5.0f);
    w.AddBacking("PupEndRaceBacking", At(0, 0, 50, 44));
    w.Add(Label("LblExit", At(0, 18, 44, 4), "", -1));
    Column c(0, 10, 6, 36, 4.5f);
    for (const auto& [pcName, iCaption] :
         {std::pair{"BtnResume", 2}, std::pair{"BtnRestart", 3}, std::pair{"BtnExit", 4}}) {
        const MenuText kCaption = Caption(iCaption);
        w.Add(Button(pcName, c.Next(), kCaption.m_kText, kCaption.m_iId));
    }
    w.Add(TextCarousel("CrsMusic", c.Next(), VolumeItems("MUSIC")));
    w.Add(TextCarousel("CrsSound", c.Next(), VolumeItems("EFFECTS")));
    return w.Done();
}

MenuSceneDesc Splash() {
    Window w("ScrSplashScreen.vrf", "WinSplash");
    w.Add(Form("FrmLogoEN", At(0, 8, 50, 20), 0xC03020FFu));
    w.Add(Form("FrmLogoDE", At(0, 8, 50, 20), 0x20A040FFu));
    w.Add(Label("LblPressStart", At(0, -16, 40, 4), "PRESS START", -1));
    return w.Done();
}

MenuSceneDesc SelectLanguage() {
    Window w("ScrSelectLanguage.vrf", "WinSelectLanguage");
    Column c(0, 14, 8, 36, 5);
    for (const auto& [pcName, pcCaption] :
         {std::pair{"BtnEnglish", "ENGLISH"}, std::pair{"BtnFrancais", "FRANCAIS"}, std::pair{"BtnDeutsch", "DEUTSCH"},
          std::pair{"BtnNederlands", "NEDERLANDS"}}) {
        w.Add(Button(pcName, c.Next(), pcCaption, -1));
    }
    return w.Done();
}

MenuSceneDesc DemoMode() {
    Window w("ScrDemoMode.vrf", "WinPlayDemo", -1.0f);
    for (int i = 1; i <= 4; ++i) {
        const float x = -30.0f + 20.0f * static_cast<float>(i - 1);
        w.Add(Form(Numbered("FrmLogoDemo%d", i), At(x, 24, 16, 8), 0xC03020FFu));
    }
    w.Add(Label("LblPressStart", At(0, -24, 40, 4), "PRESS START", -1));
    return w.Done();
}

}  // namespace

std::vector<MenuSceneDesc> WindowSceneDescs() {
    return {Background(), Navigation(),     Info(),        YesNo(),         LoadMenu(),   MainMenu(),    Championship(),
            League(),     SelectCar(),      SelectTrack(), SelectRole(),    RacerSetup(), SelectMedia(), MediaView(),
            Highscore(),  Credits(),        Sound(),       Display(),       Controller(), Progress(),    MemoryCard(),
            FinishRace(), RaceResults(),    InputName(),   LeagueResults(), Completed(),  Unlock(),      Pause(),
            Splash(),     SelectLanguage(), DemoMode()};
}

MenuSceneDesc LoadScreenSceneDesc() {
    MenuSceneDesc kDesc;
    kDesc.m_kFile = kLoadScreenFile;
    kDesc.m_kRootType = kLoadScreenRootType;
    kDesc.m_kRootName = kLoadScreenRootType;
    kDesc.m_kNodes = {
        Label("LblLoadTitle", At(0, 24, 70, 5), "", -1),
        Label("LblChampionship", At(0, 16, 70, 4), "", -1),
        Label("LblRace", At(0, 10, 70, 4), "", -1),
        Label("LblTrack", At(0, 4, 70, 4), "", -1),
        Label("LblLoading", At(0, -6, 40, 4), "LOADING", 2023),
        Slider("SldProgress", At(0, -14, 60, 3), 100),
        Label("LblInfo", At(0, -22, 70, 4), "", -1),
    };
    // Shown from the start: the race hides what its kind of race does not use.
    ShowControlsFromStart(kDesc);
    return kDesc;
}

std::vector<MenuText> MenuItemTexts() {
    std::vector<MenuText> kTexts;
    int32_t iId = kFirstItemTextId;
    for (const ItemGroup& kGroup : ItemGroups()) {
        for (const char* pcText : kGroup.m_kTexts) kTexts.push_back(MenuText{iId++, pcText});
    }
    return kTexts;
}

}  // namespace PelvorMenuData
