// The championship windows: the choice of a championship, its completion with the unlocks it
// works out, and the unlock pages, on the kit's scenes over the demo data and the unlock fixture.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Libraries/SgSDK/render/SgProperty.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "game/database/CAppFixedDatabase.h"
#include "menus/CAppMenuActionHandler.h"
#include "menus/MenuText.h"
#include "menus/windows/CWinBackground.h"
#include "menus/windows/league/CWinChampionship.h"
#include "menus/windows/league/CWinChampionshipCompleted.h"
#include "menus/windows/league/CWinChampionshipUnlock.h"
#include "tests/menus/windows/league/ChampionshipFixture.h"
#include "tools/demodata/PelvorDemoChampionships.h"
#include "tools/menudata/PelvorChampionshipTexts.h"
#include "tools/menudata/PelvorMenuWindows.h"

namespace ChampionshipWindowsTestFile {

using ChampionshipFixture::ChampionshipTest;
using ChampionshipFixture::Lines;
using ChampionshipFixture::kCarId;
using ChampionshipFixture::kTrackId;

// ---- The choice of a championship

class ChampionshipWindowTest : public ChampionshipTest {
protected:
    // Valid only while the window opened is a CWinChampionship.
    CWinChampionship* Choice() const { return static_cast<CWinChampionship*>(window.Get()); }
    // Locks of the four championships and the number of completed leagues of each.
    static void SetProgress(const bool (&abLocked)[4], const int (&aiCompleted)[4]) {
        // For championship c, leagues 0 to 3 are marked completed while l < aiCompleted[c], so a
        // count of 2 completes leagues 0 and 1 and clears 2 and 3.
        for (int c = 0; c < 4; ++c) {
            Saved().SetChampionshipLocked(c, abLocked[c]);
            for (int l = 0; l < 4; ++l) Saved().SetLeagueCompleted(c, l, l < aiCompleted[c]);
        }
    }
    CVeskMenuControlInteractive* Focus() const { return window->GetWindowControl()->GetFocus(); }
};

// Championships 1 and 3 are locked, and the completed counts of 4, 0, 2 and 1 must show as the
// value texts.
TEST_F(ChampionshipWindowTest, LabelsShowTheCountsAndTheLocksAndEveryButtonStaysEnabled) {
    ASSERT_NO_FATAL_FAILURE(LoadData(false));
    SetProgress({false, true, false, true}, {4, 0, 2, 1});
    ASSERT_NO_FATAL_FAILURE(OpenNew<CWinChampionship>());
    const char* const kCounts[4] = {"4/4", "0/4", "2/4", "1/4"};
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        ASSERT_NE(Choice()->GetButton(c), nullptr);
        // A locked championship's button is enabled all the same; its lock is only kept when it is
        // chosen.
        EXPECT_TRUE(Choice()->GetButton(c)->GetEnabledProperty()->Get(2));
        EXPECT_EQ(Text(Choice()->GetValueLabel(c)), kCounts[c]);
        const bool bLocked = c == 1 || c == 3;
        // Only the locked championships carry kLockedTextId; the others have no text id (-1) and
        // an empty text.
        EXPECT_EQ(TextId(Choice()->GetLockedLabel(c)), bLocked ? CWinChampionship::kLockedTextId : -1);
        if (!bLocked) {
            EXPECT_EQ(Text(Choice()->GetLockedLabel(c)), "");
        }
    }
    // Only the first two background frames are shown while the choice is open; the vector is read
    // for each i below FRAME_COUNT, so it needs that many entries.
    const std::vector<bool> kFrames = {true, true, false, false, false};
    for (int i = 0; i < CWinBackground::FRAME_COUNT; ++i)
        EXPECT_EQ(menu->GetBackgroundWindow()->GetFrame(i)->GetVisibleProperty()->Get(2), kFrames[static_cast<size_t>(i)]) << i;
}

TEST_F(ChampionshipWindowTest, TheFocusOpensOnTheLastChosenChampionshipWhenItIsOneOfTheFour) {
    ASSERT_NO_FATAL_FAILURE(LoadData(false));
    struct Case {
        int32_t iLastChosen;
        int iFocused;
    };
    // Last chosen championships 0 to 3 take the focus to their own button, while 4 and -1 lie
    // outside the four and fall back to button 0.
    for (const Case& kCase : {Case{2, 2}, Case{3, 3}, Case{0, 0}, Case{4, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(kCase.iLastChosen);
        Saved().GetChampionship().m_iLastChosen = kCase.iLastChosen;
        ASSERT_NO_FATAL_FAILURE(OpenNew<CWinChampionship>());
        EXPECT_EQ(Focus(), Choice()->GetButton(kCase.iFocused));
        // The window and the menu are both released, so the next pass starts a new menu and the
        // window reads its case's last choice as it opens.
        window.Release();
        menu.Release();
    }
}

TEST_F(ChampionshipWindowTest, ALockedChampionshipOnlyPlaysTheDeniedSoundAndAnOpenOneIsChosen) {
    ASSERT_NO_FATAL_FAILURE(LoadData(false));
    SetProgress({false, true, false, false}, {0, 0, 0, 0});
    MenuData().m_iChampionship = 0;
    // Only championship 1 is locked, and it is the last chosen, so the focus opens on the locked
    // button.
    Saved().GetChampionship().m_iLastChosen = 1;
    ASSERT_NO_FATAL_FAILURE(OpenNew<CWinChampionship>());
    ASSERT_EQ(Focus(), Choice()->GetButton(1));
    sound->m_kLog.clear();
    // Return on the locked button plays only the denied sound: the window stays active with result
    // 0, and m_iChampionship keeps the 0 set above.
    Tap(CAppMenuActionHandler::kKeyReturn);
    EXPECT_EQ(Sounds(), (Lines{"PlayOneShot Denied"}));
    EXPECT_EQ(window->GetSubState(), CAppStateWindowBase::Active);
    EXPECT_EQ(window->GetWindowResult(), 0);
    EXPECT_EQ(MenuData().m_iChampionship, 0);

    // The locked button is left like any other.
    Tap(CAppMenuActionHandler::kKeyDown);
    // Down moves the focus off the locked button to button 2, which is open.
    ASSERT_EQ(Focus(), Choice()->GetButton(2));
    sound->m_kLog.clear();
    Tap(CAppMenuActionHandler::kKeyReturn);
    EXPECT_EQ(Sounds(), (Lines{"PlayOneShot Confirm"}));
    // The window is finished only after frames have run, and the choice has written 2 into the
    // menu data.
    Frames(2);
    EXPECT_TRUE(window->IsFinished());
    EXPECT_EQ(window->GetWindowResult(), CWinChampionship::kResultChosen);
    EXPECT_EQ(MenuData().m_iChampionship, 2);
}

TEST_F(ChampionshipWindowTest, MenuBackGivesTwoWithTheCancelSound) {
    ASSERT_NO_FATAL_FAILURE(LoadData(false));
    ASSERT_NO_FATAL_FAILURE(OpenNew<CWinChampionship>());
    sound->m_kLog.clear();
    // Escape leaves the choice with the cancel sound and kResultBack once frames have run.
    Tap(CAppMenuActionHandler::kKeyEscape);
    EXPECT_EQ(Sounds(), (Lines{"PlayOneShot Cancel"}));
    Frames(2);
    EXPECT_TRUE(window->IsFinished());
    EXPECT_EQ(window->GetWindowResult(), CWinChampionship::kResultBack);
}

// ---- The completion and its unlocks

struct CompletionCase {
    const char* pcName;
    int32_t iChampionship;
    // This one flag sets the locks of the car, the track and the movie together.
    bool bLocked;          // car, track and media locked
    bool bReverseLocked;
    // The window result expected on opening: 2 when the championship pends nothing, 1 when it
    // pends something.
    int32_t iResult;
    // The pending ids expected after opening, 0 for none.
    int32_t iCar, iTrack, iMedia;
    // The pending flags expected; 7 is the value the test sets before opening, so a 7 means the
    // championship left the flag alone.
    uint8_t byReverse, byBonus;
};

class CompletionTableTest : public ChampionshipTest, public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(CompletionTableTest, FillsThePendingUnlocksOfItsChampionship) {
    const CompletionCase& k = GetParam();
    ASSERT_NO_FATAL_FAILURE(LoadData(true));
    // Every record unlocks the same car, track and movie 2, so the cases differ only in the
    // championship and the locks.
    for (CAppMenuDataChampionship& kRecord : MenuData().m_akChampionships) {
        kRecord.m_iUnlockCarId = kCarId;
        kRecord.m_iUnlockTrackId = kTrackId;
        kRecord.m_iUnlockThumbnailMovieId = 2;
    }
    Saved().SetCarLocked(kCarId, k.bLocked);
    Saved().SetTrackLocked(kTrackId, k.bLocked);
    // Movie index 1 is the record's movie id 2: ids count from 1, as pending media 3 opens movie 2
    // in the unlock test below.
    Saved().SetMovieLocked(1, k.bLocked);
    Saved().SetReverseLocked(k.bReverseLocked);
    MenuData().m_iChampionship = k.iChampionship;
    // Flags the championship does not set are left as they were.
    Run().m_byPendingReverse = 7;
    Run().m_byPendingFinalBonus = 7;
    ASSERT_NO_FATAL_FAILURE(OpenNew<CWinChampionshipCompleted>());
    EXPECT_EQ(window->GetWindowResult(), k.iResult);
    EXPECT_EQ(Run().m_iPendingCar, k.iCar);
    EXPECT_EQ(Run().m_iPendingTrack, k.iTrack);
    EXPECT_EQ(Run().m_iPendingMedia, k.iMedia);
    EXPECT_EQ(Run().m_byPendingReverse, k.byReverse);
    EXPECT_EQ(Run().m_byPendingFinalBonus, k.byBonus);
    const auto* pkCompleted = static_cast<CWinChampionshipCompleted*>(window.Get());
    // The info label holds the championship's completed text, and none of the three forms is shown
    // on this window.
    EXPECT_EQ(TextId(pkCompleted->GetPages().GetLabel(CAppUnlockPresenter::LBL_INFO)),
              CWinChampionshipCompleted::GetCompletedTextID(k.iChampionship));
    for (CAppUnlockPresenter::Field eField :
         {CAppUnlockPresenter::FRM_BACKGROUND, CAppUnlockPresenter::FRM_UNLOCKED_TRACK, CAppUnlockPresenter::FRM_UNLOCKED_CAR})
        EXPECT_FALSE(Shown(pkCompleted->GetPages().GetForm(eField))) << eField;
    // Nothing is unlocked yet: that is the unlock window's.
    EXPECT_EQ(Saved().IsCarLocked(kCarId), k.bLocked);
    sound->m_kLog.clear();
    // Return only confirms and finishes the window; the pending unlocks are left for the unlock
    // window.
    Tap(CAppMenuActionHandler::kKeyReturn);
    EXPECT_EQ(Sounds(), (Lines{"PlayOneShot Confirm"}));
    Frames(2);
    EXPECT_TRUE(window->IsFinished());
}

// Championship 0 pends only locked items; 1 also pends the reverse when that is locked; 2 leaves
// the reverse alone even when it is locked, giving 2; and 3 always pends the final bonus, so it
// gives 1 even with everything open.
INSTANTIATE_TEST_SUITE_P(
    ChampionshipCompleted, CompletionTableTest,
    ::testing::Values(CompletionCase{"Cup1AllOpen", 0, false, false, 2, 0, 0, 0, 7, 7},
                      CompletionCase{"Cup1AllLocked", 0, true, true, 1, kCarId, kTrackId, 2, 7, 7},
                      CompletionCase{"Cup2AllOpen", 1, false, false, 2, 0, 0, 0, 7, 7},
                      CompletionCase{"Cup2ReverseLocked", 1, false, true, 1, 0, 0, 0, 1, 7},
                      CompletionCase{"Cup2AllLocked", 1, true, true, 1, kCarId, kTrackId, 2, 1, 7},
                      CompletionCase{"Cup3AllOpen", 2, false, true, 2, 0, 0, 0, 7, 7},
                      CompletionCase{"Cup4AllOpen", 3, false, false, 1, 0, 0, 0, 7, 1},
                      CompletionCase{"Cup4AllLocked", 3, true, true, 1, kCarId, kTrackId, 2, 7, 1}),
    [](const ::testing::TestParamInfo<CompletionCase>& kInfo) { return std::string(kInfo.param.pcName); });

TEST_F(ChampionshipTest, UnlockIdsOutsideTheirRangesOrZeroArePendingNothing) {
    ASSERT_NO_FATAL_FAILURE(LoadData(true));
    CAppMenuDataChampionship& kRecord = MenuData().m_akChampionships[0];
    // Zero, a negative id and an id past the tables are each rejected: nothing is pended and
    // FillPendingUnlocks returns false.
    for (const int32_t iId : {0, -3, 99}) {
        SCOPED_TRACE(iId);
        kRecord.m_iUnlockCarId = iId;
        kRecord.m_iUnlockTrackId = iId;
        kRecord.m_iUnlockThumbnailMovieId = iId;
        EXPECT_FALSE(CWinChampionshipCompleted::FillPendingUnlocks(0));
        EXPECT_EQ(Run().m_iPendingCar, 0);
        EXPECT_EQ(Run().m_iPendingTrack, 0);
        EXPECT_EQ(Run().m_iPendingMedia, 0);
    }
    // Championship index 4 lies past the four and pends nothing either.
    EXPECT_FALSE(CWinChampionshipCompleted::FillPendingUnlocks(4));
}

// ---- The unlock pages

class UnlockPagesTest : public ChampionshipTest {
protected:
    CWinChampionshipUnlock* Unlock() const { return static_cast<CWinChampionshipUnlock*>(window.Get()); }
    const CAppUnlockPresenter& Pages() const { return Unlock()->GetPages(); }
    // What one page shows: the info text id, the name text, which of the car, track and background
    // forms are shown, and the window result at that point.
    struct Page {
        int32_t iInfo;
        std::string kName;
        bool bCar, bTrack, bBackground;
        int32_t iResult;
    };
    Page Current() const {
        return {TextId(Pages().GetLabel(CAppUnlockPresenter::LBL_INFO)), Text(Pages().GetLabel(CAppUnlockPresenter::LBL_NAME)),
                Shown(Pages().GetForm(CAppUnlockPresenter::FRM_UNLOCKED_CAR)),
                Shown(Pages().GetForm(CAppUnlockPresenter::FRM_UNLOCKED_TRACK)),
                Shown(Pages().GetForm(CAppUnlockPresenter::FRM_BACKGROUND)), window->GetWindowResult()};
    }
    static void ExpectPage(const Page& kGot, const Page& kWanted) {
        EXPECT_EQ(kGot.iInfo, kWanted.iInfo);
        EXPECT_EQ(kGot.kName, kWanted.kName);
        EXPECT_EQ(kGot.bCar, kWanted.bCar);
        EXPECT_EQ(kGot.bTrack, kWanted.bTrack);
        EXPECT_EQ(kGot.bBackground, kWanted.bBackground);
        EXPECT_EQ(kGot.iResult, kWanted.iResult);
    }
    // Ids count from 1 for tracks and cars and from 0 for movies; the reverse is locked as well.
    static void LockEverything() {
        for (int32_t iId = 1; iId <= CAppGameData::kTrackCount; ++iId) Saved().SetTrackLocked(iId, true);
        for (int32_t iId = 1; iId <= CAppGameData::kCarCount; ++iId) Saved().SetCarLocked(iId, true);
        for (int i = 0; i < CAppGameData::kMovieCount; ++i) Saved().SetMovieLocked(i, true);
        Saved().SetReverseLocked(true);
    }
    // All five pending entries are filled, so the window goes through all five pages.
    static void PendAll() {
        Run().m_iPendingCar = kCarId;
        Run().m_iPendingTrack = kTrackId;
        Run().m_iPendingMedia = 3;
        Run().m_byPendingReverse = 1;
        Run().m_byPendingFinalBonus = 1;
    }
    // Returns the last GAMEFX volume logged, or -1 when none was: a line "SetGroupVolume GAMEFX 0"
    // gives 0.
    static float GameFxVolume(const Lines& kLog) {
        float fVolume = -1.0f;
        const std::string kPrefix = "SetGroupVolume GAMEFX ";
        for (const std::string& kLine : kLog)
            if (kLine.rfind(kPrefix, 0) == 0) fVolume = std::stof(kLine.substr(kPrefix.size()));
        return fVolume;
    }
};

// Each page opens its item's lock as soon as it is shown, before Return is pressed, and clears
// that entry from the pending ones.
TEST_F(UnlockPagesTest, EveryPendingEntryGetsItsPageInOrderAndOpensItsLocks) {
    ASSERT_NO_FATAL_FAILURE(LoadData(true));
    LockEverything();
    PendAll();
    sound->m_kLog.clear();
    ASSERT_NO_FATAL_FAILURE(OpenNew<CWinChampionshipUnlock>());
    const std::string kTrackName = GetTrackNameText(kTrackId).GetText();
    ASSERT_FALSE(kTrackName.empty());

    // The car.
    ExpectPage(Current(), {3052, "", true, false, false, 1});
    // Only car 5 is opened: car 6 and the track stay locked until their own pages.
    EXPECT_FALSE(Saved().IsCarLocked(kCarId));
    EXPECT_TRUE(Saved().IsCarLocked(kCarId + 1));
    EXPECT_TRUE(Saved().IsTrackLocked(kTrackId));
    EXPECT_EQ(Run().m_iPendingCar, 0);
    sound->m_kLog.clear();
    Tap(CAppMenuActionHandler::kKeyReturn);
    EXPECT_EQ(Sounds(), (Lines{"PlayOneShot Confirm"}));
    EXPECT_EQ(window->GetSubState(), CAppStateWindowBase::Active);

    // The track and its reverse direction.
    ExpectPage(Current(), {3053, kTrackName, false, true, false, 1});
    EXPECT_FALSE(Saved().IsTrackLocked(kTrackId));
    // The track's id plus 20 opens with it, while track 17 and movie 2 stay locked.
    EXPECT_FALSE(Saved().IsTrackLocked(kTrackId + 20));
    EXPECT_TRUE(Saved().IsTrackLocked(kTrackId + 1));
    EXPECT_TRUE(Saved().IsMovieLocked(2));
    Tap(CAppMenuActionHandler::kKeyReturn);

    // Media item 3.
    ExpectPage(Current(), {3070, "", false, false, false, 1});
    // Media 3 opens movie index 2 only, and the reverse stays locked until its page.
    EXPECT_FALSE(Saved().IsMovieLocked(2));
    EXPECT_TRUE(Saved().IsMovieLocked(1));
    EXPECT_TRUE(Saved().IsReverseLocked());
    Tap(CAppMenuActionHandler::kKeyReturn);

    // The reverse direction.
    ExpectPage(Current(), {3028, "", false, false, false, 1});
    EXPECT_FALSE(Saved().IsReverseLocked());
    EXPECT_TRUE(Saved().IsCarLocked(1));
    // No GAMEFX volume is set before the final bonus page.
    EXPECT_EQ(GameFxVolume(sound->m_kLog), -1.0f);
    Tap(CAppMenuActionHandler::kKeyReturn);

    // The final bonus opens every Track and Cars record and the ten media items.
    ExpectPage(Current(), {3034, "", false, false, true, 2});
    // The transparent background frame is hidden, and the GAMEFX volume is logged as 0.
    EXPECT_FALSE(menu->GetBackgroundWindow()->GetFrame(CAppStateWindow::FRAME_TRANSPARENT)->GetVisibleProperty()->Get(2));
    for (const int32_t iId : {1, kTrackId}) EXPECT_FALSE(Saved().IsTrackLocked(iId)) << iId;
    for (const int32_t iId : {1, 2, kCarId}) EXPECT_FALSE(Saved().IsCarLocked(iId)) << iId;
    // Ids no record has stay as they were.
    EXPECT_TRUE(Saved().IsCarLocked(kCarId + 1));
    EXPECT_TRUE(Saved().IsTrackLocked(kTrackId + 1));
    for (int i = 0; i < CAppGameData::kMovieCount; ++i) EXPECT_FALSE(Saved().IsMovieLocked(i)) << i;
    EXPECT_EQ(GameFxVolume(sound->m_kLog), 0.0f);
    EXPECT_EQ(Run().m_byPendingFinalBonus, 0);

    Tap(CAppMenuActionHandler::kKeyReturn);
    Frames(2);
    EXPECT_TRUE(window->IsFinished());
    // Return on the last page finishes the window with the result 2.
    EXPECT_EQ(window->GetWindowResult(), 2);
}

TEST_F(UnlockPagesTest, TheCarPagePutsTheCarPaintedInItsFirstColoursUnderItsNode) {
    ASSERT_NO_FATAL_FAILURE(LoadData(true));
    Run().m_iPendingCar = kCarId;
    ASSERT_NO_FATAL_FAILURE(OpenNew<CWinChampionshipUnlock>());
    // With only a car pending, its page is the last one, so the result is 2 at once.
    EXPECT_EQ(window->GetWindowResult(), 2);
    SgNode* pkNode = Pages().GetCarNode();
    ASSERT_NE(pkNode, nullptr);
    EXPECT_FLOAT_EQ(pkNode->GetScale(), CAppUnlockPresenter::kCarScale);
    // The vehicle colours are indexed from 0 while car ids count from 1, so car 5 is entry 4.
    const CAppMenuDataVehicleColor& kVehicle = MenuData().m_akVehicleColors[kCarId - 1];
    ASSERT_TRUE(kVehicle.m_spModel);
    int iChildren = 0;
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i)
        if (pkNode->GetAt(i)) ++iChildren;
    // The node holds exactly one child, the car's model.
    EXPECT_EQ(iChildren, 1);
    EXPECT_EQ(kVehicle.m_spModel->GetParent(), pkNode);
    SgNode* pkBody = FindNodeByName(kVehicle.m_spModel, "Body");
    ASSERT_NE(pkBody, nullptr);
    auto* pkBox = SgDynamicCast<SgTriShape>(pkBody->GetAt(0));
    ASSERT_NE(pkBox, nullptr);
    // The white box's first vertex now carries the first colour set's red.
    const SgColorA& kColor = pkBox->GetModelData()->GetColors()[0];
    EXPECT_NEAR(kColor.r, 1.0f, 1e-3f);
    EXPECT_NEAR(kColor.g, 0.0f, 1e-3f);
    EXPECT_NEAR(kColor.b, 0.0f, 1e-3f);
    // The node was brought up to date: the model's world scale is the node's.
    EXPECT_NEAR(kVehicle.m_spModel->GetWorldScale(), pkNode->GetWorldScale(), 1e-4f);
}

TEST_F(UnlockPagesTest, TheTrackPageReplacesTheFormsTexturingWithTheTrackImage) {
    ASSERT_NO_FATAL_FAILURE(LoadData(true));
    Run().m_iPendingTrack = kTrackId;
    ASSERT_NO_FATAL_FAILURE(OpenNew<CWinChampionshipUnlock>());
    CVeskMenuControlForm* pkForm = Pages().GetForm(CAppUnlockPresenter::FRM_UNLOCKED_TRACK);
    ASSERT_NE(pkForm, nullptr);
    SgAVObject* pkNode = pkForm->GetSceneNode();
    // The track images are indexed by kTrackId - 1, since ids count from 1.
    const SgTexturingProperty* pkImage = MenuData().m_akTracks[kTrackId - 1].m_spImage;
    ASSERT_NE(pkImage, nullptr);
    EXPECT_EQ(pkNode->GetProperty(SgProperty::TEXTURING), pkImage);
    // No other texturing is left anywhere below.
    int iOthers = 0;
    // A walk over the form's node and everything below it counts any texturing property other than
    // the track image.
    std::vector<SgAVObject*> kStack = {pkNode};
    while (!kStack.empty()) {
        SgAVObject* pkObject = kStack.back();
        kStack.pop_back();
        auto kPos = pkObject->GetPropertyList().GetHeadPos();
        while (kPos) {
            const SgPointer<SgProperty> spProperty = pkObject->GetPropertyList().GetNext(kPos);
            if (spProperty && spProperty->Type() == SgProperty::TEXTURING && spProperty.Get() != pkImage) ++iOthers;
        }
        if (auto* pkChild = SgDynamicCast<SgNode>(pkObject))
            for (unsigned int i = 0; i < pkChild->GetArrayCount(); ++i)
                if (pkChild->GetAt(i)) kStack.push_back(pkChild->GetAt(i));
    }
    EXPECT_EQ(iOthers, 0);
}

TEST_F(UnlockPagesTest, ACarWithoutAModelShowsNothingWithOneLogLine) {
    ASSERT_NO_FATAL_FAILURE(LoadData(true));
    // The model file is removed after the database has loaded and before the window opens.
    std::filesystem::remove(data / "data/vehicle/MenuRacer05.vrf");
    const std::string kLogBefore = ReadWholeFile("Error.log");
    Run().m_iPendingCar = kCarId;
    ASSERT_NO_FATAL_FAILURE(OpenNew<CWinChampionshipUnlock>());
    SgNode* pkNode = Pages().GetCarNode();
    ASSERT_NE(pkNode, nullptr);
    // Every child slot of the car node stays empty.
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) EXPECT_EQ(pkNode->GetAt(i), nullptr);
    const std::string kLog = LogSince(kLogBefore);
    size_t uiLines = 0;
    std::istringstream kLines(kLog);
    for (std::string kLine; std::getline(kLines, kLine);)
        if (kLine.find("MenuRacer05") != std::string::npos) ++uiLines;
    EXPECT_EQ(uiLines, 1u) << kLog;
    // The car is unlocked all the same.
    EXPECT_FALSE(Saved().IsCarLocked(kCarId));
}

// With nothing pending, the window gives 2 at once, hides the background form and opens no lock;
// Return finishes it.
TEST_F(UnlockPagesTest, NothingPendingGivesTwoAndUnlocksNothing) {
    ASSERT_NO_FATAL_FAILURE(LoadData(true));
    LockEverything();
    ASSERT_NO_FATAL_FAILURE(OpenNew<CWinChampionshipUnlock>());
    EXPECT_EQ(window->GetWindowResult(), 2);
    EXPECT_FALSE(Shown(Pages().GetForm(CAppUnlockPresenter::FRM_BACKGROUND)));
    EXPECT_TRUE(Saved().IsCarLocked(kCarId));
    EXPECT_TRUE(Saved().IsTrackLocked(kTrackId));
    Tap(CAppMenuActionHandler::kKeyReturn);
    Frames(2);
    EXPECT_TRUE(window->IsFinished());
}

// ---- The demo data

TEST_F(ChampionshipTest, TheDemoDataHoldsFourChampionshipsOfFourLeaguesAndLogsNothing) {
    // The log is read before loading, so only what the demo data's loading adds is compared, and
    // it must add nothing.
    const std::string kLogBefore = ReadWholeFile("Error.log");
    ASSERT_NO_FATAL_FAILURE(LoadData(false));
    EXPECT_EQ(LogSince(kLogBefore), "");
    for (int c = 0; c < CAppMenuData::kChampionshipCount; ++c) {
        SCOPED_TRACE(c);
        const CAppMenuDataChampionship& kRecord = MenuData().m_akChampionships[c];
        EXPECT_TRUE(kRecord.m_bLoaded);
        for (int l = 0; l < CAppMenuDataChampionship::kLeagueCount; ++l) {
            const CAppMenuDataLeague& kLeague = kRecord.m_akLeagues[l];
            EXPECT_EQ(kLeague.m_kRaces.GetCount(), PelvorDemoData::kDemoLeagueRaceCounts[l]) << l;
            EXPECT_EQ(kLeague.m_iRaceType, PelvorDemoData::kDemoLeaguePlayModes[l]) << l;
            EXPECT_GT(kLeague.m_kAvailableCarIds.GetCount(), 0) << l;
            // Every car offered has the image the car window shows it by.
            for (int i = 0; i < kLeague.m_kAvailableCarIds.GetCount(); ++i) {
                // With %02d, car 5 is looked for as ImgCarSelect05.vrf.
                const VeskString kImage = VeskString::Format("data/menu/ImgCarSelect%02d.vrf", kLeague.m_kAvailableCarIds[i]);
                EXPECT_TRUE(std::filesystem::exists(data / kImage.GetText())) << l << " " << kImage.GetText();
            }
            EXPECT_FALSE(GetLanguageText(kLeague.m_iDescriptionId).IsEmpty()) << l;
        }
    }
    // The demo data's first two championships unlock the fixture's car 5 and track 16.
    EXPECT_EQ(MenuData().m_akChampionships[0].m_iUnlockCarId, 5);
    EXPECT_EQ(MenuData().m_akChampionships[1].m_iUnlockTrackId, 16);
}

TEST(ChampionshipWindowTable, EachWindowNamesTheTypeAndSceneOfTheKitsTable) {
    struct Row {
        const char* pcTypeName;
        const char* pcSceneFile;
    };
    for (const Row& kRow : {Row{CWinChampionship::kTypeName, CWinChampionship::kSceneFile},
                            Row{CWinChampionshipCompleted::kTypeName, CWinChampionshipCompleted::kSceneFile},
                            Row{CWinChampionshipUnlock::kTypeName, CWinChampionshipUnlock::kSceneFile}}) {
        SCOPED_TRACE(kRow.pcTypeName);
        // A type name listed more than once has its scene file checked on every entry.
        bool bFound = false;
        for (const PelvorMenuData::MenuWindowEntry& kEntry : PelvorMenuData::kMenuWindowTable)
            if (std::string(kEntry.m_pcTypeName) == kRow.pcTypeName) {
                bFound = true;
                EXPECT_STREQ(kEntry.m_pcSceneFile, kRow.pcSceneFile);
            }
        EXPECT_TRUE(bFound);
    }
}

}  // namespace ChampionshipWindowsTestFile
