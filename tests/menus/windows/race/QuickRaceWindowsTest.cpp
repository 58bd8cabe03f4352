// The quick race's set-up windows: the track window with its list, locks and pictures, the role
// window with its pictures, and the race options by player mode and play mode.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/gamedata/CAppDataManager.h"
#include "menus/CAppMenuActionHandler.h"
#include "menus/MenuText.h"
#include "menus/windows/CWinBackground.h"
#include "menus/windows/CWinNavigation.h"
#include "menus/windows/race/CWinRacerSetup.h"
#include "menus/windows/race/CWinSelectRole.h"
#include "menus/windows/race/CWinSelectTrack.h"
#include "tests/menus/MenuStateFixture.h"
#include "tools/demodata/PelvorDemoTracks.h"
#include "tools/menudata/PelvorMenuData.h"

namespace QuickRaceWindowsTestFile {
namespace {

// Every texturing property of the subtree, in a depth-first walk.
void CollectTexturing(SgAVObject* pkObject, std::vector<SgTexturingProperty*>& kOut) {
    // A null object ends this branch of the walk, so a node's empty child slots are skipped by the
    // recursive call and not by the caller.
    if (!pkObject) return;
    // The object's own texturing properties go into the result before any of its children's, so
    // the vector lists them in depth-first, parent-first order.
    const SgPropertyList& kList = pkObject->GetPropertyList();
    for (SgPropertyList::Position pos = kList.GetHeadPos(); pos;) {
        SgProperty* pkProperty = kList.GetNext(pos);
        // Only properties whose Type() is TEXTURING are kept, and the static_cast relies on that
        // type check.
        if (pkProperty && pkProperty->Type() == SgProperty::TEXTURING) kOut.push_back(static_cast<SgTexturingProperty*>(pkProperty));
    }
    // Only node objects have children to descend into; any other scene object contributes just its
    // own properties.
    if (auto* pkNode = SgDynamicCast<SgNode>(pkObject))
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) CollectTexturing(pkNode->GetAt(i), kOut);
}

// A null control gives an empty vector, so tests can compare a missing control's pictures with an
// empty list.
std::vector<SgTexturingProperty*> Texturing(CVeskMenuControl* pkControl) {
    std::vector<SgTexturingProperty*> kFound;
    if (pkControl) CollectTexturing(pkControl->GetSceneNode(), kFound);
    return kFound;
}

// Reads the carousel's current item the same way the tests read item counts and visibility,
// through the property's Get(2).
int32_t ItemOf(const CVeskMenuControlCarouselText* pkCarousel) { return pkCarousel->GetCurrentItemProperty()->Get(2); }
bool ShownTarget(const CVeskMenuControl* pkControl) { return pkControl->GetVisibleProperty()->Get(2); }

// The whole file is read in binary mode, so line endings are kept as written; a file that cannot
// be opened yields an empty string.
std::string ReadText(const std::string& kPath) {
    std::ifstream kIn(kPath, std::ios::binary);
    std::ostringstream kText;
    kText << kIn.rdbuf();
    return kText.str();
}

// Counts lines, not occurrences: a line naming the same part twice adds 1, so "a.tga a.tga\nb"
// searched for "a.tga" gives 1.
int LinesHolding(const std::string& kText, const std::string& kPart) {
    int iLines = 0;
    std::istringstream kLines(kText);
    for (std::string kLine; std::getline(kLines, kLine);) iLines += kLine.find(kPart) != std::string::npos ? 1 : 0;
    return iLines;
}

class QuickRaceWindowTest : public MenuStateTest::MenuStateTest {
protected:
    void SetUp() override {
        // The base fixture's SetUp runs first, because the data manager and language calls below
        // use the game it prepares.
        MenuStateTest::SetUp();
        // A new game over the demo data: the Track table, the locks and the track pictures.
        ASSERT_TRUE(game->GetDataManager().Initialize());
        SetLanguage(CAppDataManager::LANGUAGE_ENGLISH);
        CAppDataManager& kData = CAppDataManager::Get();
        // Track pictures are loaded after Initialize, because they are built from the database
        // that Initialize fills; TrackImage reads the result.
        kData.GetMenuData().LoadTrackImages(kData.GetDatabase());
    }
    void TearDown() override {
        // The three windows are released ahead of the base TearDown, since each was constructed
        // from menu.Get() in Open.
        track.Release();
        role.Release();
        setup.Release();
        MenuStateTest::TearDown();
    }
    static CAppGameData& GameData() { return CAppDataManager::Get().GetGameData(); }
    static CAppGameDataQuickRace& QuickRace() { return GameData().GetQuickRace(); }

    template <class Window>
    void Open(CVeskRCPtr<Window>& spWindow) {
        // The menu is started lazily, on the first Open of any window, so tests that never open a
        // window never start it.
        if (!menu.Get()) StartMenu(false);
        // A window is created and loaded only once per pointer; a later Open on the same pointer
        // shows the existing instance again, which the role loop depends on.
        if (!spWindow.Get()) {
            spWindow = new Window(menu.Get());
            spWindow->Load();
            ASSERT_TRUE(spWindow->IsLoaded());
            ShowControls(spWindow.Get());
        }
        // Show runs on every call; because ASSERTs in this void template only return from Open,
        // callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_NO_FATAL_FAILURE(Show(spWindow.Get()));
    }
    // The item set as a player's change is: through the property, its transition a frame later.
    void Choose(CVeskMenuControlCarouselText* pkCarousel, int32_t iItem) {
        pkCarousel->GetCurrentItemProperty()->Set(iItem);
        // Three frames let the window react to the new item before the test reads pictures, locks
        // or focus.
        Frames(3);
    }
    void SetTracksList(const char* pcList) {
        // GetOrAdd creates the section and the entry when absent, so the list can be set before
        // any window has read the ini; an empty string gives the window an empty track list.
        CVeskIniSection* pkSection = game->GetApplicationIni()->GetOrAddSection(CWinSelectTrack::kOrderSection);
        VeskIniEntrySetValue(*pkSection->GetOrAddStringEntry(CWinSelectTrack::kTracksKey, ""), VeskString(pcList));
    }
    int Sounds(const std::string& kLine) const {
        int iCount = 0;
        // Only exact matches of the whole logged line are counted, so "PlayOneShot Focus" and
        // "PlayOneShot Confirm" are told apart.
        for (const std::string& kLogged : sound->m_kLog) iCount += kLogged == kLine ? 1 : 0;
        return iCount;
    }
    // MenuSelect or MenuBack, then the frames a closing window needs.
    void Press(int iKey) {
        // The log is cleared first so that Sounds afterwards counts only what this key press
        // played.
        sound->m_kLog.clear();
        Tap(iKey);
        Frames(4);
    }
    SgTexturingProperty* TrackImage(int32_t iTrackId) const {
        // Track ids are 1-based and the menu data's array is 0-based: track 14's picture sits in
        // slot 13; a track without a picture gives null.
        return CAppDataManager::Get().GetMenuData().m_akTracks[iTrackId - 1].m_spImage.Get();
    }

    // Each window pointer stays null until Open fills it, and TearDown releases all three.
    CVeskRCPtr<CWinSelectTrack> track;
    CVeskRCPtr<CWinSelectRole> role;
    CVeskRCPtr<CWinRacerSetup> setup;
};

// ---- The track window

TEST(SelectTrackNames, TrackNamesAreTwiceTheIdAfter2800ExceptTrack18) {
    // The ids follow 2800 plus twice the track id: 1 gives 2802, 17 gives 2834, 19 gives 2838,
    // while 18 gives 2847 instead of 2836.
    EXPECT_EQ(CWinSelectTrack::TrackNameTextID(1), 2802);
    EXPECT_EQ(CWinSelectTrack::TrackNameTextID(17), 2834);
    EXPECT_EQ(CWinSelectTrack::TrackNameTextID(18), 2847);
    EXPECT_EQ(CWinSelectTrack::TrackNameTextID(19), 2838);
}

// One row per stored track value, with the track item, direction and direction visibility the
// window should open on.
struct OpeningCase {
    const char* pcName;
    // The stored value packs track and direction as id minus 1, plus 20 for reverse: 13 is track
    // 14 forward, 33 track 14 reverse, 37 track 18 reverse.
    int32_t iStored;
    bool bReverseLocked;
    int32_t iTrackItem;
    int32_t iDirection;
    bool bDirectionShown;
};

class SelectTrackOpeningTest : public QuickRaceWindowTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(SelectTrackOpeningTest, TheStoredTrackOpensItsItemAndDirection) {
    const OpeningCase& kCase = GetParam();
    QuickRace().m_iTrack = kCase.iStored;
    // Time of day 2 is a value the time carousel must show as item 2, so its opening is checked
    // alongside the track's.
    QuickRace().m_iTimeOfDay = 2;
    // The reverse lock is set before Open, so the window sees it while opening and hides the
    // direction carousel.
    GameData().SetReverseLocked(kCase.bReverseLocked);
    ASSERT_NO_FATAL_FAILURE(Open(track));
    CVeskMenuControlCarouselText* pkTrack = track->GetSelectTrackCarousel();
    // The demo list: 1, 14, 15, 16, 18, each named by its text.
    ASSERT_EQ(track->GetTrackIds(), (std::vector<int32_t>{1, 14, 15, 16, 18}));
    EXPECT_EQ(pkTrack->GetItemCountProperty()->Get(2), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pkTrack->GetItemTextID(i), CWinSelectTrack::TrackNameTextID(track->GetTrackIds()[static_cast<size_t>(i)]));
    // A stored track outside the list, like track 6 (stored 5), opens on item 0 with direction 0.
    EXPECT_EQ(ItemOf(pkTrack), kCase.iTrackItem);
    EXPECT_EQ(ItemOf(track->GetSelectDirectionCarousel()), kCase.iDirection);
    EXPECT_EQ(ShownTarget(track->GetSelectDirectionCarousel()), kCase.bDirectionShown);
    EXPECT_EQ(ItemOf(track->GetSelectTimeCarousel()), 2);
    // Opening leaves the focus on the track carousel whatever the stored value.
    EXPECT_EQ(track->GetWindowControl()->GetFocus(), pkTrack);
}

// The lambda turns each row's pcName into the test name, so the names must be unique and valid
// gtest identifiers.
INSTANTIATE_TEST_SUITE_P(
    Stored, SelectTrackOpeningTest,
    ::testing::Values(OpeningCase{"Track14Forward", 13, false, 1, 0, true},
                      OpeningCase{"Track14Reverse", 33, false, 1, 1, true},
                      OpeningCase{"Track6NotListed", 5, false, 0, 0, true},
                      OpeningCase{"Track18Reverse", 37, false, 4, 1, true},
                      OpeningCase{"ReverseLockedOpensForwardHidden", 33, true, 1, 0, false},
                      OpeningCase{"ForwardWithReverseLocked", 14, true, 2, 0, false}),
    [](const ::testing::TestParamInfo<OpeningCase>& kInfo) { return std::string(kInfo.param.pcName); });

struct LockCase {
    const char* pcName;
    int32_t iTrackItem;
    bool bTrackLocked;
    bool bReverseLocked;
    int32_t iDirection;
    bool bLocked;
    // Follows the same encoding as OpeningCase: 13 for track 14 forward, 33 for reverse, 37 for
    // track 18 reverse.
    int32_t iStored;  // the stored track after MenuSelect when not locked
};

class SelectTrackLockTest : public QuickRaceWindowTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(SelectTrackLockTest, ALockedChoiceIsDeniedAndAnOpenOneStored) {
    const LockCase& kCase = GetParam();
    // Relies on the demo table listing tracks in the window's item order, so item 1 is track 14
    // and item 4 is track 18.
    const int32_t iTrackId = PelvorDemoData::kMenuTrackIds[kCase.iTrackItem];
    // Stored track 0 is not any row's expected store, so a denied choice is seen leaving it
    // untouched.
    QuickRace().m_iTrack = 0;
    GameData().SetReverseLocked(false);
    GameData().SetTrackLocked(iTrackId, kCase.bTrackLocked);
    ASSERT_NO_FATAL_FAILURE(Open(track));
    Choose(track->GetSelectTrackCarousel(), kCase.iTrackItem);
    // Time of day 3 differs from what is stored, so the accepted rows can check that MenuSelect
    // stores it too.
    Choose(track->GetSelectTimeCarousel(), 3);
    // The reverse lock comes after the opening, so the direction stays reachable; the change of
    // direction shows it.
    GameData().SetReverseLocked(kCase.bReverseLocked);
    Choose(track->GetSelectDirectionCarousel(), kCase.iDirection);
    // The selected id must follow the carousel before the lock label and form are checked against
    // it.
    ASSERT_EQ(track->GetSelectedTrackId(), iTrackId);
    EXPECT_EQ(ShownTarget(track->GetLockedLabel()), kCase.bLocked);
    // The form and the locked label are expected to be shown as opposites: one is visible exactly
    // when the other is not.
    EXPECT_EQ(ShownTarget(track->GetSelectTrackForm()), !kCase.bLocked);

    // Clearing the result first makes the press's own result visible: a denied choice leaves it at
    // 0, an accepted one sets 1.
    track->SetWindowResult(0);
    Press(CAppMenuActionHandler::kKeyReturn);
    if (kCase.bLocked) {
        EXPECT_EQ(Sounds("PlayOneShot Denied"), 1);
        EXPECT_FALSE(track->IsFinished());
        EXPECT_EQ(QuickRace().m_iTrack, 0);
        EXPECT_EQ(track->GetWindowResult(), 0);
    } else {
        EXPECT_EQ(Sounds("PlayOneShot Confirm"), 1);
        EXPECT_TRUE(track->IsFinished());
        EXPECT_EQ(track->GetWindowResult(), 1);
        EXPECT_EQ(QuickRace().m_iTrack, kCase.iStored);
        EXPECT_EQ(QuickRace().m_iTimeOfDay, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Locks, SelectTrackLockTest,
    ::testing::Values(LockCase{"Track14Forward", 1, false, false, 0, false, 13},
                      LockCase{"Track14Reverse", 1, false, false, 1, false, 33},
                      LockCase{"Track18Reverse", 4, false, false, 1, false, 37},
                      LockCase{"TrackLockedForward", 1, true, false, 0, true, 0},
                      LockCase{"TrackLockedReverse", 1, true, false, 1, true, 0},
                      LockCase{"ReverseLocked", 1, false, true, 1, true, 0},
                      LockCase{"ReverseLockLeavesForward", 1, false, true, 0, false, 13}),
    [](const ::testing::TestParamInfo<LockCase>& kInfo) { return std::string(kInfo.param.pcName); });

// Relies on a new game locking the demo's locked track; the ASSERT stops the test if it does not.
TEST_F(QuickRaceWindowTest, ANewGameLocksTrack16AndItsChoiceIsDenied) {
    ASSERT_TRUE(GameData().IsTrackLocked(PelvorDemoData::kLockedTrackId));
    // Stored as id minus 1, which opens the window on the locked track in the forward direction.
    QuickRace().m_iTrack = PelvorDemoData::kLockedTrackId - 1;
    ASSERT_NO_FATAL_FAILURE(Open(track));
    EXPECT_EQ(track->GetSelectedTrackId(), PelvorDemoData::kLockedTrackId);
    EXPECT_TRUE(ShownTarget(track->GetLockedLabel()));
    EXPECT_FALSE(ShownTarget(track->GetSelectTrackForm()));
    Press(CAppMenuActionHandler::kKeyReturn);
    EXPECT_EQ(Sounds("PlayOneShot Denied"), 1);
    EXPECT_FALSE(track->IsFinished());
}

TEST_F(QuickRaceWindowTest, ThePictureIsTheTracksOneTexturingPropertyAndTheRefreshesLeaveImmediateModeAsItWas) {
    // The window's tracks and one the data set has no picture for.
    SetTracksList("1,14,15,16,18,17");
    QuickRace().m_iTrack = 13;
    ASSERT_NO_FATAL_FAILURE(Open(track));
    CAppMenuLevel* pkLevel = menu->GetMenuLevel();
    ASSERT_NE(TrackImage(14), nullptr);
    // Exactly one texturing property is expected in the form's subtree: track 14's picture, not a
    // picture stacked on an old one.
    EXPECT_EQ(Texturing(track->GetSelectTrackForm()), std::vector<SgTexturingProperty*>{TrackImage(14)});
    EXPECT_FALSE(pkLevel->IsImmediateMode());

    for (const auto& [iItem, iTrackId] :
         {std::pair{0, 1}, std::pair{2, 15}, std::pair{5, 17}, std::pair{4, 18}, std::pair{0, 1}}) {
        SCOPED_TRACE(iTrackId);
        Choose(track->GetSelectTrackCarousel(), iItem);
        // Each refresh after a choice must leave the level's immediate mode off as it was before.
        EXPECT_FALSE(pkLevel->IsImmediateMode());
        ASSERT_EQ(TrackImage(iTrackId) != nullptr, iTrackId != 17);
        const std::vector<SgTexturingProperty*> kWanted =
            iTrackId == 17 ? std::vector<SgTexturingProperty*>{} : std::vector<SgTexturingProperty*>{TrackImage(iTrackId)};
        EXPECT_EQ(Texturing(track->GetSelectTrackForm()), kWanted);
    }
    // Reverse shows the forward track's picture; a refresh inside immediate mode leaves it on.
    Choose(track->GetSelectTrackCarousel(), 1);
    Choose(track->GetSelectDirectionCarousel(), 1);
    // Reverse on track 14 still shows TrackImage(14), the forward track's picture.
    EXPECT_EQ(Texturing(track->GetSelectTrackForm()), std::vector<SgTexturingProperty*>{TrackImage(14)});
    pkLevel->SetImmediateMode(true);
    // OnOpening is called directly while immediate mode is on, and the mode must still be on
    // afterwards.
    track->OnOpening();
    EXPECT_TRUE(pkLevel->IsImmediateMode());
    // Immediate mode is turned off again so the level is left as the test found it.
    pkLevel->SetImmediateMode(false);
}

TEST_F(QuickRaceWindowTest, AnEmptyTrackListDeniesTheChoiceAndBacksOut) {
    // An empty string yields no track ids at all, not one empty entry.
    SetTracksList("");
    ASSERT_NO_FATAL_FAILURE(Open(track));
    EXPECT_TRUE(track->GetTrackIds().empty());
    EXPECT_EQ(track->GetSelectTrackCarousel()->GetItemCountProperty()->Get(2), 0);
    // With no items the selected track id is 0 and the form carries no picture.
    EXPECT_EQ(track->GetSelectedTrackId(), 0);
    EXPECT_EQ(Texturing(track->GetSelectTrackForm()), std::vector<SgTexturingProperty*>{});
    // The stored value is kept so the test can check that neither press, denied or cancelled,
    // changes it.
    const int32_t iStored = QuickRace().m_iTrack;
    Press(CAppMenuActionHandler::kKeyReturn);
    EXPECT_EQ(Sounds("PlayOneShot Denied"), 1);
    EXPECT_FALSE(track->IsFinished());
    Press(CAppMenuActionHandler::kKeyEscape);
    EXPECT_EQ(Sounds("PlayOneShot Cancel"), 1);
    EXPECT_TRUE(track->IsFinished());
    // Back finishes the window with result 2, unlike MenuSelect's 1, and stores nothing.
    EXPECT_EQ(track->GetWindowResult(), 2);
    EXPECT_EQ(QuickRace().m_iTrack, iStored);
}

TEST_F(QuickRaceWindowTest, ListedIdsBeyondTheFirstEighteenAreNamedByTwiceTheirId) {
    // Tracks 3, 19 and 14 give 2806, 2838 and 2828, each 2800 plus twice its id; stored 18 is
    // track 19 forward, item 1.
    SetTracksList("3,19,14");
    QuickRace().m_iTrack = 18;
    ASSERT_NO_FATAL_FAILURE(Open(track));
    CVeskMenuControlCarouselText* pkTrack = track->GetSelectTrackCarousel();
    ASSERT_EQ(pkTrack->GetItemCountProperty()->Get(2), 3);
    EXPECT_EQ(pkTrack->GetItemTextID(0), 2806);
    EXPECT_EQ(pkTrack->GetItemTextID(1), 2838);
    EXPECT_EQ(pkTrack->GetItemTextID(2), 2828);
    EXPECT_EQ(ItemOf(pkTrack), 1);
}

TEST_F(QuickRaceWindowTest, TheSetUpWindowsPlayTheirSoundsAndShowTheirHints) {
    ASSERT_NO_FATAL_FAILURE(Open(track));
    std::vector<bool> kFrames;
    // Records the visibility of each background frame; the track window expects the first two
    // shown and the other three hidden.
    for (int i = 0; i < CWinBackground::FRAME_COUNT; ++i)
        kFrames.push_back(menu->GetBackgroundWindow()->GetFrame(i)->GetVisibleProperty()->Get(2));
    EXPECT_EQ(kFrames, (std::vector<bool>{true, true, false, false, false}));
    CWinNavigation* pkNavigation = menu->GetNavigationWindow();
    // The navigation hints must show the language's texts 1001 and 1004 as the accept and cancel
    // labels.
    EXPECT_STREQ(pkNavigation->GetAcceptLabel()->GetText().GetText(), GetLanguageText(1001).GetText());
    EXPECT_STREQ(pkNavigation->GetCancelLabel()->GetText().GetText(), GetLanguageText(1004).GetText());
    EXPECT_TRUE(pkNavigation->GetAcceptFrame()->GetVisibleProperty()->Get(2));
    sound->m_kLog.clear();
    // Right on the focused track carousel changes the item and plays one Selection sound.
    Tap(CAppMenuActionHandler::kKeyRight);
    EXPECT_EQ(Sounds("PlayOneShot Selection"), 1);
    // Down moves the focus to the time carousel; the log is not cleared, so Selection must still
    // count exactly one.
    Tap(CAppMenuActionHandler::kKeyDown);
    Frames(2);
    EXPECT_EQ(track->GetWindowControl()->GetFocus(), track->GetSelectTimeCarousel());
    EXPECT_GE(Sounds("PlayOneShot Focus"), 1);
    EXPECT_EQ(Sounds("PlayOneShot Selection"), 1);
    // Actions other than MenuSelect and MenuBack are not the window's.
    EXPECT_FALSE(track->OnActionReleased(MENU_ACTION_LEFT));
    EXPECT_FALSE(track->OnActionReleased(MENU_ACTION_START));
}

// ---- The role window

TEST_F(QuickRaceWindowTest, TheKitsTwoRolePicturesFollowTheCarousel) {
    ASSERT_NO_FATAL_FAILURE(Open(role));
    // The kit's role file lists two pictures, and both must load.
    ASSERT_EQ(role->GetPictures().size(), 2u);
    ASSERT_TRUE(role->GetPictures()[0]);
    ASSERT_TRUE(role->GetPictures()[1]);
    // The first picture is expected to use apply mode 2 and a base map with bilinear filtering.
    EXPECT_EQ(role->GetPictures()[0]->GetApplyMode(), 2u);
    ASSERT_NE(role->GetPictures()[0]->GetBaseMap(), nullptr);
    EXPECT_EQ(role->GetPictures()[0]->GetBaseMap()->GetFilterMode(), SgTexturingProperty::FILTER_BILERP);
    EXPECT_EQ(ItemOf(role->GetSelectRoleCarousel()), 0);
    // Item 0 opens the window, and the form carries only picture 0; the choices below switch it to
    // picture 1 and back.
    EXPECT_EQ(Texturing(role->GetSelectRoleForm()), std::vector<SgTexturingProperty*>{role->GetPictures()[0].Get()});
    EXPECT_EQ(role->GetWindowControl()->GetFocus(), role->GetSelectRoleCarousel());
    Choose(role->GetSelectRoleCarousel(), 1);
    EXPECT_EQ(Texturing(role->GetSelectRoleForm()), std::vector<SgTexturingProperty*>{role->GetPictures()[1].Get()});
    Choose(role->GetSelectRoleCarousel(), 0);
    EXPECT_EQ(Texturing(role->GetSelectRoleForm()), std::vector<SgTexturingProperty*>{role->GetPictures()[0].Get()});
}

TEST_F(QuickRaceWindowTest, AMissingRoleFileGainsACountOfNone) {
    // The role file's path under the data directory; removing it there makes the window find no
    // file.
    const std::string kPath = std::string("data/menu/") + CWinSelectRole::kPictureFile;
    ASSERT_TRUE(std::filesystem::remove(data / kPath));
    // Held, so that the cache keeps the file the window reads.
    CVeskRCPtr<CVeskIniFile> spFile;
    CVeskIniFileSystem::GetDefault()->GetFileRef(spFile, VeskString(kPath.c_str()));
    ASSERT_TRUE(spFile.IsValid());
    // With the file gone, the file system still returns a valid file, but one with no sections.
    ASSERT_EQ(spFile->GetSectionCount(), 0);
    ASSERT_NO_FATAL_FAILURE(Open(role));
    EXPECT_TRUE(role->GetPictures().empty());
    const CVeskIniSection* pkSection = spFile->FindSection(CWinSelectRole::kPictureSection);
    ASSERT_NE(pkSection, nullptr);
    // The window adds the picture section to the held file with one entry, count, set to 0.
    EXPECT_EQ(pkSection->GetEntryCount(), 1);
    EXPECT_EQ(pkSection->GetInt("count", -1), 0);
    // No pictures means the form carries no texturing for any item.
    EXPECT_EQ(Texturing(role->GetSelectRoleForm()), std::vector<SgTexturingProperty*>{});
}

TEST_F(QuickRaceWindowTest, ARolePictureThatCannotBeReadLogsOnceAndShowsNothing) {
    const std::string kPath = std::string("data/menu/") + CWinSelectRole::kPictureFile;
    {
        // The file is rewritten inside its own block so the stream is closed and flushed before
        // the window reads it.
        std::ofstream kOut(data / kPath, std::ios::binary | std::ios::trunc);
        // The file lists two pictures: a real one from the kit and a missing file, with CRLF line
        // ends.
        kOut << "[Role vrfs]\r\ncount=2\r\n0=" << PelvorMenuData::kRolePictures[0] << "\r\n1=NoSuchRole.tga\r\n";
    }
    // The log is reset so Error.log holds only what this opening writes.
    VeskLogResetForTests();
    ASSERT_NO_FATAL_FAILURE(Open(role));
    ASSERT_EQ(role->GetPictures().size(), 2u);
    EXPECT_TRUE(role->GetPictures()[0]);
    // A picture that cannot be read keeps its slot as a null pointer, so the list still has two
    // entries.
    EXPECT_FALSE(role->GetPictures()[1]);
    const std::string kLog = ReadText("Error.log");
    // Exactly one line names the missing file, and no line names the picture that loaded.
    EXPECT_EQ(LinesHolding(kLog, "NoSuchRole.tga"), 1) << kLog;
    EXPECT_EQ(LinesHolding(kLog, PelvorMenuData::kRolePictures[0]), 0) << kLog;
    // The fugitive has no picture: the cop's stays.
    Choose(role->GetSelectRoleCarousel(), 1);
    // Choosing the item with no picture leaves the form on the cop's picture rather than empty.
    EXPECT_EQ(Texturing(role->GetSelectRoleForm()), std::vector<SgTexturingProperty*>{role->GetPictures()[0].Get()});
    // The log is reset again so later tests do not read this test's errors.
    VeskLogResetForTests();
}

TEST_F(QuickRaceWindowTest, TheRoleItemsStoreCopAndFugitiveAndBackClearsTheRole) {
    const struct {
        int32_t iItem;
        int iKey;
        int32_t iRole;
        int32_t iResult;
        const char* pcSound;
    } kRows[] = {
        {0, CAppMenuActionHandler::kKeyReturn, CAppGameDataQuickRace::kRoleCop, 1, "PlayOneShot Confirm"},
        {1, CAppMenuActionHandler::kKeyReturn, CAppGameDataQuickRace::kRoleFugitive, 1, "PlayOneShot Confirm"},
        {1, CAppMenuActionHandler::kKeyEscape, CAppGameDataQuickRace::kRoleNone, 2, "PlayOneShot Cancel"},
    };
    for (const auto& kRow : kRows) {
        SCOPED_TRACE(kRow.iItem);
        SCOPED_TRACE(kRow.iKey);
        // Role 7 matches no row's expected store, so each row shows what its own press stored.
        QuickRace().m_iRole = 7;
        ASSERT_NO_FATAL_FAILURE(Open(role));
        // Each row picks an item and then a key; Escape on the fugitive item still stores
        // kRoleNone.
        Choose(role->GetSelectRoleCarousel(), kRow.iItem);
        Press(kRow.iKey);
        EXPECT_TRUE(role->IsFinished());
        EXPECT_EQ(Sounds(kRow.pcSound), 1);
        // MenuSelect gives result 1 and MenuBack gives 2, as in the track window.
        EXPECT_EQ(role->GetWindowResult(), kRow.iResult);
        EXPECT_EQ(QuickRace().m_iRole, kRow.iRole);
        // Every opening starts on the cop.
        menu->SetChildState(nullptr);
    }
}

// ---- The race options

// Stored options the openings can tell apart from 0: laps item 3, difficulty 2, every switch on.
void StoreOptions(CAppGameDataQuickRace& kQuickRace) {
    // Laps 3 and difficulty 2 are the stored values the modes' carousels are expected to open on.
    kQuickRace.m_iLaps = 3;
    kQuickRace.m_iDifficulty = 2;
    kQuickRace.m_byDamage = kQuickRace.m_byTraffic = kQuickRace.m_byPolice = 1;
    kQuickRace.m_byGhostCar = kQuickRace.m_byCatchUp = 1;
    // Run value 0 lets the select test see MenuSelect store 1 and the back test see it left at 0.
    kQuickRace.m_iRunValue = 0;
}

struct SetupCase {
    const char* pcName;
    int32_t iPlayerMode;
    int32_t iPlayMode;
    // By field: laps, difficulty, damage, traffic, police, ghost car, catch-up.
    bool abShown[CWinRacerSetup::FIELD_COUNT];
    int32_t aiItems[CWinRacerSetup::FIELD_COUNT];
    // The field index that should hold the focus, given as one of CWinRacerSetup's CRS_ values.
    int iFocus;
    // Stored after MenuSelect with every item at 1.
    int32_t iLaps;
    // Traffic is stored as 1 in one-player modes and 0 in the two-player modes of the table.
    uint8_t byTraffic;
    // The table's modes never show the police option; any other pair leaves it as the kit shows it.
    uint8_t byPolice;
};

class RacerSetupTest : public QuickRaceWindowTest, public ::testing::WithParamInterface<SetupCase> {};

TEST_P(RacerSetupTest, TheModesShowAndFillTheOptionsAndSelectStoresThem) {
    const SetupCase& kCase = GetParam();
    // The stored options are set before the modes and before Open, so the opening shows them.
    StoreOptions(QuickRace());
    QuickRace().m_iPlayerMode = kCase.iPlayerMode;
    QuickRace().m_iPlayMode = kCase.iPlayMode;
    ASSERT_NO_FATAL_FAILURE(Open(setup));
    for (int iField = 0; iField < CWinRacerSetup::FIELD_COUNT; ++iField) {
        SCOPED_TRACE(CWinRacerSetup::kFieldNames[iField]);
        CVeskMenuControlCarouselText* pkCarousel = setup->GetCarousel(iField);
        ASSERT_NE(pkCarousel, nullptr);
        // Each carousel's visibility and its opening item must match the row for that mode.
        EXPECT_EQ(ShownTarget(pkCarousel), kCase.abShown[iField]);
        EXPECT_EQ(ItemOf(pkCarousel), kCase.aiItems[iField]);
    }
    EXPECT_EQ(setup->GetWindowControl()->GetFocus(), setup->GetCarousel(kCase.iFocus));

    // Every item to 1, hidden ones too, as the player cannot.
    CAppMenuLevel* pkLevel = menu->GetMenuLevel();
    // All seven items are set with immediate mode on, then it is turned off before the press,
    // leaving the level as it was.
    pkLevel->SetImmediateMode(true);
    for (int iField = 0; iField < CWinRacerSetup::FIELD_COUNT; ++iField) setup->GetCarousel(iField)->GetCurrentItemProperty()->Set(1);
    pkLevel->SetImmediateMode(false);
    // MenuSelect stores the options; damage, ghost car, catch-up and difficulty come back as 1 in
    // every row.
    Press(CAppMenuActionHandler::kKeyReturn);
    EXPECT_TRUE(setup->IsFinished());
    EXPECT_EQ(Sounds("PlayOneShot Confirm"), 1);
    EXPECT_EQ(setup->GetWindowResult(), 1);
    const CAppGameDataQuickRace& kStored = QuickRace();
    EXPECT_EQ(kStored.m_iLaps, kCase.iLaps);
    EXPECT_EQ(kStored.m_iRunValue, 1);
    EXPECT_EQ(kStored.m_byDamage, 1);
    EXPECT_EQ(kStored.m_byTraffic, kCase.byTraffic);
    EXPECT_EQ(kStored.m_byPolice, kCase.byPolice);
    EXPECT_EQ(kStored.m_byGhostCar, 1);
    EXPECT_EQ(kStored.m_byCatchUp, 1);
    EXPECT_EQ(kStored.m_iDifficulty, 1);
}

// V and H mark a field as shown or hidden in the tables below.
constexpr bool V = true;
constexpr bool H = false;
INSTANTIATE_TEST_SUITE_P(
    Modes, RacerSetupTest,
    ::testing::Values(
        SetupCase{"OnePlayerRace", 0, 0, {V, H, V, V, H, H, H}, {3, 2, 1, 1, 0, 0, 0}, CWinRacerSetup::CRS_LAPS, 1, 1, 0},
        SetupCase{"OnePlayerTimeTrial", 0, 1, {V, H, H, V, H, V, H}, {3, 2, 0, 1, 0, 1, 0}, CWinRacerSetup::CRS_LAPS, 1, 1, 0},
        SetupCase{"OnePlayerVersusCop", 0, 3, {H, V, H, V, H, H, H}, {3, 2, 0, 0, 0, 0, 1}, CWinRacerSetup::CRS_DIFFICULTY, 5, 1, 0},
        SetupCase{"TwoPlayersDuel", 1, 2, {V, H, V, H, H, H, V}, {3, 2, 1, 0, 0, 0, 1}, CWinRacerSetup::CRS_LAPS, 1, 0, 0},
        SetupCase{"TwoPlayersVersusCop", 1, 3, {H, V, H, H, H, H, H}, {3, 2, 0, 0, 0, 0, 1}, CWinRacerSetup::CRS_DIFFICULTY, 5, 0, 0},
        // Any other pair changes the laps only: the kit's carousels stay shown on their first item.
        SetupCase{"TwoPlayersRace", 1, 0, {V, V, V, V, V, V, V}, {3, 0, 0, 0, 0, 0, 0}, CWinRacerSetup::CRS_LAPS, 1, 1, 1}),
    [](const ::testing::TestParamInfo<SetupCase>& kInfo) { return std::string(kInfo.param.pcName); });

TEST_F(QuickRaceWindowTest, TheLapsItemsShowTheLapsTheQuickRaceRaces) {
    ASSERT_NO_FATAL_FAILURE(Open(setup));
    CVeskMenuControlCarouselText* pkLaps = setup->GetLapsCarousel();
    // The quick race's laps by choice: 0 -> 2, 1 -> 4, 2 -> 6, 3 -> 8, 4 -> 8, 5 -> 3.
    const char* const apcLaps[] = {"2 LAPS", "4 LAPS", "6 LAPS", "8 LAPS", "8 LAPS", "3 LAPS"};
    // Six items, with items 3 and 4 both showing 8 laps.
    ASSERT_EQ(pkLaps->GetItemCountProperty()->Get(2), 6);
    for (int i = 0; i < 6; ++i) EXPECT_STREQ(pkLaps->GetItemText(i).GetText(), apcLaps[i]) << i;
}

TEST_F(QuickRaceWindowTest, BackFromTheOptionsStoresNothing) {
    StoreOptions(QuickRace());
    ASSERT_NO_FATAL_FAILURE(Open(setup));
    // The laps item is changed to 0 before Back, so a store would show as a change from 3.
    Choose(setup->GetLapsCarousel(), 0);
    Press(CAppMenuActionHandler::kKeyEscape);
    EXPECT_TRUE(setup->IsFinished());
    EXPECT_EQ(Sounds("PlayOneShot Cancel"), 1);
    EXPECT_EQ(setup->GetWindowResult(), 2);
    // After Back the laps stay at the stored 3 and the run value at 0.
    EXPECT_EQ(QuickRace().m_iLaps, 3);
    EXPECT_EQ(QuickRace().m_iRunValue, 0);
}

// ---- Drawn on the OpenGL device

class QuickRaceShotTest : public QuickRaceWindowTest {
protected:
    void SetUp() override {
        QuickRaceWindowTest::SetUp();
        // Shots start only after the base set-up has loaded the game and the track pictures.
        ASSERT_NO_FATAL_FAILURE(StartShots());
    }
    // Pixels of the box within the tolerance of the colour (0xRRGGBB).
    int CountColor(const MenuShot::Picture& kPicture, const MenuShot::Rect& kBox, unsigned int uiRgb) const {
        int iCount = 0;
        for (int y = kBox.top; y < kBox.bottom; ++y)
            for (int x = kBox.left; x < kBox.right; ++x) iCount += IsColor(At(kPicture, x, y), uiRgb << 8 | 0xFF) ? 1 : 0;
        return iCount;
    }
    // Width times height of the box: a box from (10,20) to (110,70) has area 100 times 50, so
    // 5000.
    static int Area(const MenuShot::Rect& kBox) { return (kBox.right - kBox.left) * (kBox.bottom - kBox.top); }
};

TEST_F(QuickRaceShotTest, Track14ShowsItsPictureInTheFormAndItsNameInTheCarousel) {
    QuickRace().m_iTrack = 13;
    ASSERT_NO_FATAL_FAILURE(Open(track));
    // Two extra frames let the window draw before its boxes are measured and the screen is shot.
    Frames(2);
    const MenuShot::Rect kForm = Box(track->GetSelectTrackForm(), track.Get());
    ASSERT_FALSE(kForm.IsEmpty());
    MenuShot::Picture kShot;
    ASSERT_NO_FATAL_FAILURE(Shot(kShot));
    // Mostly the picture's ground, some of its white digits, and not the bare form's white.
    EXPECT_GT(CountColor(kShot, kForm, PelvorDemoData::TrackPictureColor(14)), Area(kForm) / 2);
    EXPECT_LT(CountColor(kShot, kForm, 0xFFFFFF), Area(kForm) / 4);

    // The name: the pixels that go when the item's text does, all inside the carousel's box.
    CVeskMenuControlCarouselText* pkTrack = track->GetSelectTrackCarousel();
    const MenuShot::Rect kName = Box(pkTrack, track.Get());
    ASSERT_FALSE(kName.IsEmpty());
    // Item 1 is track 14's item; blanking its text and shooting again isolates the name's pixels
    // by difference.
    pkTrack->SetItemText(1, VeskString(""), -1);
    MenuShot::Picture kWithout;
    ASSERT_NO_FATAL_FAILURE(Shot(kWithout));
    std::vector<bool> kText(kShot.size(), false);
    // A pixel counts as text where the two shots differ at the same index, so both pictures must
    // have the same size.
    for (size_t i = 0; i < kShot.size(); ++i) kText[i] = kShot[i] != kWithout[i];
    // More than 20 text pixels must fall inside the carousel's box.
    EXPECT_GT(Count(kText, kName, true), 20);
    EXPECT_EQ(Count(kText, kName, false), 0);
}

TEST_F(QuickRaceShotTest, TheDemoTrackShowsItsPictureAndNotABareForm) {
    // Stored as id minus 1, which opens the demo track forward.
    QuickRace().m_iTrack = PelvorDemoData::kDemoTrackId - 1;
    ASSERT_NO_FATAL_FAILURE(Open(track));
    Frames(2);
    ASSERT_EQ(track->GetSelectedTrackId(), PelvorDemoData::kDemoTrackId);
    const MenuShot::Rect kForm = Box(track->GetSelectTrackForm(), track.Get());
    ASSERT_FALSE(kForm.IsEmpty());
    MenuShot::Picture kShot;
    ASSERT_NO_FATAL_FAILURE(Shot(kShot));
    // Mostly the picture's ground with the ring's road on it, little of the bare form's white.
    EXPECT_GT(CountColor(kShot, kForm, PelvorDemoData::TrackPictureColor(PelvorDemoData::kDemoTrackId)), Area(kForm) / 2);
    EXPECT_GT(CountColor(kShot, kForm, PelvorDemoData::kTrackPictureRoadColor), Area(kForm) / 50);
    EXPECT_LT(CountColor(kShot, kForm, 0xFFFFFF), Area(kForm) / 10);
}

TEST_F(QuickRaceShotTest, LockedTrack16ShowsTheLockedTextAndNoForm) {
    QuickRace().m_iTrack = PelvorDemoData::kLockedTrackId - 1;
    ASSERT_NO_FATAL_FAILURE(Open(track));
    Frames(2);
    CVeskMenuControlLabel* pkLocked = track->GetLockedLabel();
    const MenuShot::Rect kLabel = Box(pkLocked, track.Get());
    const MenuShot::Rect kForm = Box(track->GetSelectTrackForm(), track.Get());
    ASSERT_FALSE(kLabel.IsEmpty());
    ASSERT_FALSE(kForm.IsEmpty());
    // Text pixels of the locked label alone; at least 21 must fall in its box, and none may lie
    // outside it.
    const std::vector<bool> kText = TextPixels(pkLocked);
    EXPECT_GT(Count(kText, kLabel, true), 20);
    EXPECT_EQ(Count(kText, kLabel, false), 0);
    // The form would show track 16's picture: none of it is seen.
    MenuShot::Picture kShot;
    ASSERT_NO_FATAL_FAILURE(Shot(kShot));
    // The form still carries track 16's picture; only its hidden form keeps the picture's colour
    // off the screen.
    EXPECT_EQ(Texturing(track->GetSelectTrackForm()), std::vector<SgTexturingProperty*>{TrackImage(PelvorDemoData::kLockedTrackId)});
    EXPECT_EQ(CountColor(kShot, kForm, PelvorDemoData::TrackPictureColor(PelvorDemoData::kLockedTrackId)), 0);
}

TEST_F(QuickRaceShotTest, TheRoleWindowShowsEachOfTheKitsPictures) {
    ASSERT_NO_FATAL_FAILURE(Open(role));
    Frames(2);
    const MenuShot::Rect kForm = Box(role->GetSelectRoleForm(), role.Get());
    ASSERT_FALSE(kForm.IsEmpty());
    // The kit's cop is a blue disc, the fugitive a red one, on a dark ground.
    const unsigned int auiDisc[2] = {0x3060E0u, 0xE04030u};
    for (int iItem = 0; iItem < 2; ++iItem) {
        SCOPED_TRACE(iItem);
        // Item 0 is not chosen, since the window opens on it; only item 1 needs a choice.
        if (iItem > 0) Choose(role->GetSelectRoleCarousel(), iItem);
        MenuShot::Picture kShot;
        ASSERT_NO_FATAL_FAILURE(Shot(kShot));
        // A disc must cover over a quarter of the form, and the other role's colour must not
        // appear at all.
        EXPECT_GT(CountColor(kShot, kForm, auiDisc[iItem]), Area(kForm) / 4);
        EXPECT_EQ(CountColor(kShot, kForm, auiDisc[1 - iItem]), 0);
    }
}

}  // namespace
}  // namespace QuickRaceWindowsTestFile
