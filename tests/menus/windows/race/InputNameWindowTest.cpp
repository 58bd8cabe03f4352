// The name entry: a name spelled with the menu keys on the edit control, ended with ">", at most
// eight small characters, and the input handler of the player.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "menus/CAppMenuActionHandler.h"
#include "menus/windows/race/CWinInputName.h"
#include "shell/CVeskSgScene.h"
#include "tests/menus/MenuStateFixture.h"

namespace {

class InputNameWindowTest : public MenuStateTest::MenuStateTest {
protected:
    void TearDown() override {
        window.Release();
        MenuStateTest::TearDown();
    }
    // The player index and the preset name are set before Load and Show, so the window opens with
    // them. kNoPlayer is the default.
    void Open(const char* pcName = "", int iPlayer = CWinInputName::kNoPlayer) {
        StartMenu(false);
        window = new CWinInputName(menu.Get());
        window->SetPlayerIndex(iPlayer);
        window->SetName(VeskString(pcName));
        window->Load();
        ShowControls(window.Get());
        ASSERT_NO_FATAL_FAILURE(Show(window.Get()));
    }
    CVeskMenuControlEdit* Edit() const { return window->GetNameEdit(); }
    // The edit's current item, read as the character under the cursor.
    char Current() const { return Edit()->GetCurrentItemProperty()->Get(2); }
    // What has been typed so far, as shown on the name label.
    std::string Typed() const { return window->GetNameLabel()->GetText().GetText(); }
    // Steps the edit control's cursor with the arrow keys to the character, the shorter way round.
    void MoveTo(char cCharacter) {
        const std::string kItems = Edit()->GetItemsProperty()->Get(2).GetText();
        // ASSERT_GE catches a character that is not among the edit's items, since find would give
        // npos.
        const int iTarget = static_cast<int>(kItems.find(cCharacter));
        ASSERT_GE(iTarget, 0);
        const int n = static_cast<int>(kItems.size());
        for (int i = 0; i < 2 * n && Current() != cCharacter; ++i) {
            const int iAt = static_cast<int>(kItems.find(Current()));
            // Worked example: with n items, the cursor at index 1 and the target at n-1, iForward
            // is n-2 against n-(n-2)=2 going back, so Left is tapped. A tie goes Right. The 2n
            // bound ends in the ASSERT below instead of looping forever.
            const int iForward = (iTarget - iAt + n) % n;
            Tap(iForward <= n - iForward ? CAppMenuActionHandler::kKeyRight : CAppMenuActionHandler::kKeyLeft);
        }
        ASSERT_EQ(Current(), cCharacter);
    }
    // Each character chosen with the arrows and typed with Return.
    void Spell(const std::string& kText) {
        for (char c : kText) {
            ASSERT_NO_FATAL_FAILURE(MoveTo(c));
            // Return types the character under the cursor.
            Tap(CAppMenuActionHandler::kKeyReturn);
        }
    }
    int Sounds(const std::string& kLine) const {
        int iCount = 0;
        for (const std::string& kLogged : sound->m_kLog) iCount += kLogged == kLine ? 1 : 0;
        return iCount;
    }

    CVeskRCPtr<CWinInputName> window;
};

TEST_F(InputNameWindowTest, AnEmptyNameOpensOnTheFirstLetterWithTheEditFocused) {
    ASSERT_NO_FATAL_FAILURE(Open());
    // An empty name opens on 'a', not on the end mark.
    EXPECT_EQ(Current(), 'a');
    EXPECT_EQ(Typed(), "");
    EXPECT_EQ(window->GetWindowControl()->GetFocus(), Edit());
    EXPECT_FALSE(window->IsDone());
}

TEST_F(InputNameWindowTest, APresetNameIsShownWithTheCursorOnTheEnd) {
    ASSERT_NO_FATAL_FAILURE(Open("kim"));
    // With a preset name, the cursor opens on '>', so a single Return ends the entry.
    EXPECT_EQ(Current(), '>');
    EXPECT_EQ(Typed(), "kim");
    // Ended at once, the preset name stands.
    Tap(CAppMenuActionHandler::kKeyReturn);
    Frames(3);
    EXPECT_TRUE(window->IsFinished());
    EXPECT_EQ(std::string(window->GetName().GetText()), "kim");
}

TEST_F(InputNameWindowTest, SpelledNameIsStoredWithResultOneAndClosesOnTheRelease) {
    ASSERT_NO_FATAL_FAILURE(Open());
    sound->m_kLog.clear();
    ASSERT_NO_FATAL_FAILURE(Spell("ab"));
    EXPECT_EQ(Typed(), "ab");
    EXPECT_EQ(Sounds("PlayOneShot Confirm"), 2);
    // Moving between characters plays Selection; each typed character plays one Confirm.
    EXPECT_GE(Sounds("PlayOneShot Selection"), 1);
    ASSERT_NO_FATAL_FAILURE(MoveTo('>'));
    // Press and release are sent separately so the state between them can be checked.
    SetKey(CAppMenuActionHandler::kKeyReturn, true);
    Frame();
    // Ended on the press; the window closes on the release.
    EXPECT_TRUE(window->IsDone());
    EXPECT_EQ(window->GetResult(), CWinInputName::kResultDone);
    EXPECT_EQ(std::string(window->GetName().GetText()), "ab");
    EXPECT_EQ(Typed(), "ab") << "the end mark is not typed";
    EXPECT_FALSE(window->IsFinished());
    SetKey(CAppMenuActionHandler::kKeyReturn, false);
    Frames(3);
    EXPECT_TRUE(window->IsFinished());
}

TEST_F(InputNameWindowTest, EndingAnEmptyNameKeepsTheWindowOpen) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(MoveTo('>'));
    // '>' with nothing typed is refused: no result, the window stays open, and no mark is typed.
    Tap(CAppMenuActionHandler::kKeyReturn);
    Frames(3);
    EXPECT_FALSE(window->IsDone());
    EXPECT_FALSE(window->IsFinished());
    EXPECT_NE(window->GetResult(), CWinInputName::kResultDone);
    EXPECT_EQ(Typed(), "");
}

TEST_F(InputNameWindowTest, ANinthCharacterIsRefusedAndTheCursorGoesToTheEnd) {
    ASSERT_NO_FATAL_FAILURE(Open("abcdefgh"));
    ASSERT_NO_FATAL_FAILURE(MoveTo('z'));
    // A ninth character is not added, and the cursor jumps to '>' so the next Return can end the
    // name.
    Tap(CAppMenuActionHandler::kKeyReturn);
    EXPECT_EQ(Typed(), "abcdefgh");
    EXPECT_EQ(Current(), '>');
    EXPECT_FALSE(window->IsDone());
}

TEST_F(InputNameWindowTest, BackspaceWorksAtEightCharacters) {
    ASSERT_NO_FATAL_FAILURE(Open("abcdefgh"));
    // '~' removes the last character even when eight are typed; then "9>" types 9 and ends, giving
    // "abcdefg9".
    ASSERT_NO_FATAL_FAILURE(MoveTo('~'));
    Tap(CAppMenuActionHandler::kKeyReturn);
    EXPECT_EQ(Typed(), "abcdefg");
    ASSERT_NO_FATAL_FAILURE(Spell("9>"));
    Frames(3);
    EXPECT_TRUE(window->IsFinished());
    EXPECT_EQ(std::string(window->GetName().GetText()), "abcdefg9");
}

TEST_F(InputNameWindowTest, AShiftedLetterTypesItsSmallLetter) {
    ASSERT_NO_FATAL_FAILURE(Open());
    // What the edit control does with Shift+A from the keyboard: the capital is given to type.
    Edit()->SetCurrentItem('A');
    Edit()->TypeCharacter('A');
    EXPECT_EQ(Typed(), "a");
    ASSERT_NO_FATAL_FAILURE(MoveTo('>'));
    Tap(CAppMenuActionHandler::kKeyReturn);
    EXPECT_EQ(std::string(window->GetName().GetText()), "a");
}

// The player index, and the exact handler type expected for it.
struct HandlerCase {
    int iPlayer;
    const std::type_info* pkHandler;
};

class InputNameHandlerTest : public InputNameWindowTest, public ::testing::WithParamInterface<HandlerCase> {};

TEST_P(InputNameHandlerTest, EachPlayerGetsItsHandler) {
    ASSERT_NO_FATAL_FAILURE(Open("", GetParam().iPlayer));
    CAppActionHandler* pkHandler = window->GetActionHandler();
    ASSERT_NE(pkHandler, nullptr);
    // typeid gives the exact dynamic type, so a subclass would not match the base-handler cases.
    EXPECT_EQ(typeid(*pkHandler), *GetParam().pkHandler);
    EXPECT_EQ(window->GetPlayerIndex(), GetParam().iPlayer);
}

INSTANTIATE_TEST_SUITE_P(Players, InputNameHandlerTest,
                         ::testing::Values(HandlerCase{0, &typeid(CAppMenuActionHandlerCtrl1)},
                                           HandlerCase{1, &typeid(CAppMenuActionHandlerCtrl2)},
                                           HandlerCase{-1, &typeid(CAppMenuActionHandler)},
                                           HandlerCase{2, &typeid(CAppMenuActionHandler)}));

TEST_F(InputNameWindowTest, TheTitleIsShownOnItsLabel) {
    ASSERT_NO_FATAL_FAILURE(Open());
    window->SetTitleText(VeskString("PLAYER 1"));
    // The label shows the title as soon as it is set, with no frame run in between.
    EXPECT_EQ(std::string(window->GetTitleLabel()->GetText().GetText()), "PLAYER 1");
}

// ---- Drawn on the OpenGL device

class InputNameShotTest : public InputNameWindowTest {
protected:
    void SetUp() override {
        InputNameWindowTest::SetUp();
        // Shots start after the base setup, so the menu fixture exists first.
        ASSERT_NO_FATAL_FAILURE(StartShots());
    }
};

TEST_F(InputNameShotTest, TheTypedNameLiesInItsLabelsBox) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(Spell("ab"));
    Frames(2);
    CVeskMenuControlLabel* pkName = window->GetNameLabel();
    const MenuShot::Rect kBox = Box(pkName, window.Get());
    ASSERT_FALSE(kBox.IsEmpty());
    const std::vector<bool> kText = TextPixels(pkName);
    // More than 20 text pixels inside the label's box and none outside it.
    EXPECT_GT(Count(kText, kBox, true), 20);
    EXPECT_EQ(Count(kText, kBox, false), 0);
}

TEST_F(InputNameShotTest, TheCurrentCharacterShowsInsideTheEditsBoxAsTheCursorMoves) {
    ASSERT_NO_FATAL_FAILURE(Open());
    const MenuShot::Rect kBox = Box(Edit(), window.Get());
    ASSERT_FALSE(kBox.IsEmpty());
    // The node the edit scrolls through its characters.
    auto* pkRow = static_cast<SgAVObject*>(FindObjectByName(Edit()->GetSceneNode(), "EdtSelectionNameCarousel", true));
    ASSERT_NE(pkRow, nullptr);
    // The edit's box and the typed name's stand on the window's panel, off what lies behind it.
    auto* pkPanel = static_cast<SgAVObject*>(FindObjectByName(window->GetScene()->GetRoot(), "EdtSelectionNameBacking", true));
    const MenuShot::Rect kPanel = NodeBox(pkPanel, window.Get());
    ASSERT_FALSE(kPanel.IsEmpty());
    // Both the edit's box and the typed name's text box must lie within the panel's box.
    for (const MenuShot::Rect& kInner : {kBox, TextBox(window->GetNameLabel()->GetGenerator(), window.Get())}) {
        ASSERT_FALSE(kInner.IsEmpty());
        EXPECT_GE(kInner.left, kPanel.left);
        EXPECT_LE(kInner.right, kPanel.right);
        EXPECT_GE(kInner.top, kPanel.top);
        EXPECT_LE(kInner.bottom, kPanel.bottom);
    }
    // From the first letter one step on, then back across the wrap to the backspace and the end mark.
    std::vector<bool> kBefore;
    // kBefore starts empty, so the first EXPECT_NE compares 'a' with nothing drawn.
    for (const char c : {'a', 'b', '~', '>', '0'}) {
        SCOPED_TRACE(c);
        ASSERT_NO_FATAL_FAILURE(MoveTo(c));
        // Four frames let the row finish scrolling before its pixels are taken.
        Frames(4);
        const std::vector<bool> kDrawn = DrawnPixels(pkRow);
        EXPECT_GT(Count(kDrawn, kBox, true), 20);
        EXPECT_EQ(Count(kDrawn, kBox, false), 0);
        // Each character looks unlike the one before it.
        EXPECT_NE(kDrawn, kBefore);
        kBefore = kDrawn;
    }
}

}  // namespace
