// The media gallery: thumbnails and pictures loaded outwards from the item on screen, the three
// collections with their stored items and locked movies, and the picture view's information pages,
// on the generated demo tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/gamedata/CAppDataManager.h"
#include "menus/CAppMenuActionHandler.h"
#include "menus/video/CAppStateVideoPlayer.h"
#include "menus/video/CVeskVideoPlayerPC.h"
#include "menus/windows/media/CAppMediaImageTable.h"
#include "menus/windows/media/CWinMediaView.h"
#include "menus/windows/media/CWinSelectMedia.h"
#include "shell/CVeskSgRendererSettings.h"
#include "tests/menus/MenuStateFixture.h"
#include "tools/demodata/PelvorDemoDatabase.h"
#include "tools/demodata/PelvorDemoMedia.h"

namespace {

using namespace PelvorDemoData;
namespace Texts = PelvorMenuData;

// Property key passed to GetProperty on scene objects; the tests compare what it returns with the
// images the media tables hold, and a non-null result counts as one texture.
constexpr int kTexturing = 8;
// Marks an expected load step in which no new item appears; it is also the starting value of each
// Newly scan.
constexpr int32_t kNone = -1;

// Walks the scene graph depth-first, adding one for each object whose kTexturing property is set.
// Only SgNode objects have their children visited, and a null object adds nothing. A count of
// exactly 1 shows that the form holds the new image and no stale one beside it.
int CountTexturing(SgAVObject* pkObject) {
    if (!pkObject) return 0;
    int iCount = pkObject->GetProperty(kTexturing) ? 1 : 0;
    if (auto* pkNode = SgDynamicCast<SgNode>(pkObject))
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) iCount += CountTexturing(pkNode->GetAt(i));
    return iCount;
}

// A null control counts as hidden, so checks on controls the window lacks fail instead of
// crashing.
bool Shown(const CVeskMenuControl* pkControl) { return pkControl && pkControl->GetVisibleProperty()->Get(2); }

// Reads Debug.log only after the log is shut down. A trailing carriage return is stripped so CRLF
// lines compare equal to the expected strings. Only lines that begin with the media image prefix
// are kept (rfind at position 0 is a prefix test). A missing file yields an empty list because the
// getline loop never runs.
std::vector<std::string> MediaLogLines() {
    VeskLogShutdown();
    std::vector<std::string> kLines;
    std::ifstream kIn("Debug.log");
    for (std::string kLine; std::getline(kIn, kLine);) {
        if (!kLine.empty() && kLine.back() == '\r') kLine.pop_back();
        if (kLine.rfind("Media image \"", 0) == 0) kLines.push_back(kLine);
    }
    return kLines;
}

// The shared fixture: it loads the demo data into the menu on demand and keeps one select window
// and one view window. Those windows are reopened across a test and released before the base
// fixture tears down.
class MediaTest : public MenuStateTest::MenuStateTest {
protected:
    // The base setup runs first, then the log is reset and the old file removed; the error code
    // stops a missing file from throwing.
    void SetUp() override {
        MenuStateTest::SetUp();
        VeskLogResetForTests();
        // The log starts afresh with its first line; a test that writes none must not read an old one.
        std::error_code kIgnored;
        std::filesystem::remove("Debug.log", kIgnored);
    }
    // The windows are released before the base TearDown, so they go while the menu they were built
    // on still exists.
    void TearDown() override {
        select.Release();
        view.Release();
        MenuStateTest::TearDown();
    }
    // The demo data's table file with the first occurrence of a line replaced.
    void ReplaceInTable(const char* pcTable, const std::string& kOld, const std::string& kNew) {
        // Every demo table whose name matches is rewritten under data/Common with only the first
        // occurrence of kOld replaced. Binary mode keeps the CRLF endings the search strings
        // contain. The file must be rewritten before the data is loaded, that is before the first
        // OpenSelect or OpenView, because those load data only while no menu exists. If kOld is
        // absent, the assertion fails and prints the table.
        for (const DemoTableFile& kFile : DemoTableFiles()) {
            if (std::string(kFile.m_pcTable) != pcTable) continue;
            std::string kText = kFile.m_kText;
            const size_t uiAt = kText.find(kOld);
            ASSERT_NE(uiAt, std::string::npos) << kText;
            kText.replace(uiAt, kOld.size(), kNew);
            std::ofstream kOut(data / (std::string("data/Common/") + kFile.m_pcFile), std::ios::binary | std::ios::trunc);
            kOut << kText;
        }
    }
    // The database, the texts, a new game and new menu data from the data folder.
    void LoadData() { CAppDataManager::Get().Initialize(); }
    // The menu data that the windows read on opening and write back on closing; the tests use it
    // to seed and check stored items, kinds and paths.
    CAppMenuData& MenuData() { return CAppDataManager::Get().GetMenuData(); }

    // On first use this loads data, starts the menu and builds the window once; later calls reuse
    // that window. Each call sets the requested mode and shows the window again. A test can
    // therefore close the window with Back and reopen the same object in another collection.
    void OpenSelect(int32_t iMode) {
        if (!menu.IsValid()) {
            LoadData();
            StartMenu(false);
        }
        if (!select.IsValid()) {
            select = new CWinSelectMedia(menu.Get());
            select->Load();
            ShowControls(select.Get());
        }
        select->SetRequestedMode(iMode);
        ASSERT_NO_FATAL_FAILURE(Show(select.Get()));
    }
    // The kind and thumbnail id go into the menu data before Show, because the view takes its
    // thumbnail and starting mode from there. These are the same two fields that accepting in the
    // select window fills in.
    void OpenView(uint8_t byKind, int32_t iThumbnailId) {
        if (!menu.IsValid()) {
            LoadData();
            StartMenu(false);
        }
        MenuData().m_byCollectionKind = byKind;
        MenuData().m_iThumbnailPictureId = iThumbnailId;
        if (!view.IsValid()) {
            view = new CWinMediaView(menu.Get());
            view->Load();
            ShowControls(view.Get());
        }
        ASSERT_NO_FATAL_FAILURE(Show(view.Get()));
    }
    // Closes the window with MenuBack and runs its closing.
    void Back(CAppStateWindow* pkWindow) {
        // Escape plays the part of MenuBack. Up to 20 frames let the closing run; a window still
        // open after that fails the assertion.
        Tap(CAppMenuActionHandler::kKeyEscape);
        for (int i = 0; i < 20 && !pkWindow->IsFinished(); ++i) Frame();
        ASSERT_TRUE(pkWindow->IsFinished());
    }
    // The select carousel's current item index, which is also the item the collection stores on
    // leaving.
    int32_t SelectItem() const { return select->GetSelectMediaCarousel()->GetCurrentItemProperty()->Get(2); }
    int Sounds(const std::string& kLine) const {
        int iCount = 0;
        // Counts exact matches only; the tests clear the sound log just before an action so that
        // the count covers that action alone.
        for (const std::string& kLogged : sound->m_kLog) iCount += kLogged == kLine ? 1 : 0;
        return iCount;
    }
    // The window control's focused control, or null when nothing has focus.
    CVeskMenuControl* Focus(CAppStateWindow* pkWindow) const { return pkWindow->GetWindowControl()->GetFocus(); }

    // Invalid until the first OpenSelect; released in TearDown or explicitly when a test destroys
    // the window while it is open.
    CVeskRCPtr<CWinSelectMedia> select;
    // Invalid until the first OpenView; it is reused across calls in the same way as select.
    CVeskRCPtr<CWinMediaView> view;
};

// ---- The image names and the loading order

TEST(MediaImageFileName, DriveFolderAndNameAreKeptLowerCasedWithTheVrfExtension) {
    // Each row pairs a table name with the file name expected from it. Case is lowered, the
    // folders and drive are kept, and the last extension becomes vrf, or vrf is appended when
    // there is none. For example, C:\Media\Pic.BMP gives c:\media\pic.vrf.
    const struct {
        const char* pcVRFName;
        const char* pcFile;
    } akRows[] = {
        {"Cast\\Cast01.TGA", "cast\\cast01.vrf"},   {"series08.tga", "series08.vrf"},
        {"C:\\Media\\Pic.BMP", "c:\\media\\pic.vrf"}, {"Movies/Sub/Movie.Tga", "movies/sub/movie.vrf"},
        {"NoExtension", "noextension.vrf"},           {"already.vrf", "already.vrf"},
    };
    for (const auto& kRow : akRows)
        EXPECT_STREQ(CAppMediaImageTable::ImageFileName(kRow.pcVRFName).GetText(), kRow.pcFile) << kRow.pcVRFName;
}

// One table layout. There are iCount demo thumbnail names and the item on screen is iCentre. The
// test checks that the table's counter ends at iCount minus iShortfall. The cases with a shortfall
// of one have no trailing kNone step.
struct LoadOrderCase {
    const char* pcName;
    int32_t iCount;
    int32_t iCentre;
    int32_t iShortfall;
    // The item loaded at once, then the item each further step loads (kNone: none).
    std::vector<int32_t> kOrder;
};

// The MediaTest fixture is reused so that each case starts with a fresh Debug.log.
class MediaLoadOrderTest : public MediaTest, public ::testing::WithParamInterface<LoadOrderCase> {};

// Build is expected to load the centre item at once. Each LoadOneMore call should then add at most
// one item, moving outwards alternately right then left and wrapping at the ends. For
// FiveAroundNought that gives 0, 1, then 4 (the left neighbour wraps to the end), then 2 and 3.
TEST_P(MediaLoadOrderTest, OneItemPerStepOutwardsFromTheCentreUpToTheLimit) {
    const LoadOrderCase& kCase = GetParam();
    std::vector<VeskString> kNames;
    for (int32_t i = 0; i < kCase.iCount; ++i) kNames.push_back(VeskString(kDemoThumbnailPictures[i].m_pcVRFName));
    CAppMediaImageTable kTable;
    kTable.Build("Thumbnail", kNames, kCase.iShortfall, kCase.iCentre);
    std::vector<bool> kLoaded(static_cast<size_t>(kCase.iCount), false);
    std::vector<int32_t> kOrder;
    // Whatever came since the last look, one item at most.
    auto Newly = [&]() {
        int32_t iNew = kNone;
        for (int32_t i = 0; i < kCase.iCount; ++i) {
            if (kTable.GetImage(i) && !kLoaded[static_cast<size_t>(i)]) {
                EXPECT_EQ(iNew, kNone) << "two items in one step";
                iNew = i;
                kLoaded[static_cast<size_t>(i)] = true;
            }
        }
        return iNew;
    };
    // The first entry is what Build loaded before any step was taken.
    kOrder.push_back(Newly());
    // One LoadOneMore per expected entry after the first. For example, FiveAroundTwo takes five
    // steps, and the last one must load nothing.
    for (size_t i = 1; i < kCase.kOrder.size(); ++i) {
        kTable.LoadOneMore();
        kOrder.push_back(Newly());
    }
    EXPECT_EQ(kOrder, kCase.kOrder);
    // Past the limit nothing more happens.
    const int32_t iCounter = kTable.GetCounter();
    // With five items and a shortfall of one the counter stops at 4. A further step leaves both
    // the counter and the images unchanged.
    EXPECT_EQ(iCounter, kCase.iCount - kCase.iShortfall);
    kTable.LoadOneMore();
    EXPECT_EQ(kTable.GetCounter(), iCounter);
    EXPECT_EQ(Newly(), kNone);
    // Successful loads write no media image lines to the log.
    EXPECT_TRUE(MediaLogLines().empty());
}

// Each case is named by its pcName so that a failure points to the layout.
INSTANTIATE_TEST_SUITE_P(
    Tables, MediaLoadOrderTest,
    ::testing::Values(LoadOrderCase{"FiveAroundTwo", 5, 2, 0, {2, 3, 1, 4, 0, kNone}},
                      LoadOrderCase{"FiveAroundNought", 5, 0, 0, {0, 1, 4, 2, 3, kNone}},
                      LoadOrderCase{"PicturesStopOneStepEarlier", 5, 2, 1, {2, 3, 1, 4, 0}},
                      LoadOrderCase{"One", 1, 0, 0, {0, kNone}}, LoadOrderCase{"OnePicture", 1, 0, 1, {0}},
                      LoadOrderCase{"TwoAroundNought", 2, 0, 0, {0, 1, kNone}},
                      LoadOrderCase{"TwoAroundOne", 2, 1, 0, {1, 0, kNone}},
                      LoadOrderCase{"TwoPictures", 2, 1, 1, {1, 0}}),
    [](const ::testing::TestParamInfo<LoadOrderCase>& kInfo) { return std::string(kInfo.param.pcName); });

TEST_F(MediaTest, AFileThatFailsIsLoggedOnceAndSkippedWhileTheLoadingGoesOn) {
    // Deletes the fourth thumbnail's file from the copied data folder. The table is still built
    // from all five names, centred on item 2.
    const std::string kMissing = DemoMediaImagePath("data/menu/thumbs/", kDemoThumbnailPictures[3].m_pcVRFName);
    ASSERT_TRUE(std::filesystem::remove(data / kMissing));
    std::vector<VeskString> kNames;
    for (int32_t i = 0; i < 5; ++i) kNames.push_back(VeskString(kDemoThumbnailPictures[i].m_pcVRFName));
    CAppMediaImageTable kTable;
    kTable.Build("Thumbnail", kNames, 0, 2);
    // Showing the missing item tries it once; the loading then passes it by.
    kTable.LoadUntilTried(3);
    // Six more steps are enough to reach every other item around centre 2. Only item 3 is left
    // without an image.
    for (int i = 0; i < 6; ++i) kTable.LoadOneMore();
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(kTable.GetImage(i) != nullptr, i != 3) << i;
    // Exactly one line is logged, so the item that failed is not retried by the later steps.
    EXPECT_EQ(MediaLogLines(), std::vector<std::string>{"Media image \"data/menu/thumbs/cast04.vrf\" could not be loaded"});
}

// ---- The collections

TEST_F(MediaTest, OpeningOnAStoredItemThatIsAlreadyCurrentStillShowsItsThumbnail) {
    // The cast collection opens on its stored item 0, which the carousel already has as current,
    // so the thumbnail must be applied without any change of item.
    ASSERT_NO_FATAL_FAILURE(OpenSelect(CWinSelectMedia::MODE_CAST));
    ASSERT_EQ(SelectItem(), 0);
    EXPECT_EQ(select->GetCurrentMode(), CWinSelectMedia::MODE_CAST);
    SgAVObject* pkForm = select->GetSelectMediaForm()->GetSceneNode();
    EXPECT_EQ(CountTexturing(pkForm), 1);
    EXPECT_EQ(pkForm->GetProperty(kTexturing), select->GetThumbnails().GetImage(0));
    EXPECT_TRUE(Shown(select->GetSelectMediaForm()));
    EXPECT_FALSE(Shown(select->GetLockedLabel()));
    // The numbers compared here are the demo table's title text id and the count of cast items.
    EXPECT_EQ(select->GetSelectMediaTitleLabel()->GetTextIDProperty()->Get(2), 2034);
    EXPECT_EQ(select->GetSelectMediaCarousel()->GetItemCountProperty()->Get(2), 4);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(select->GetSelectMediaCarousel()->GetItemTextID(i), Texts::kDemoMediaThumbnailPictureTextIds[i]);
    EXPECT_EQ(Focus(select.Get()), select->GetSelectMediaCarousel());
    // The frames load the others, one each.
    Frames(4);
    for (int32_t i = 0; i < 4; ++i) EXPECT_NE(select->GetThumbnails().GetImage(i), nullptr) << i;
}

TEST_F(MediaTest, EachCollectionKeepsItsLastItemAndLeavingReleasesTheThumbnails) {
    ASSERT_NO_FATAL_FAILURE(OpenSelect(CWinSelectMedia::MODE_CAST));
    // Two steps right from stored item 0 reach item 2; the frames let the move and its loading
    // finish.
    Tap(CAppMenuActionHandler::kKeyRight);
    Tap(CAppMenuActionHandler::kKeyRight);
    Frames(3);
    ASSERT_EQ(SelectItem(), 2);
    const SgPointer<SgTexturingProperty> spShown = select->GetThumbnails().GetImage(2);
    ASSERT_NE(spShown, nullptr);
    EXPECT_EQ(select->GetSelectMediaForm()->GetSceneNode()->GetProperty(kTexturing), spShown.Get());
    // Held by the table and the form besides this test.
    EXPECT_GE(spShown->GetRefCount(), 3u);
    ASSERT_NO_FATAL_FAILURE(Back(select.Get()));
    EXPECT_EQ(select->GetWindowResult(), CAppStateWindow::kResultBack);
    // After Back only the test's reference remains. The table is emptied, its centre and counter
    // return to kIdle, and item 2 is stored in the cast slot.
    EXPECT_EQ(spShown->GetRefCount(), 1u);
    EXPECT_EQ(select->GetThumbnails().GetCount(), 0);
    EXPECT_EQ(select->GetThumbnails().GetCentre(), CAppMediaImageTable::kIdle);
    EXPECT_EQ(select->GetThumbnails().GetCounter(), CAppMediaImageTable::kIdle);
    EXPECT_EQ(MenuData().m_aiMediaItems[0], 2);

    // The series collection has its own stored item, starting at 0. Left from 0 wraps to item 1 of
    // its two items.
    ASSERT_NO_FATAL_FAILURE(OpenSelect(CWinSelectMedia::MODE_SERIES));
    EXPECT_EQ(SelectItem(), 0);
    EXPECT_EQ(select->GetSelectMediaCarousel()->GetItemCountProperty()->Get(2), 2);
    Tap(CAppMenuActionHandler::kKeyLeft);
    Frames(3);
    ASSERT_EQ(SelectItem(), 1);
    // Accepting keeps the item too, and hands the thumbnail to the picture view.
    Tap(CAppMenuActionHandler::kKeyReturn);
    Frames(6);
    ASSERT_TRUE(select->IsFinished());
    EXPECT_EQ(select->GetWindowResult(), CWinSelectMedia::kResultAccept);
    EXPECT_EQ(MenuData().m_aiMediaItems[1], 1);
    // Accepting writes kind 1 and the thumbnail id that OpenView would read for the chosen series
    // item.
    EXPECT_EQ(MenuData().m_byCollectionKind, 1);
    EXPECT_EQ(MenuData().m_iThumbnailPictureId, 8);

    // Reopening the cast collection restores item 2 and shows only its thumbnail, with no texture
    // left over from the series collection.
    ASSERT_NO_FATAL_FAILURE(OpenSelect(CWinSelectMedia::MODE_CAST));
    EXPECT_EQ(SelectItem(), 2);
    EXPECT_EQ(CountTexturing(select->GetSelectMediaForm()->GetSceneNode()), 1);
    EXPECT_EQ(select->GetSelectMediaForm()->GetSceneNode()->GetProperty(kTexturing), select->GetThumbnails().GetImage(2));
    // A window destroyed while open leaves its collection all the same.
    select->GetSelectMediaCarousel()->SelectItem(3);
    menu->SetChildState(nullptr);
    select.Release();
    EXPECT_EQ(MenuData().m_aiMediaItems[0], 3);
}

TEST_F(MediaTest, TheLockedMovieShowsLockedAndIsDeniedThoughItsPathIsStored) {
    // The movies collection opens on its stored item; one step right reaches the demo data's
    // locked item.
    ASSERT_NO_FATAL_FAILURE(OpenSelect(CWinSelectMedia::MODE_MOVIES));
    ASSERT_TRUE(CWinSelectMedia::IsMovieItemLocked(kDemoLockedMovieItem));
    EXPECT_EQ(select->GetSelectMediaTitleLabel()->GetTextIDProperty()->Get(2), 2036);
    Tap(CAppMenuActionHandler::kKeyRight);
    Frames(3);
    ASSERT_EQ(SelectItem(), kDemoLockedMovieItem);
    // A locked item swaps the thumbnail form for the locked label.
    EXPECT_TRUE(Shown(select->GetLockedLabel()));
    EXPECT_FALSE(Shown(select->GetSelectMediaForm()));
    // The log is cleared so that only the sounds of this Return are counted.
    sound->m_kLog.clear();
    Tap(CAppMenuActionHandler::kKeyReturn);
    Frames(6);
    EXPECT_EQ(Sounds("PlayOneShot Denied"), 1);
    EXPECT_EQ(Sounds("PlayOneShot Confirm"), 0);
    // A denied accept leaves the window open and in its Active substate.
    EXPECT_FALSE(select->IsFinished());
    EXPECT_EQ(select->GetSubState(), CAppStateWindowBase::Active);
    // The video path is stored even though the item is locked and the accept was denied.
    EXPECT_STREQ(MenuData().m_kVideoPath.GetText(), "data/Video/DemoMovie.avi");
}

TEST_F(MediaTest, AnOpenMovieAcceptsWithItsVideoPathWhichTheVideoLayerOpens) {
    ASSERT_NO_FATAL_FAILURE(OpenSelect(CWinSelectMedia::MODE_MOVIES));
    // Left from the stored item wraps to item 2, which is not locked.
    Tap(CAppMenuActionHandler::kKeyLeft);
    Frames(3);
    ASSERT_EQ(SelectItem(), 2);
    EXPECT_FALSE(Shown(select->GetLockedLabel()));
    EXPECT_TRUE(Shown(select->GetSelectMediaForm()));
    sound->m_kLog.clear();
    Tap(CAppMenuActionHandler::kKeyReturn);
    Frames(6);
    EXPECT_EQ(Sounds("PlayOneShot Confirm"), 1);
    ASSERT_TRUE(select->IsFinished());
    EXPECT_EQ(select->GetWindowResult(), CWinSelectMedia::kResultAccept);
    EXPECT_EQ(select->GetCurrentMode(), CWinSelectMedia::MODE_MOVIES);
    EXPECT_STREQ(MenuData().m_kVideoPath.GetText(), "data/Video/DemoMovie.avi");
    EXPECT_EQ(MenuData().m_aiMediaItems[2], 2);
    // The stored path must open in the desktop video player, as the video state would open it.
    CVeskRCPtr<CVeskVideoPlayerPC> spPlayer = new CVeskVideoPlayerPC;
    EXPECT_TRUE(spPlayer->Open(MenuData().m_kVideoPath.GetText(), nullptr));
}

// The player copies a clip's frames unscaled onto the video mode it switches to: a clip of
// another size would fill part of the screen only.
TEST_F(MediaTest, EveryMovieTheGalleryOffersHasTheSizeOfTheVideoMode) {
    int iModeWidth = 0;
    int iModeHeight = 0;
    // The resolution of the mode the video player switches to, which every offered clip is
    // measured against.
    ASSERT_TRUE(CVeskSgRendererSettings::GetResolution(CAppStateVideoPlayer::kVideoResolutionIndex, iModeWidth, iModeHeight));
    ASSERT_NO_FATAL_FAILURE(OpenSelect(CWinSelectMedia::MODE_MOVIES));
    const int32_t iCount = select->GetSelectMediaCarousel()->GetItemCountProperty()->Get(2);
    ASSERT_EQ(iCount, kDemoThumbnailMovieCount);
    // Each movie in turn is seeded as the stored item, so that reopening selects it without any
    // key steps.
    for (int32_t iItem = 0; iItem < iCount; ++iItem) {
        SCOPED_TRACE(iItem);
        // Each accept stores the item's video path, a locked item's too.
        MenuData().m_aiMediaItems[2] = iItem;
        // Clearing the path first makes sure a path left by the previous item cannot pass for this
        // one.
        MenuData().m_kVideoPath = VeskString("");
        ASSERT_NO_FATAL_FAILURE(OpenSelect(CWinSelectMedia::MODE_MOVIES));
        ASSERT_EQ(SelectItem(), iItem);
        Tap(CAppMenuActionHandler::kKeyReturn);
        Frames(6);
        // The locked item's accept is denied, so that window is closed with Back. Its path was
        // still stored on selection.
        if (!select->IsFinished()) {
            ASSERT_NO_FATAL_FAILURE(Back(select.Get()));
        }
        CVeskRCPtr<CVeskVideoPlayerPC> spPlayer = new CVeskVideoPlayerPC;
        ASSERT_TRUE(spPlayer->Open(MenuData().m_kVideoPath.GetText(), nullptr)) << MenuData().m_kVideoPath.GetText();
        EXPECT_EQ(spPlayer->GetWidth(), iModeWidth) << MenuData().m_kVideoPath.GetText();
        EXPECT_EQ(spPlayer->GetHeight(), iModeHeight) << MenuData().m_kVideoPath.GetText();
    }
}

TEST_F(MediaTest, AnEmptyCollectionOpensWithNothingToBrowseDeniesSelectAndBacksOut) {
    // The cast id list is emptied in the table file before any data loads, giving the cast
    // collection no items.
    ASSERT_NO_FATAL_FAILURE(ReplaceInTable("Media", std::string("CastIds=") + kDemoMediaCastIds + "\r\n", "CastIds=\r\n"));
    ASSERT_NO_FATAL_FAILURE(OpenSelect(CWinSelectMedia::MODE_CAST));
    // An empty collection has no items and no centre, hides the carousel, form and label, and
    // attaches no texture.
    EXPECT_EQ(select->GetSelectMediaCarousel()->GetItemCountProperty()->Get(2), 0);
    EXPECT_EQ(select->GetThumbnails().GetCount(), 0);
    EXPECT_EQ(select->GetThumbnails().GetCentre(), CAppMediaImageTable::kIdle);
    EXPECT_FALSE(Shown(select->GetSelectMediaCarousel()));
    EXPECT_FALSE(Shown(select->GetSelectMediaForm()));
    EXPECT_FALSE(Shown(select->GetLockedLabel()));
    EXPECT_EQ(CountTexturing(select->GetSelectMediaForm()->GetSceneNode()), 0);
    // A step on an empty carousel must not select anything or fail.
    Tap(CAppMenuActionHandler::kKeyRight);
    sound->m_kLog.clear();
    Tap(CAppMenuActionHandler::kKeyReturn);
    Frames(3);
    EXPECT_EQ(Sounds("PlayOneShot Denied"), 1);
    EXPECT_FALSE(select->IsFinished());
    ASSERT_NO_FATAL_FAILURE(Back(select.Get()));
    EXPECT_EQ(select->GetWindowResult(), CAppStateWindow::kResultBack);
    // Leaving stores item 0, as the carousel had nothing else.
    EXPECT_EQ(MenuData().m_aiMediaItems[0], 0);
}

// ---- The picture view

struct InformationCase {
    // One view setup: the kind and thumbnail id go to OpenView, and the language is set before the
    // window opens.
    const char* pcName;
    uint8_t byKind;
    int32_t iThumbnailId;
    int32_t iLanguage;
    int32_t iPictures;
    // Counts the pages of the first picture's information in this language; the page carousel's
    // own texts are compared only when there are two or more.
    int32_t iPages;  // with the information shown
    std::vector<std::string> kItemTexts;
    std::vector<std::string> kPageTexts;
};

class MediaInformationTest : public MediaTest, public ::testing::WithParamInterface<InformationCase> {};

// The view is opened for each setup, and its mode is then switched twice with Return to check both
// the information-shown and information-hidden display.
TEST_P(MediaInformationTest, TheDisplayFollowsTheModePagesAndPictures) {
    const InformationCase& kCase = GetParam();
    SetLanguage(kCase.iLanguage);
    ASSERT_NO_FATAL_FAILURE(OpenView(kCase.byKind, kCase.iThumbnailId));
    ASSERT_EQ(view->GetThumbnailId(), kCase.iThumbnailId);
    EXPECT_EQ(view->GetPictureCount(), kCase.iPictures);
    // Thumbnail ids start at 1, so the text id array is indexed at id minus one.
    EXPECT_EQ(view->GetMediaViewTitleLabel()->GetTextIDProperty()->Get(2),
              Texts::kDemoMediaThumbnailPictureTextIds[kCase.iThumbnailId - 1]);
    CVeskMenuControlCarouselText* pkItems = view->GetSelectItemCarousel();
    CVeskMenuControlCarouselText* pkPages = view->GetSelectPageCarousel();
    std::vector<std::string> kItemTexts;
    for (int32_t i = 0; i < pkItems->GetItemCountProperty()->Get(2); ++i) kItemTexts.push_back(pkItems->GetItemText(i).GetText());
    EXPECT_EQ(kItemTexts, kCase.kItemTexts);
    // One picture is always on the background form, whichever mode the view opens in.
    EXPECT_EQ(CountTexturing(view->GetBackgroundForm()->GetSceneNode()), 1);
    // Both modes in turn, the one the kind opens in first.
    for (int iPass = 0; iPass < 2; ++iPass) {
        // Kind 0 opens with the information hidden and nonzero kinds with it shown. For example, a
        // cast case checks the hidden mode first and the shown mode on the second pass.
        const bool bOn = (kCase.byKind != 0) == (iPass == 0);
        SCOPED_TRACE(bOn ? "information shown" : "information hidden");
        ASSERT_EQ(view->IsInformationShown(), bOn);
        // The picture carousel appears only with the information hidden and at least two pictures.
        // The page carousel appears only with the information shown and at least two pages.
        const bool bItems = !bOn && kCase.iPictures >= 2;
        const bool bPageNavigation = bOn && kCase.iPages >= 2;
        EXPECT_EQ(Shown(view->GetInfoLabel()), bOn);
        EXPECT_EQ(Shown(view->GetTransparentForm()), bOn);
        EXPECT_EQ(Shown(pkItems), bItems);
        EXPECT_EQ(Shown(pkPages), bPageNavigation);
        // Focus goes to whichever carousel is shown; with neither shown, nothing has focus.
        CVeskMenuControl* pkFocus = bItems ? pkItems : bPageNavigation ? pkPages : nullptr;
        EXPECT_EQ(Focus(view.Get()), pkFocus);
        if (bOn) {
            EXPECT_EQ(pkPages->GetItemCountProperty()->Get(2), kCase.iPages);
            if (kCase.iPages > 1) {
                std::vector<std::string> kPageTexts;
                for (int32_t i = 0; i < kCase.iPages; ++i) kPageTexts.push_back(pkPages->GetItemText(i).GetText());
                EXPECT_EQ(kPageTexts, kCase.kPageTexts);
            }
            EXPECT_EQ(pkPages->GetCurrentItemProperty()->Get(2), 0);
            // The first picture's first page.
            const int32_t iPicture = view->GetThumbnailId() == 7 ? 6 : view->GetThumbnailId() == 8 ? 8 : -1;
            if (iPicture >= 0) {
                EXPECT_EQ(view->GetInfoLabel()->GetTextIDProperty()->Get(2), Texts::DemoMediaInformationTextId(iPicture, 0));
            }
        }
        // MenuSelect switches the mode and leaves the window open.
        Tap(CAppMenuActionHandler::kKeyReturn);
        Frames(2);
        EXPECT_FALSE(view->IsFinished());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MediaInformationTest,
    ::testing::Values(
        InformationCase{"CastOfThreePictures", 0, 1, CAppDataManager::LANGUAGE_ENGLISH, 3, 2, {"1/3", "2/3", "3/3"}, {" 1/2", " 2/2"}},
        InformationCase{"CastOfOnePicture", 0, 2, CAppDataManager::LANGUAGE_ENGLISH, 1, 1, {"1/1"}, {}},
        InformationCase{"SeriesSevenHasTwoPagesInEnglish", 1, 7, CAppDataManager::LANGUAGE_ENGLISH, 2, 2, {"1/2", "2/2"}, {" 1/2", " 2/2"}},
        InformationCase{"SeriesSevenKeepsItsListInDutch", 1, 7, CAppDataManager::LANGUAGE_DUTCH, 2, 1, {"1/2", "2/2"}, {}},
        InformationCase{"SeriesEightHasOnePageInEnglish", 1, 8, CAppDataManager::LANGUAGE_ENGLISH, 1, 1, {"1/1"}, {}},
        InformationCase{"SeriesEightKeepsItsListInGerman", 1, 8, CAppDataManager::LANGUAGE_GERMAN, 1, 3, {"1/1"}, {" 1/3", " 2/3", " 3/3"}}),
    [](const ::testing::TestParamInfo<InformationCase>& kInfo) { return std::string(kInfo.param.pcName); });

TEST_F(MediaTest, APageChangeShowsItsTextAndAPageBeyondTheListIsEmpty) {
    // Thumbnail 7's first picture has one page of information; English gives it two.
    ASSERT_NO_FATAL_FAILURE(OpenView(1, 7));
    // The two pages show that the page count follows the language's pages, not the picture's own
    // information.
    ASSERT_EQ(view->GetPageCount(), 2);
    CVeskMenuControlLabel* pkInfo = view->GetInfoLabel();
    EXPECT_EQ(pkInfo->GetTextIDProperty()->Get(2), Texts::DemoMediaInformationTextId(6, 0));
    sound->m_kLog.clear();
    // One step right reaches page 1 and plays the selection sound once.
    Tap(CAppMenuActionHandler::kKeyRight);
    Frames(3);
    ASSERT_EQ(view->GetSelectPageCarousel()->GetCurrentItemProperty()->Get(2), 1);
    EXPECT_EQ(Sounds("PlayOneShot Selection"), 1);
    // A page past the picture's information has no text id and empty text, but the page carousel
    // keeps focus.
    EXPECT_EQ(pkInfo->GetTextIDProperty()->Get(2), -1);
    EXPECT_STREQ(pkInfo->GetTextProperty()->Get(2).GetText(), "");
    EXPECT_EQ(Focus(view.Get()), view->GetSelectPageCarousel());
    // A further step wraps back to page 0 and its text.
    Tap(CAppMenuActionHandler::kKeyRight);
    Frames(3);
    EXPECT_EQ(pkInfo->GetTextIDProperty()->Get(2), Texts::DemoMediaInformationTextId(6, 0));
}

TEST_F(MediaTest, BrowsingPicturesShowsEachOnTheBackgroundAndBackReleasesThem) {
    // Kind 0 opens with the information hidden, so the picture carousel has focus; left from
    // picture 0 wraps to picture 2 of three.
    ASSERT_NO_FATAL_FAILURE(OpenView(0, 1));
    SgAVObject* pkForm = view->GetBackgroundForm()->GetSceneNode();
    EXPECT_EQ(pkForm->GetProperty(kTexturing), view->GetPictures().GetImage(0));
    Tap(CAppMenuActionHandler::kKeyLeft);
    Frames(3);
    ASSERT_EQ(view->GetSelectItemCarousel()->GetCurrentItemProperty()->Get(2), 2);
    const SgPointer<SgTexturingProperty> spShown = view->GetPictures().GetImage(2);
    ASSERT_NE(spShown, nullptr);
    EXPECT_EQ(CountTexturing(pkForm), 1);
    EXPECT_EQ(pkForm->GetProperty(kTexturing), spShown.Get());
    // The same three holders as in the thumbnail test: this pointer, the table and the background
    // form.
    EXPECT_GE(spShown->GetRefCount(), 3u);
    sound->m_kLog.clear();
    ASSERT_NO_FATAL_FAILURE(Back(view.Get()));
    // Back plays the cancel sound once. Leaving drops the window's references and empties the
    // picture table.
    EXPECT_EQ(Sounds("PlayOneShot Cancel"), 1);
    EXPECT_EQ(view->GetWindowResult(), CAppStateWindow::kResultBack);
    EXPECT_EQ(spShown->GetRefCount(), 1u);
    EXPECT_EQ(view->GetPictures().GetCount(), 0);
}

TEST_F(MediaTest, AThumbnailWithoutPicturesOpensEmptyDeniesSelectAndBacksOut) {
    // The picture list line of the thumbnail table is emptied before data loads, so series
    // thumbnail 2 has no pictures.
    ASSERT_NO_FATAL_FAILURE(ReplaceInTable("ThumbnailPicture", "PictureListIds=4\r\n", "PictureListIds=\r\n"));
    ASSERT_NO_FATAL_FAILURE(OpenView(1, 2));
    EXPECT_EQ(view->GetPictureCount(), 0);
    EXPECT_EQ(view->GetPictures().GetCentre(), CAppMediaImageTable::kIdle);
    EXPECT_EQ(CountTexturing(view->GetBackgroundForm()->GetSceneNode()), 0);
    EXPECT_FALSE(Shown(view->GetSelectItemCarousel()));
    EXPECT_FALSE(Shown(view->GetSelectPageCarousel()));
    // With no pictures there is no background texture, neither carousel is shown, and the
    // information label is empty.
    EXPECT_STREQ(view->GetInfoLabel()->GetTextProperty()->Get(2).GetText(), "");
    sound->m_kLog.clear();
    Tap(CAppMenuActionHandler::kKeyReturn);
    Frames(3);
    EXPECT_EQ(Sounds("PlayOneShot Denied"), 1);
    // A denied Return leaves the mode unchanged, so the information stays shown.
    EXPECT_TRUE(view->IsInformationShown());
    ASSERT_NO_FATAL_FAILURE(Back(view.Get()));
    EXPECT_EQ(view->GetWindowResult(), CAppStateWindow::kResultBack);
}

TEST_F(MediaTest, AnIdTheTableLacksShowsTheFirstThumbnail) {
    // Thumbnail id 99 is not in the demo table, so the view falls back to thumbnail 1 and its
    // three pictures.
    ASSERT_NO_FATAL_FAILURE(OpenView(0, 99));
    EXPECT_EQ(view->GetThumbnailId(), 1);
    EXPECT_EQ(view->GetPictureCount(), 3);
}

// ---- Drawn on the OpenGL device

class MediaShotTest : public MediaTest {
protected:
    // Shots are started before each test body; a fatal failure here stops the test before it draws
    // anything.
    void SetUp() override {
        MediaTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartShots());
    }
    // Pixels of the colour inside the box.
    int ColorPixels(const MenuShot::Picture& kPicture, const MenuShot::Rect& kBox, uint32_t uiRgb) const {
        int iCount = 0;
        for (int y = kBox.top; y < kBox.bottom; ++y)
            for (int x = kBox.left; x < kBox.right; ++x) iCount += IsColor(At(kPicture, x, y), uiRgb << 8) ? 1 : 0;
        return iCount;
    }
};

TEST_F(MediaShotTest, AMovieShowsItsThumbnailWithItsTitleAndTheLockedOneOnlyItsLabel) {
    ASSERT_NO_FATAL_FAILURE(OpenSelect(CWinSelectMedia::MODE_MOVIES));
    // Two frames after opening, the stored movie's thumbnail fills the form.
    Frames(2);
    CVeskMenuControlForm* pkForm = select->GetSelectMediaForm();
    const MenuShot::Rect kFormBox = Box(pkForm, select.Get());
    ASSERT_FALSE(kFormBox.IsEmpty());
    // More than half the form area must have movie 0's colour, allowing for edges drawn over it.
    const int iArea = (kFormBox.right - kFormBox.left) * (kFormBox.bottom - kFormBox.top);
    MenuShot::Picture kShot;
    ASSERT_NO_FATAL_FAILURE(Shot(kShot));
    EXPECT_GT(ColorPixels(kShot, kFormBox, kDemoMovieThumbnails[0].m_uiColor), iArea / 2);

    // The title: the carousel's text drawn, and only inside its box.
    CVeskMenuControlCarouselText* pkCarousel = select->GetSelectMediaCarousel();
    const MenuShot::Rect kTitleBox = Box(pkCarousel, select.Get());
    ASSERT_FALSE(kTitleBox.IsEmpty());
    MenuShot::Picture kWithout;
    // Blanking item 0's text and taking a second shot isolates the title: every pixel that differs
    // between the two shots belongs to it.
    pkCarousel->SetItemText(0, VeskString(""));
    ASSERT_NO_FATAL_FAILURE(Shot(kWithout));
    std::vector<bool> kTitle(kShot.size());
    for (size_t i = 0; i < kShot.size(); ++i) kTitle[i] = kShot[i] != kWithout[i];
    EXPECT_GT(Count(kTitle, kTitleBox, true), 20);
    EXPECT_EQ(Count(kTitle, kTitleBox, false), 0);

    // The locked movie: its label, no thumbnail.
    pkCarousel->SetItemText(0, VeskString(""), Texts::kDemoMediaMovieTextIds[0]);
    Tap(CAppMenuActionHandler::kKeyRight);
    Frames(3);
    ASSERT_EQ(SelectItem(), kDemoLockedMovieItem);
    ASSERT_NO_FATAL_FAILURE(Shot(kShot));
    // Neither the locked movie's colour nor the previous movie's colour may remain in the form's
    // box.
    EXPECT_EQ(ColorPixels(kShot, kFormBox, kDemoMovieThumbnails[kDemoLockedMovieItem].m_uiColor), 0);
    EXPECT_EQ(ColorPixels(kShot, kFormBox, kDemoMovieThumbnails[0].m_uiColor), 0);
    CVeskMenuControlLabel* pkLocked = select->GetLockedLabel();
    const MenuShot::Rect kLockedBox = Box(pkLocked, select.Get());
    ASSERT_FALSE(kLockedBox.IsEmpty());
    // The label's text pixels must appear, and must be counted against the label's own box.
    const std::vector<bool> kLockedText = TextPixels(pkLocked);
    EXPECT_GT(Count(kLockedText, kLockedBox, true), 20);
    EXPECT_EQ(Count(kLockedText, kLockedBox, false), 0);
}

}  // namespace
