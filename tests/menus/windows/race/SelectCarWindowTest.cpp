// The car selection: the list from the league or [order], the wrapping carousel images, the locked
// car, the colour carousel and the painted model, the stored choice, and the demo data's cars.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/gamedata/CAppDataManager.h"
#include "menus/CAppMenuActionHandler.h"
#include "menus/CAppMenuLevel.h"
#include "menus/windows/CWinBackground.h"
#include "menus/windows/CWinNavigation.h"
#include "menus/windows/race/CWinSelectCar.h"
#include "shell/CVeskSgScene.h"
#include "tests/menus/MenuStateFixture.h"
#include "tests/support/TempDir.h"
#include "tools/demodata/PelvorDemoMenuCars.h"

namespace SelectCarWindowTestFile {

using Key = CAppMenuActionHandler;

class SelectCarWindowTest : public MenuStateTest::MenuStateTest {
protected:
    // Runs the base fixture's setup before anything else, then clears the log and its file,
    // initializes the data and loads the car images. Each later check relies on this order.
    void SetUp() override {
        MenuStateTest::SetUp();
        // A run's first line empties the log; without one an earlier test's lines would stay.
        VeskLogResetForTests();
        // Deleting the file leaves ErrorLines reading only the lines this test writes.
        std::filesystem::remove("Error.log");
        Data().Initialize();
        // The image and model checks compare against the pointers these loaded records hold, so
        // they must be loaded before any window opens.
        Menu().LoadCarImages(Data().GetDatabase());
    }
    // Releases the window's reference before the base teardown runs, then clears the log again so
    // the next test starts from an empty one.
    void TearDown() override {
        window.Release();
        MenuStateTest::TearDown();
        VeskLogResetForTests();
    }
    static CAppDataManager& Data() { return CAppDataManager::Get(); }
    static CAppMenuData& Menu() { return Data().GetMenuData(); }
    static CAppGameData& Game() { return Data().GetGameData(); }
    static CAppGameDataQuickRace& QuickRace() { return Game().GetQuickRace(); }
    // Writes a comma-separated id list under the key in the application ini's [order] section,
    // adding the section and entry when missing. Tests call it before Open so that the window
    // reads the replaced list instead of the demo data's.
    void SetOrder(const char* pcKey, const std::string& kIds) {
        VeskIniEntrySetValue(*game->GetApplicationIni()->GetOrAddSection("order")->GetOrAddStringEntry(pcKey, ""),
                             VeskString(kIds.c_str()));
    }
    // The championship run on the first championship's first league, with its car list.
    static void SetChampionship(const std::vector<int32_t>& kIds, int32_t iCar) {
        Menu().m_byChampionshipFlag = 1;
        Menu().m_iChampionship = 0;
        Menu().m_akChampionships[0].m_iLeague = 0;
        CVeskArray<int32_t>& kList = Menu().m_akChampionships[0].m_akLeagues[0].m_kAvailableCarIds;
        kList.Clear(true);
        for (int32_t iId : kIds) kList.Add(iId);
        // Stored cars are zero-based while ids are one-based. For example, id 3 is kept as 2.
        Menu().m_iChampionshipCar = iCar - 1;
    }
    // Kept apart from Open so that a test can preset the car carousel, or show other windows,
    // between loading and showing. The player and class are set before Load runs.
    void Load(int iPlayer = 0, int32_t iClass = 0) {
        StartMenu(false);
        window = new CWinSelectCar(menu.Get());
        window->SetPlayerIndex(iPlayer);
        window->SetVehicleClass(iClass);
        window->Load();
        ASSERT_TRUE(window->IsLoaded());
        ShowControls(window.Get());
    }
    void Open(int iPlayer = 0, int32_t iClass = 0) {
        ASSERT_NO_FATAL_FAILURE(Load(iPlayer, iClass));
        ASSERT_NO_FATAL_FAILURE(Show(window.Get()));
    }
    // Lets the carousels' scrolls end.
    void Settle() { Frames(12); }
    void TapAndSettle(int iKey) {
        Tap(iKey);
        Settle();
    }
    CVeskMenuControlCarouselSimple* Cars() const { return window->GetSelectionCarCarousel(); }
    CVeskMenuControlCarouselSimple* Colors() const { return window->GetSelectionColorCarousel(); }
    // The car carousel's current item, an index into GetCarList rather than a car id.
    int32_t CarItem() const { return Cars()->GetCurrentItemProperty()->Get(2); }
    int32_t ColorItem() const { return Colors()->GetCurrentItemProperty()->Get(2); }
    static bool Shown(CVeskMenuControl* pkControl) { return pkControl->GetVisibleProperty()->Get(2); }
    // Counts log lines that equal kLine exactly. For example, two "PlayOneShot Confirm" entries
    // give 2 and "PlayOneShot Confirmed" gives 0.
    int Sounds(const std::string& kLine) const {
        int iCount = 0;
        for (const std::string& kLogged : sound->m_kLog) iCount += kLogged == kLine ? 1 : 0;
        return iCount;
    }
    // Splits Error.log at each '\n'. Text after the last newline is not returned, so "a\nb\n"
    // gives {a, b} and "a\nb" gives only {a}. An empty file gives no lines.
    static std::vector<std::string> ErrorLines() {
        std::vector<std::string> kLines;
        const std::string kLog = ReadWholeFile("Error.log");
        size_t uiAt = 0;
        for (size_t uiEnd = kLog.find('\n'); uiEnd != std::string::npos; uiAt = uiEnd + 1, uiEnd = kLog.find('\n', uiAt))
            kLines.push_back(kLog.substr(uiAt, uiEnd - uiAt));
        return kLines;
    }
    // Rebuilds the lines into one text for the failure message of an expectation that the log is
    // empty.
    static std::string Joined(const std::vector<std::string>& kLines) {
        std::string kText;
        for (const std::string& kLine : kLines) kText += kLine + "\n";
        return kText;
    }
    // Gives nullptr for a null node. Otherwise it gives the node's texturing property through
    // SgDynamicCast, which the tests compare with a car's select image pointer.
    static SgTexturingProperty* Image(const SgNode* pkNode) {
        return pkNode ? SgDynamicCast<SgTexturingProperty>(pkNode->GetProperty(SgProperty::TEXTURING)) : nullptr;
    }
    // Menu car records are indexed by id minus one, so car 5 is m_akVehicleColors[4].
    static const CAppMenuDataVehicleColor& Car(int32_t iId) { return Menu().m_akVehicleColors[iId - 1]; }
    // Takes only the red, green and blue of the set's first colour. This is what the swatch,
    // vertex and pixel checks compare against.
    static SgColor SetColor(int32_t iId, int iSet) {
        const float* pf = Car(iId).m_kColorSets[iSet]->m_kColors[0].m_afRgb;
        return SgColor(pf[0], pf[1], pf[2]);
    }
    // The painted body of the shown model.
    SgTriShape* Body() const {
        SgNode* pkHolder = window->GetSelectedCarNode();
        // A holder with no child means no model is attached, as for a locked car or an empty list.
        if (!pkHolder || pkHolder->GetChildCount() == 0) return nullptr;
        return SgDynamicCast<SgTriShape>(FindObjectByName(pkHolder, "Color #1", true));
    }

    // Reference-counted. It is released in TearDown, and also between the rounds of tests that
    // open the window several times.
    CVeskRCPtr<CWinSelectCar> window;
};

// ---- The list

struct ListCase {
    // Used both as the instantiation's test name and as a readable label.
    const char* pcName;
    // Nonzero makes the case run SetChampionship with kLeague and iStoredCar before loading.
    uint8_t byChampionship;
    int32_t iClass;
    int iPlayer;
    std::vector<int32_t> kLeague;  // the championship's list
    int32_t iStoredCar;            // Id
    int32_t iPresetItem;           // the carousel's item before opening; -1 leaves it
    // The expected list length and carousel item count.
    int iCount;
    // The expected car carousel item after showing.
    int32_t iItem;
    // The expected id of the shown car.
    int32_t iShownCar;
    // True expects the locked label shown and the colour carousel hidden; false expects the
    // reverse.
    bool bLocked;
};

class SelectCarListTest : public SelectCarWindowTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(SelectCarListTest, TheListAndTheFirstCarShown) {
    const ListCase& kCase = GetParam();
    // The demo data's [order]: vehicles 2,3,4,5, CopVehicles 6, FugitiveVehicles 7.
    if (kCase.byChampionship) SetChampionship(kCase.kLeague, kCase.iStoredCar);
    (kCase.iPlayer == 1 ? QuickRace().m_iCar2 : QuickRace().m_iCar1) = kCase.iStoredCar - 1;
    ASSERT_NO_FATAL_FAILURE(Load(kCase.iPlayer, kCase.iClass));
    // Immediate mode applies the two sets at once. The count of 24 puts the preset item in range,
    // so the test can see whether showing the window keeps it when the stored car is not listed.
    if (kCase.iPresetItem >= 0) {
        menu->GetMenuLevel()->SetImmediateMode(true);
        Cars()->GetItemCountProperty()->Set(24);
        Cars()->GetCurrentItemProperty()->Set(kCase.iPresetItem);
        menu->GetMenuLevel()->SetImmediateMode(false);
    }
    ASSERT_NO_FATAL_FAILURE(Show(window.Get()));
    EXPECT_EQ(static_cast<int>(window->GetCarList().size()), kCase.iCount);
    EXPECT_EQ(Cars()->GetItemCountProperty()->Get(2), kCase.iCount);
    EXPECT_EQ(CarItem(), kCase.iItem);
    EXPECT_EQ(window->GetShownCar(), kCase.iShownCar);
    EXPECT_EQ(Shown(window->GetLockedLabel()), kCase.bLocked);
    EXPECT_EQ(Shown(Colors()), !kCase.bLocked);
    // Each case also expects that loading and showing wrote no error line.
    EXPECT_TRUE(ErrorLines().empty()) << Joined(ErrorLines());
}

// Traces: in "Racers", class 0 lists 2,3,4,5 and stored car 4 lands on item 2. In
// "ChampionshipLeagueOpensEveryCar", the league list {2,5,3} replaces class 3's list and car 5
// shows unlocked at item 1. In "ChampionshipCarNotListedKeepsTheItem", car 2 is absent from {3,4},
// so preset item 1 stays and shows car 4.
INSTANTIATE_TEST_SUITE_P(
    Lists, SelectCarListTest,
    ::testing::Values(ListCase{"Racers", 0, 0, 0, {}, 4, -1, 4, 2, 4, false},
                      ListCase{"RacersOfThePlayerTwo", 0, 2, 1, {}, 3, -1, 4, 1, 3, false},
                      ListCase{"LockedRacer", 0, 0, 0, {}, 5, -1, 4, 3, 5, true},
                      ListCase{"Cops", 0, 3, 0, {}, 6, -1, 1, 0, 6, false},
                      ListCase{"Fugitives", 0, 4, 0, {}, 7, -1, 1, 0, 7, false},
                      ListCase{"StoredCarNotListedKeepsTheItem", 0, 0, 0, {}, 7, 2, 4, 2, 4, false},
                      ListCase{"ChampionshipLeagueOpensEveryCar", 1, 3, 1, {2, 5, 3}, 5, -1, 3, 1, 5, false},
                      ListCase{"ChampionshipCarNotListedKeepsTheItem", 1, 0, 0, {3, 4}, 2, 1, 2, 1, 4, false}),
    [](const ::testing::TestParamInfo<ListCase>& kInfo) { return std::string(kInfo.param.pcName); });

// ---- The wrap nodes

TEST_F(SelectCarWindowTest, WrapPositionsRunAroundTheListForOneFourAndTwentyFourCars) {
    // n = 1: the eight nodes k + 3 for k from -3 to 4 all show the one car.
    for (int i = 0; i < CWinSelectCar::kValueNodeCount; ++i) EXPECT_EQ(CWinSelectCar::WrapPosition(i, 1), i < 8 ? 0 : -1) << i;
    // Node i shows position (i - 3) mod n. For four cars, node 0 shows 1, node 3 shows item 0 and
    // node 10 shows 3, while nodes 11 onward show nothing (-1).
    const std::vector<int> kFour = {1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};
    for (int i = 0; i < CWinSelectCar::kValueNodeCount; ++i)
        EXPECT_EQ(CWinSelectCar::WrapPosition(i, 4), i < 11 ? kFour[static_cast<size_t>(i)] : -1) << i;
    // With 24 cars every node gets a position: node 0 shows 21 and node 3 shows 0.
    for (int i = 0; i < CWinSelectCar::kValueNodeCount; ++i) EXPECT_EQ(CWinSelectCar::WrapPosition(i, 24), (i + 21) % 24) << i;
    // An empty list gives no position for any node.
    EXPECT_EQ(CWinSelectCar::WrapPosition(0, 0), -1);
}

TEST_F(SelectCarWindowTest, EachWrapNodeShowsItsCarsImageAndALockedCarItsLockedImage) {
    // Car 5 is locked in a new game.
    const std::map<int, std::vector<int32_t>> kLists = {
        {1, {5}}, {4, {2, 3, 4, 5}}, {24, {2, 3, 4, 5, 6, 7, 2, 3, 4, 5, 6, 7, 2, 3, 4, 5, 6, 7, 2, 3, 4, 5, 6, 7}}};
    // Each round replaces [order] and opens a fresh window, so the same nodes are checked against
    // one, four and twenty-four cars.
    for (const auto& [n, kIds] : kLists) {
        SCOPED_TRACE(n);
        std::string kText;
        for (int32_t iId : kIds) kText += (kText.empty() ? "" : ",") + std::to_string(iId);
        SetOrder("vehicles", kText);
        ASSERT_NO_FATAL_FAILURE(Open());
        for (int iNode = 0; iNode < CWinSelectCar::kValueNodeCount; ++iNode) {
            SCOPED_TRACE(iNode);
            SgNode* pkNode = window->GetValueNode(iNode);
            ASSERT_NE(pkNode, nullptr);
            const int iPosition = CWinSelectCar::WrapPosition(iNode, n);
            if (iPosition < 0) {
                EXPECT_EQ(Image(pkNode), nullptr);
                continue;
            }
            const int32_t iId = kIds[static_cast<size_t>(iPosition)];
            // Car 5 is the only locked id in these lists, so only its nodes expect the locked
            // image.
            EXPECT_EQ(Image(pkNode), iId == 5 ? Car(iId).m_spLockedSelectImage.Get() : Car(iId).m_spSelectImage.Get()) << iId;
        }
        // Dropping both the window and the menu lets the next round's Open build them anew from
        // the replaced list.
        window.Release();
        menu.Release();
    }
    EXPECT_TRUE(ErrorLines().empty()) << Joined(ErrorLines());
}

TEST_F(SelectCarWindowTest, ThirtyCarsAreCutToTwentyFourWithOneLogLine) {
    std::string kText = "2";
    // Gives 30 valid ids: 2, then 3,4,5,6,7,2 and so on, since 2 + i % 6 cycles through 2 to 7.
    // Only the count exceeds the limit.
    for (int i = 1; i < 30; ++i) kText += "," + std::to_string(2 + i % 6);
    SetOrder("vehicles", kText);
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(window->GetCarList().size(), 24u);
    EXPECT_EQ(Cars()->GetItemCountProperty()->Get(2), 24);
    EXPECT_EQ(ErrorLines().size(), 1u) << Joined(ErrorLines());
}

TEST_F(SelectCarWindowTest, IdsOutsideTheRangeOrTheCarsTableAreLeftOutWithALineEach) {
    // 8 and 21 are in range but no Cars record; 0 and 29 are out of range.
    SetOrder("vehicles", "0,3,29,8,4,21");
    ASSERT_NO_FATAL_FAILURE(Open());
    // The kept ids stay in their [order] order. The four log lines are one for each dropped id.
    EXPECT_EQ(window->GetCarList(), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(ErrorLines().size(), 4u) << Joined(ErrorLines());
}

TEST_F(SelectCarWindowTest, AnEmptyListTouchesNoNodeTakesNoSelectAndBacksOut) {
    SetOrder("vehicles", "");
    // A stored colour is set so that the test would notice if the empty window still painted or
    // stored something.
    Game().SetCarColor(2, 0);
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_TRUE(window->GetCarList().empty());
    EXPECT_EQ(window->GetShownCar(), CWinSelectCar::kNoCar);
    for (int i = 0; i < CWinSelectCar::kValueNodeCount; ++i) EXPECT_EQ(Image(window->GetValueNode(i)), nullptr) << i;
    EXPECT_EQ(window->GetSelectedCarNode()->GetChildCount(), 0u);
    EXPECT_FALSE(Shown(window->GetLockedLabel()));
    EXPECT_FALSE(Shown(Colors()));
    // Right, Down and Return neither move to a car nor accept. Only Escape finishes, with the back
    // result.
    for (int iKey : {Key::kKeyRight, Key::kKeyDown, Key::kKeyReturn}) TapAndSettle(iKey);
    EXPECT_FALSE(window->IsFinished());
    EXPECT_EQ(window->GetShownCar(), CWinSelectCar::kNoCar);
    TapAndSettle(Key::kKeyEscape);
    EXPECT_TRUE(window->IsFinished());
    EXPECT_EQ(window->GetWindowResult(), CAppStateWindow::kResultBack);
}

// ---- A locked car

TEST_F(SelectCarWindowTest, ALockedCarShowsTheLabelNoModelNoColoursAndTakesOnlyBack) {
    SetOrder("vehicles", "5");
    Game().SetCarColor(5, 1);
    // Index 0 is car 1, which the one-car list lacks, so the window shows its only car, 5.
    QuickRace().m_iCar1 = 0;
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_EQ(window->GetShownCar(), 5);
    EXPECT_TRUE(Shown(window->GetLockedLabel()));
    EXPECT_FALSE(Shown(Colors()));
    EXPECT_EQ(window->GetSelectedCarNode()->GetChildCount(), 0u);
    const int32_t iColorItem = ColorItem();
    // None of these keys may change the colour item, the car's stored colour or the stored car, or
    // play the confirm sound.
    for (int iKey : {Key::kKeyDown, Key::kKeyUp, Key::kKeyReturn, Key::kKeySpace}) TapAndSettle(iKey);
    EXPECT_FALSE(window->IsFinished());
    EXPECT_EQ(ColorItem(), iColorItem);
    EXPECT_EQ(Game().GetCarColor(5), 1);
    EXPECT_EQ(QuickRace().m_iCar1, 0);
    EXPECT_EQ(Sounds("PlayOneShot Confirm"), 0);
    TapAndSettle(Key::kKeyEscape);
    EXPECT_TRUE(window->IsFinished());
    EXPECT_EQ(window->GetWindowResult(), CAppStateWindow::kResultBack);
    // Escape plays the cancel sound exactly once.
    EXPECT_EQ(Sounds("PlayOneShot Cancel"), 1);
}

// ---- Colours

TEST_F(SelectCarWindowTest, DownStoresTheColourAtOnceAndPaintsTheModelEvenWhenBackingOut) {
    QuickRace().m_iCar1 = 2;  // car 3: three colour sets
    Game().SetCarColor(3, 0);
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_EQ(window->GetShownCar(), 3);
    ASSERT_NE(Body(), nullptr);
    // Down moves the colour carousel to item 1 and writes colour 1 for car 3 at once, before any
    // accept.
    TapAndSettle(Key::kKeyDown);
    EXPECT_EQ(ColorItem(), 1);
    EXPECT_EQ(window->GetShownColor(), 1);
    EXPECT_EQ(Game().GetCarColor(3), 1);
    // The model's body colours are the second set's.
    const SgColor kSet = SetColor(3, 1);
    SgTriShape* pkBody = Body();
    ASSERT_NE(pkBody, nullptr);
    ASSERT_NE(pkBody->GetColors(), nullptr);
    // Each vertex of the painted body must match set 1's first colour within 1e-4 per channel.
    for (unsigned int i = 0; i < pkBody->GetModelData()->GetVertexCount(); ++i) {
        EXPECT_NEAR(pkBody->GetColors()[i].r, kSet.r, 1e-4f) << i;
        EXPECT_NEAR(pkBody->GetColors()[i].g, kSet.g, 1e-4f) << i;
        EXPECT_NEAR(pkBody->GetColors()[i].b, kSet.b, 1e-4f) << i;
    }
    TapAndSettle(Key::kKeyEscape);
    EXPECT_TRUE(window->IsFinished());
    EXPECT_EQ(window->GetWindowResult(), CAppStateWindow::kResultBack);
    // Backing out keeps the per-car colour written by Down. The run's colour slot keeps its 0,
    // because only an accept writes it.
    EXPECT_EQ(Game().GetCarColor(3), 1);
    EXPECT_EQ(QuickRace().m_iColor1, 0);
}

TEST_F(SelectCarWindowTest, ACarChangePlaysOneSelectionAndShowsTheCarsStoredColour) {
    QuickRace().m_iCar1 = 2;
    Game().SetCarColor(3, 2);
    Game().SetCarColor(4, 1);
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(ColorItem(), 2);
    // Clearing the log leaves only the sounds of the next tap to count.
    sound->m_kLog.clear();
    TapAndSettle(Key::kKeyRight);
    ASSERT_EQ(window->GetShownCar(), 4);
    // Both carousels move on this tap, yet only one selection sound is expected.
    EXPECT_EQ(Sounds("PlayOneShot Selection"), 1);
    // The colour carousel jumps to car 4's stored colour 1, not car 3's 2.
    EXPECT_EQ(ColorItem(), 1);
    EXPECT_EQ(window->GetShownColor(), 1);
    // The jump of the colour carousel wrote nothing.
    EXPECT_EQ(Game().GetCarColor(3), 2);
    EXPECT_EQ(Game().GetCarColor(4), 1);
    ASSERT_NE(Body(), nullptr);
    EXPECT_NEAR(Body()->GetColors()[0].r, SetColor(4, 1).r, 1e-4f);
    // Left goes back; the first car of the list wraps to the last.
    TapAndSettle(Key::kKeyLeft);
    TapAndSettle(Key::kKeyLeft);
    EXPECT_EQ(window->GetShownCar(), 2);
    TapAndSettle(Key::kKeyLeft);
    EXPECT_EQ(window->GetShownCar(), 5);
}

TEST_F(SelectCarWindowTest, TheSwatchesShowEachSetsFirstColourForTheSetsTheCarHas) {
    QuickRace().m_iCar1 = 4;  // car 5, four sets, locked: the swatches are set all the same
    ASSERT_NO_FATAL_FAILURE(Open());
    for (int i = 0; i < CWinSelectCar::kSwatchCount; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(window->GetSwatch(i), nullptr);
        // Each swatch's diffuse colour and emittance are the matching set's first colour.
        EXPECT_EQ(window->GetSwatch(i)->GetDiffuseColor(), SetColor(5, i));
        EXPECT_EQ(window->GetSwatch(i)->GetEmittance(), SetColor(5, i));
    }
    // Car 4 given two sets (the demo cars have four): the last two swatches keep what they showed.
    CVeskArray<CAppMenuDataColorSet*>& kPickupSets = Menu().m_akVehicleColors[3].m_kColorSets;
    ASSERT_GE(kPickupSets.GetCount(), 2);
    // Each removed set is deleted before its pointer is removed from the array, leaving car 4 with
    // sets 0 and 1.
    while (kPickupSets.GetCount() > 2) {
        delete kPickupSets[kPickupSets.GetCount() - 1];
        kPickupSets.RemoveAt(kPickupSets.GetCount() - 1);
    }
    // Left from car 5 shows car 4. Swatches 0 and 1 take car 4's sets, and 2 and 3 still hold car
    // 5's.
    TapAndSettle(Key::kKeyLeft);
    ASSERT_EQ(window->GetShownCar(), 4);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(window->GetSwatch(i)->GetDiffuseColor(), SetColor(4, i)) << i;
    for (int i = 2; i < 4; ++i) EXPECT_EQ(window->GetSwatch(i)->GetDiffuseColor(), SetColor(5, i)) << i;
}

// ---- The choice

struct StoreCase {
    const char* pcName;
    int iPlayer;
    bool bChampionship;
};

class SelectCarStoreTest : public SelectCarWindowTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(SelectCarStoreTest, SelectStoresCarAndColourWhereTheRunKeepsThem) {
    const StoreCase& kCase = GetParam();
    // Both players' slots start at car 3 (index 2) with colour 0, so any write to the wrong slot
    // shows.
    QuickRace().m_iCar1 = QuickRace().m_iCar2 = 2;
    QuickRace().m_iColor1 = QuickRace().m_iColor2 = 0;
    // In the championship case the league lists 2,3,4 and car 3 is stored.
    if (kCase.bChampionship) SetChampionship({2, 3, 4}, 3);
    ASSERT_NO_FATAL_FAILURE(Open(kCase.iPlayer));
    ASSERT_EQ(window->GetShownCar(), 3);
    // Right moves to car 4, Down to colour 1, and Return accepts.
    TapAndSettle(Key::kKeyRight);
    TapAndSettle(Key::kKeyDown);
    TapAndSettle(Key::kKeyReturn);
    EXPECT_TRUE(window->IsFinished());
    EXPECT_EQ(window->GetWindowResult(), CWinSelectCar::kResultAccept);
    EXPECT_EQ(Sounds("PlayOneShot Confirm"), 1);
    // The case picks where the choice should land: the championship's fields, or the quick race
    // slot of the player the window opened for.
    const int32_t iStored = kCase.bChampionship ? Menu().m_iChampionshipCar : kCase.iPlayer == 1 ? QuickRace().m_iCar2 : QuickRace().m_iCar1;
    const int32_t iColor = kCase.bChampionship ? Menu().m_iChampionshipColor : kCase.iPlayer == 1 ? QuickRace().m_iColor2 : QuickRace().m_iColor1;
    // Car 4 is stored as index 3.
    EXPECT_EQ(iStored, 4 - 1);
    EXPECT_EQ(iColor, 1);
    // The other places keep theirs.
    if (kCase.bChampionship || kCase.iPlayer == 1) {
        EXPECT_EQ(QuickRace().m_iCar1, 2);
    }
    if (kCase.bChampionship || kCase.iPlayer == 0) {
        EXPECT_EQ(QuickRace().m_iCar2, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Choices, SelectCarStoreTest,
                         ::testing::Values(StoreCase{"PlayerOne", 0, false}, StoreCase{"PlayerTwo", 1, false},
                                           StoreCase{"Championship", 0, true}),
                         [](const ::testing::TestParamInfo<StoreCase>& kInfo) { return std::string(kInfo.param.pcName); });

struct HandlerCase {
    int iPlayer;
    // Compared against the exact dynamic type, so a subclass of the expected handler would not
    // match.
    const std::type_info* pkHandler;
};

class SelectCarHandlerTest : public SelectCarWindowTest, public ::testing::WithParamInterface<HandlerCase> {};

TEST_P(SelectCarHandlerTest, EachPlayerGetsItsHandler) {
    ASSERT_NO_FATAL_FAILURE(Open(GetParam().iPlayer));
    CAppActionHandler* pkHandler = window->GetActionHandler();
    ASSERT_NE(pkHandler, nullptr);
    EXPECT_EQ(typeid(*pkHandler), *GetParam().pkHandler);
}

// Player 0 and player 1 each get their controller handler; player 2 gets the base handler.
INSTANTIATE_TEST_SUITE_P(Players, SelectCarHandlerTest,
                         ::testing::Values(HandlerCase{0, &typeid(CAppMenuActionHandlerCtrl1)},
                                           HandlerCase{1, &typeid(CAppMenuActionHandlerCtrl2)},
                                           HandlerCase{2, &typeid(CAppMenuActionHandler)}));

TEST_F(SelectCarWindowTest, TheTitleIsShownAtOnceAndTheFocusIsCleared) {
    ASSERT_NO_FATAL_FAILURE(Open());
    // The title label must show the new text straight away, without waiting for frames.
    window->SetTitleText(VeskString("PLAYER 2"));
    EXPECT_EQ(std::string(window->GetSelectCarTitleLabel()->GetText().GetText()), "PLAYER 2");
    EXPECT_EQ(window->GetWindowControl()->GetFocus(), nullptr);
    // The model holder's scale is set to the window's kModelScale.
    EXPECT_FLOAT_EQ(window->GetSelectedCarNode()->GetScale(), CWinSelectCar::kModelScale);
}

// ---- The demo data

TEST_F(SelectCarWindowTest, TheDemoCarsLoadTheirMenuAssetsWithoutALogLine) {
    // Unloads and reloads the images after the log and its file are cleared, so only lines the
    // reload writes are counted.
    Menu().UnloadCarImages(Data().GetDatabase());
    VeskLogResetForTests();
    std::filesystem::remove("Error.log");
    Menu().LoadCarImages(Data().GetDatabase());
    EXPECT_TRUE(ErrorLines().empty()) << Joined(ErrorLines());
    for (const PelvorDemoData::MenuCar& kCar : PelvorDemoData::MenuCars()) {
        SCOPED_TRACE(kCar.m_iId);
        const CAppMenuDataVehicleColor& kMenuCar = Car(kCar.m_iId);
        EXPECT_TRUE(kMenuCar.m_bLoaded);
        EXPECT_TRUE(kMenuCar.m_spModel);
        EXPECT_TRUE(kMenuCar.m_spSelectImage);
        EXPECT_TRUE(kMenuCar.m_spLockedSelectImage);
        // Each menu car must have as many colour sets as the demo data gives it, and between two
        // and four.
        ASSERT_EQ(kMenuCar.m_kColorSets.GetCount(), static_cast<int>(kCar.m_kColorSets.size()));
        EXPECT_GE(kMenuCar.m_kColorSets.GetCount(), 2);
        EXPECT_LE(kMenuCar.m_kColorSets.GetCount(), 4);
        // Exactly the demo data's locked id is locked in a new game.
        EXPECT_EQ(Game().IsCarLocked(kCar.m_iId), kCar.m_iId == PelvorDemoData::kLockedMenuCarId);
        // Two image files per car, formatted with two digits: for car 5, ImgCarSelect05.vrf and
        // ImgCarSelect05Locked.vrf.
        for (const char* pcFile : {"ImgCarSelect%02d.vrf", "ImgCarSelect%02dLocked.vrf"})
            EXPECT_TRUE(std::filesystem::exists(data.Path() + "/data/menu/" + VeskString::Format(pcFile, kCar.m_iId).GetText()));
    }
    CVeskIniFile* pkIni = game->GetApplicationIni();
    VeskString kText;
    // The [order] entries as the demo data writes them, including CopCar6 naming car 7.
    const std::vector<std::pair<const char*, const char*>> kOrder = {
        {"vehicles", "2,3,4,5"}, {"CopVehicles", "6"}, {"FugitiveVehicles", "7"}, {"CopCar6", "7"}};
    for (const auto& [pcKey, pcIds] : kOrder) {
        pkIni->GetString(kText, "order", pcKey, "");
        EXPECT_EQ(std::string(kText.GetText()), pcIds) << pcKey;
    }
}

TEST_F(SelectCarWindowTest, TheChosenCarsImageStandsInTheMiddleOfTheRowAndRightAndLeftScrollIt) {
    // Car 2, the list's first.
    QuickRace().m_iCar1 = 1;
    ASSERT_NO_FATAL_FAILURE(Open());
    Settle();
    // The row's centre, where the carousel's own frame stands.
    const float fMiddle = Cars()->GetSceneNode()->GetWorldTranslate().x;
    // The node kWrapBefore plus the item must stand within 0.01 of the middle. Every other node
    // must lie more than 5 units away on x.
    auto ExpectInTheMiddle = [&](int32_t iItem) {
        ASSERT_EQ(CarItem(), iItem);
        for (int iNode = 0; iNode < CWinSelectCar::kValueNodeCount; ++iNode) {
            const float fX = window->GetValueNode(iNode)->GetWorldTranslate().x;
            if (iNode == CWinSelectCar::kWrapBefore + iItem)
                EXPECT_NEAR(fX, fMiddle, 0.01f) << "item " << iItem;
            else
                EXPECT_GT(std::fabs(fX - fMiddle), 5.0f) << "node " << iNode << " with item " << iItem;
        }
    };
    ASSERT_NO_FATAL_FAILURE(ExpectInTheMiddle(0));
    TapAndSettle(Key::kKeyRight);
    ASSERT_NO_FATAL_FAILURE(ExpectInTheMiddle(1));
    // Across the wrap both ways: from the first car to the last and back.
    TapAndSettle(Key::kKeyLeft);
    TapAndSettle(Key::kKeyLeft);
    ASSERT_NO_FATAL_FAILURE(ExpectInTheMiddle(3));
    TapAndSettle(Key::kKeyRight);
    ASSERT_NO_FATAL_FAILURE(ExpectInTheMiddle(0));
}

// ---- Drawn on the OpenGL device

class SelectCarShotTest : public SelectCarWindowTest {
protected:
    void SetUp() override {
        SelectCarWindowTest::SetUp();
        // Asserted, so that a device that fails to start stops the test before any shot.
        ASSERT_NO_FATAL_FAILURE(StartShots());
    }
    // The pixels of the box within the tolerance of the colour.
    int CountColor(const MenuShot::Picture& kPicture, const MenuShot::Rect& kBox, const SgColor& kColor) const {
        // Packs the colour as red, green, blue and alpha bytes with full alpha, rounding each
        // channel: 1.0 gives 255 and 0.5 gives 128. The box is scanned from top and left up to,
        // but not including, bottom and right.
        const uint32_t uiRgba = static_cast<uint32_t>(kColor.r * 255.0f + 0.5f) << 24 | static_cast<uint32_t>(kColor.g * 255.0f + 0.5f) << 16 |
                                static_cast<uint32_t>(kColor.b * 255.0f + 0.5f) << 8 | 0xFFu;
        int iCount = 0;
        for (int y = kBox.top; y < kBox.bottom; ++y)
            for (int x = kBox.left; x < kBox.right; ++x) iCount += IsColor(At(kPicture, x, y), uiRgba) ? 1 : 0;
        return iCount;
    }
    MenuShot::Rect BodyBox() const {
        CVeskSgCamera* pkCamera = window->GetWindowControl()->GetCameras().GetCurrent();
        // Projects the painted body through the window's current camera into a kWidth by kHeight
        // picture.
        return MenuShot::ScreenBox(Body(), pkCamera->GetCamera(), kWidth, kHeight);
    }
    MenuShot::Rect NodeBox(int iNode) const {
        CVeskSgCamera* pkCamera = window->GetWindowControl()->GetCameras().GetCurrent();
        // The same projection for the quad found under a carousel node.
        return MenuShot::ScreenBox(MenuShot::FindQuad(window->GetValueNode(iNode)), pkCamera->GetCamera(), kWidth, kHeight);
    }
    // The commonest colour of the box and how many of its pixels have it.
    std::pair<uint32_t, int> Commonest(const MenuShot::Picture& kPicture, const MenuShot::Rect& kBox) const {
        std::map<uint32_t, int> kCounts;
        for (int y = kBox.top; y < kBox.bottom; ++y)
            for (int x = kBox.left; x < kBox.right; ++x) ++kCounts[At(kPicture, x, y)];
        // Only a strictly greater count replaces the best. A tie keeps the smaller packed colour
        // met first in map order, and an empty box gives {0, 0}.
        std::pair<uint32_t, int> kBest{0, 0};
        for (const auto& [uiColor, iCount] : kCounts)
            if (iCount > kBest.second) kBest = {uiColor, iCount};
        return kBest;
    }
};

TEST_F(SelectCarShotTest, ThePaintedModelShowsTheFirstSetBelowTheCarouselAndAfterDownTheSecond) {
    QuickRace().m_iCar1 = 2;
    Game().SetCarColor(3, 0);
    ASSERT_NO_FATAL_FAILURE(Open());
    Settle();
    ASSERT_NE(Body(), nullptr);
    // The box is taken once, before Down, so both shots are counted over the same pixels.
    const MenuShot::Rect kBody = BodyBox();
    ASSERT_FALSE(kBody.IsEmpty());
    // Below the car carousel's row.
    const MenuShot::Rect kRow = NodeBox(CWinSelectCar::kWrapBefore + CarItem());
    // The body's top lies past the bottom of the shown car's node, that is, below the row.
    EXPECT_GT(kBody.top, kRow.bottom);
    const int iArea = (kBody.right - kBody.left) * (kBody.bottom - kBody.top);
    MenuShot::Picture kPicture;
    ASSERT_NO_FATAL_FAILURE(Shot(kPicture));
    // Over a third of the body box has set 0's colour and none has set 1's; after Down the two
    // swap.
    EXPECT_GT(CountColor(kPicture, kBody, SetColor(3, 0)), iArea / 3);
    EXPECT_EQ(CountColor(kPicture, kBody, SetColor(3, 1)), 0);
    TapAndSettle(Key::kKeyDown);
    ASSERT_NO_FATAL_FAILURE(Shot(kPicture));
    EXPECT_GT(CountColor(kPicture, kBody, SetColor(3, 1)), iArea / 3);
    EXPECT_EQ(CountColor(kPicture, kBody, SetColor(3, 0)), 0);
}

TEST_F(SelectCarShotTest, TheShownCarsImageAndItsNeighboursFillTheirBoxesEachUnlikeTheNext) {
    QuickRace().m_iCar1 = 2;
    ASSERT_NO_FATAL_FAILURE(Open());
    Settle();
    MenuShot::Picture kPicture;
    ASSERT_NO_FATAL_FAILURE(Shot(kPicture));
    const int iShown = CWinSelectCar::kWrapBefore + CarItem();
    std::vector<uint32_t> kColors;
    // The shown car's node and its two neighbours.
    for (int iNode = iShown - 1; iNode <= iShown + 1; ++iNode) {
        SCOPED_TRACE(iNode);
        const MenuShot::Rect kBox = NodeBox(iNode);
        ASSERT_FALSE(kBox.IsEmpty());
        const int iArea = (kBox.right - kBox.left) * (kBox.bottom - kBox.top);
        const auto [uiColor, iCount] = Commonest(kPicture, kBox);
        // The image fills the box (its edges widened by a pixel aside): its ground is the commonest
        // colour, its number is drawn over a third of it.
        EXPECT_GT(iCount, iArea / 3);
        // A packed 0 would be fully transparent black, that is, nothing drawn.
        EXPECT_NE(uiColor, 0u);
        EXPECT_LT(CountColor(kPicture, kBox, SgColor(0, 0, 0)), iArea / 5);
        kColors.push_back(uiColor);
    }
    // Neighbouring images must differ in their commonest colour.
    EXPECT_NE(kColors[0], kColors[1]);
    EXPECT_NE(kColors[1], kColors[2]);
}

TEST_F(SelectCarShotTest, TheRowTheSwatchesAndTheModelStandInsideTheirFramesClearOfTheBarsButtons) {
    QuickRace().m_iCar1 = 2;
    ASSERT_NO_FATAL_FAILURE(Load());
    // The background and the navigation bar are shown as well, so their frames and buttons can be
    // located and checked.
    ShowControls(menu->GetBackgroundWindow());
    ShowControls(menu->GetNavigationWindow());
    ASSERT_NO_FATAL_FAILURE(Show(window.Get()));
    Settle();
    ASSERT_NE(Body(), nullptr);
    // The window's frame in the background, the carousels' own frames and the bar's two buttons.
    CWinBackground* pkBackground = menu->GetBackgroundWindow();
    CWinNavigation* pkNavigation = menu->GetNavigationWindow();
    // FrmScrSelectCar, the frame the window shows besides the background and the white border.
    const MenuShot::Rect kWindowFrame = Box(pkBackground->GetFrame(3), pkBackground);
    const MenuShot::Rect kCarFrame = Box(Cars(), window.Get());
    const MenuShot::Rect kColorFrame = Box(Colors(), window.Get());
    const MenuShot::Rect kAccept = Box(pkNavigation->GetAcceptFrame(), pkNavigation);
    const MenuShot::Rect kBack = Box(pkNavigation->GetCancelFrameUK(), pkNavigation);
    for (const MenuShot::Rect& kBox : {kWindowFrame, kCarFrame, kColorFrame, kAccept, kBack}) ASSERT_FALSE(kBox.IsEmpty());
    struct Part {
        const char* pcName;
        SgAVObject* pkNode;
        std::vector<MenuShot::Rect> kInside;  // it draws inside each of these
        std::vector<MenuShot::Rect> kClear;   // and nowhere in these
    };
    // The first swatch node is found by name, and its parent stands for all the swatches. If it is
    // missing, the null check below fails.
    auto* pkSwatches = static_cast<SgAVObject*>(FindObjectByName(Colors()->GetSceneNode(), "CrsSelectionColorValue01", true));
    const Part akParts[] = {
        {"car row", window->GetValueNode(0)->GetParent(), {kWindowFrame, kCarFrame}, {kColorFrame}},
        {"swatches", pkSwatches ? pkSwatches->GetParent() : nullptr, {kWindowFrame, kColorFrame}, {kCarFrame}},
        {"model", window->GetSelectedCarNode(), {kWindowFrame}, {kCarFrame, kColorFrame, kAccept, kBack}},
    };
    for (const Part& kPart : akParts) {
        SCOPED_TRACE(kPart.pcName);
        ASSERT_NE(kPart.pkNode, nullptr);
        // Each part's drawn pixels are taken on their own. Every kInside box must hold over 100 of
        // them and a zero count for Count's false form, and every kClear box must hold none.
        const std::vector<bool> kDrawn = DrawnPixels(kPart.pkNode);
        for (const MenuShot::Rect& kBox : kPart.kInside) {
            EXPECT_GT(Count(kDrawn, kBox, true), 100);
            EXPECT_EQ(Count(kDrawn, kBox, false), 0);
        }
        for (const MenuShot::Rect& kBox : kPart.kClear) EXPECT_EQ(Count(kDrawn, kBox, true), 0);
    }
}

}  // namespace SelectCarWindowTestFile
