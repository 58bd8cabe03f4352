// The option windows: the volumes heard at once and stored on accept, the display mode tried on
// the renderer and kept or taken back on the popup's answer, and the controller presets shown by
// the names of their keys; on the kit's scenes in the game over the demo data.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "game/app/CApplicationState.h"
#include "game/cameras/CCamerasState.h"
#include "game/cameras/properties/CVeskRearViewMirror.h"
#include "game/database/CFixedTable.h"
#include "game/database/CPreset.h"
#include "game/gamedata/AppDataType.h"
#include "game/gamedata/CAppDataManager.h"
#include "input/CVeskInputState.h"
#include "menus/CAppMenuActionHandler.h"
#include "menus/MenuText.h"
#include "menus/windows/CWinInfo.h"
#include "menus/windows/CWinNavigation.h"
#include "menus/windows/options/CWinControllerPC.h"
#include "menus/windows/options/CWinDisplay.h"
#include "menus/windows/options/CWinSound.h"
#include "platform/win32/Win32Keyboard.h"
#include "shell/CVeskSgApplication.h"
#include "shell/CVeskSgRendererSettings.h"
#include "tests/menus/MenuStateFixture.h"
#include "tests/support/TempDir.h"

namespace OptionWindowsTestFile {

using Lines = std::vector<std::string>;
// The keys Tap sends to accept and to back out of the window that has focus. In every test here,
// Select stores what the window shows and Back leaves the stored options as they were.
constexpr int kSelect = CAppMenuActionHandler::kKeyReturn;
constexpr int kBack = CAppMenuActionHandler::kKeyEscape;

// These are the game data's options, shared by every window and test. Each test sets the fields it
// needs before Open, so the window loads them when it is built. The tests then read the fields
// back to see what accept or back stored.
CAppGameDataOptions& Options() { return CAppDataManager::Get().GetGameData().GetOptions(); }

// Reads the carousel's current item through its item property. Choose sets the same property when
// it changes a carousel.
int32_t Item(const CVeskMenuControlCarouselText* pkCarousel) { return pkCarousel->GetCurrentItemProperty()->Get(2); }

// ---- Volume items

TEST(OptionVolumeItems, AVolumeShowsAsTheNearestTenthAndTheEndsBeyondZeroToOne) {
    // Each row pairs a stored volume with the carousel item that shows it. A volume shows as the
    // nearest tenth: 0.04 gives 0, 0.05 gives 1 and 0.55 gives 6. Values above 1 clamp to item 10,
    // values below 0 clamp to item 0, and NaN shows as item 0.
    const struct {
        float fVolume;
        int32_t iItem;
    } kRows[] = {{0.0f, 0},   {0.04f, 0},  {0.05f, 1},  {0.55f, 6},  {1.0f, 10},
                 {1.5f, 10},  {-0.3f, 0},  {1e30f, 10}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& kRow : kRows) {
        // Tags any failure with the row's volume, so a failed row can be told apart from the
        // others.
        SCOPED_TRACE(kRow.fVolume);
        EXPECT_EQ(CWinSound::VolumeItem(kRow.fVolume), kRow.iItem);
    }
    // Item i gives the volume i/10, and that volume maps back to item i, so 3 gives 0.3 and then 3
    // again. The window can store an item's volume and open on the same item later.
    for (int32_t iItem = 0; iItem <= 10; ++iItem) {
        EXPECT_FLOAT_EQ(CWinSound::ItemVolume(iItem), static_cast<float>(iItem) / 10.0f);
        EXPECT_EQ(CWinSound::VolumeItem(CWinSound::ItemVolume(iItem)), iItem);
    }
    // Items outside 0..10 give the nearest end volume, 1.0 or 0.0.
    EXPECT_EQ(CWinSound::ItemVolume(11), 1.0f);
    EXPECT_EQ(CWinSound::ItemVolume(-1), 0.0f);
}

// The renderer hooks as a test scripts them: the codes they answer, and the settings asked for.
struct RendererScript {
    // The code CheckScripted returns to the window.
    int iCheck = RENDERER_OK;
    // The code ChangeScripted returns. It also decides whether the change takes effect on the
    // application.
    int iChange = RENDERER_OK;
    // A copy of the settings passed to each check call, in call order.
    std::vector<CVeskSgRendererSettings> kChecked;
    // A copy of the settings passed to each change call, in call order. A second entry means the
    // window changed the mode back.
    std::vector<CVeskSgRendererSettings> kChanged;
};
// The hooks are plain function pointers and cannot capture a test's state, so the script lives in
// a global. TearDown resets it after each test.
RendererScript g_kScript;
// Records the settings the window asks about, then answers with the scripted code. It never
// changes the application.
int CheckScripted(CVeskSgApplication&, CVeskSgRendererSettings& kSettings) {
    g_kScript.kChecked.push_back(kSettings);
    return g_kScript.iCheck;
}
// A change that works takes the settings as the application's, as the real one does.
int ChangeScripted(CVeskSgApplication& kApp, const CVeskSgRendererSettings& kSettings) {
    g_kScript.kChanged.push_back(kSettings);
    // Codes up to RENDERER_OK_NOT_HARDWARE count as success here, and the asked settings become
    // the running ones. Any higher code leaves the running settings as they were, as a failed
    // change does.
    if (g_kScript.iChange <= RENDERER_OK_NOT_HARDWARE) kApp.GetRendererSettings() = kSettings;
    return g_kScript.iChange;
}

// ---- The windows on the kit's scenes

class OptionWindowsTest : public MenuStateTest::MenuStateTest {
protected:
    // Releases the window before the shared state is reset, so it is gone before the menu fixture
    // tears down. Resetting the application, camera, keyboard and input state lets the next test
    // start from defaults. Clearing m_bLayoutRead makes the keyboard ask for the layout again.
    void TearDown() override {
        window.Release();
        // The settings asked for hold strings of the framework's heap.
        g_kScript = RendererScript{};
        CApplicationState::ResetForTests();
        CCamerasState::ResetForTests();
        Win32KeyboardResetForTests();
        CVeskInputState::Get().m_bLayoutRead = false;
        MenuStateTest::TearDown();
    }
    // The window made, loaded and shown over a menu with its popups.
    template <class T>
    T* Open() {
        // Starts the menu with its popups, then builds the window over it. The window is held in
        // the ref-counted member before Load, so TearDown releases it even if a later step fails.
        // The window is loaded before its controls are shown and before it is shown.
        StartMenu(true);
        T* pkWindow = new T(menu.Get());
        window = pkWindow;
        pkWindow->Load();
        ShowControls(pkWindow);
        Show(pkWindow);
        return pkWindow;
    }
    // The groups' volumes as the sound engine was last told them.
    std::string LastGroupVolume(const std::string& kGroup) const {
        // Scans the log from its newest line back, so the latest volume sent for the group wins. A
        // line "SetGroupVolume MUSIC 0.7" gives "0.7". A group never set gives "(none)".
        const std::string kPrefix = "SetGroupVolume " + kGroup + " ";
        for (auto it = sound->m_kLog.rbegin(); it != sound->m_kLog.rend(); ++it)
            if (it->rfind(kPrefix, 0) == 0) return it->substr(kPrefix.size());
        return "(none)";
    }
    // Counts log lines equal to the whole line given. A prefix alone does not match.
    int Count(const std::string& kLine) const {
        int iCount = 0;
        for (const std::string& kLogged : sound->m_kLog) iCount += kLogged == kLine ? 1 : 0;
        return iCount;
    }
    // The carousel's item changed as the player's keys change it, the change's events run.
    void Choose(CVeskMenuControlCarouselText* pkCarousel, int32_t iItem) {
        ASSERT_NE(pkCarousel, nullptr);
        // Sets the item directly rather than stepping to it with keys, so any item can be reached
        // in one call. The three frames let the change's events run, such as a volume preview. The
        // check after them shows that nothing reset the item.
        pkCarousel->GetCurrentItemProperty()->Set(iItem);
        Frames(3);
        ASSERT_EQ(Item(pkCarousel), iItem);
    }

    // The window under test. Open and OpenFor set it, and TearDown releases it.
    CVeskRCPtr<CAppStateWindow> window;
};

// ---- Sound

TEST_F(OptionWindowsTest, SoundOpensOnTheStoredVolumesWithMusicFocused) {
    // The stored 0.55 should show as item 6, and 1.5 should clamp to item 10.
    Options().m_fMusicVolume = 0.55f;
    Options().m_fEffectsVolume = 1.5f;
    CWinSound* pkSound = Open<CWinSound>();
    ASSERT_EQ(pkSound->GetSubState(), CAppStateWindowBase::Active);
    EXPECT_EQ(Item(pkSound->GetMusicCarousel()), 6);
    EXPECT_EQ(Item(pkSound->GetSoundCarousel()), 10);
    // And the player reads them: the texts are the stored items', not those the carousels had.
    EXPECT_EQ(::MenuStateTest::ShownItem(pkSound->GetMusicCarousel()), 6);
    EXPECT_EQ(::MenuStateTest::ShownItem(pkSound->GetSoundCarousel()), 10);
    // Focus starts on the music carousel, so the arrow keys change the music volume first.
    EXPECT_EQ(pkSound->GetWindowControl()->GetFocus(), pkSound->GetMusicCarousel());
    // Filling the carousels is no choice: nothing was heard of it.
    EXPECT_EQ(Count("PlayOneShot Selection"), 0);
    EXPECT_EQ(LastGroupVolume("SFX"), "(none)");
    // The navigation's cancel label is checked against language text 1002.
    EXPECT_STREQ(menu->GetNavigationWindow()->GetCancelLabel()->GetText().GetText(), GetLanguageText(1002).GetText());
}

TEST_F(OptionWindowsTest, SoundPreviewsThenBackRestoresBothGroupsFromTheStoredVolumes) {
    // Stores music at 0.8 (item 8) and effects at 0.2 (item 2), so Back has values to restore.
    Options().m_fMusicVolume = 0.8f;
    Options().m_fEffectsVolume = 0.2f;
    CWinSound* pkSound = Open<CWinSound>();
    // Clears what opening logged, so the counts below see only the keys' effects.
    sound->m_kLog.clear();
    // The keys change the focused music; the effects follow another way in.
    Tap(CAppMenuActionHandler::kKeyLeft);
    // Left takes music from item 8 to 7. The new volume, 0.7, is heard at once, along with one
    // selection sound.
    EXPECT_EQ(Item(pkSound->GetMusicCarousel()), 7);
    EXPECT_EQ(LastGroupVolume("MUSIC"), "0.7");
    EXPECT_EQ(Count("PlayOneShot Selection"), 1);
    // Changes made through Choose are previewed too, one group per carousel.
    Choose(pkSound->GetMusicCarousel(), 3);
    Choose(pkSound->GetSoundCarousel(), 9);
    EXPECT_EQ(LastGroupVolume("MUSIC"), "0.3");
    EXPECT_EQ(LastGroupVolume("SFX"), "0.9");

    // Back sends both groups their stored volumes again, 0.8 and 0.2. It leaves the options
    // untouched, plays the cancel sound once and finishes the window.
    Tap(kBack);
    Frames(4);
    EXPECT_EQ(LastGroupVolume("MUSIC"), "0.8");
    EXPECT_EQ(LastGroupVolume("SFX"), "0.2");
    EXPECT_EQ(Options().m_fMusicVolume, 0.8f);
    EXPECT_EQ(Options().m_fEffectsVolume, 0.2f);
    EXPECT_EQ(Count("PlayOneShot Cancel"), 1);
    EXPECT_TRUE(pkSound->IsFinished());
}

// Music at item 0 and effects at item 10 are stored as 0.0 and 1.0 on accept. The sound engine
// logs them as "0" and "1".
TEST_F(OptionWindowsTest, SoundPreviewsThenSelectStoresAndAppliesThem) {
    Options().m_fMusicVolume = 0.8f;
    Options().m_fEffectsVolume = 0.2f;
    CWinSound* pkSound = Open<CWinSound>();
    Choose(pkSound->GetMusicCarousel(), 0);
    Choose(pkSound->GetSoundCarousel(), 10);
    // Clears the previews' log lines, so the single Confirm counted comes from the accept.
    sound->m_kLog.clear();
    Tap(kSelect);
    Frames(4);
    EXPECT_EQ(Options().m_fMusicVolume, 0.0f);
    EXPECT_EQ(Options().m_fEffectsVolume, 1.0f);
    EXPECT_EQ(LastGroupVolume("MUSIC"), "0");
    EXPECT_EQ(LastGroupVolume("SFX"), "1");
    EXPECT_EQ(Count("PlayOneShot Confirm"), 1);
    EXPECT_TRUE(pkSound->IsFinished());
}

// Both stored volumes lie outside 0..1, with music above and effects below. The window opens on
// items 10 and 0.
TEST_F(OptionWindowsTest, SoundBackAfterADamagedStoreAppliesTheNearestEnds) {
    Options().m_fMusicVolume = 3.0f;
    Options().m_fEffectsVolume = -2.0f;
    CWinSound* pkSound = Open<CWinSound>();
    Choose(pkSound->GetSoundCarousel(), 5);
    // Back applies the items' volumes, 1 and 0, to the sound engine, not the raw stored 3.0 and
    // -2.0.
    Tap(kBack);
    EXPECT_EQ(LastGroupVolume("MUSIC"), "1");
    EXPECT_EQ(LastGroupVolume("SFX"), "0");
    // Backing out stores nothing, not even the clamped values.
    EXPECT_EQ(Options().m_fMusicVolume, 3.0f);
    EXPECT_EQ(Options().m_fEffectsVolume, -2.0f);
}

// ---- Display

TEST(DisplayItems, ResolutionColourDepthAndQualityBothWays) {
    // Item i maps to resolution index kIndexes[i], and each of those indexes maps back to its
    // item. Any other index shows as item 0. Items past the end give index 11, the last, and items
    // below 0 give index 5, the first. Quality maps both ways between item 0 and stored 1, and
    // between item 1 and stored 0.
    const int32_t kIndexes[] = {5, 7, 8, 10, 11};
    for (int32_t iItem = 0; iItem < 5; ++iItem) {
        EXPECT_EQ(CWinDisplay::ResolutionIndex(iItem), kIndexes[iItem]);
        EXPECT_EQ(CWinDisplay::ResolutionItem(kIndexes[iItem]), iItem);
    }
    for (int32_t iOther : {-1, 0, 4, 6, 9, 12, 100}) EXPECT_EQ(CWinDisplay::ResolutionItem(iOther), 0) << iOther;
    EXPECT_EQ(CWinDisplay::ResolutionIndex(7), 11);
    EXPECT_EQ(CWinDisplay::ResolutionIndex(-2), 5);
    EXPECT_EQ(CWinDisplay::Quality(0), 1);
    EXPECT_EQ(CWinDisplay::Quality(1), 0);
}

// A stored resolution index, colour depth and quality, then the three items the window should show
// for them.
struct OpeningCase {
    int32_t iResolution, iDepth, iQuality;
    int32_t iResolutionItem, iDepthItem, iQualityItem;
};

class DisplayOpeningTest : public OptionWindowsTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(DisplayOpeningTest, TheCarouselsShowTheStoredMode) {
    // Stores the case's mode before Open, because the carousels are filled from the options at
    // load.
    const OpeningCase& kCase = GetParam();
    Options().m_iResolutionIndex = kCase.iResolution;
    Options().m_iColorDepth = kCase.iDepth;
    Options().m_iQuality = kCase.iQuality;
    CWinDisplay* pkDisplay = Open<CWinDisplay>();
    EXPECT_EQ(Item(pkDisplay->GetResolutionCarousel()), kCase.iResolutionItem);
    EXPECT_EQ(Item(pkDisplay->GetColourDepthCarousel()), kCase.iDepthItem);
    EXPECT_EQ(Item(pkDisplay->GetQualityCarousel()), kCase.iQualityItem);
    EXPECT_EQ(pkDisplay->GetWindowControl()->GetFocus(), pkDisplay->GetResolutionCarousel());
    // Opening tries nothing, so the outcome must still be OUTCOME_NONE.
    EXPECT_EQ(pkDisplay->GetOutcome(), CWinDisplay::OUTCOME_NONE);
}

// Stored index 7 shows as item 1 and index 11 as item 4, while the unknown indexes 6, 12 and -3
// show as item 0. Depth 0 shows as item 0, and both 1 and 7 show as item 1. Quality 1 and 2 show
// as item 0, and 0, 3 and -1 show as item 1.
INSTANTIATE_TEST_SUITE_P(StoredModes, DisplayOpeningTest,
                         ::testing::Values(OpeningCase{5, 0, 1, 0, 0, 0}, OpeningCase{7, 1, 2, 1, 1, 0},
                                           OpeningCase{8, 0, 0, 2, 0, 1}, OpeningCase{10, 1, 3, 3, 1, 1},
                                           OpeningCase{11, 7, -1, 4, 1, 1}, OpeningCase{6, 0, 1, 0, 0, 0},
                                           OpeningCase{12, 0, 2, 0, 0, 0}, OpeningCase{-3, 0, 0, 0, 0, 1}));

struct ApplyCase {
    // The case's name, printed by PrintTo and used as the test's name.
    const char* pcName;
    // The carousels' items when accepting.
    int32_t iResolutionItem, iDepthItem, iQualityItem;
    // The codes the check and change hooks return in this case.
    int iCheck, iChange;
    // The popup's text, or -1 for none; the key that answers it (-1: the popup vanishes).
    int32_t iPopupText;
    int iAnswerKey;
    // What follows.
    int32_t iOutcomeAfter;
    // Whether the window has finished, rather than staying open on its carousels.
    bool bClosed;
    // How many times the change hook ran. A count of 2 means the mode was changed back.
    size_t uiChanges;
    // The stored resolution index and colour depth afterwards.
    int32_t iResolutionAfter, iDepthAfter;
    // The renderer's resolution index afterwards.
    int32_t iRendererAfter;
    // The resolution and colour depth items shown afterwards: the mode in effect.
    int32_t iResolutionItemShown, iDepthItemShown;
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const ApplyCase& kCase, std::ostream* pkOut) { *pkOut << kCase.pcName; }

class DisplayApplyTest : public OptionWindowsTest, public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(DisplayApplyTest, TheModeIsTriedKeptOrTakenBackByTheAnswerAndTheCarouselsShowTheModeInEffect) {
    const ApplyCase& kCase = GetParam();
    // Installs the case's codes and empty logs. The window reaches the hooks through the
    // application state.
    g_kScript = RendererScript{kCase.iCheck, kCase.iChange, {}, {}};
    CApplicationState::Get().m_pfnCheckRenderer = CheckScripted;
    CApplicationState::Get().m_pfnChangeRenderer = ChangeScripted;
    // Running at 800x600 in 16 bits, as stored; the last two flags are the application's own.
    CVeskSgRendererSettings& kRunning = game->GetRendererSettings();
    kRunning.m_kVendor = VeskString("Some vendor");
    kRunning.m_iResolution = 7;
    kRunning.m_iDepth = 0;
    kRunning.m_bHardware = true;
    kRunning.m_bFullScreen = true;
    kRunning.m_bStencil = true;
    kRunning.m_ucReserved = 9;
    const CVeskSgRendererSettings kBefore = kRunning;
    Options().m_iResolutionIndex = 7;
    Options().m_iColorDepth = 0;
    Options().m_iQuality = 1;

    // Opens on stored index 7 and depth 0, which are items 1 and 0. The cases that keep those
    // items never call the check hook.
    CWinDisplay* pkDisplay = Open<CWinDisplay>();
    Choose(pkDisplay->GetResolutionCarousel(), kCase.iResolutionItem);
    Choose(pkDisplay->GetColourDepthCarousel(), kCase.iDepthItem);
    Choose(pkDisplay->GetQualityCarousel(), kCase.iQualityItem);
    Tap(kSelect);

    // Quality and the mirror are set at once, whatever follows.
    EXPECT_EQ(Options().m_iQuality, kCase.iQualityItem == 0 ? 1 : 0);
    EXPECT_EQ(IsRearViewMirrorAllowed(), kCase.iQualityItem == 0);

    CWinInfo* pkInfo = menu->GetInfoPopup();
    // With no popup expected, the mode is unchanged, so the check hook was never asked.
    if (kCase.iPopupText < 0) {
        EXPECT_TRUE(g_kScript.kChecked.empty());
        EXPECT_NE(pkDisplay->GetSubState(), CAppStateWindowBase::PopupOpen);
    } else {
        ASSERT_EQ(pkDisplay->GetSubState(), CAppStateWindowBase::PopupOpen);
        EXPECT_EQ(pkDisplay->GetChildState(), pkInfo);
        EXPECT_EQ(pkInfo->GetMode(), CWinInfo::kModeQuestion);
        EXPECT_STREQ(pkInfo->GetInfoLabel()->GetText().GetText(), GetLanguageText(kCase.iPopupText).GetText());
        ASSERT_EQ(g_kScript.kChecked.size(), 1u);
        // The asked settings carry the chosen resolution index and the depth item, with the vendor
        // cleared. The hardware, full-screen and stencil flags and the reserved byte are kept from
        // the running settings.
        const CVeskSgRendererSettings& kAsked = g_kScript.kChecked[0];
        EXPECT_STREQ(kAsked.m_kVendor.GetText(), "");
        EXPECT_EQ(kAsked.m_iResolution, CWinDisplay::ResolutionIndex(kCase.iResolutionItem));
        EXPECT_EQ(kAsked.m_iDepth, kCase.iDepthItem);
        EXPECT_TRUE(kAsked.m_bHardware);
        EXPECT_TRUE(kAsked.m_bFullScreen);
        EXPECT_TRUE(kAsked.m_bStencil);
        EXPECT_EQ(kAsked.m_ucReserved, 9);
        // The window has saved the running settings, so it can change back to them if the player
        // refuses.
        EXPECT_TRUE(pkDisplay->GetPreviousSettings() == kBefore);
        // The popup takes its keys once it has opened.
        Frames(4);
        if (kCase.iAnswerKey >= 0) {
            Tap(kCase.iAnswerKey);
        } else {
            // Removes the popup without any answer, as when it disappears.
            pkDisplay->SetChildState(nullptr);
        }
    }
    Frames(4);
    EXPECT_EQ(pkDisplay->GetOutcome(), kCase.iOutcomeAfter);
    EXPECT_EQ(pkDisplay->IsFinished(), kCase.bClosed);
    if (!kCase.bClosed) {
        EXPECT_EQ(pkDisplay->GetSubState(), CAppStateWindowBase::Active);
    }
    ASSERT_EQ(g_kScript.kChanged.size(), kCase.uiChanges);
    // In the revert case, the second change asks for exactly the settings that were running
    // before.
    if (kCase.uiChanges == 2) {
        EXPECT_TRUE(g_kScript.kChanged[1] == kBefore);
    }
    EXPECT_EQ(Options().m_iResolutionIndex, kCase.iResolutionAfter);
    EXPECT_EQ(Options().m_iColorDepth, kCase.iDepthAfter);
    // The stored mode and the renderer's mode can differ: in PopupVanished the renderer stays on
    // index 5 while the store keeps 7.
    EXPECT_EQ(game->GetRendererSettings().m_iResolution, kCase.iRendererAfter);
    EXPECT_EQ(Item(pkDisplay->GetResolutionCarousel()), kCase.iResolutionItemShown);
    EXPECT_EQ(Item(pkDisplay->GetColourDepthCarousel()), kCase.iDepthItemShown);
    // The quality is applied at accept, whatever becomes of the mode.
    EXPECT_EQ(Item(pkDisplay->GetQualityCarousel()), kCase.iQualityItem);
}

// In ChangedThenKept, items 2 and 1 ask for index 8 and depth 1; Select on popup 3413 stores both
// after one change, and the window closes. In ChangedThenReverted, index 11 is tried and Back
// makes a second change back to 7, leaving the window open on items 1 and 0. A refused check shows
// popup 3412 and makes no change; there, Select leaves outcome 2 and the window open. A failed
// change shows 3412 after one change. In PopupVanished, the renderer keeps index 5 and the window
// shows items 0 and 0, with outcome 1.
INSTANTIATE_TEST_SUITE_P(
    Paths, DisplayApplyTest,
    ::testing::Values(
        ApplyCase{"Unchanged", 1, 0, 1, RENDERER_OK, RENDERER_OK, -1, -1, 0, true, 0, 7, 0, 7, 1, 0},
        ApplyCase{"UnchangedQualityHigh", 1, 0, 0, RENDERER_OK, RENDERER_OK, -1, -1, 0, true, 0, 7, 0, 7, 1, 0},
        ApplyCase{"CheckRefused", 2, 1, 0, RENDERER_BAD_RESOLUTION, RENDERER_OK, 3412, kBack, 0, true, 0, 7, 0, 7, 1, 0},
        ApplyCase{"CheckRefusedAcceptStaysOpen", 2, 0, 1, RENDERER_BAD_DEPTH, RENDERER_OK, 3412, kSelect, 2, false, 0, 7, 0, 7, 1, 0},
        ApplyCase{"ChangeFailed", 2, 0, 1, RENDERER_OK, RENDERER_CREATION_FAILED, 3412, kBack, 0, true, 1, 7, 0, 7, 1, 0},
        ApplyCase{"ChangedThenKept", 2, 1, 0, RENDERER_OK_NOT_HARDWARE, RENDERER_OK, 3413, kSelect, 0, true, 1, 8, 1, 8, 2, 1},
        ApplyCase{"ChangedThenReverted", 4, 1, 1, RENDERER_OK, RENDERER_OK, 3413, kBack, 0, false, 2, 7, 0, 7, 1, 0},
        ApplyCase{"PopupVanished", 0, 0, 1, RENDERER_OK, RENDERER_OK, 3413, -1, 1, false, 1, 7, 0, 5, 0, 0}),
    [](const ::testing::TestParamInfo<ApplyCase>& kInfo) { return std::string(kInfo.param.pcName); });

// Back neither checks the mode nor stores quality. Item 1 would have stored quality 0, so the
// stored 1 must remain.
TEST_F(OptionWindowsTest, DisplayBackClosesWithoutTryingOrStoring) {
    CApplicationState::Get().m_pfnCheckRenderer = CheckScripted;
    CApplicationState::Get().m_pfnChangeRenderer = ChangeScripted;
    g_kScript = RendererScript{};
    Options().m_iQuality = 1;
    CWinDisplay* pkDisplay = Open<CWinDisplay>();
    Choose(pkDisplay->GetResolutionCarousel(), 3);
    Choose(pkDisplay->GetQualityCarousel(), 1);
    sound->m_kLog.clear();
    Tap(kBack);
    Frames(4);
    EXPECT_TRUE(pkDisplay->IsFinished());
    EXPECT_TRUE(g_kScript.kChecked.empty());
    EXPECT_EQ(Options().m_iQuality, 1);
    EXPECT_EQ(Count("PlayOneShot Cancel"), 1);
}

// ---- The display mode changed on the OpenGL device

// The running renderer as the application holds it: an offscreen OpenGL device of the mode's
// size, replaced whole by a change as the application replaces its renderer.
class DisplayShotTest : public OptionWindowsTest {
protected:
    // The fixture now running. ChangeDevice is a plain function pointer, so it reaches the device
    // through this pointer. SetUp sets it and TearDown clears it. When it is null, ChangeDevice
    // returns RENDERER_CREATION_FAILED.
    static DisplayShotTest* ms_pkRunning;

    // Every test starts on a running device at index 7, depth 1, the 800x600 mode the tests below
    // open on.
    void SetUp() override {
        OptionWindowsTest::SetUp();
        ms_pkRunning = this;
        CVeskSgRendererSettings kStart;
        kStart.m_iResolution = 7;
        kStart.m_iDepth = 1;
        ASSERT_EQ(Switch(kStart), RENDERER_OK);
    }
    void TearDown() override {
        // The window and menu are released before the device stops, and only after that is the
        // base fixture torn down.
        window.Release();
        menu.Release();
        StopDevice();
        ms_pkRunning = nullptr;
        OptionWindowsTest::TearDown();
    }
    void StopDevice() {
        // Unhooks the cameras and the application from the renderer before the device stops.
        SgCamera::SetRendererOfAllCameras(nullptr);
        game->UseRenderer(nullptr);
        if (m_pkDevice) m_pkDevice->Stop();
        m_pkDevice.reset();
    }
    // The device of the settings' size takes the old one's place.
    int Switch(const CVeskSgRendererSettings& kSettings) {
        int iWidth = 0;
        int iHeight = 0;
        // An index GetResolution does not know gives RENDERER_BAD_RESOLUTION and leaves the
        // running device untouched.
        if (!CVeskSgRendererSettings::GetResolution(kSettings.m_iResolution, iWidth, iHeight)) return RENDERER_BAD_RESOLUTION;
        StopDevice();
        // Replaces the whole device at the new size, as the application replaces its renderer
        // rather than resizing it.
        m_pkDevice = std::make_unique<OffscreenGL>(iWidth, iHeight);
        SgDX7Renderer* pkRenderer = m_pkDevice->Start();
        if (!pkRenderer) return RENDERER_CREATION_FAILED;
        game->UseRenderer(pkRenderer);
        SgCamera::SetRendererOfAllCameras(pkRenderer);
        // Only a started device makes the settings and size the running ones. CountLit and
        // DeviceShot use m_iWidth and m_iHeight.
        game->GetRendererSettings() = kSettings;
        m_iWidth = iWidth;
        m_iHeight = iHeight;
        return RENDERER_OK;
    }
    static int CheckAny(CVeskSgApplication&, CVeskSgRendererSettings&) { return RENDERER_OK; }
    static int ChangeDevice(CVeskSgApplication&, const CVeskSgRendererSettings& kSettings) {
        return ms_pkRunning ? ms_pkRunning->Switch(kSettings) : RENDERER_CREATION_FAILED;
    }
    // The menu's frame on black at the device's size.
    void DeviceShot(MenuShot::Picture& kPicture) {
        // A frame with no elapsed time settles the scene. Then the back buffer is cleared to black
        // and the menu's two render passes are drawn before the pixels are read back.
        Frame(0.0f);
        auto* pkRenderer = static_cast<SgDX7Renderer*>(m_pkDevice->Renderer());
        pkRenderer->SetBackgroundColor(SgColor(0.0f, 0.0f, 0.0f));
        ASSERT_TRUE(pkRenderer->ClearBuffer(nullptr, SgRenderer::CLEAR_BACKBUFFER | SgRenderer::CLEAR_ZBUFFER));
        menu->Render(0);
        menu->Render(1);
        ASSERT_TRUE(ReadBackBuffer(pkRenderer, m_iWidth, m_iHeight, kPicture));
    }
    // Lit pixels inside the control's box at the device's size, and outside it.
    void CountLit(CVeskMenuControl* pkControl, int& iInside, int& iOutside) {
        MenuShot::Picture kPicture;
        ASSERT_NO_FATAL_FAILURE(DeviceShot(kPicture));
        // The box comes from the control's quad, projected through the window's current camera at
        // the device's size. So after a switch, the same control is measured at its new place.
        CAppMenuWindow* pkWindowControl = window->GetWindowControl();
        CVeskSgCamera* pkCamera = pkWindowControl->GetCameras().GetCurrent();
        ASSERT_NE(pkCamera, nullptr);
        const MenuShot::Rect kBox =
            MenuShot::ScreenBox(MenuShot::FindQuad(pkControl->GetSceneNode()), pkCamera->GetCamera(), m_iWidth, m_iHeight);
        ASSERT_FALSE(kBox.IsEmpty());
        iInside = iOutside = 0;
        // The picture is read row by row, so pixel (x, y) is at y * width + x. Each non-zero pixel
        // counts as inside or outside the box.
        for (int y = 0; y < m_iHeight; ++y)
            for (int x = 0; x < m_iWidth; ++x)
                if (kPicture[static_cast<size_t>(y * m_iWidth + x)] != 0) ++(kBox.Contains(x, y) ? iInside : iOutside);
    }

    std::unique_ptr<OffscreenGL> m_pkDevice;
    int m_iWidth = 0;
    int m_iHeight = 0;
};

DisplayShotTest* DisplayShotTest::ms_pkRunning = nullptr;

TEST_F(DisplayShotTest, AChangeTo1024x768DrawsTheWindowAtTheNewSizeAndARevertGoesBack) {
    // Every mode passes the check, and a change really swaps the offscreen device.
    CApplicationState::Get().m_pfnCheckRenderer = CheckAny;
    CApplicationState::Get().m_pfnChangeRenderer = ChangeDevice;
    Options().m_iResolutionIndex = 7;
    Options().m_iColorDepth = 1;
    CWinDisplay* pkDisplay = Open<CWinDisplay>();
    CVeskMenuControlCarouselText* pkResolution = pkDisplay->GetResolutionCarousel();
    int iInside = 0;
    int iOutside = 0;
    ASSERT_NO_FATAL_FAILURE(CountLit(pkResolution, iInside, iOutside));
    // More than 20 lit pixels in the box show that the carousel's text is drawn there.
    EXPECT_GT(iInside, 20) << "800x600 before";

    // Item 2 is index 8. On accept the device is switched to 1024x768 before the popup asks.
    Choose(pkResolution, 2);
    Tap(kSelect);
    ASSERT_EQ(pkDisplay->GetSubState(), CAppStateWindowBase::PopupOpen);
    ASSERT_EQ(m_iWidth, 1024);
    ASSERT_EQ(m_iHeight, 768);
    EXPECT_EQ(game->GetRendererSettings().m_iResolution, 8);
    // The next frame: the window's glyphs on the new device, in the carousel's box there.
    ASSERT_NO_FATAL_FAILURE(CountLit(pkResolution, iInside, iOutside));
    EXPECT_GT(iInside, 20) << "1024x768";
    EXPECT_GT(iOutside, 0) << "the popup and the other carousels";

    // The frames let the popup take its keys. Back then changes the device back to 800x600 and
    // leaves the window open.
    Frames(4);
    Tap(kBack);
    Frames(2);
    EXPECT_EQ(pkDisplay->GetSubState(), CAppStateWindowBase::Active);
    ASSERT_EQ(m_iWidth, 800);
    EXPECT_EQ(game->GetRendererSettings().m_iResolution, 7);
    EXPECT_EQ(Options().m_iResolutionIndex, 7);
    EXPECT_EQ(Item(pkResolution), 1) << "the carousel back on 800x600";
    ASSERT_NO_FATAL_FAILURE(CountLit(pkResolution, iInside, iOutside));
    EXPECT_GT(iInside, 20) << "800x600 after the revert";
}

// ---- Controller

TEST(ControllerPresetIds, TypePresetAndControllerGiveTheIdAndBack) {
    // For type 0 the Id is 1 + preset + 3 * controller, so preset 1 of controller 1 is 5. For
    // types 1 and 2 the controller has no effect: the Ids are 7..9 and 10..12. Type 3 gives
    // 19..21.
    const struct {
        int32_t iType, iPreset, iController, iId;
    } kRows[] = {
        {0, 0, 0, 1},  {0, 1, 0, 2},  {0, 2, 0, 3},  {0, 0, 1, 4},  {0, 1, 1, 5},  {0, 2, 1, 6},
        {1, 0, 0, 7},  {1, 1, 1, 8},  {1, 2, 0, 9},  {2, 0, 1, 10}, {2, 1, 0, 11}, {2, 2, 1, 12},
        {3, 0, 0, 19}, {3, 1, 1, 20}, {3, 2, 0, 21},
    };
    for (const auto& kRow : kRows) {
        SCOPED_TRACE(kRow.iId);
        EXPECT_EQ(CWinControllerPC::PresetId(kRow.iType, kRow.iPreset, kRow.iController), kRow.iId);
        // Turns the Id back into the type and preset items. The controller cannot be recovered
        // from the Id.
        const CWinControllerPC::Items kItems = CWinControllerPC::PresetItems(kRow.iId);
        // The first keyboard preset of each controller shows as (0, 0) like every unknown Id.
        EXPECT_EQ(kItems.m_iType, kRow.iType);
        EXPECT_EQ(kItems.m_iPreset, kRow.iPreset);
    }
    // Ids 1 and 4 are the first keyboard presets. Ids 0, -1, 13, 18, 22 and 100 are unknown. All
    // of them show as type 0, preset 0.
    for (int32_t iId : {1, 4, 0, -1, 13, 18, 22, 100}) {
        SCOPED_TRACE(iId);
        EXPECT_EQ(CWinControllerPC::PresetItems(iId).m_iType, 0);
        EXPECT_EQ(CWinControllerPC::PresetItems(iId).m_iPreset, 0);
    }
}

// A layout whose Q key gives 'a', as a French keyboard's does; the others as the US layout.
int AzertyQ(int iScanCode) { return iScanCode == 0x10 ? 'a' : Win32UsKeyboardLayout(iScanCode); }

// Looks up a key's code by its name in the key Id table, so the rows do not depend on the code
// values.
int32_t KeyCode(const char* pcName) {
    return CTKeyboardIDPairList()->FindValueByName(pcName);
}

TEST_F(OptionWindowsTest, KeyNamesComeFromTheTableTheLayoutOrNothing) {
    // Installs the test's layout, then clears the flag so the keyboard reads this layout on its
    // next name.
    Win32SetKeyboardLayoutLookup(&AzertyQ);
    // The keyboard asks for the layout once: this test's, from now on.
    CVeskInputState::Get().m_bLayoutRead = false;
    // KeyName needs the keyboard device, so the game's keyboard must be one.
    auto* pkKeyboard = dynamic_cast<CVeskKeyboardDevice*>(game->GetKeyboard());
    ASSERT_NE(pkKeyboard, nullptr);
    // For keys (type 0), codes 0, 27, 94 and 13 are named from language texts. Other codes take
    // the layout's character, upper-cased, so 'a' gives "A". A key with no character, or code 500,
    // gives an empty name. Buttons (types 1 to 3) are named by text 33107 plus the button: 3 gives
    // 33110 and 38 gives 33145. Button 39 and button -1 give empty names.
    const struct {
        const char* pcName;
        int32_t iType, iCode;
        VeskString kName;
    } kRows[] = {
        {"escape", 0, 0, GetLanguageText(33001)},
        {"return", 0, 27, GetLanguageText(33054)},
        {"up", 0, 94, GetLanguageText(33095)},
        {"backspace", 0, 13, GetLanguageText(33048)},
        {"a letter of the layout", 0, KeyCode("KEYB_Q"), VeskString("A")},
        {"a digit", 0, KeyCode("KEYB_7"), VeskString("7")},
        {"no character", 0, KeyCode("KEYB_F1"), VeskString("")},
        {"beyond the keys", 0, 500, VeskString("")},
        {"button 0", 1, 0, GetLanguageText(33107)},
        {"button 3", 2, 3, GetLanguageText(33110)},
        {"button 38", 3, 38, GetLanguageText(33145)},
        {"button 39", 1, 39, VeskString("")},
        {"button -1", 1, -1, VeskString("")},
    };
    for (const auto& kRow : kRows) {
        SCOPED_TRACE(kRow.pcName);
        EXPECT_STREQ(CWinControllerPC::KeyName(kRow.iType, kRow.iCode, pkKeyboard).GetText(), kRow.kName.GetText());
    }
    // The return key's text is not empty, so that row checks a real name.
    EXPECT_STRNE(GetLanguageText(33054).GetText(), "");
    // Without a keyboard only the table names keys.
    EXPECT_STREQ(CWinControllerPC::KeyName(0, KeyCode("KEYB_Q"), nullptr).GetText(), "");
    EXPECT_STREQ(CWinControllerPC::KeyName(0, 0, nullptr).GetText(), GetLanguageText(33001).GetText());
}

class ControllerWindowTest : public OptionWindowsTest {
protected:
    // The database's Preset table read from the text, or from the demo data's file.
    static void LoadPresets(const char* pcText = nullptr) {
        // The table must be empty before loading, because each test loads it once. It is read from
        // the given text through a fake file, or from the demo data's Common/Preset.ini.
        CFixedTable* pkTable = CAppDataManager::Get().GetDatabase().GetPresetTable();
        ASSERT_NE(pkTable, nullptr);
        ASSERT_EQ(pkTable->GetRecordCount(), 0);
        if (pcText) {
            const CVeskRCPtr<CVeskIniFile> spFile = new CVeskIniFakeFile("Preset.ini", pcText);
            pkTable->Load(*spFile);
        } else {
            CVeskIniFile* pkFile = CVeskIniFileSystem::GetDefault()->GetFile(CVeskSgApplication::DataPath("Common", "Preset.ini"));
            ASSERT_NE(pkFile, nullptr);
            pkTable->Load(*pkFile);
        }
    }
    CWinControllerPC* OpenFor(int32_t iController) {
        // The controller index is set before Load, so the window opens on that controller's stored
        // preset.
        StartMenu(true);
        auto* pkWindow = new CWinControllerPC(menu.Get());
        pkWindow->SetControllerIndex(iController);
        window = pkWindow;
        pkWindow->Load();
        ShowControls(pkWindow);
        Show(pkWindow);
        return pkWindow;
    }
    static Lines Rows(const CWinControllerPC* pkWindow) {
        // One label text per row, kRowCount rows, in the order of the nine actions.
        Lines kRows;
        for (int iRow = 0; iRow < CWinControllerPC::kRowCount; ++iRow)
            kRows.push_back(pkWindow->GetRowLabel(iRow)->GetText().GetText());
        return kRows;
    }
    static std::string Text(int32_t iId) { return GetLanguageText(iId).GetText(); }
    // Every preset record of the table without bindings.
    static void ExpectNoBindingsKept() {
        CFixedTable* pkTable = CAppDataManager::Get().GetDatabase().GetPresetTable();
        ASSERT_NE(pkTable, nullptr);
        // Reading a preset's keys must leave no bindings in any record of the table.
        for (int i = 0; i < pkTable->GetRecordCount(); ++i) {
            CVeskRCPtr<CFixedRecord> spRecord;
            pkTable->GetRecordAt(spRecord, i);
            auto* pkPreset = dynamic_cast<CPreset*>(spRecord.Get());
            ASSERT_NE(pkPreset, nullptr);
            EXPECT_EQ(pkPreset->GetBindingCount(), 0) << pkPreset->GetId();
        }
    }
};

// Nine empty rows, one for each action, shown when a preset's keys cannot be read.
const Lines kEmptyRows(9, "");

TEST_F(ControllerWindowTest, TheDemoPresetsShowTheirKeysAndButtonsAndKeepNoBindings) {
    Win32SetKeyboardLayoutLookup(&Win32UsKeyboardLayout);
    CVeskInputState::Get().m_bLayoutRead = false;
    ASSERT_NO_FATAL_FAILURE(LoadPresets());
    // Id 1 is type 0, preset 0 for controller 0.
    Options().m_iPresetPlayer1 = 1;
    CWinControllerPC* pkWindow = OpenFor(0);
    // Throttle, brake, turbo, camera, horn, left, right, respawn, pause.
    const Lines kDemoKeys = {Text(33095), Text(33100), Text(33053), "C", "H", Text(33097), Text(33098), "R", Text(33001)};
    EXPECT_EQ(Rows(pkWindow), kDemoKeys);
    ExpectNoBindingsKept();
    const struct {
        int32_t iType, iPreset;
        Lines kRows;
    } kPresets[] = {
        {0, 1, {Text(33095), Text(33100), Text(33054), "1", Text(33052), Text(33097), Text(33098), Text(33048), Text(33001)}},
        {0, 2, {"I", "K", "N", "V", "M", "J", "L", "B", "P"}},
        // BUTTON1 is joystick key 7.
        {1, 0, {Text(33114), Text(33115), Text(33116), Text(33117), Text(33118), Text(33119), Text(33120), Text(33121), Text(33122)}},
        {2, 0, {Text(33115), Text(33116), Text(33117), Text(33118), Text(33119), Text(33120), Text(33121), Text(33122), Text(33123)}},
        {3, 0, {Text(33124), Text(33125), Text(33126), Text(33127), Text(33128), Text(33129), Text(33130), Text(33131), Text(33132)}},
        // Pad presets the table lacks.
        {1, 1, kEmptyRows},
        {3, 2, kEmptyRows},
        {0, 0, kDemoKeys},
    };
    for (const auto& kPreset : kPresets) {
        SCOPED_TRACE(std::to_string(kPreset.iType) + "/" + std::to_string(kPreset.iPreset));
        // The type is chosen before the preset, and the rows are those of the pair's Id. The
        // sensitivity carousel is visible only for types other than 0.
        Choose(pkWindow->GetTypesCarousel(), kPreset.iType);
        Choose(pkWindow->GetPresetsCarousel(), kPreset.iPreset);
        EXPECT_EQ(Rows(pkWindow), kPreset.kRows);
        EXPECT_EQ(pkWindow->GetSensitivityCarousel()->GetVisibleProperty()->Get(2), kPreset.iType != 0);
        ExpectNoBindingsKept();
    }
}

TEST_F(ControllerWindowTest, OpensOnTheStoredPresetOfTheController) {
    // Controller 1 reads m_iPresetPlayer2. Id 20 is type 3, preset 1, and the sensitivity 0.34
    // shows as item 3.
    Options().m_iPresetPlayer1 = 2;
    Options().m_iPresetPlayer2 = 20;
    Options().m_fSensitivity = 0.34f;
    ASSERT_NO_FATAL_FAILURE(LoadPresets());
    CWinControllerPC* pkWindow = OpenFor(1);
    // The label's text is 2430 for controller 1 and 2429 for controller 0.
    EXPECT_EQ(pkWindow->GetControllsLabel()->GetTextIDProperty()->Get(2), 2430);
    EXPECT_EQ(Item(pkWindow->GetTypesCarousel()), 3);
    EXPECT_EQ(Item(pkWindow->GetPresetsCarousel()), 1);
    EXPECT_EQ(Item(pkWindow->GetSensitivityCarousel()), 3);
    EXPECT_TRUE(pkWindow->GetSensitivityCarousel()->GetVisibleProperty()->Get(2));
    // Focus starts on the presets carousel.
    EXPECT_EQ(pkWindow->GetWindowControl()->GetFocus(), pkWindow->GetPresetsCarousel());
    EXPECT_EQ(pkWindow->GetCurrentPresetId(), 20);
    // Record 20 is not in the table.
    EXPECT_EQ(Rows(pkWindow), kEmptyRows);
}

TEST_F(ControllerWindowTest, SelectStoresThePresetOfItsControllerAndTheSensitivity) {
    ASSERT_NO_FATAL_FAILURE(LoadPresets());
    // Each controller gets a fresh menu and window. The end of the loop stops the menu and
    // releases both before the next OpenFor.
    for (int32_t iController : {0, 1}) {
        SCOPED_TRACE(iController);
        Options().m_iPresetPlayer1 = 1;
        Options().m_iPresetPlayer2 = 4;
        Options().m_fSensitivity = 0.5f;
        CWinControllerPC* pkWindow = OpenFor(iController);
        EXPECT_EQ(pkWindow->GetControllsLabel()->GetTextIDProperty()->Get(2), iController == 0 ? 2429 : 2430);
        EXPECT_FALSE(pkWindow->GetSensitivityCarousel()->GetVisibleProperty()->Get(2));
        // Type 0, preset 2 is Id 3 for controller 0 and Id 6 for controller 1. Only that
        // controller's option changes. Sensitivity item 8 is stored as 0.8.
        Choose(pkWindow->GetPresetsCarousel(), 2);
        Choose(pkWindow->GetSensitivityCarousel(), 8);
        sound->m_kLog.clear();
        Tap(kSelect);
        Frames(4);
        EXPECT_TRUE(pkWindow->IsFinished());
        EXPECT_EQ(Count("PlayOneShot Confirm"), 1);
        EXPECT_EQ(Options().m_iPresetPlayer1, iController == 0 ? 3 : 1);
        EXPECT_EQ(Options().m_iPresetPlayer2, iController == 1 ? 6 : 4);
        EXPECT_FLOAT_EQ(Options().m_fSensitivity, 0.8f);
        menu->Stop();
        window.Release();
        menu.Release();
    }
}

TEST_F(ControllerWindowTest, BackStoresNothing) {
    // Id 13 is unknown, so the window opens on type 0, preset 0.
    Options().m_iPresetPlayer1 = 13;
    CWinControllerPC* pkWindow = OpenFor(0);
    EXPECT_EQ(Item(pkWindow->GetTypesCarousel()), 0);
    EXPECT_EQ(Item(pkWindow->GetPresetsCarousel()), 0);
    Choose(pkWindow->GetTypesCarousel(), 2);
    Tap(kBack);
    Frames(4);
    EXPECT_TRUE(pkWindow->IsFinished());
    // Back leaves the unknown Id stored, although the window showed other items.
    EXPECT_EQ(Options().m_iPresetPlayer1, 13);
}

TEST_F(ControllerWindowTest, AnEmptyTableShowsEmptyRowsAndKeepsTheStoredId) {
    // A table that declares no presets at all.
    ASSERT_NO_FATAL_FAILURE(LoadPresets("[Preset]\r\nPresetCount=0\r\n"));
    Options().m_iPresetPlayer1 = 2;
    CWinControllerPC* pkWindow = OpenFor(0);
    EXPECT_EQ(Rows(pkWindow), kEmptyRows);
    // Choosing a type only shows rows. The stored Id stays 2.
    Choose(pkWindow->GetTypesCarousel(), 1);
    EXPECT_EQ(Rows(pkWindow), kEmptyRows);
    EXPECT_EQ(Options().m_iPresetPlayer1, 2);
}

TEST_F(ControllerWindowTest, AMissingRecordAMissingFileAndADamagedFileShowEmptyRows) {
    // No record 1; record 2's file is missing, record 3's damaged, record 4 good but for another
    // Id than the window asks for first.
    ASSERT_TRUE(WriteWholeFile(data / "data/Common/Bad.ini", std::string("\0\xff[[[=\r\nThrottle", 16)));
    ASSERT_NO_FATAL_FAILURE(LoadPresets(
        "[Preset]\r\nPresetCount=3\r\n"
        "[Preset0]\r\nId=4\r\nVirtualDeviceId=1\r\nPresetName=DemoKeys\r\nPresetIniFileName=DemoKeys.ini\r\n"
        "[Preset1]\r\nId=2\r\nVirtualDeviceId=1\r\nPresetName=Gone\r\nPresetIniFileName=Gone.ini\r\n"
        "[Preset2]\r\nId=3\r\nVirtualDeviceId=1\r\nPresetName=Bad\r\nPresetIniFileName=Bad.ini\r\n"));
    // Id 1 is looked up first. It has no record, so no other record's keys should be shown in its
    // place.
    Options().m_iPresetPlayer1 = 1;
    CWinControllerPC* pkWindow = OpenFor(0);
    // Record 1 is missing: not the first record's keys.
    EXPECT_EQ(Rows(pkWindow), kEmptyRows);
    // Presets 1 and 2 are Ids 2 and 3: the record whose file is missing and the record whose file
    // is damaged.
    for (int32_t iPreset : {1, 2}) {
        Choose(pkWindow->GetPresetsCarousel(), iPreset);
        EXPECT_EQ(Rows(pkWindow), kEmptyRows) << iPreset;
    }
    // Choosing presets only shows rows. The store keeps Id 1, and no record keeps bindings.
    EXPECT_EQ(Options().m_iPresetPlayer1, 1);
    ExpectNoBindingsKept();
}

}  // namespace OptionWindowsTestFile
