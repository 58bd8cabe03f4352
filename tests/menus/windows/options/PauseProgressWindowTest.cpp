// The pause window over a race and the progress window with its reset, on the kit's scenes in the
// game over the demo data, with scripted keys, the recording sound engine and a scripted or the
// real memory card.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskMemoryCardManager.h"
#include "game/gamedata/CAppDataManager.h"
#include "menus/CAppMenuActionHandler.h"
#include "menus/MenuText.h"
#include "menus/windows/CWinMemoryCard.h"
#include "menus/windows/CWinYesNo.h"
#include "menus/windows/options/CWinPause.h"
#include "menus/windows/options/CWinProgress.h"
#include "tests/menus/MenuStateFixture.h"
#include "tests/menus/windows/MemoryCardTestSupport.h"
#include "tests/support/TempDir.h"

namespace PauseProgressWindowTestFile {

using MemoryCardTest::FakeCard;
using Lines = std::vector<std::string>;

class OptionWindowTest : public MenuStateTest::WindowTest {
protected:
    // The table-driven tests call this again for each case, after the previous case has released
    // its window and menu.
    void Start() { StartMenu(true); }
    void SetUp() override {
        MenuStateTest::SetUp();
        // Later tests expect GetSavingFlag() to be 1 again after a reset has run, so 1 is the
        // value a window must leave behind.
        CAppDataManager::Get().GetMenuData().SetSavingFlag(1);
        CAppDataManager::Get().GetLeagueData().m_iRunMode = 0;
        CAppGameDataOptions& kOptions = Options();
        // These volumes give carousel items 3 and 8 in the pause test, and NoChangesNothing
        // expects music to still read 0.3 after a declined reset.
        kOptions.m_fMusicVolume = 0.3f;
        kOptions.m_fEffectsVolume = 0.8f;
        // Both memory-card message times are set to 0.1 in the application ini before the menu
        // starts; the reset tests step frame by frame through the memory-card window's messages.
        CVeskIniSection* pkSection = game->GetApplicationIni()->GetOrAddSection("MemoryCardPC");
        pkSection->GetOrAddFloatEntry("MessageTime", 0.1f, 2);
        pkSection->GetOrAddFloatEntry("ActionMessageTime", 0.1f, 2);
    }
    void TearDown() override {
        // The base teardown runs first, so the windows are gone before the memory-card manager is
        // shut down.
        WindowTest::TearDown();
        CVeskMemoryCardManager::Shutdown();
        CAppDataManager::Get().GetLeagueData().m_iRunMode = 0;
        // Undoes the completion, play time and track locks that the progress tests change.
        CAppDataManager::Get().GetGameData().Reset();
        CAppDataManager::Get().GetMenuData().SetSavingFlag(1);
    }
    static CAppGameDataOptions& Options() { return CAppDataManager::Get().GetGameData().GetOptions(); }
    // The one-shot sounds but the focus moves.
    Lines Sounds() const {
        Lines kSounds;
        // rfind with position 0 is a prefix test. Focus sounds are dropped, so expected lists hold
        // only the sound of the action itself, not the one from the focus move in Press.
        for (const std::string& kLine : sound->m_kLog)
            if (kLine.rfind("PlayOneShot", 0) == 0 && kLine != "PlayOneShot Focus") kSounds.push_back(kLine);
        return kSounds;
    }
    CWinYesNo* Popup() const { return dynamic_cast<CWinYesNo*>(window->GetChildState()); }
    std::string PopupText() const {
        CWinYesNo* pkPopup = Popup();
        return pkPopup && pkPopup->GetInfoLabel() ? pkPopup->GetInfoLabel()->GetText().GetText() : "<none>";
    }
    // The popup answered with the answer (2 yes, 3 no) and closed.
    void Answer(int iAnswer) {
        // Two frames before setting the result let the popup run first. Two frames after give the
        // owning window time to take the answer before the caller checks results.
        CWinYesNo* pkPopup = Popup();
        ASSERT_NE(pkPopup, nullptr);
        Frames(2);
        pkPopup->SetResult(iAnswer);
        pkPopup->Close();
        Frames(2);
    }
    // The volume last set on the group; -1 when none was.
    float Group(const char* pcGroup) const {
        const std::string kStart = std::string("SetGroupVolume ") + pcGroup + " ";
        float fVolume = -1.0f;
        // The whole log is scanned and the last match wins. For example, "SetGroupVolume MUSIC
        // 0.3" followed by "SetGroupVolume MUSIC 0.4" gives 0.4; stof parses the text after the
        // prefix.
        for (const std::string& kLine : sound->m_kLog)
            if (kLine.rfind(kStart, 0) == 0) fVolume = std::stof(kLine.substr(kStart.size()));
        return fVolume;
    }
};

// ---- Pause

class PauseWindowTest : public OptionWindowTest {
protected:
    // static_cast is used because every pause test opens a CWinPause into window.
    CWinPause* Pause() const { return static_cast<CWinPause*>(window.Get()); }
    // The button pressed with MenuSelect.
    void Press(CWinPause::Field eButton) {
        // Focus is set directly and one frame runs so the window takes it before Return is tapped;
        // this keeps the test independent of the button order in the scene.
        Pause()->GetButton(eButton)->SetFocus(true);
        Frame();
        Tap(CAppMenuActionHandler::kKeyReturn);
    }
};

// Each case is a sequence of presses on one open window. A "no" answer leaves the window open, so
// the next step checks that it still works and that the new press replaces the result.
TEST_F(PauseWindowTest, ButtonsQuestionsAndAnswers) {
    struct Step {
        CWinPause::Field eButton;
        // The answer is passed to Answer only when pcQuestion is set.
        int iAnswer;  // 0 none, 2 yes, 3 no
        // Expected from both GetPauseResult and GetWindowResult after the step; in a "no" step the
        // result is already set although the window stays open.
        int32_t iResult;
        bool bClosed;
        // A language text ID written as a string and compared through GetLanguageText; nullptr
        // means the press opens no popup.
        const char* pcQuestion;
    };
    const struct {
        const char* pcWhat;
        int32_t iRunMode;
        std::vector<Step> kSteps;
    } akCases[] = {
        {"resume", 0, {{CWinPause::BTN_RESUME, 0, 1, true, nullptr}}},
        {"restart, yes", 0, {{CWinPause::BTN_RESTART, 2, 2, true, "3108"}}},
        {"exit, yes", 0, {{CWinPause::BTN_EXIT, 2, 3, true, "3110"}}},
        {"exit in a league, yes", 1, {{CWinPause::BTN_EXIT, 2, 3, true, "3113"}}},
        {"restart, no, then resume", 0,
         {{CWinPause::BTN_RESTART, 3, 2, false, "3108"}, {CWinPause::BTN_RESUME, 0, 1, true, nullptr}}},
        {"exit, no, then restart, yes", 0,
         {{CWinPause::BTN_EXIT, 3, 3, false, "3110"}, {CWinPause::BTN_RESTART, 2, 2, true, "3108"}}},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        // The run mode is set before Start and Open so the window sees it when it is built. In the
        // league case (run mode 1), exit asks 3113 instead of 3110.
        CAppDataManager::Get().GetLeagueData().m_iRunMode = kCase.iRunMode;
        Start();
        ASSERT_NO_FATAL_FAILURE(Open(new CWinPause(menu.Get())));
        for (const Step& kStep : kCase.kSteps) {
            // Cleared per step so Sounds() holds only this press's sounds, which must be a single
            // Confirm.
            sound->m_kLog.clear();
            Press(kStep.eButton);
            EXPECT_EQ(Sounds(), (Lines{"PlayOneShot Confirm"}));
            if (kStep.pcQuestion) {
                ASSERT_EQ(window->GetSubState(), CAppStateWindowBase::PopupOpen);
                EXPECT_EQ(PopupText(), GetLanguageText(std::stoi(kStep.pcQuestion)).GetText());
                ASSERT_NO_FATAL_FAILURE(Answer(kStep.iAnswer));
            }
            // Three frames let a closing window reach IsFinished before it is checked.
            Frames(3);
            EXPECT_EQ(Pause()->GetPauseResult(), kStep.iResult);
            EXPECT_EQ(window->GetWindowResult(), kStep.iResult);
            EXPECT_EQ(window->IsFinished(), kStep.bClosed);
        }
        // Releasing both lets the next case's Start and Open build a fresh menu under the new run
        // mode.
        window.Release();
        menu.Release();
    }
}

TEST_F(PauseWindowTest, TheStoredVolumesShowAndEachChangeIsStoredAndAppliedAtOnce) {
    Start();
    ASSERT_NO_FATAL_FAILURE(Open(new CWinPause(menu.Get())));
    // The stored 0.3 and 0.8 map to items 3 and 8. Both the current item and the text the carousel
    // shows are checked.
    EXPECT_EQ(Pause()->GetMusicCarousel()->GetCurrentItemProperty()->Get(2), 3);
    EXPECT_EQ(Pause()->GetSoundCarousel()->GetCurrentItemProperty()->Get(2), 8);
    EXPECT_EQ(::MenuStateTest::ShownItem(Pause()->GetMusicCarousel()), 3);
    EXPECT_EQ(::MenuStateTest::ShownItem(Pause()->GetSoundCarousel()), 8);
    // Showing them stores nothing new and applies them.
    EXPECT_FLOAT_EQ(Options().m_fMusicVolume, 0.3f);
    // Opening the window must not write the options back with other values.
    EXPECT_FLOAT_EQ(Options().m_fEffectsVolume, 0.8f);
    EXPECT_FLOAT_EQ(Group("MUSIC"), 0.3f);
    EXPECT_FLOAT_EQ(Group("SFX"), 0.8f);
    // Resume holds the focus on opening, so the music carousel is focused explicitly below.
    EXPECT_EQ(window->GetWindowControl()->GetFocus(), Pause()->GetButton(CWinPause::BTN_RESUME));

    sound->m_kLog.clear();
    Pause()->GetMusicCarousel()->SetFocus(true);
    Frame();
    // Right moves music from item 3 to 4, giving 0.4. It is stored in the options and set on the
    // MUSIC group in the same step, and effects stay at 0.8.
    Tap(CAppMenuActionHandler::kKeyRight);
    Frames(2);
    EXPECT_FLOAT_EQ(Options().m_fMusicVolume, 0.4f);
    EXPECT_FLOAT_EQ(Group("MUSIC"), 0.4f);
    EXPECT_FLOAT_EQ(Options().m_fEffectsVolume, 0.8f);
    EXPECT_EQ(Sounds(), (Lines{"PlayOneShot Selection"}));

    Pause()->GetSoundCarousel()->SetFocus(true);
    Frame();
    // Left moves effects from item 8 to 7, giving 0.7 on the SFX group, while music keeps the 0.4
    // set above.
    Tap(CAppMenuActionHandler::kKeyLeft);
    Frames(2);
    EXPECT_FLOAT_EQ(Options().m_fEffectsVolume, 0.7f);
    EXPECT_FLOAT_EQ(Group("SFX"), 0.7f);
    EXPECT_FLOAT_EQ(Options().m_fMusicVolume, 0.4f);
    // Volume changes never end the pause window.
    EXPECT_FALSE(window->IsFinished());
}

TEST_F(PauseWindowTest, TheExitLabelNamesALeagueRun) {
    // Run modes 0 and 2 test the ternary below: any non-zero run mode gives label text 3104, zero
    // gives 3103.
    for (const int32_t iRunMode : {0, 2}) {
        CAppDataManager::Get().GetLeagueData().m_iRunMode = iRunMode;
        Start();
        ASSERT_NO_FATAL_FAILURE(Open(new CWinPause(menu.Get())));
        EXPECT_EQ(Pause()->GetExitLabel()->GetTextIDProperty()->Get(2), iRunMode ? 3104 : 3103);
        window.Release();
        menu.Release();
    }
}

TEST(PauseVolumes, ItemsAndVolumes) {
    const struct {
        float fVolume;
        int32_t iItem;
    } akCases[] = {{0.0f, 0}, {0.04f, 0}, {0.05f, 1}, {0.3f, 3}, {1.0f, 10}, {7.0f, 10}, {-1.0f, 0}, {NAN, 0}};
    for (const auto& kCase : akCases) EXPECT_EQ(CWinPause::VolumeItem(kCase.fVolume), kCase.iItem) << kCase.fVolume;
    // The reverse mapping is item divided by ten, so 7 gives 0.7, as the carousel steps above also
    // show.
    EXPECT_FLOAT_EQ(CWinPause::ItemVolume(7), 0.7f);
}

// ---- Progress

class ProgressWindowTest : public OptionWindowTest {
protected:
    CWinProgress* Progress() const { return static_cast<CWinProgress*>(window.Get()); }
    std::string Completed() const { return Text(Progress()->GetCompletedValueLabel()); }
    std::string TimePlayed() const { return Text(Progress()->GetTimePlayedValueLabel()); }
    static std::string ShownValues() {
        const CAppGameDataInfo& kInfo = CAppDataManager::Get().GetGameData().GetInfo();
        // Builds the expected text the way the window should: completion filled into text 2218, a
        // space, then the formatted play time. This matches the form of Completed() + " " +
        // TimePlayed().
        return std::string(FillLanguageText(GetLanguageText(2218), {FormatNumber(kInfo.m_iCompletion)}).GetText()) + " " +
               FormatPlayTime(kInfo.m_fPlayTime).GetText();
    }
    // Frames until the memory-card window the reset runs has come and gone (at most ten seconds).
    void RunReset() {
        // Runs while the card work is pending or a child window is still open, capped at 200
        // frames. The extra frame after the loop lets the window refresh its labels once the card
        // window has gone.
        for (int i = 0; i < 200 && (Progress()->IsCardPending() || window->GetChildState()); ++i) Frame();
        Frame();
    }
};

// Each case scripts a fresh FakeCard. The expected state 0 means Return opens no popup, 1 means
// popup 2216, and 2 means popup 2210 and the values are shown; the same state must also reach
// m_iSaveState in the menu data.
TEST_F(ProgressWindowTest, TheSaveStateOfTheCardGivesTheLabelsAndTheQuestion) {
    const struct {
        const char* pcWhat;
        void (*fnScript)(FakeCard&);
        int32_t iState;
    } akCases[] = {
        {"ready with no room", [](FakeCard& c) { c.m_iFreeSpace = 0; }, 0},
        {"ready with a save", [](FakeCard& c) { c.SetFile("x"); }, 2},
        {"ready without a save", [](FakeCard&) {}, 1},
        {"not ready, no card", [](FakeCard& c) { c.m_bReady = false; c.SetError(-14); }, 1},
        {"not ready, no file", [](FakeCard& c) { c.m_bReady = false; c.SetError(-8); }, 1},
        {"not ready, a failed save", [](FakeCard& c) { c.m_bReady = false; c.SetError(-4); }, 1},
        {"not ready, another failure", [](FakeCard& c) { c.m_bReady = false; c.SetError(-1); }, 0},
    };
    CAppDataManager::Get().GetGameData().GetInfo().m_iCompletion = 25;
    // 3725 seconds is 1 h 2 min 5 s, which is checked below as "01:02:05".
    CAppDataManager::Get().GetGameData().GetInfo().m_fPlayTime = 3725.0f;
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        FakeCard* pkCard = new FakeCard;
        pkCard->m_bHousekeepingClears = false;
        kCase.fnScript(*pkCard);
        // The card is installed before Start and Open, so the window reads it when it opens.
        CVeskMemoryCardManager::SetCard(0, pkCard);
        Start();
        ASSERT_NO_FATAL_FAILURE(Open(new CWinProgress(menu.Get())));
        EXPECT_EQ(Progress()->GetShownSaveState(), kCase.iState);
        EXPECT_EQ(CAppDataManager::Get().GetMenuData().m_iSaveState, kCase.iState);
        if (kCase.iState == 2) {
            EXPECT_EQ(Completed() + " " + TimePlayed(), ShownValues());
            EXPECT_EQ(TimePlayed(), "01:02:05");
        } else {
            // With no save to read, both value labels show "-".
            EXPECT_EQ(Completed(), "-");
            EXPECT_EQ(TimePlayed(), "-");
        }
        sound->m_kLog.clear();
        Tap(CAppMenuActionHandler::kKeyReturn);
        EXPECT_EQ(Sounds(), (Lines{"PlayOneShot Confirm"}));
        // In state 0, Return still plays Confirm but opens nothing, and the window stays Active.
        if (kCase.iState == 0) {
            EXPECT_EQ(window->GetSubState(), CAppStateWindowBase::Active);
        } else {
            ASSERT_EQ(window->GetSubState(), CAppStateWindowBase::PopupOpen);
            EXPECT_EQ(PopupText(), GetLanguageText(kCase.iState == 1 ? 2216 : 2210).GetText());
            // Answering no runs no reset, so Escape can then close the window with the Cancel
            // sound.
            ASSERT_NO_FATAL_FAILURE(Answer(3));
        }
        sound->m_kLog.clear();
        Tap(CAppMenuActionHandler::kKeyEscape);
        EXPECT_EQ(Sounds(), (Lines{"PlayOneShot Cancel"}));
        Frames(3);
        EXPECT_TRUE(window->IsFinished());
        window.Release();
        menu.Release();
    }
}

TEST_F(ProgressWindowTest, AConfirmedResetSavesTheDefaultProgressAndShowsIt) {
    CAppGameData& kGame = CAppDataManager::Get().GetGameData();
    // kDefault is a second game data reset from the database and serves as the expected result.
    CAppGameData kDefault;
    kDefault.Reset(CAppDataManager::Get().GetDatabase());
    kGame.Reset();
    // Track 4 is flipped against the default and completion and play time are changed, so the
    // shown values before the reset must differ from those after.
    kGame.SetTrackLocked(4, !kDefault.IsTrackLocked(4));
    kGame.GetInfo().m_iCompletion = 50;
    kGame.GetInfo().m_fPlayTime = 100.0f;
    Start();
    ASSERT_NO_FATAL_FAILURE(Open(new CWinProgress(menu.Get())));
    ASSERT_EQ(Progress()->GetShownSaveState(), 2);
    const std::string kBefore = Completed() + " " + TimePlayed();
    Tap(CAppMenuActionHandler::kKeyReturn);
    ASSERT_NO_FATAL_FAILURE(Answer(2));
    // Yes starts the card work at once; it is still pending right after the answer.
    EXPECT_TRUE(Progress()->IsCardPending());
    RunReset();
    ASSERT_FALSE(Progress()->IsCardPending());
    EXPECT_EQ(window->GetChildState(), nullptr);
    EXPECT_FALSE(window->IsFinished());
    // The saving flag is back at 1 once the reset's save is done.
    EXPECT_EQ(CAppDataManager::Get().GetMenuData().GetSavingFlag(), 1);
    EXPECT_EQ(kGame.IsTrackLocked(4), kDefault.IsTrackLocked(4));
    EXPECT_EQ(Completed() + " " + TimePlayed(), ShownValues());
    EXPECT_NE(Completed() + " " + TimePlayed(), kBefore);

    // The file holds the default progress: loaded back over changed progress, it gives it again.
    const std::string kFile = ReadWholeFile(user.Path() + "/SaveGame.dat");
    // The progress is changed again and then LoadFromCard is called, so the checks below can only
    // pass if the saved file holds the default progress, not just the game data in memory.
    ASSERT_GT(kFile.size(), 4u);
    kGame.SetTrackLocked(4, !kDefault.IsTrackLocked(4));
    kGame.GetInfo().m_iCompletion = 77;
    ASSERT_TRUE(kGame.LoadFromCard(*CVeskMemoryCardManager::GetCard(0)));
    EXPECT_EQ(kGame.IsTrackLocked(4), kDefault.IsTrackLocked(4));
    EXPECT_EQ(kGame.GetInfo().m_iCompletion, kDefault.GetInfo().m_iCompletion);
}

// Answering no leaves the file on disk ("old"), track 4 and the music volume untouched. Ten frames
// give any stray card work time to show up as pending.
TEST_F(ProgressWindowTest, NoChangesNothing) {
    CAppGameData& kGame = CAppDataManager::Get().GetGameData();
    kGame.SetTrackLocked(4, false);
    ASSERT_TRUE(WriteWholeFile(user.Path() + "/SaveGame.dat", "old"));
    Start();
    ASSERT_NO_FATAL_FAILURE(Open(new CWinProgress(menu.Get())));
    Tap(CAppMenuActionHandler::kKeyReturn);
    ASSERT_NO_FATAL_FAILURE(Answer(3));
    Frames(10);
    EXPECT_FALSE(Progress()->IsCardPending());
    EXPECT_EQ(window->GetChildState(), nullptr);
    EXPECT_FALSE(kGame.IsTrackLocked(4));
    EXPECT_FLOAT_EQ(Options().m_fMusicVolume, 0.3f);
    EXPECT_EQ(ReadWholeFile(user.Path() + "/SaveGame.dat"), "old");
}

TEST_F(ProgressWindowTest, ACardThatGoesAwayShowsNoValuesOnTheNextFrame) {
    FakeCard* pkCard = new FakeCard;
    pkCard->SetFile("x");
    CVeskMemoryCardManager::SetCard(0, pkCard);
    Start();
    ASSERT_NO_FATAL_FAILURE(Open(new CWinProgress(menu.Get())));
    ASSERT_EQ(Progress()->GetShownSaveState(), 2);
    ASSERT_NE(Completed(), "-");
    // The card going not-ready with error -1 gives state 0 on the very next frame, so the save
    // state is checked every frame, not only when the window opens.
    pkCard->m_bReady = false;
    pkCard->SetError(-1);
    Frame();
    EXPECT_EQ(Progress()->GetShownSaveState(), 0);
    EXPECT_EQ(Completed(), "-");
    EXPECT_EQ(TimePlayed(), "-");
    // Back, it shows them again.
    pkCard->m_bReady = true;
    // Ready again, even with the error still set, brings the values back on the next frame.
    Frame();
    EXPECT_EQ(Completed() + " " + TimePlayed(), ShownValues());
}

TEST_F(ProgressWindowTest, AFailedSaveAfterTheResetAsksAndKeepsTheOldFile) {
    ASSERT_TRUE(WriteWholeFile(user.Path() + "/SaveGame.dat", "old"));
    FakeCard* pkCard = new FakeCard;
    pkCard->SetFile("old");
    // The fake card refuses saves; both its file and the one on disk must keep "old".
    pkCard->m_bSaveWorks = false;
    CVeskMemoryCardManager::SetCard(0, pkCard);
    Start();
    ASSERT_NO_FATAL_FAILURE(Open(new CWinProgress(menu.Get())));
    Tap(CAppMenuActionHandler::kKeyReturn);
    ASSERT_NO_FATAL_FAILURE(Answer(2));
    Frame();
    CWinMemoryCard* pkCardWindow = Progress()->GetMemoryCardWindow();
    ASSERT_EQ(window->GetChildState(), pkCardWindow);
    std::vector<int32_t> kMessages;
    int iCount = 0;
    // Taps Return whenever the card window waits for an acknowledgement or a question, and
    // otherwise just runs frames, capped at 200.
    for (int i = 0; i < 200 && Progress()->IsCardPending(); ++i) {
        // A change in the count, rather than in the ID, is what records a message, so the same ID
        // shown twice would be recorded twice.
        if (pkCardWindow->GetMessageCount() != iCount) {
            iCount = pkCardWindow->GetMessageCount();
            kMessages.push_back(pkCardWindow->GetMessageId());
        }
        const int32_t iWait = pkCardWindow->GetWait();
        if (iWait == CWinMemoryCard::WAIT_ACKNOWLEDGE || iWait == CWinMemoryCard::WAIT_QUESTION) {
            Tap(CAppMenuActionHandler::kKeyReturn);
        } else {
            Frame();
        }
    }
    EXPECT_EQ(kMessages, (std::vector<int32_t>{309, 100001}));
    EXPECT_EQ(pkCard->File(), "old");
    EXPECT_EQ(ReadWholeFile(user.Path() + "/SaveGame.dat"), "old");
    // Going on without saving was the player's answer inside; the window puts back the flag it found.
    EXPECT_EQ(CAppDataManager::Get().GetMenuData().GetSavingFlag(), 1);
}

}  // namespace PauseProgressWindowTestFile
