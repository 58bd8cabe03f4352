/*
 * Drives the text menu state through a running game. A test menu gets its items from a callback
 * and is shown as the child of a plain parent state. Keys are pressed and let go one frame at a
 * time. The tests then read back the selection, the item values, the colours and places of the
 * lines after a render, the calls recorded in g_kCalls, and what lands in the user INI and the
 * error log. SetUp writes a font INI the menu can load, and StartMenu must run before a test
 * touches parent, menu or shown. The last tests use the item classes and the build log directly,
 * without the fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "menus/CAppBuildStamp.h"
#include "menus/textmenu/CSimpleMenuActionHandler.h"
#include "menus/textmenu/CSimpleMenuBase.h"
#include "menus/textmenu/CSimpleMenuState.h"
#include "tests/game/app/ActionHandlerTestSupport.h"

namespace CSimpleMenuStateTestFile {

namespace {

// Keyboard key indexes.
constexpr int kKeyReturn = 27;
constexpr int kKeyUp = 94;
constexpr int kKeyLeft = 96;
constexpr int kKeyRight = 97;
constexpr int kKeyDown = 99;

// Shared record of chosen actions and of the menu's apply and save calls, in call order; the
// fixture clears it in both SetUp and TearDown so each test starts from empty.
std::vector<std::string> g_kCalls;

class LoggedAction : public CSimpleMenuDefItem {
public:
    explicit LoggedAction(const char* pcName) : CSimpleMenuDefItem(pcName) {}
    // Records "chosen " plus the item's name, e.g. "chosen BACK", so a test can check that the
    // choice came before apply and save.
    void OnChosen() override { g_kCalls.push_back(std::string("chosen ") + GetName().GetText()); }
};

// A menu in section "Test Menu" whose items the test builds; it writes down when its values are
// applied and saved.
class TestMenu : public CSimpleMenuBase {
public:
    // The callback runs from BuildItems, so each test decides the items without a subclass of its
    // own.
    explicit TestMenu(std::function<void(TestMenu&)> fnBuild)
        : CSimpleMenuBase("AppStateTestMenu", 0), m_fnBuild(std::move(fnBuild)) {}

protected:
    void GetSectionName(VeskString& kOut) const override { kOut = "Test Menu"; }
    void GetTitle(VeskString& kOut) const override { kOut = "TEST MENU"; }
    void BuildItems() override { m_fnBuild(*this); }
    void ApplyValues() override { g_kCalls.push_back("apply"); }
    // Records "save" before calling the base save; the Return test finds the section's values in
    // Pelvor.ini afterwards.
    void SaveValues() override {
        g_kCalls.push_back("save");
        CSimpleMenuBase::SaveValues();
    }

private:
    std::function<void(TestMenu&)> m_fnBuild;
};

// "RUN GAME", a number item of 1 to 5, an on/off item and "BACK".
void FourItems(TestMenu& kMenu) {
    kMenu.GetMenuDef()->AddItem(new LoggedAction("RUN GAME"));
    // The tests see this item go from 1 to 5: Left from 1 wraps to 5 and Right from 5 wraps to 1.
    kMenu.CreateNumberItem("LAPS", 5, 1);
    kMenu.CreateOnOffItem("MUSIC");
    kMenu.GetMenuDef()->AddItem(new LoggedAction("BACK"));
}

// The game with a font "ArialSmall" whose glyphs cover the menus' texts, and the menu shown as
// the child of a plain parent, stepped a frame at a time.
class SimpleMenuStateTest : public ActionHandlerTest {
protected:
    void SetUp() override {
        ActionHandlerTest::SetUp();
        g_kCalls.clear();
        std::string kGlyphs;
        // One glyph per character, packed 8 to a row in 8-pixel cells of the 64 by 64 texture:
        // index 9 ('J') sits at left 8, top 8. The 38 codes fill five rows, the last ending at 40.
        const std::string kCodes = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 :";
        for (size_t i = 0; i < kCodes.size(); ++i) {
            const int iLeft = static_cast<int>(i % 8) * 8;
            const int iTop = static_cast<int>(i / 8) * 8;
            kGlyphs += "G" + std::to_string(i) + "=" + std::to_string(static_cast<unsigned char>(kCodes[i])) + "," +
                       std::to_string(iLeft) + "," + std::to_string(iTop) + "," + std::to_string(iLeft + 8) + "," +
                       std::to_string(iTop + 8) + "\r\n";
        }
        std::filesystem::create_directories(data / "data/ini");
        // COUNT is the number of G lines written above; StartMenu loads this file by name before
        // any menu looks for the font.
        ASSERT_TRUE(WriteWholeFile(data / "data/ini/arial.ini",
                                   "[GENERAL]\r\nTEXTURE=fonttex\r\nNAME=ArialSmall\r\nXSpacing=0.0015\r\nTexXSize=64\r\n"
                                   "TexYSize=64\r\n\r\n[TEXCOORDS]\r\n" +
                                       kGlyphs + "COUNT=" + std::to_string(kCodes.size()) + "\r\n"));
    }
    void TearDown() override {
        g_kCalls.clear();
        // The parent is released before the base tear-down, so the state chain it heads goes while
        // the game still exists.
        parent.Release();
        ActionHandlerTest::TearDown();
    }
    // A value stored in the menu's section of the game's INI before the menu shows.
    void Store(const char* pcKey, const char* pcValue) {
        // The value is also set explicitly after the get-or-add, so the entry holds pcValue
        // whether or not it was already there.
        VeskString* pkEntry =
            game->GetApplicationIni()->GetOrAddSection("Test Menu")->GetOrAddStringEntry(pcKey, VeskString(pcValue));
        VeskIniEntrySetValue(*pkEntry, VeskString(pcValue));
    }
    std::string UserIni() { return ReadWholeFile(user / "Pelvor.ini"); }

    void StartMenu(std::function<void(TestMenu&)> fnBuild = FourItems) {
        // Input is started only when it is not running yet, so a test that starts it first (the
        // font fallback test) does not start it twice.
        if (!Manager()->IsInitialized()) StartInput();
        // Loading arial.ini here checks that the SetUp file parses and puts the font in the
        // manager before the menu asks for it.
        ASSERT_NE(game->GetFontMgr().GetFont("arial.ini", game), nullptr);
        parent = new CAppState("Parent", 0);
        parent->Start();
        menu = new TestMenu(std::move(fnBuild));
        parent->SetChildState(menu);
        // The menu shows its items through this child state; selection, lists and blink timing are
        // all read from it.
        shown = dynamic_cast<CSimpleMenuDefState*>(menu->GetChildState());
        ASSERT_NE(shown, nullptr);
    }
    // One frame of the game: the keys read, the states' input and update.
    void GameFrame(float fStep = 0.01f) {
        Frame(fStep);
        // Input runs before update, so a key set before the frame is acted on in that same frame.
        parent->ProcessInput();
        parent->Update();
    }
    // A tap takes two frames, one with the key down and one with it up, because Return acts only
    // when let go.
    void Tap(int iKey) {
        SetKey(iKey, true);
        GameFrame();
        SetKey(iKey, false);
        GameFrame();
    }
    CSimpleMenuItem* Root() const { return shown->GetRootList(); }
    int Selected() const { return shown->GetCurrentList()->GetSelectedIndex(); }
    CSimpleMenuDefItem* Item(const char* pcName) const { return menu->GetMenuDef()->FindItem(pcName); }
    // Returns the colour of the first vertex of the line's first glyph, or {-1,-1,-1,-1} when
    // nothing is drawn; no expected colour matches that value, so the failure shows.
    static SgColorA ColourOf(const CSimpleMenuItem* pkLine) {
        const CVeskSgFontText* pkText = pkLine->GetFontText();
        if (!pkText || pkText->GetGlyphCount() == 0 || !pkText->GetGlyph(0).m_spPolygon) return {-1, -1, -1, -1};
        return pkText->GetGlyph(0).m_spPolygon->GetColors()[0];
    }

    CVeskRCPtr<CAppState> parent;
    TestMenu* menu = nullptr;
    CSimpleMenuDefState* shown = nullptr;
};

// The 1e-5 margin per channel allows for float rounding of values such as 0.8.
void ExpectColour(const SgColorA& kColour, float r, float g, float b, float a) {
    EXPECT_NEAR(kColour.r, r, 1e-5);
    EXPECT_NEAR(kColour.g, g, 1e-5);
    EXPECT_NEAR(kColour.b, b, 1e-5);
    EXPECT_NEAR(kColour.a, a, 1e-5);
}

TEST_F(SimpleMenuStateTest, ThreeLinesLieUnderTheRedTitleInLightBlueOnlyInPassOne) {
    StartMenu([](TestMenu& kMenu) {
        kMenu.GetMenuDef()->AddItem(new LoggedAction("RUN GAME"));
        kMenu.CreateOnOffItem("MUSIC");
        kMenu.GetMenuDef()->AddItem(new LoggedAction("BACK"));
    });
    ASSERT_EQ(Root()->GetItemCount(), 3);
    EXPECT_STREQ(Root()->GetText().GetText(), "TEST MENU");
    EXPECT_STREQ(Root()->GetItem(1)->GetText().GetText(), "MUSIC : Off");
    // Set up at (0, 0), centred, white.
    for (int i = 0; i < 3; ++i) {
        const CVeskSgFontText* pkText = Root()->GetItem(i)->GetFontText();
        ASSERT_NE(pkText, nullptr);
        EXPECT_FLOAT_EQ(pkText->GetSize(), 1.876f);
        ExpectColour(ColourOf(Root()->GetItem(i)), 1, 1, 1, 1);
    }
    parent->Render(0);
    EXPECT_FLOAT_EQ(Root()->GetFontText()->GetY(), 0.0f) << "pass 0 places nothing";
    parent->Render(1);
    EXPECT_FLOAT_EQ(Root()->GetFontText()->GetX(), 0.5f);
    EXPECT_NEAR(Root()->GetFontText()->GetY(), 0.62f, 1e-6);
    ExpectColour(ColourOf(Root()), 1, 0, 0, 1);
    const float afY[] = {0.56f, 0.50f, 0.44f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(Root()->GetItem(i)->GetFontText()->GetX(), 0.5f);
        EXPECT_NEAR(Root()->GetItem(i)->GetFontText()->GetY(), afY[i], 1e-6) << i;
    }
    // The selected (first) line keeps its own colour; the others are light blue.
    ExpectColour(ColourOf(Root()->GetItem(0)), 1, 1, 1, 1);
    ExpectColour(ColourOf(Root()->GetItem(1)), 0.5f, 0.5f, 1, 1);
    ExpectColour(ColourOf(Root()->GetItem(2)), 0.5f, 0.5f, 1, 1);
}

TEST_F(SimpleMenuStateTest, TheSelectedLineBlinksFromTheSixthFrameOnASecondLongTriangle) {
    StartMenu();
    const float fStart = shown->GetBlinkStart();
    const CSimpleMenuItem* pkFirst = Root()->GetItem(0);
    for (int i = 1; i <= 5; ++i) {
        shown->Animate(fStart + 0.25f);
        ExpectColour(ColourOf(pkFirst), 1, 1, 1, 1);
    }
    struct Step {
        float fT;
        float fAlpha;
    };
    const Step akSteps[] = {{0.25f, 0.5f}, {0.5f, 1.0f}, {0.75f, 0.5f}, {1.0f, 0.0f}, {1.2f, 0.0f}, {1.45f, 0.5f}};
    for (const Step& kStep : akSteps) {
        SCOPED_TRACE(kStep.fT);
        shown->Animate(fStart + kStep.fT);
        ExpectColour(ColourOf(pkFirst), 0.8f, 0.8f, 1.0f, kStep.fAlpha);
    }
    // Past one second the wave began again at 1.2.
    EXPECT_NEAR(shown->GetBlinkStart(), fStart + 1.2f, 1e-6);
    EXPECT_EQ(shown->GetFrameCount(), 11);
}

TEST_F(SimpleMenuStateTest, ArrowsMoveAndWrapAndLeftRightStepTheOptions) {
    Store("LAPS", "1");
    StartMenu();
    EXPECT_EQ(Selected(), 0) << "a fresh list selects its first line";
    Tap(kKeyUp);
    EXPECT_EQ(Selected(), 3) << "Up from the first selects the last";
    Tap(kKeyDown);
    EXPECT_EQ(Selected(), 0);
    Tap(kKeyDown);
    ASSERT_EQ(Selected(), 1);
    Tap(kKeyLeft);
    EXPECT_STREQ(Item("LAPS")->GetValue().GetText(), "5");
    EXPECT_STREQ(Root()->GetItem(1)->GetText().GetText(), "LAPS : 5");
    Tap(kKeyRight);
    EXPECT_STREQ(Item("LAPS")->GetValue().GetText(), "1");
    Tap(kKeyRight);
    EXPECT_STREQ(Item("LAPS")->GetValue().GetText(), "2");
    // Return on a choice line opens nothing and ends nothing.
    Tap(kKeyReturn);
    EXPECT_EQ(shown->GetCurrentList(), Root());
    EXPECT_FALSE(menu->IsFinished());
    EXPECT_TRUE(g_kCalls.empty());
    EXPECT_EQ(shown->GetTextWindow().GetLineCount(), 0) << "the window is not enabled";
}

// Right takes LAPS from 4 to 5 and Left takes MUSIC from Off to On, wrapping over its two options.
// Return then acts only in the frame it is let go: it chooses BACK, then apply, then save into
// Pelvor.ini along with Font and Bitmap lines.
TEST_F(SimpleMenuStateTest, ReturnLetGoOnAnActionLineEndsTheMenuInThatFrameAndWritesTheValues) {
    Store("LAPS", "4");
    StartMenu();
    Tap(kKeyDown);
    Tap(kKeyRight);  // LAPS 5
    Tap(kKeyDown);
    Tap(kKeyLeft);  // MUSIC On
    Tap(kKeyDown);  // BACK
    SetKey(kKeyReturn, true);
    for (int i = 0; i < 3; ++i) GameFrame();
    EXPECT_FALSE(menu->IsFinished()) << "held, Return chooses nothing";
    SetKey(kKeyReturn, false);
    GameFrame();
    EXPECT_TRUE(shown->IsFinished());
    EXPECT_TRUE(menu->IsFinished());
    EXPECT_EQ(g_kCalls, (std::vector<std::string>{"chosen BACK", "apply", "save"}));
    const std::string kIni = UserIni();
    for (const char* pcLine : {"[Test Menu]\r\n", "LAPS=5\r\n", "MUSIC=On\r\n", "Font=ArialSmall\r\n", "Bitmap=Menu.tga\r\n"})
        EXPECT_NE(kIni.find(pcLine), std::string::npos) << pcLine << " in\n" << kIni;
    // Finished, the menu takes nothing more.
    Tap(kKeyReturn);
    // Still three calls: the Return after the menu finished adds no second choice.
    EXPECT_EQ(g_kCalls.size(), 3u);
}

TEST_F(SimpleMenuStateTest, WithoutReturnTheMenuWaits) {
    StartMenu();
    for (int i = 0; i < 50; ++i) GameFrame();
    EXPECT_FALSE(menu->IsFinished());
    EXPECT_TRUE(g_kCalls.empty());
    Tap(kKeyReturn);
    EXPECT_EQ(g_kCalls, (std::vector<std::string>{"chosen RUN GAME", "apply", "save"}));
}

TEST_F(SimpleMenuStateTest, AHeldArrowRepeatsAfterSixTenthsThenEveryFifthOfASecond) {
    StartMenu();
    SetKey(kKeyDown, true);
    std::vector<int> kMoves;
    int iLast = Selected();
    for (int iFrame = 1; iFrame <= 110; ++iFrame) {
        GameFrame(0.01f);
        if (Selected() != iLast) kMoves.push_back(iFrame);
        iLast = Selected();
    }
    SetKey(kKeyDown, false);
    GameFrame();
    ASSERT_EQ(kMoves.size(), 4u);
    EXPECT_NEAR(kMoves[1] - kMoves[0], 60, 1);
    EXPECT_NEAR(kMoves[2] - kMoves[1], 20, 1);
    EXPECT_NEAR(kMoves[3] - kMoves[2], 20, 1);
    // Gone, the handler leaves the arrows without repeat.
    parent->SetChildState(nullptr);
    // With the menu gone the input manager holds no actions, so the repeat setup leaves with the
    // menu.
    EXPECT_EQ(Manager()->GetActionCount(), 0);
}

// LAPS "3" is the third of 1 to 5, index 2. MUSIC "Loud" matches no option, so its index is -1 and
// the line shows the name alone.
TEST_F(SimpleMenuStateTest, StoredValuesSelectTheirOptionsAndAnUnknownOneSelectsNothingUntilChanged) {
    Store("LAPS", "3");
    Store("MUSIC", "Loud");
    StartMenu();
    auto* pkLaps = dynamic_cast<CToggleItem*>(Root()->GetItem(1));
    auto* pkMusic = dynamic_cast<CToggleItem*>(Root()->GetItem(2));
    ASSERT_TRUE(pkLaps && pkMusic);
    EXPECT_EQ(pkLaps->GetOptionIndex(), 2);
    EXPECT_STREQ(pkLaps->GetText().GetText(), "LAPS : 3");
    EXPECT_EQ(pkMusic->GetOptionIndex(), -1);
    EXPECT_STREQ(pkMusic->GetText().GetText(), "MUSIC");
    EXPECT_NE(dynamic_cast<CActionItem*>(Root()->GetItem(0)), nullptr);
    EXPECT_EQ(Item("MUSIC")->GetOwner(), pkMusic);
    // Kept through a choice elsewhere.
    Tap(kKeyReturn);
    EXPECT_NE(UserIni().find("MUSIC=Loud\r\n"), std::string::npos);
    // Stepped, it takes an option: Right from nothing is the first.
    EXPECT_EQ(pkMusic->Right(), CSimpleMenuItem::STAY);
    EXPECT_STREQ(Item("MUSIC")->GetValue().GetText(), "On");
}

// With no section stored, the menu adds Font=ArialSmall and Bitmap=Menu.tga. It loads the font but
// not the bitmap, and writes one log line for the bitmap.
TEST_F(SimpleMenuStateTest, AMissingSectionGainsFontAndBitmapAndAMissingBitmapLeavesOneLogLine) {
    TempDir kWork(true);
    VeskLogResetForTests();
    StartMenu();
    const CVeskIniSection* pkSection = game->GetApplicationIni()->FindSection("Test Menu");
    ASSERT_NE(pkSection, nullptr);
    EXPECT_STREQ(pkSection->GetString("Font", "?").GetText(), "ArialSmall");
    EXPECT_STREQ(pkSection->GetString("Bitmap", "?").GetText(), "Menu.tga");
    EXPECT_STREQ(shown->GetFontName().GetText(), "ArialSmall");
    EXPECT_STREQ(shown->GetBitmapName().GetText(), "Menu.tga");
    EXPECT_NE(shown->GetFont(), nullptr);
    EXPECT_EQ(shown->GetBitmap(), nullptr);
    const std::string kLog = ReadWholeFile("Error.log");
    size_t uiLines = 0;
    // Counts '\n' characters, so the build lines' blank line ends count too.
    for (char c : kLog) uiLines += c == '\n';
    // The two build lines (the second ends in two line ends of its own) and the bitmap's.
    EXPECT_EQ(uiLines, 5u) << kLog;
    EXPECT_NE(kLog.find("Simple menu: bitmap 'data/bitmaps/Menu.tga' not loaded\n"), std::string::npos) << kLog;
    // The lines are there without it.
    parent->Render(1);
    // The bitmap is null, yet rendering still gives the lines glyphs.
    EXPECT_GT(Root()->GetItem(0)->GetFontText()->GetGlyphCount(), 0);
    VeskLogResetForTests();
}

// The stored font name matches no file, so the menu must end up with the very font object loaded
// from def.ini, which has a single glyph.
TEST_F(SimpleMenuStateTest, AFontThatIsNotThereFallsBackToTheDefaultFont) {
    Store("Font", "Nowhere");
    ASSERT_TRUE(WriteWholeFile(data / "data/ini/def.ini",
                               "[GENERAL]\r\nTEXTURE=fonttex\r\nNAME=deffont\r\nXSpacing=0.0015\r\nTexXSize=64\r\n"
                               "TexYSize=64\r\n\r\n[TEXCOORDS]\r\nG0=65,0,0,8,8\r\nCOUNT=1\r\n"));
    // Input starts before the lookup here; StartMenu then skips starting it.
    StartInput();
    CVeskSgFont* pkDefault = game->GetFontMgr().GetFont("def.ini", game);
    ASSERT_NE(pkDefault, nullptr);
    StartMenu();
    EXPECT_EQ(shown->GetFont(), pkDefault);
}

TEST(SimpleMenuState, ConstructionLogsTheDescriptionAndTheBuildDateAndTime) {
    TempDir kWork(true);
    VeskLogResetForTests();
    { CVeskRCPtr<CSimpleMenuState> spState = new CSimpleMenuState("Boot"); }
    const CAppBuildStamp kBuild = GetAppBuildStamp();
    // The date reads 'Mmm dd yyyy' with the day padded by a space, and the time hh:mm:ss, the
    // forms of the standard __DATE__ and __TIME__ macros.
    EXPECT_TRUE(std::regex_match(kBuild.pcDate, std::regex("[A-Z][a-z]{2} [ 123][0-9] [0-9]{4}"))) << kBuild.pcDate;
    EXPECT_TRUE(std::regex_match(kBuild.pcTime, std::regex("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]"))) << kBuild.pcTime;
    // Two lines, then " \n \n\n", four line ends in all; the missing-section test adds the
    // bitmap's line to reach five.
    EXPECT_EQ(ReadWholeFile("Error.log"), std::string("Build Description: Boot\nBuild Date & Time: ") + kBuild.pcDate +
                                              " " + kBuild.pcTime + " \n \n\n");
    VeskLogResetForTests();
}

// An empty list has no selection (-1), ignores moves, and Select stays. The first line added
// becomes selected, and Select then opens. A toggle with no options stays on Left and shows only
// its name. With A and B, Left from none takes the last (B), and Right from B wraps to A.
TEST(SimpleMenuItems, EmptyListsAndLinesWithoutAListOfTheirOwnStayPut) {
    CVeskRCPtr<CSimpleMenuItem> spList = new CSimpleMenuItem(VeskString("LIST"));
    EXPECT_EQ(spList->GetSelectedIndex(), -1);
    spList->SelectPrevious();
    spList->SelectNext();
    EXPECT_EQ(spList->GetSelectedIndex(), -1);
    EXPECT_EQ(spList->GetSelected(), nullptr);
    EXPECT_EQ(spList->Select(), CSimpleMenuItem::STAY) << "nothing to open";
    CSimpleMenuItem* pkLine = new CSimpleMenuItem(VeskString("LINE"));
    spList->AddItem(pkLine, nullptr);
    EXPECT_EQ(spList->GetSelectedIndex(), 0);
    EXPECT_EQ(pkLine->GetParent(), spList.Get());
    EXPECT_EQ(spList->Select(), CSimpleMenuItem::OPEN);
    EXPECT_EQ(pkLine->Select(), CSimpleMenuItem::STAY);
    EXPECT_EQ(pkLine->GetKind(), 2);

    CVeskRCPtr<CSimpleMenuItemToggleList> spToggle = new CSimpleMenuItemToggleList(VeskString("MODE"));
    EXPECT_EQ(spToggle->Left(), CSimpleMenuItem::STAY);
    EXPECT_EQ(spToggle->GetOptionIndex(), -1);
    EXPECT_STREQ(spToggle->GetText().GetText(), "MODE");
    spToggle->AddOption(VeskString("A"));
    spToggle->AddOption(VeskString("B"));
    spToggle->Left();
    EXPECT_STREQ(spToggle->GetText().GetText(), "MODE : B");
    spToggle->Right();
    EXPECT_STREQ(spToggle->GetText().GetText(), "MODE : A");
}

// Index 1 selects "Mid". Index 7 is past the three options and leaves the value empty.
TEST(SimpleMenuItems, AddOptionsSelectsTheOptionAtTheIndex) {
    CVeskArray<VeskString> kTexts;
    for (const char* pcText : {"Low", "Mid", "High"}) kTexts.Add(VeskString(pcText));
    CVeskRCPtr<CSimpleMenuDefItem> spItem = new CSimpleMenuDefItem("Detail");
    spItem->AddOptions(kTexts, 1);
    ASSERT_EQ(spItem->GetOptionCount(), 3);
    EXPECT_STREQ(spItem->GetOption(2).GetText(), "High");
    EXPECT_STREQ(spItem->GetValue().GetText(), "Mid");
    EXPECT_EQ(spItem->GetOptionData("High"), 0);
    CVeskRCPtr<CSimpleMenuDefItem> spNone = new CSimpleMenuDefItem("None");
    spNone->AddOptions(kTexts, 7);
    EXPECT_STREQ(spNone->GetValue().GetText(), "");
}

}  // namespace

}  // namespace CSimpleMenuStateTestFile
