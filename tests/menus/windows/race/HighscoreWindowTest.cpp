// The highscore table: rows from the saved game's tables by track and direction, the type carousel,
// and the way back.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/gamedata/CAppDataManager.h"
#include "menus/CAppMenuActionHandler.h"
#include "menus/MenuText.h"
#include "menus/windows/race/CWinHighscore.h"
#include "tests/menus/MenuStateFixture.h"
#include "tools/menudata/PelvorMenuWindows.h"

namespace {

using Lines = std::vector<std::string>;
// One shown row: the name label's text and the value label's text.
struct Row {
    std::string kName;
    std::string kTime;
};
using Rows = std::vector<Row>;
// Needed by the ASSERT_TRUE that compares Shown() with RowsOf(kTwo).
bool operator==(const Row& a, const Row& b) { return a.kName == b.kName && a.kTime == b.kTime; }

// An empty table shows five rows with a blank name and "--:--:--".
const Rows kEmptyRows(5, Row{"", "--:--:--"});

// Rows of the entries given, then empty rows up to five.
Rows RowsOf(const std::vector<std::pair<const char*, float>>& kEntries) {
    Rows kRows;
    // Times go through FormatLapTime so the expected text matches the window's formatting. More
    // than five entries are all kept, so ExpectRows would then fail on the size.
    for (const auto& [pcName, fTime] : kEntries) kRows.push_back({pcName, FormatLapTime(fTime).GetText()});
    while (kRows.size() < 5) kRows.push_back({"", "--:--:--"});
    return kRows;
}

// kFive goes to key 14, kTwo to key 15 and kOne to key 34 in FillTables.
const std::vector<std::pair<const char*, float>> kFive = {{"anna", 61.25f}, {"bert", 62.5f}, {"carl", 63.0f}, {"dora", 64.75f}, {"emil", 70.0f}};
const std::vector<std::pair<const char*, float>> kTwo = {{"fred", 80.5f}, {"gina", 81.0f}};
const std::vector<std::pair<const char*, float>> kOne = {{"hugo", 90.25f}};

class HighscoreWindowTest : public MenuStateTest::MenuStateTest {
protected:
    void TearDown() override {
        // The window is released before the base teardown ends the menu.
        window.Release();
        MenuStateTest::TearDown();
    }
    // Tables for keys 1 to the count: track 14 with five entries, 15 with two, 34 with one, the
    // rest empty.
    static void FillTables(int iCount) {
        CAppGameDataHighscores& kScores = CAppDataManager::Get().GetGameData().GetHighscores();
        // Create makes the tables for keys 1 to iCount. Fill skips a key that has no table, so
        // with 20 tables key 34 gets nothing.
        kScores.Create(iCount);
        auto Fill = [&](int32_t iKey, const std::vector<std::pair<const char*, float>>& kEntries) {
            if (CAppGameDataTrackHighscores* pkTable = kScores.GetTrackHighscores(iKey))
                for (const auto& [pcName, fTime] : kEntries) pkTable->Insert(fTime, pcName);
        };
        Fill(14, kFive);
        Fill(15, kTwo);
        Fill(34, kOne);
    }
    // The default of 38 tables covers key 34 and key 38. Tables are filled after StartMenu and
    // before the window is built and loaded.
    void Open(int iTableCount = 38) {
        StartMenu(false);
        FillTables(iTableCount);
        window = new CWinHighscore(menu.Get());
        window->Load();
        ShowControls(window.Get());
        ASSERT_NO_FATAL_FAILURE(Show(window.Get()));
    }
    Rows Shown() const {
        Rows kRows;
        for (int iRow = 1; iRow <= 5; ++iRow)
            kRows.push_back({window->GetNameLabel(iRow)->GetTextProperty()->Get(2).GetText(),
                             window->GetValueLabel(iRow)->GetTextProperty()->Get(2).GetText()});
        return kRows;
    }
    void Choose(int32_t iTrack, int32_t iDirection, int32_t iType = 0) {
        // Sets the current items directly rather than with keys, so no sound or focus change is
        // involved.
        window->GetTrackCarousel()->GetCurrentItemProperty()->Set(iTrack);
        window->GetDirectionCarousel()->GetCurrentItemProperty()->Set(iDirection);
        window->GetTypeCarousel()->GetCurrentItemProperty()->Set(iType);
        // The items change through their transitions, a frame later.
        Frames(3);
    }
    // The kit's highscore scene with a fifth track item and a third type item.
    void WriteSceneWithMoreItems() {
        // Each description is copied by value, so the kit's list is left as it was. Only the
        // highscore scene is changed: CrsTrack goes from 4 to 5 items with Text4, and CrsType goes
        // from 2 to 3 items with Text2. The file is written under data/menu before Open loads it.
        for (PelvorMenuData::MenuSceneDesc kDesc : PelvorMenuData::WindowSceneDescs()) {
            if (kDesc.m_kFile != CWinHighscore::kSceneFile) continue;
            for (PelvorMenuData::MenuNodeDesc& kNode : kDesc.m_kNodes) {
                if (kNode.m_kName == "CrsTrack") AddItem(kNode.m_kProperties, 4, "TRACK 20");
                if (kNode.m_kName == "CrsType") AddItem(kNode.m_kProperties, 2, "LAPS");
            }
            const std::string kBytes = PelvorMenuData::MenuSceneBytes(kDesc);
            ASSERT_FALSE(kBytes.empty());
            std::ofstream kOut(data / ("data/menu/" + kDesc.m_kFile), std::ios::binary | std::ios::trunc);
            kOut.write(kBytes.data(), static_cast<std::streamsize>(kBytes.size()));
        }
    }
    static void AddItem(std::string& kProperties, int iCount, const std::string& kText) {
        // Finds "ItemCount=N\r\n", rewrites it as N+1, and appends TextN, so the new item becomes
        // the last one at index N. The ASSERT fails if the count line is missing from the
        // properties.
        const std::string kOld = "ItemCount=" + std::to_string(iCount) + "\r\n";
        const size_t uiAt = kProperties.find(kOld);
        ASSERT_NE(uiAt, std::string::npos) << kProperties;
        kProperties.replace(uiAt, kOld.size(), "ItemCount=" + std::to_string(iCount + 1) + "\r\n");
        kProperties += "Text" + std::to_string(iCount) + "=" + kText + "\r\n";
    }
    int Sounds(const std::string& kLine) const {
        int iCount = 0;
        // Counts exact matches only.
        for (const std::string& kLogged : sound->m_kLog) iCount += kLogged == kLine ? 1 : 0;
        return iCount;
    }

    CVeskRCPtr<CWinHighscore> window;
};

void ExpectRows(const Rows& kGot, const Rows& kWanted) {
    // The size is asserted first so the loop can index both vectors; rows are reported from 1 to
    // match the label numbers.
    ASSERT_EQ(kGot.size(), kWanted.size());
    for (size_t i = 0; i < kGot.size(); ++i) {
        EXPECT_EQ(kGot[i].kName, kWanted[i].kName) << "row " << i + 1;
        EXPECT_EQ(kGot[i].kTime, kWanted[i].kTime) << "row " << i + 1;
    }
}



TEST(HighscoreTrackKey, ForwardAndReverseKeysByTrackItemAndNoneBeyond) {
    // Forward keys for items 0 to 3 are 14, 15, 16 and 18. Reverse adds 20, giving 34, 35, 36 and
    // 38. Item 4 and item -1 give key 0.
    const int32_t kForward[] = {14, 15, 16, 18};
    for (int32_t iItem = 0; iItem < 4; ++iItem) {
        EXPECT_EQ(CWinHighscore::TrackKey(iItem, 0), kForward[iItem]);
        EXPECT_EQ(CWinHighscore::TrackKey(iItem, 1), kForward[iItem] + 20);
    }
    EXPECT_EQ(CWinHighscore::TrackKey(4, 0), 0);
    EXPECT_EQ(CWinHighscore::TrackKey(4, 1), 0);
    EXPECT_EQ(CWinHighscore::TrackKey(-1, 0), 0);
}

TEST_F(HighscoreWindowTest, OpensOnTheFirstTrackForwardWithTheTypeHiddenAndTheTrackFocused) {
    ASSERT_NO_FATAL_FAILURE(Open());
    // The type carousel is on item 0 and hidden when the window opens.
    EXPECT_EQ(window->GetTypeCarousel()->GetCurrentItemProperty()->Get(2), 0);
    EXPECT_EQ(window->GetTrackCarousel()->GetCurrentItemProperty()->Get(2), 0);
    EXPECT_EQ(window->GetDirectionCarousel()->GetCurrentItemProperty()->Get(2), 0);
    EXPECT_FALSE(window->GetTypeCarousel()->GetVisibleProperty()->Get(2));
    EXPECT_EQ(window->GetWindowControl()->GetFocus(), window->GetTrackCarousel());
    // Refreshed when opened: track 14's five entries.
    ExpectRows(Shown(), RowsOf(kFive));
}

struct RowsCase {
    const char* pcName;
    int32_t iTrack;
    int32_t iDirection;
    int32_t iType;
    Rows kRows;
};

class HighscoreRowsTest : public HighscoreWindowTest, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(HighscoreRowsTest, RowsFollowTheCarousels) {
    // Each parameter picks track item, direction and type and gives the five rows expected.
    const RowsCase& kCase = GetParam();
    ASSERT_NO_FATAL_FAILURE(Open());
    // Another table first, so that the case's rows must come from a refresh.
    Choose(1, 0);
    ASSERT_TRUE(Shown() == RowsOf(kTwo));
    Choose(kCase.iTrack, kCase.iDirection, kCase.iType);
    ExpectRows(Shown(), kCase.kRows);
}

INSTANTIATE_TEST_SUITE_P(Tables, HighscoreRowsTest,
                         ::testing::Values(RowsCase{"FiveEntries", 0, 0, 0, RowsOf(kFive)},
                                           RowsCase{"NoEntries", 2, 0, 0, kEmptyRows},
                                           RowsCase{"ReverseOfTrack14", 0, 1, 0, RowsOf(kOne)},
                                           RowsCase{"ReverseEmpty", 1, 1, 0, kEmptyRows},
                                           RowsCase{"Track18", 3, 0, 0, kEmptyRows},
                                           RowsCase{"TypeBlanks", 0, 0, 1, kEmptyRows}),
                         [](const ::testing::TestParamInfo<RowsCase>& kInfo) { return std::string(kInfo.param.pcName); });

TEST_F(HighscoreWindowTest, AFifthTrackItemShowsEmptyRowsAndAThirdTypeItemLeavesThem) {
    ASSERT_NO_FATAL_FAILURE(WriteSceneWithMoreItems());
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_EQ(window->GetTrackCarousel()->GetItemCountProperty()->Get(2), 5);
    ExpectRows(Shown(), RowsOf(kFive));
    // The added fifth track item has TrackKey 0, so it shows the empty rows; back on item 0 the
    // five entries return.
    Choose(4, 0);
    ExpectRows(Shown(), kEmptyRows);
    Choose(0, 0);
    ExpectRows(Shown(), RowsOf(kFive));
    // Type item 2 leaves the rows, whatever the track.
    window->GetTypeCarousel()->GetCurrentItemProperty()->Set(2);
    Frames(3);
    ASSERT_EQ(window->GetTypeCarousel()->GetCurrentItemProperty()->Get(2), 2);
    window->GetTrackCarousel()->GetCurrentItemProperty()->Set(1);
    Frames(3);
    // Track item 1 would show kTwo, yet track 14's rows stay because type item 2 does not refresh
    // them.
    ExpectRows(Shown(), RowsOf(kFive));
}

TEST_F(HighscoreWindowTest, AKeyWithoutATableShowsEmptyRows) {
    // Twenty tables: key 34 (track 14 reversed) has none.
    ASSERT_NO_FATAL_FAILURE(Open(20));
    ExpectRows(Shown(), RowsOf(kFive));
    // Track item 0 reversed is key 34, beyond the twenty tables made.
    Choose(0, 1);
    ExpectRows(Shown(), kEmptyRows);
}

TEST_F(HighscoreWindowTest, BackPlaysTheCancelSoundAndClosesWithoutAResult) {
    ASSERT_NO_FATAL_FAILURE(Open());
    // A result set beforehand must survive the close, so backing out sets no result of its own.
    window->SetWindowResult(77);
    sound->m_kLog.clear();
    // Return on this window does nothing that ends it; only Escape closes it, with exactly one
    // Cancel sound.
    Tap(CAppMenuActionHandler::kKeyReturn);
    EXPECT_FALSE(window->IsFinished());
    Tap(CAppMenuActionHandler::kKeyEscape);
    Frames(4);
    EXPECT_EQ(Sounds("PlayOneShot Cancel"), 1);
    EXPECT_TRUE(window->IsFinished());
    EXPECT_EQ(window->GetWindowResult(), 77);
}

TEST_F(HighscoreWindowTest, ReopenedItShowsTheFirstTrackForwardAgain) {
    ASSERT_NO_FATAL_FAILURE(Open());
    // The track carousel has focus on opening, so this first Right moves the track to item 1; the
    // direction is then focused and moved as well.
    Tap(CAppMenuActionHandler::kKeyRight);
    window->GetDirectionCarousel()->SetFocus(true);
    Frame();
    Tap(CAppMenuActionHandler::kKeyRight);
    Frames(2);
    ASSERT_EQ(::MenuStateTest::ShownItem(window->GetTrackCarousel()), 1);
    ASSERT_EQ(::MenuStateTest::ShownItem(window->GetDirectionCarousel()), 1);
    Tap(CAppMenuActionHandler::kKeyEscape);
    Frames(4);
    ASSERT_TRUE(window->IsFinished());

    // Shown again on the same object, both carousels and the rows go back to the first track
    // forward.
    ASSERT_NO_FATAL_FAILURE(Show(window.Get()));
    // The carousels' texts are those of the items they went back to, as the rows are.
    EXPECT_EQ(::MenuStateTest::ShownItem(window->GetTrackCarousel()), 0);
    EXPECT_EQ(::MenuStateTest::ShownItem(window->GetDirectionCarousel()), 0);
    ExpectRows(Shown(), RowsOf(kFive));
}

TEST_F(HighscoreWindowTest, CarouselKeysPlayTheSelectionSoundAndRefresh) {
    ASSERT_NO_FATAL_FAILURE(Open());
    sound->m_kLog.clear();
    // One Right on the focused track carousel plays Selection once, goes to item 1 (key 15) and
    // refreshes the rows to kTwo.
    Tap(CAppMenuActionHandler::kKeyRight);
    EXPECT_EQ(Sounds("PlayOneShot Selection"), 1);
    EXPECT_EQ(window->GetTrackCarousel()->GetCurrentItemProperty()->Get(2), 1);
    ExpectRows(Shown(), RowsOf(kTwo));
}

// ---- Drawn on the OpenGL device

class HighscoreShotTest : public HighscoreWindowTest {
protected:
    void SetUp() override {
        HighscoreWindowTest::SetUp();
        // Shots start after the base setup, so the menu fixture exists first.
        ASSERT_NO_FATAL_FAILURE(StartShots());
    }
    // The label's text: drawn, and only inside its box.
    void ExpectTextInItsBox(CVeskMenuControlLabel* pkLabel) { ExpectLabelTextInBox(pkLabel, window.Get()); }
};

TEST_F(HighscoreShotTest, TrackFourteensFiveRowsLieInTheirBoxes) {
    ASSERT_NO_FATAL_FAILURE(Open());
    // Two frames so the rows are drawn before the pixels are checked.
    Frames(2);
    for (int iRow = 1; iRow <= 5; ++iRow) {
        SCOPED_TRACE(iRow);
        ASSERT_NO_FATAL_FAILURE(ExpectTextInItsBox(window->GetNameLabel(iRow)));
        ASSERT_NO_FATAL_FAILURE(ExpectTextInItsBox(window->GetValueLabel(iRow)));
    }
}

TEST_F(HighscoreShotTest, TrackFifteensEmptyRowsShowNoTime) {
    ASSERT_NO_FATAL_FAILURE(Open());
    Choose(1, 0);
    Frames(2);
    // Track 15 has two entries, so rows 3 to 5 are the empty ones.
    for (int iRow = 3; iRow <= 5; ++iRow) {
        SCOPED_TRACE(iRow);
        EXPECT_STREQ(window->GetValueLabel(iRow)->GetText().GetText(), "--:--:--");
        ASSERT_NO_FATAL_FAILURE(ExpectTextInItsBox(window->GetValueLabel(iRow)));
    }
}

}  // namespace
