// The edit grid: its cells on the scene's named nodes, the wrapping cursor, typing into its own
// text with the length limit and the backspace character, the cells' selection animations copied
// from the grid's ranges, and the characters written into the texts on the cells.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "menu/controls/CVeskMenuControlEditGrid.h"
#include "menu/text/CVeskMenuTextGenerator.h"
#include "tests/input/InputTestFixture.h"
#include "tests/menu/MenuWindowFixture.h"
#include "tools/menudata/PelvorMenuGallery.h"
#include "tools/menudata/PelvorMenuScene.h"

namespace CVeskMenuEditGridTestFile {

using namespace MenuTest;

namespace {

// The selection ranges that each cell copies from the grid. As the animation test below checks,
// "Select" runs from frame 0 to frame 10 and lasts 0.1 s, and "Deselect" plays the same frames in
// reverse.
const char* const kCellRanges = "Select=0,10,10\nSelected=10,10\nDeselect=10,0,10\n";

// The texts on the cells' nodes: the menu's text nodes stand in as generators bound to the nodes
// named "...Text", found through the grid type's text finder.
std::map<SgAVObject*, std::unique_ptr<CVeskMenuTextGenerator>>* g_pkTexts = nullptr;

// Hands the grid type the generator that is bound to a node. It returns null while no kit is
// active (the global is null) and for any node that was not registered as a text node.
CVeskMenuTextGenerator* FindTestText(SgAVObject* pkNode) {
    if (!g_pkTexts) return nullptr;
    auto it = g_pkTexts->find(pkNode);
    return it == g_pkTexts->end() ? nullptr : it->second.get();
}

// Creates a named node. It stores the ini text as string extra data only when that text is
// non-empty, and it attaches the node only when a parent is given, so a null parent makes a
// free-standing node.
SgNode* AddNode(SgNode* pkParent, const std::string& kName, const std::string& kText = "") {
    auto* pkNode = new SgNode;
    pkNode->SetName(kName.c_str());
    if (!kText.empty()) pkNode->AddExtraData(new SgStringExtraData(kText.c_str()));
    if (pkParent) pkParent->AttachChild(pkNode);
    return pkNode;
}

// Call BeginGrid before MakeGrid and EndGrid after the test. The text finder reads the global
// pointer that BeginGrid aims at this kit's texts map.
class GridKit : public MenuWindowKit {
public:
    void BeginGrid() {
        // Begin comes first because spLevel, and with it the grid type, only exists after it.
        // Every later grid the type makes then finds its texts through FindTestText.
        Begin();
        g_pkTexts = &texts;
        static_cast<CVeskMenuControlEditGridType*>(spLevel->FindObjectType("ControlEditGrid"))->SetTextFinder(&FindTestText);
    }
    void EndGrid() {
        // The global is cleared before End, so no lookup during teardown reaches this kit. The
        // generators are cleared only after End, so they outlive the menu nodes that End tears
        // down.
        g_pkTexts = nullptr;
        End();
        texts.clear();
    }

    // A window with the grid "Grd" and the button "Btn"; the grid node holds a cell node with a
    // text node below it for every cell of a cols x rows grid and every character cell, except
    // the names in kMissing.
    CVeskMenuControlEditGrid* MakeGrid(const std::string& kProperties, int iCols = 6, int iRows = 6, int iChars = 8,
                                       const char* pcRanges = kCellRanges,
                                       const std::vector<std::string>& kMissing = {}) {
        // Registers the window's fields for the grid and the button before the window and its
        // controls are made.
        Fields({"Grd", "Btn"});
        MakeWindow("Visible=1\n");
        // Every link and TabNext points at "Btn". The cursor test can then show that arrow actions
        // move only the cursor and never the focus. The caller's properties end the [Properties]
        // section, and the cell ranges follow the grid's own Focussed and Enabled ranges.
        std::string kText = "[Properties]\nVisible=1\nTabNext=Btn\nNextRight=Btn\nNextLeft=Btn\nNextUp=Btn\nNextDown=Btn\n" +
                            kProperties + "[Animations]\nFocussed=30,30\nEnabled=20,20\n" + pcRanges;
        SgNode* pkGridNode = AddNode(spRoot, "Grd", kText);
        // Each cell node gets a child named with "Text" appended, and that text node is keyed to a
        // fresh generator. A name listed in kMissing gets neither node, which is how a test makes
        // a cell with no scene node.
        auto AddCell = [&](const std::string& kName) {
            for (const std::string& kSkip : kMissing)
                if (kSkip == kName) return;
            SgNode* pkCell = AddNode(pkGridNode, kName);
            SgNode* pkText = AddNode(pkCell, kName + "Text");
            texts[pkText] = std::make_unique<CVeskMenuTextGenerator>();
        };
        // Character cells are named "GrdChar_NN". Grid cells are named with the column first, then
        // the row: column 3 of row 2 is "GrdCell_03_02".
        char acName[64];
        for (int i = 0; i < iChars; ++i) {
            std::snprintf(acName, sizeof acName, "GrdChar_%02u", static_cast<unsigned>(i));
            AddCell(acName);
        }
        for (int r = 0; r < iRows; ++r) {
            for (int c = 0; c < iCols; ++c) {
                std::snprintf(acName, sizeof acName, "GrdCell_%02u_%02u", static_cast<unsigned>(c), static_cast<unsigned>(r));
                AddCell(acName);
            }
        }
        auto* pkType = static_cast<CVeskMenuControlType*>(spLevel->FindObjectType("ControlEditGrid"));
        grid = static_cast<CVeskMenuControlEditGrid*>(
            pkType->CreateMenuNodeFromSceneNode(pkGridNode, nullptr, pkWindow, "Grd", spLevel.Get()));
        // A failed creation returns null before anything uses the grid, and the tests stop at
        // their ASSERT_NE.
        if (!grid) return nullptr;
        // The grid is activated before the button is added and before NotifyWindowCreated runs.
        grid->SetActive(true);
        Add("ControlButton", "Btn", "Visible=1\n");
        pkWindow->NotifyWindowCreated();
        // Only the SetFocus call runs with the level in immediate mode. Every later action runs in
        // normal mode, so the tests advance the animations with Play.
        spLevel->SetImmediateMode(true);
        grid->SetFocus(true);
        spLevel->SetImmediateMode(false);
        // Counts every cursor event. The tests compare this count with the number of moves that
        // actually changed the cursor.
        grid->AddCursorEvent(new CVeskMenuEvent(&cursorMoves, [](void* p, CVeskMenuNode*) { ++*static_cast<int*>(p); }));
        return grid;
    }

    // The text shown on the cell's text node.
    std::string Shown(const char* pcNode) const {
        SgAVObject* pkNode = spRoot->GetObjectByName(pcNode);
        auto it = texts.find(pkNode);
        return it == texts.end() ? "<none>" : it->second->GetText().GetText();
    }
    std::string Cursor() const {
        // Formats the cursor as "column,row", for example "5,0" after a left wrap from the first
        // cell.
        return std::to_string(grid->GetCursorColumn()) + "," + std::to_string(grid->GetCursorRow());
    }
    // Moves the cursor there with the actions, by the shortest way down and right.
    void CursorTo(int iColumn, int iRow) {
        while (grid->GetCursorColumn() != iColumn) grid->OnActionPressed(MENU_ACTION_RIGHT, false);
        while (grid->GetCursorRow() != iRow) grid->OnActionPressed(MENU_ACTION_DOWN, false);
    }
    // Holds one flag per character cell, in cell order. Index i is true when character cell i is
    // selected.
    std::vector<bool> CharacterSelection() const {
        std::vector<bool> kSelected;
        for (int i = 0; i < grid->GetCharacterCellCount(); ++i) kSelected.push_back(grid->GetCharacterCell(i)->IsSelected());
        return kSelected;
    }

    // Owns the generators, keyed by text node. FindTestText reads this map through the global
    // pointer.
    std::map<SgAVObject*, std::unique_ptr<CVeskMenuTextGenerator>> texts;
    CVeskMenuControlEditGrid* grid = nullptr;
    // Incremented by the cursor event that MakeGrid installs.
    int cursorMoves = 0;
};

class MenuEditGridTest : public ::testing::Test, public GridKit {
protected:
    void SetUp() override { BeginGrid(); }
    void TearDown() override { EndGrid(); }
};

// The running animation comes first, marked with "*", and the queued ones follow in queue order.
// References that are not name references are left out. Example: once "Select" has finished, the
// result is {"*Selected"}.
std::vector<std::string> QueuedNames(CVeskMenuAnimationManager* pkManager) {
    std::vector<std::string> kNames;
    if (auto* pkRunning = dynamic_cast<CVeskMenuAnimationNameRef*>(pkManager->GetRunningRef()))
        kNames.push_back(std::string("*") + pkRunning->GetName().GetText());
    for (int i = 0; i < pkManager->GetQueueLength(); ++i) {
        if (auto* pkRef = dynamic_cast<CVeskMenuAnimationNameRef*>(pkManager->GetQueuedRef(i)))
            kNames.push_back(pkRef->GetName().GetText());
    }
    return kNames;
}

}  // namespace

TEST_F(MenuEditGridTest, CellsComeFromTheNamedNodesAndShowTheCharactersRowByRow) {
    // Leaves out the node of column 3, row 2, so the cell count must come from the columns and
    // rows and not from the nodes found.
    ASSERT_NE(MakeGrid("", 6, 6, 8, kCellRanges, {"GrdCell_03_02"}), nullptr);
    ASSERT_EQ(grid->GetGridCellCount(), 36);
    ASSERT_EQ(grid->GetCharacterCellCount(), 8);
    EXPECT_EQ(grid->GetGridCell(5, 0)->GetNode(), spRoot->GetObjectByName("GrdCell_05_00"));
    EXPECT_EQ(grid->GetGridCell(0, 5)->GetNode(), spRoot->GetObjectByName("GrdCell_00_05"));
    EXPECT_EQ(grid->GetCharacterCell(7)->GetNode(), spRoot->GetObjectByName("GrdChar_07"));
    // Column 6 is one past the last of six columns, so the lookup gives no cell.
    EXPECT_EQ(grid->GetGridCell(6, 0), nullptr);

    // Row by row: column 2 of row 1 is the ninth character.
    EXPECT_EQ(Shown("GrdCell_00_00Text"), "A");
    // The index is row * 6 + column, here 1 * 6 + 2 = 8. Index 8 of the default characters
    // "A".."Z" then "1".."9","0" is 'I'.
    EXPECT_EQ(Shown("GrdCell_02_01Text"), "I");
    // Index 5 * 6 + 5 = 35 is the last of the 36 default characters, '0'.
    EXPECT_EQ(Shown("GrdCell_05_05Text"), "0");
    EXPECT_EQ(Shown("GrdChar_00Text"), " ") << "an empty text shows the blank in every character cell";
    // A cell without its node keeps its character and its selection all the same.
    CVeskMenuControlEditGridCell* pkMissing = grid->GetGridCell(3, 2);
    EXPECT_EQ(pkMissing->GetNode(), nullptr);
    // Index 2 * 6 + 3 = 15 gives 'P', even though the cell has no node to show it on.
    EXPECT_EQ(pkMissing->GetShownCharacter(), 'P');
    CursorTo(3, 2);
    EXPECT_TRUE(pkMissing->IsSelected());
    // Lets the selection animations run before the select action types the cell's character.
    Play(0.5f);
    grid->OnActionPressed(MENU_ACTION_SELECT, false);
    EXPECT_STREQ(grid->GetText().GetText(), "P");

    // The cursor cell and the first character cell start selected, and nothing else.
    CursorTo(0, 0);
    EXPECT_TRUE(grid->GetGridCell(0, 0)->IsSelected());
    EXPECT_FALSE(pkMissing->IsSelected());
    // After "P" has been typed, the selected character cell is cell 1, the one at the text
    // position, and not cell 0.
    EXPECT_EQ(CharacterSelection(), (std::vector<bool>{false, true, false, false, false, false, false, false}));
}

TEST_F(MenuEditGridTest, TheCursorWrapsAtTheEdgesFiresOnRealMovesAndNeverMovesTheFocus) {
    ASSERT_NE(MakeGrid(""), nullptr);
    struct Move {
        int iAction;
        const char* pcCursor;
    };
    // From 0,0: right wraps from column 5 to column 0 of the same row, up from row 0 to row 5.
    const Move kMoves[] = {{MENU_ACTION_LEFT, "5,0"}, {MENU_ACTION_RIGHT, "0,0"}, {MENU_ACTION_UP, "0,5"},
                           {MENU_ACTION_DOWN, "0,0"}, {MENU_ACTION_DOWN, "0,1"}, {MENU_ACTION_RIGHT, "1,1"}};
    // Counts the expected cursor events. Each of the six moves changes the cursor, so each one
    // adds exactly one event.
    int iMoves = 0;
    for (const Move& kMove : kMoves) {
        EXPECT_TRUE(grid->OnActionPressed(kMove.iAction, false));
        EXPECT_EQ(Cursor(), kMove.pcCursor) << kMove.iAction;
        EXPECT_EQ(cursorMoves, ++iMoves);
        EXPECT_EQ(pkWindow->GetFocus(), grid) << "the grid keeps the focus despite its links";
    }
    int iSelected = 0;
    // Turns the linear index i into column i % 6 and row i / 6 of the six-column grid.
    for (int i = 0; i < grid->GetGridCellCount(); ++i) iSelected += grid->GetGridCell(i % 6, i / 6)->IsSelected();
    // Exactly one cell, the cursor cell, stays selected after all the moves.
    EXPECT_EQ(iSelected, 1);
    EXPECT_TRUE(grid->GetGridCell(1, 1)->IsSelected());
    // The grid does not handle an action id it does not know, so it returns false.
    EXPECT_FALSE(grid->OnActionPressed(9999, false)) << "other actions go to the window";
}

// A count of 0 or less counts as 1; a single column or row wraps onto itself, which is no move.
TEST_F(MenuEditGridTest, AGridOfOneColumnWorksAndStaysStillSideways) {
    // ColCount=0 gives one column. Three rows hold "XYZ", and there are two character cells.
    ASSERT_NE(MakeGrid("ColCount=0\nRowCount=3\nCharacters=XYZ\n", 1, 3, 2), nullptr);
    EXPECT_EQ(grid->GetGridCellCount(), 3);
    EXPECT_EQ(grid->GetGridCell(0, 2)->GetNode(), spRoot->GetObjectByName("GrdCell_00_02"));
    // Both sideways actions are still handled and return true, but the cursor event counter stays
    // at 0.
    EXPECT_TRUE(grid->OnActionPressed(MENU_ACTION_RIGHT, false));
    EXPECT_TRUE(grid->OnActionPressed(MENU_ACTION_LEFT, false));
    EXPECT_EQ(cursorMoves, 0);
    // Up from row 0 wraps to the last row, row 2.
    grid->OnActionPressed(MENU_ACTION_UP, false);
    EXPECT_EQ(Cursor(), "0,2");
    EXPECT_EQ(cursorMoves, 1);
    grid->OnActionPressed(MENU_ACTION_SELECT, false);
    // Row 2 of the single column is index 2, which is 'Z'.
    EXPECT_STREQ(grid->GetText().GetText(), "Z");
    EXPECT_EQ(Shown("GrdChar_00Text"), "Z");
}

TEST_F(MenuEditGridTest, TypingStopsAtTheLengthAndTheBackSpaceCharacterDeletes) {
    // The default characters with the backspace character added as a seventh row.
    ASSERT_NE(MakeGrid("Characters=ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890~\nRowCount=7\n", 6, 7), nullptr);
    int iTyping = 0;
    // Counts typing events, separately from the kit's cursor counter.
    grid->AddTypingEvent(new CVeskMenuEvent(&iTyping, [](void* p, CVeskMenuNode*) { ++*static_cast<int*>(p); }));

    // Column 2 of row 1 is index 8, 'I', the same as in the default grid.
    CursorTo(2, 1);
    EXPECT_TRUE(grid->OnActionPressed(MENU_ACTION_SELECT, false));
    EXPECT_STREQ(grid->GetText().GetText(), "I");
    for (int i = 0; i < 7; ++i) grid->TypeCharacter('B');
    EXPECT_STREQ(grid->GetText().GetText(), "IBBBBBBB");
    // Eight characters fill the text, so the position equals the number of character cells made
    // here.
    EXPECT_EQ(grid->GetTextPosition(), 8);
    grid->TypeCharacter('C');
    EXPECT_STREQ(grid->GetText().GetText(), "IBBBBBBB") << "a ninth character is refused";
    // 1 from the select action, 7 from the loop, and 1 for the refused 'C' make 9.
    EXPECT_EQ(iTyping, 9) << "the typing events see the refused character too";
    // Position 8 is past the last character cell, index 7, so no cell is selected.
    EXPECT_EQ(CharacterSelection(), std::vector<bool>(8, false)) << "no character cell beyond the last";

    // Column 0 of row 6 holds '~', the backspace character.
    CursorTo(0, 6);
    grid->OnActionPressed(MENU_ACTION_SELECT, false);
    EXPECT_STREQ(grid->GetText().GetText(), "IBBBBBB");
    EXPECT_EQ(Shown("GrdChar_07Text"), " ");
    // The backspace moves the position back to 7. That cell shows the blank and takes the
    // selection.
    EXPECT_TRUE(grid->GetCharacterCell(7)->IsSelected());
    // Seven backspaces empty "IBBBBBB", and the last two run on an empty text.
    for (int i = 0; i < 9; ++i) grid->TypeCharacter('~');
    EXPECT_STREQ(grid->GetText().GetText(), "") << "the backspace on an empty text changes nothing";
    EXPECT_EQ(grid->GetTextPosition(), 0);
    EXPECT_TRUE(grid->GetCharacterCell(0)->IsSelected());

    grid->TypeCharacter('#');
    // 9 earlier events, plus 1 for the selected backspace, plus 9 typed '~' make 19. '#' adds
    // none.
    EXPECT_EQ(iTyping, 9 + 1 + 9) << "a character outside the grid fires nothing";
}

TEST_F(MenuEditGridTest, AHandlerVetoesByMakingThePendingCharacterNoGridCharacter) {
    ASSERT_NE(MakeGrid(""), nullptr);
    struct Veto {
        char cSeen = 0;
        char cReplace = 0;
        CVeskMenuControlEditGrid* pkGrid = nullptr;
    } kVeto{0, 0, grid};
    // The handler records the pending character, then replaces it with cReplace. Any value that is
    // not a grid character vetoes the typing.
    grid->AddTypingEvent(new CVeskMenuEvent(&kVeto, [](void* p, CVeskMenuNode*) {
        auto* pkVeto = static_cast<Veto*>(p);
        pkVeto->cSeen = pkVeto->pkGrid->GetPendingCharacter();
        pkVeto->pkGrid->SetPendingCharacter(pkVeto->cReplace);
    }));
    grid->TypeCharacter('q');
    // The grid's character set is upper case, so 'q' is pending as 'Q'.
    EXPECT_EQ(kVeto.cSeen, 'Q') << "the pending character is the grid's own";
    EXPECT_STREQ(grid->GetText().GetText(), "");
    // Nothing was typed, so the selection stays on character cell 0.
    EXPECT_EQ(CharacterSelection()[0], true);
    // A replacement that is a grid character lets the argument through, and the pending character
    // is the grid's again.
    kVeto.cReplace = 'Z';
    grid->TypeCharacter('q');
    EXPECT_STREQ(grid->GetText().GetText(), "q");
    EXPECT_EQ(grid->GetPendingCharacter(), 'Q');
}

TEST_F(MenuEditGridTest, AfterThreeCharactersTheFourthCellIsSelectedAndTheThirdDeselected) {
    ASSERT_NE(MakeGrid(""), nullptr);
    // Lets the start-up animations finish, so the queues below hold only what the typing adds.
    Play(1.0f);
    for (char c : {'A', 'B', 'C'}) grid->TypeCharacter(c);
    EXPECT_EQ(CharacterSelection(), (std::vector<bool>{false, false, false, true, false, false, false, false}));
    // Cell 2 was selected by 'B' and deselected by 'C'. With no Play since, nothing runs and all
    // three ranges stay queued in order.
    EXPECT_EQ(QueuedNames(grid->GetCharacterCell(2)->GetAnimationManager()),
              (std::vector<std::string>{"Select", "Selected", "Deselect"}));
    // Cell 3, the new position, has only been selected, so it queues "Select" and then "Selected".
    EXPECT_EQ(QueuedNames(grid->GetCharacterCell(3)->GetAnimationManager()),
              (std::vector<std::string>{"Select", "Selected"}));
    EXPECT_EQ(Shown("GrdChar_02Text"), "C");
    EXPECT_EQ(Shown("GrdChar_03Text"), " ");
}

TEST_F(MenuEditGridTest, CellsPlayCopiesOfTheGridsRangesOnTheirOwnNodes) {
    ASSERT_NE(MakeGrid(""), nullptr);
    // The cursor starts at 0,0, so one right move makes cell 1,0 the cursor cell.
    CVeskMenuControlEditGridCell* pkCell = grid->GetGridCell(1, 0);
    grid->OnActionPressed(MENU_ACTION_RIGHT, false);
    // A single 0.05 s step lets the cell start its copied "Select".
    Play(0.05f, 0.05f);
    CVeskMenuAnimationManager* pkManager = pkCell->GetAnimationManager();
    ASSERT_NE(pkManager->GetRunningAnimation(), nullptr);
    // The copy plays on the cell's own scene node and not on the grid's node.
    EXPECT_EQ(pkManager->GetSceneNode(), pkCell->GetNode());
    const CVeskMenuAnimation* pkGridRange = grid->GetAnimationManager()->FindAnimation("Select");
    const CVeskMenuAnimation* pkPlayed = pkManager->GetRunningAnimation();
    EXPECT_NE(pkPlayed, pkGridRange) << "a copy: the grid's range is not moved by every cell";
    EXPECT_STREQ(pkPlayed->GetName().GetText(), "Select");
    EXPECT_EQ(pkPlayed->GetStartFrame(), 0);
    EXPECT_EQ(pkPlayed->GetEndFrame(), 10);
    EXPECT_FLOAT_EQ(pkPlayed->GetDuration(), 0.1f);
    // 0.05 s of a 0.1 s range over 10 frames reaches frame 5.
    EXPECT_NEAR(pkManager->GetTime(), 5 * CVeskMenuAnimation::kFrameTime, 1e-5) << "half of 10 frames in 0.1 s";
    // After another 0.2 s "Select" has ended, and the queued "Selected" is running.
    Play(0.2f, 0.05f);
    EXPECT_EQ(QueuedNames(pkManager), (std::vector<std::string>{"*Selected"}));
    // Moving back to 0,0 deselects cell 1,0, which then plays its "Deselect" copy.
    grid->OnActionPressed(MENU_ACTION_LEFT, false);
    Play(0.05f, 0.05f);
    EXPECT_EQ(QueuedNames(pkManager), (std::vector<std::string>{"*Deselect"}));
    Play(0.2f, 0.05f);
    // Once "Deselect" has ended, the cell plays nothing and has nothing queued.
    EXPECT_EQ(pkManager->GetRunningRef(), nullptr);
    EXPECT_EQ(pkGridRange->GetTime(), 0.0f) << "the grid's own range never played";
}

TEST_F(MenuEditGridTest, WithoutSelectionRangesTheCellsPlayNothingAndTheGridStillWorks) {
    // An empty range string gives the grid no Select, Selected or Deselect ranges.
    ASSERT_NE(MakeGrid("", 6, 6, 8, ""), nullptr);
    grid->OnActionPressed(MENU_ACTION_RIGHT, false);
    grid->OnActionPressed(MENU_ACTION_SELECT, false);
    for (int i = 0; i < 3; ++i) {
        // Each step checks that the newly selected cell still has no running animation.
        Play(0.05f, 0.05f);
        EXPECT_EQ(grid->GetGridCell(1, 0)->GetAnimationManager()->GetRunningAnimation(), nullptr);
    }
    // Cell 1,0 is index 1, 'B'. Selection and typing do not need the ranges.
    EXPECT_STREQ(grid->GetText().GetText(), "B");
    EXPECT_TRUE(grid->GetGridCell(1, 0)->IsSelected());
    EXPECT_EQ(grid->GetGridCell(1, 0)->GetAnimationManager()->GetQueueLength(), 0);
}

TEST_F(MenuEditGridTest, OnlyAChangedCharacterIsWrittenAgain) {
    ASSERT_NE(MakeGrid(""), nullptr);
    // The test texts have no geometry, so a text written since the marks were cleared stays marked.
    auto Text = [&](const char* pcNode) { return texts[spRoot->GetObjectByName(pcNode)].get(); };
    // Clears the dirty marks of the first two character texts. Only writes made after this point
    // leave a text marked.
    Text("GrdChar_00Text")->ClearDirtyForTests();
    Text("GrdChar_01Text")->ClearDirtyForTests();
    grid->TypeCharacter('A');
    EXPECT_TRUE(Text("GrdChar_00Text")->IsTextDirty());
    EXPECT_STREQ(Text("GrdChar_00Text")->GetText().GetText(), "A");
    // Cell 1 already showed the blank before typing moved the position onto it, so it was not
    // written again.
    EXPECT_FALSE(Text("GrdChar_01Text")->IsTextDirty()) << "the blank was already shown";
    Text("GrdChar_00Text")->ClearDirtyForTests();
    grid->TypeCharacter('B');
    // Cell 0 still shows 'A', so typing 'B' at position 1 rewrites only cell 1.
    EXPECT_FALSE(Text("GrdChar_00Text")->IsTextDirty());
    EXPECT_TRUE(Text("GrdChar_01Text")->IsTextDirty());
    EXPECT_STREQ(Text("GrdChar_01Text")->GetText().GetText(), "B");
}

// Key events on the scripted US keyboard: the key's character moves the cursor there and is typed;
// key 13 gives the backspace character; tab moves the focus; other keys go to the window.
class MenuEditGridKeyTest : public InputTestFixture, public GridKit {
protected:
    void SetUp() override {
        // Input starts first and the grid comes second. Start runs last, after the level exists.
        InputTestFixture::SetUp();
        BeginGrid();
        Start();
    }
    void TearDown() override {
        // Teardown runs in the reverse order of SetUp.
        EndGrid();
        InputTestFixture::TearDown();
    }
    bool Key(int iScanCode) {
        // Step advances the input once, so the keyboard's state holds the key before the grid
        // reads it. The device is passed as an integer handle, together with the key index for the
        // scan code.
        Step();
        return grid->OnKeyEvent(reinterpret_cast<intptr_t>(Keyboard()), CVeskKeyboardDevice::GetKeyIndex(iScanCode), false);
    }
};

TEST_F(MenuEditGridKeyTest, KeysMoveTheCursorToTheirCharacterAndTypeIt) {
    ASSERT_NE(MakeGrid("Characters=ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890~\nRowCount=7\n", 6, 7), nullptr);
    // The cursor jumps to the key's character 'B' at index 1, which counts as one cursor move.
    EXPECT_TRUE(Key(0x30));  // B
    EXPECT_EQ(Cursor(), "1,0");
    EXPECT_EQ(cursorMoves, 1);
    EXPECT_TRUE(Key(0x19));  // P
    EXPECT_EQ(Cursor(), "3,2");
    // The text gets the key's own lower-case characters, while the cursor goes to the matching
    // upper-case grid cells.
    EXPECT_STREQ(grid->GetText().GetText(), "bp");
    // The backspace key moves the cursor to '~' at 0,6 and deletes the 'p'.
    EXPECT_TRUE(Key(0x0E));  // backspace: "~", the last cell
    EXPECT_EQ(Cursor(), "0,6");
    EXPECT_STREQ(grid->GetText().GetText(), "b");

    // Returning false means that neither the grid nor the window handled the key.
    EXPECT_FALSE(Key(0x33)) << "a comma is no grid character and the window takes no key";
    EXPECT_STREQ(grid->GetText().GetText(), "b");
    // Tab is handled, and the focus follows the grid's TabNext link to "Btn".
    EXPECT_TRUE(Key(0x0F)) << "tab";
    EXPECT_EQ(pkWindow->GetFocus(), Interactive("Btn"));
}

// The kit's gallery grid: 4 x 3 cells "ABCDEFGHIJK~" with four character cells, each cell node
// holding a "Text" node.
TEST_F(MenuEditGridTest, TheGalleryGridShowsItsCharactersInTheTextNodes) {
    // Builds the gallery scene from the menu data kit's own description, not from the kit helper.
    SgPointer<SgNode> spGallery = BuildMenuScene(PelvorMenuData::GallerySceneDesc());
    ASSERT_TRUE(spGallery);
    SgNode* pkGridNode = SgDynamicCast<SgNode>(spGallery->GetObjectByName(PelvorMenuData::kGalleryGridName));
    ASSERT_NE(pkGridNode, nullptr);
    // A depth-first walk over the grid node's subtree. It registers a generator for every node
    // whose ini has General/Type equal to "Text".
    std::vector<SgNode*> kTextNodes;
    std::vector<SgNode*> kStack{pkGridNode};
    while (!kStack.empty()) {
        SgNode* pkNode = kStack.back();
        kStack.pop_back();
        CVeskRCPtr<CVeskIniFile> spIni = CVeskGameLevel::ParseNodeIni(pkNode);
        VeskString kType;
        spIni->GetString(kType, "General", "Type", "");
        if (kType == "Text") texts[pkNode] = std::make_unique<CVeskMenuTextGenerator>();
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i)
            if (SgNode* pkChild = SgDynamicCast<SgNode>(pkNode->GetAt(i))) kStack.push_back(pkChild);
    }
    // 4 character text nodes plus 3 * 4 cell text nodes make 16.
    ASSERT_EQ(texts.size(), 4u + 12u);

    Fields({PelvorMenuData::kGalleryGridName});
    spRoot = spGallery;
    // The window is made over the gallery scene with no parent, and the gallery scene becomes
    // spRoot so that Shown finds the text nodes.
    pkWindow = static_cast<CVeskMenuWindow*>(
        windowType.CreateMenuNodeFromSceneNode(spGallery, nullptr, nullptr, spGallery->GetName(), spLevel.Get()));
    ASSERT_NE(pkWindow, nullptr);
    CVeskRCPtr<CVeskIniFile> spIni = CVeskGameLevel::ParseNodeIni(pkGridNode);
    auto* pkType = static_cast<CVeskMenuControlType*>(spLevel->FindObjectType("ControlEditGrid"));
    // This time the grid gets the ini parsed from its node, as a window built from a scene would
    // pass it.
    grid = static_cast<CVeskMenuControlEditGrid*>(pkType->CreateMenuNodeFromSceneNode(
        pkGridNode, spIni.Get(), pkWindow, PelvorMenuData::kGalleryGridName, spLevel.Get()));
    ASSERT_NE(grid, nullptr);
    pkWindow->SetActive(true);
    grid->SetActive(true);
    pkWindow->NotifyWindowCreated();
    ASSERT_EQ(grid->GetGridCellCount(), 12);
    ASSERT_EQ(grid->GetCharacterCellCount(), 4);

    const std::string kGrid = PelvorMenuData::kGalleryGridName;
    std::string kRows;
    // Joins the shown characters row by row, which must spell the gallery's characters in order.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            ASSERT_NE(grid->GetGridCell(c, r)->GetNode(), nullptr);
            char acName[64];
            std::snprintf(acName, sizeof acName, "%sCell_%02u_%02uText", kGrid.c_str(), static_cast<unsigned>(c),
                          static_cast<unsigned>(r));
            kRows += Shown(acName);
        }
    }
    EXPECT_EQ(kRows, "ABCDEFGHIJK~");
    // Down moves the cursor from 0,0 to 0,1, index 4, 'E'. Select types 'E', and 'K' is typed
    // directly.
    grid->OnActionPressed(MENU_ACTION_DOWN, false);
    grid->OnActionPressed(MENU_ACTION_SELECT, false);
    grid->TypeCharacter('K');
    EXPECT_EQ(Shown((kGrid + "Char_00Text").c_str()), "E");
    EXPECT_EQ(Shown((kGrid + "Char_01Text").c_str()), "K");
    // The third character cell is at the text position, so it shows the blank.
    EXPECT_EQ(Shown((kGrid + "Char_02Text").c_str()), " ");
    // The gallery defines the selection ranges: the new cursor cell plays the grid's "Select".
    Play(0.05f, 0.05f);
    // Cell 0,1 is the new cursor cell, and after one 0.05 s step it plays its copy of the
    // gallery's "Select".
    ASSERT_NE(grid->GetGridCell(0, 1)->GetAnimationManager()->GetRunningAnimation(), nullptr);
    EXPECT_STREQ(grid->GetGridCell(0, 1)->GetAnimationManager()->GetRunningAnimation()->GetName().GetText(), "Select");
}

}  // namespace CVeskMenuEditGridTestFile
