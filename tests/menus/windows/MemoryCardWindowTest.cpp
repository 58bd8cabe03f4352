// The memory-card window: its card states and messages over a scripted card and scripted keys,
// its texts, and the whole load and save on the real card in the test's user folder, on the kit's
// scenes in the game over the demo data.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskLanguage.h"
#include "Libraries/vesksupport2/CVeskMemoryCardManager.h"
#include "Libraries/vesksupport2/CVeskMemoryCardPC.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/gamedata/CAppDataManager.h"
#include "menus/CAppMenuActionHandler.h"
#include "menus/CAppMenusState.h"
#include "menus/MenuText.h"
#include "menus/windows/CWinMemoryCard.h"
#include "menus/windows/CWinNavigation.h"
#include "tests/menus/MenuStateFixture.h"
#include "tests/menus/windows/MemoryCardTestSupport.h"
#include "tests/support/TempDir.h"

namespace MemoryCardWindowTestFile {

using MemoryCardTest::FakeCard;
using States = std::vector<int>;
using Messages = std::vector<std::string>;

// Return accepts a question or acknowledges a message; in the cases below Escape refuses a
// question, for example it declines to create a file and leads to question 100001 instead.
constexpr int kReturn = CAppMenuActionHandler::kKeyReturn;
constexpr int kEscape = CAppMenuActionHandler::kKeyEscape;

// The stream of the progress each test starts with.
std::string g_kGood;

// Adds to the menu-state fixture the window under test and the card states and messages noted
// while it runs; Open, Run and Note keep these together.
class MemoryCardWindowTest : public MenuStateTest::MenuStateTest {
protected:
    // Saving starts on in every test, and the starting stream is taken after the base setup so
    // that it reflects the game data that setup leaves.
    void SetUp() override {
        MenuStateTest::SetUp();
        CAppDataManager::Get().GetMenuData().SetSavingFlag(1);
        g_kGood = Stream();
    }
    // The window is released before the base teardown removes the menu it belongs to. Shutting the
    // manager down afterwards drops any card a test installed, and saving is turned back on for
    // the next test.
    void TearDown() override {
        window.Release();
        MenuStateTest::TearDown();
        CVeskMemoryCardManager::Shutdown();
        CAppDataManager::Get().GetMenuData().SetSavingFlag(1);
    }
    // Returns the section the window reads its two message times from, creating it if absent.
    CVeskIniSection* Section() { return game->GetApplicationIni()->GetOrAddSection("MemoryCardPC"); }
    // Writes each entry with two decimals, as the window does for missing times, so 0.1 becomes
    // "MessageTime=0.10".
    void SetTimes(float fMessage, float fAction) {
        *Section()->GetOrAddFloatEntry("MessageTime", fMessage, 2) = VeskString::Format("MessageTime=%.2f", fMessage);
        *Section()->GetOrAddFloatEntry("ActionMessageTime", fAction, 2) =
            VeskString::Format("ActionMessageTime=%.2f", fAction);
    }
    // A scripted card in place of card 0; the manager holds it.
    FakeCard* UseFakeCard() {
        // Not deleted here: once SetCard installs it, the manager owns it, and a later call
        // replaces it.
        FakeCard* pkCard = new FakeCard;
        CVeskMemoryCardManager::SetCard(0, pkCard);
        return pkCard;
    }
    // The window in the mode on a started menu, shown until it is Active.
    // Short message times unless the test set its own.
    void Open(int32_t iMode) {
        // Times are only filled in when absent, so a SetTimes call made before Open keeps its
        // values.
        if (!Section()->FindEntry("MessageTime")) SetTimes(0.1f, 0.1f);
        StartMenu(false);
        window = new CWinMemoryCard(menu.Get());
        window->SetMode(iMode);
        window->Load();
        ASSERT_TRUE(window->IsLoaded());
        ShowControls(window.Get());
        ASSERT_NO_FATAL_FAILURE(Show(window.Get()));
    }
    // A state is recorded only when it differs from the last one recorded, so a state held for
    // many frames appears once. A message is recorded when the message count changes, as its id
    // and wait kind; for example, id 407 while waiting for an operation gives "407 operation".
    void Note() {
        if (window->GetCardState() != lastState) states.push_back(lastState = window->GetCardState());
        if (window->GetMessageCount() != lastMessages) {
            lastMessages = window->GetMessageCount();
            static const char* const apcKinds[] = {"none", "operation", "acknowledge", "timed", "question"};
            messages.push_back(std::to_string(window->GetMessageId()) + " " + apcKinds[window->GetWait()]);
        }
    }
    // Frames until the window finishes (at most ten seconds), each key tapped in turn when the
    // window waits for one; the states and messages seen are noted.
    void Run(const std::vector<int>& kKeys) {
        // Index of the next scripted key; it only moves when a key is actually tapped.
        size_t uiNext = 0;
        Note();
        // At most 200 frames; a window that never finishes leaves IsFinished false and the test's
        // expectations fail.
        for (int i = 0; i < 200 && !window->IsFinished(); ++i) {
            const int32_t iWait = window->GetWait();
            // Keys go only to a question or an acknowledgement. A key that arrives while a timed
            // or operation message is showing would otherwise be lost or hit the wrong message.
            if ((iWait == CWinMemoryCard::WAIT_QUESTION || iWait == CWinMemoryCard::WAIT_ACKNOWLEDGE) &&
                uiNext < kKeys.size()) {
                // Pressed for one frame and released before the ordinary frame below, so each
                // entry is a single tap.
                SetKey(kKeys[uiNext], true);
                Frame();
                Note();
                SetKey(kKeys[uiNext++], false);
            }
            Frame();
            Note();
        }
        // Counts the scripted keys the window never asked for; the tests expect zero, so a path
        // shorter than its script fails.
        keysLeft = static_cast<int>(kKeys.size() - uiNext);
    }
    // The saved game's stream as a save game holds it.
    static std::string Stream() {
        // Serialises the current game data through a PC save game and copies out its bytes. The
        // fake card stores exactly these bytes, and the real card writes them after a length.
        CVeskMemoryCardPC::CSaveGamePC kSave(nullptr);
        CAppDataManager::Get().GetGameData().Save(kSave);
        return std::string(reinterpret_cast<const char*>(kSave.GetData()), static_cast<size_t>(kSave.GetSize()));
    }

    CVeskRCPtr<CWinMemoryCard> window;
    States states;
    Messages messages;
    // Starts outside any state the window reports, so the first Note always records the opening
    // state.
    int lastState = -100;
    // Starts at zero so that the first message shown is recorded.
    int lastMessages = 0;
    // Set by Run: keys left unused at the end.
    int keysLeft = 0;
};

// ---- Card states and messages over a scripted card

// The card states as the frames see them: state 0 passes on the frame the window becomes Active.
struct PathCase {
    // Name shown by SCOPED_TRACE so a failure names its case.
    const char* pcWhat;
    // Mode handed to SetMode; in these cases 0 loads and 3 saves.
    int32_t iMode;
    // Prepares the fresh fake card before the window opens.
    void (*fnScript)(FakeCard&);
    std::vector<int> kKeys;
    // Expected distinct states in the order they were first seen.
    States kStates;
    Messages kMessages;
    // Expected saving flag after the run: 1 when the path ends with saving on, 0 when the player
    // goes on without saving.
    int32_t iSavingFlag;  // afterwards
};

// Leaves the card at its defaults: ready, present, idle, formatted, 1 << 20 = 1048576 bytes free,
// and no file.
void Nothing(FakeCard&) {}
// Puts the starting progress on the card, so a load reads back the same stream.
void WithSave(FakeCard& kCard) { kCard.SetFile(g_kGood); }

TEST_F(MemoryCardWindowTest, StatesAndMessagesFollowTheCardAndTheKeys) {
    // Each case drives one path from start-up to state 48; the expected state and message lists
    // are what Note records for that script.
    const PathCase akCases[] = {
        {"load a readable save", 0, WithSave, {}, {1, 2, 8, 35, 36, 37, 38, 48}, {"407 operation", "408 timed"}, 1},
        {"no file, create it", 0, Nothing, {kReturn, kReturn},
         {1, 2, 8, 35, 18, 22, 20, 21, 31, 32, 33, 7, 48},
         {"401 timed", "100002 question", "311 operation", "313 timed", "100003 acknowledge"}, 1},
        {"no file, go on without saving", 0, Nothing, {kEscape, kReturn},
         {1, 2, 8, 35, 18, 22, 20, 21, 46, 47, 48}, {"401 timed", "100002 question", "100001 question"}, 0},
        {"save over a save", 3, WithSave, {}, {1, 2, 8, 35, 27, 31, 32, 33, 48}, {"311 operation", "313 timed"}, 1},
        {"save without a save", 3, Nothing, {}, {1, 2, 8, 35, 27, 30, 31, 32, 33, 48}, {"311 operation", "313 timed"}, 1},
        {"a save that does not deserialise", 0, [](FakeCard& c) { c.SetFile("not a saved game"); }, {kReturn, kReturn},
         {1, 2, 8, 35, 36, 37, 39, 46, 47, 48}, {"407 operation", "406 acknowledge", "100001 question"}, 0},
        {"a load failing otherwise", 0, [](FakeCard& c) { c.m_iLoadError = -9; }, {kReturn, kReturn},
         {1, 2, 8, 35, 39, 46, 47, 48}, {"406 acknowledge", "100001 question"}, 0},
        {"no card at start-up", 0, [](FakeCard& c) { c.m_bPresent = false; }, {kReturn, kReturn},
         {1, 2, 4, 5, 6, 46, 47, 48}, {"100004 timed", "201 acknowledge", "100001 question"}, 0},
        {"no card to save on", 3, [](FakeCard& c) { c.m_bPresent = false; }, {kReturn, kReturn},
         {1, 2, 3, 6, 46, 47, 48}, {"403 acknowledge", "100001 question"}, 0},
        {"unformatted, formatted", 3, [](FakeCard& c) { c.m_bFormatted = false; }, {kReturn},
         {1, 2, 8, 10, 11, 14, 15, 17, 30, 31, 32, 33, 48},
         {"301 question", "803 operation", "806 timed", "311 operation", "313 timed"}, 1},
        {"unformatted, refused", 3, [](FakeCard& c) { c.m_bFormatted = false; }, {kEscape, kReturn},
         {1, 2, 8, 10, 11, 46, 47, 48}, {"301 question", "100001 question"}, 0},
        {"unformatted, failing", 3,
         [](FakeCard& c) {
             // Formatting fails, so after 807 is acknowledged the window returns to state 2 and
             // asks question 301 again, where Escape refuses.
             c.m_bFormatted = false;
             c.m_bFormatWorks = false;
         },
         {kReturn, kReturn, kEscape, kReturn},
         {1, 2, 8, 10, 11, 16, 2, 8, 10, 11, 46, 47, 48},
         {"301 question", "807 acknowledge", "301 question", "100001 question"}, 0},
        {"no room", 0, [](FakeCard& c) { c.m_iFreeSpace = 0; }, {kReturn},
         {1, 2, 8, 35, 18, 22, 25, 26, 48}, {"401 timed", "100005 question"}, 0},
        {"a card change while saving", 3,
         [](FakeCard& c) {
             // The card reports one change after the first save; Return answers question 312, and
             // the window checks the card again and saves a second time.
             c.SetFile(g_kGood);
             c.m_bChangeAfterSave = true;
         },
         {kReturn}, {1, 2, 8, 35, 27, 31, 8, 35, 27, 28, 29, 31, 32, 33, 48},
         {"311 operation", "312 question", "311 operation", "313 timed"}, 1},
        {"a failed save", 3, [](FakeCard& c) { c.m_bSaveWorks = false; }, {kReturn, kReturn},
         {1, 2, 8, 35, 27, 30, 34, 46, 47, 48}, {"309 acknowledge", "100001 question"}, 0},
        {"no file, the code left until the card check", 0, [](FakeCard& c) { c.m_bHousekeepingClears = false; },
         {kReturn, kReturn},
         {1, 2, 8, 35, 18, 22, 20, 21, 31, 32, 33, 7, 48},
         {"401 timed", "100002 question", "311 operation", "313 timed", "100003 acknowledge"}, 1},
        {"no file, a card check that keeps the code", 0,
         [](FakeCard& c) {
             // With neither the housekeeping calls nor the presence check clearing the failed
             // load's code, the path matches the case with no free space: 100005 and saving off.
             c.m_bHousekeepingClears = false;
             c.m_bPresentClears = false;
         },
         {kReturn}, {1, 2, 8, 35, 18, 22, 25, 26, 48}, {"401 timed", "100005 question"}, 0},
    };
    // Every case gets a new card and a new window. The saving flag is reset because earlier cases
    // end with it at 0.
    for (const PathCase& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        CAppDataManager::Get().GetMenuData().SetSavingFlag(1);
        FakeCard* pkCard = UseFakeCard();
        kCase.fnScript(*pkCard);
        ASSERT_NO_FATAL_FAILURE(Open(kCase.iMode));
        // Open's own frames are not counted; noting restarts from here so each list begins with
        // state 1.
        states.clear();
        messages.clear();
        lastState = -100;
        lastMessages = 0;
        Run(kCase.kKeys);
        EXPECT_TRUE(window->IsFinished());
        EXPECT_EQ(states, kCase.kStates);
        EXPECT_EQ(messages, kCase.kMessages);
        EXPECT_EQ(keysLeft, 0);
        EXPECT_EQ(CAppDataManager::Get().GetMenuData().GetSavingFlag(), kCase.iSavingFlag);
        // Every path, finished or failed, must leave no loaded save game held by the window.
        EXPECT_FALSE(window->HasPendingSaveGame());
        // Only a save that ended with saving on must leave exactly the starting stream on the
        // card.
        if (kCase.iSavingFlag == 1 && kCase.iMode == 3) {
            EXPECT_EQ(pkCard->File(), g_kGood);
        }
        // Releasing the menu too lets the next Open start a fresh one.
        window.Release();
        menu.Release();
    }
}

TEST_F(MemoryCardWindowTest, WithSavingOffItClosesAtOnceUnlessTheCardChanged) {
    // Each round runs with saving off; the card reports either no change or exactly one.
    for (const bool bChanged : {false, true}) {
        SCOPED_TRACE(bChanged);
        CAppDataManager::Get().GetMenuData().SetSavingFlag(0);
        FakeCard* pkCard = UseFakeCard();
        // One scripted change is reported by the first HasChanged call and none after it.
        pkCard->m_iChanges = bChanged ? 1 : 0;
        ASSERT_NO_FATAL_FAILURE(Open(CWinMemoryCard::kModeSave));
        states.clear();
        lastState = -100;
        // A changed card without a save file is offered one.
        Run({kReturn});
        EXPECT_TRUE(window->IsFinished());
        // With no change the window goes from state 1 straight to 48. With a change it runs the
        // full save path, offering a file because the card has none, and Return accepts it.
        EXPECT_EQ(states, bChanged ? (States{1, 2, 8, 35, 27, 18, 22, 20, 21, 31, 32, 33, 48}) : (States{1, 48}));
        // No message at all is shown when the card did not change.
        EXPECT_EQ(messages.empty(), !bChanged);
        EXPECT_EQ(CAppDataManager::Get().GetMenuData().GetSavingFlag(), bChanged ? 1 : 0);
        window.Release();
        menu.Release();
        // Cleared at the end of each round because the rounds check whether messages is empty, and
        // Open does not clear it.
        messages.clear();
        lastMessages = 0;
    }
}

TEST_F(MemoryCardWindowTest, OtherKeysEndNoQuestionAndTheQuestionShowsItsHints) {
    UseFakeCard();
    ASSERT_NO_FATAL_FAILURE(Open(CWinMemoryCard::kModeLoad));
    // A load with no file on the card reaches question 100002; 40 frames bound the wait.
    for (int i = 0; i < 40 && window->GetWait() != CWinMemoryCard::WAIT_QUESTION; ++i) Frame();
    ASSERT_EQ(window->GetMessageId(), 100002);
    CWinNavigation* pkNavigation = menu->GetNavigationWindow();
    // While the question is up, the navigation bar shows text 1005 for accepting and text 1006 for
    // cancelling.
    EXPECT_EQ(std::string(pkNavigation->GetAcceptLabel()->GetText().GetText()), GetLanguageText(1005).GetText());
    EXPECT_EQ(std::string(pkNavigation->GetCancelLabel()->GetText().GetText()), GetLanguageText(1006).GetText());
    // The question is on the label, with the game's file name and size filled in.
    const std::string kShown = window->GetInfoLabel()->GetTextProperty()->Get(2).GetText();
    EXPECT_EQ(kShown, CWinMemoryCard::MessageText(100002, window->GetSaveSize()).GetText());
    EXPECT_NE(kShown.find("SaveGame.dat"), std::string::npos) << kShown;
    // Cleared so that only sounds from the arrow keys are checked below.
    sound->m_kLog.clear();
    // Arrow keys must neither answer the question nor leave state 20, and must play no one-shot
    // sound.
    for (const int iKey : {CAppMenuActionHandler::kKeyLeft, CAppMenuActionHandler::kKeyRight, CAppMenuActionHandler::kKeyUp,
                           CAppMenuActionHandler::kKeyDown}) {
        Tap(iKey);
        Frames(2);
        EXPECT_EQ(window->GetWait(), CWinMemoryCard::WAIT_QUESTION) << iKey;
        EXPECT_EQ(window->GetCardState(), 20) << iKey;
        EXPECT_EQ(window->GetAnswer(), CWinMemoryCard::ANSWER_NONE) << iKey;
    }
    // rfind with position 0 only tests whether the line starts with "PlayOneShot".
    for (const std::string& kLine : sound->m_kLog) EXPECT_EQ(kLine.rfind("PlayOneShot", 0), std::string::npos) << kLine;
    Tap(kEscape);
    // Escape, unlike the arrows, plays the cancel sound.
    EXPECT_NE(std::find(sound->m_kLog.begin(), sound->m_kLog.end(), "PlayOneShot Cancel"), sound->m_kLog.end());
}

TEST_F(MemoryCardWindowTest, AnOperationMessageLastsItsTimeThoughTheCardIsIdleAtOnce) {
    // A 0.5 s action time against a card that is idle at once shows that the message waits out its
    // time, not the card.
    SetTimes(0.1f, 0.5f);
    FakeCard* pkCard = UseFakeCard();
    pkCard->SetFile(Stream());
    ASSERT_NO_FATAL_FAILURE(Open(CWinMemoryCard::kModeLoad));
    for (int i = 0; i < 20 && window->GetCardState() != 36; ++i) Frame();
    ASSERT_EQ(window->GetCardState(), 36);
    // Game time when state 36, the load's operation message, was first seen.
    const float fShown = game->GetGameTime(false)->m_fCurrentTime;
    for (int i = 0; i < 40 && window->GetCardState() == 36; ++i) Frame();
    const float fEnded = game->GetGameTime(false)->m_fCurrentTime;
    EXPECT_GE(fEnded - fShown, 0.5f - 1e-4f);
    // Ends no sooner than 0.5 s, allowing for float rounding, and at most three frame steps later.
    EXPECT_LE(fEnded - fShown, 0.5f + 3 * kFrameStep);
    // A card that stays busy holds the message past its time.
    window.Release();
    menu.Release();
    pkCard = UseFakeCard();
    pkCard->SetFile(Stream());
    // A card that never becomes idle keeps state 36 for 30 frames, far past 0.5 s; once idle, two
    // frames are enough to leave it.
    pkCard->m_bIdle = false;
    ASSERT_NO_FATAL_FAILURE(Open(CWinMemoryCard::kModeLoad));
    Frames(30);
    EXPECT_EQ(window->GetCardState(), 36);
    pkCard->m_bIdle = true;
    Frames(2);
    EXPECT_NE(window->GetCardState(), 36);
}

// ---- Texts

class MemoryCardShotTest : public MemoryCardWindowTest {
protected:
    void SetUp() override {
        MemoryCardWindowTest::SetUp();
        // An ASSERT failure in SetUp stops the test before its body runs.
        ASSERT_NO_FATAL_FAILURE(StartShots());
    }
};

TEST_F(MemoryCardShotTest, TheLongQuestionOfAFirstStartLiesInsideItsBox) {
    UseFakeCard();
    ASSERT_NO_FATAL_FAILURE(Open(0));
    for (int i = 0; i < 200 && window->GetWait() != CWinMemoryCard::WAIT_QUESTION; ++i) Frame();
    ASSERT_EQ(window->GetMessageId(), 100002);
    // The long first-start question, with its name and size filled in, must fit inside the info
    // label's box.
    ExpectLabelTextInBox(window->GetInfoLabel(), window.Get());
}

TEST_F(MemoryCardWindowTest, TextsComeFromTheirTablesWithTheirMarksFilled) {
    CVeskRCPtr<CVeskIniFile> spMain = new CVeskIniFile(VeskString("Main.INI"));
    // The main table has texts for 100002 and 311 with marks to fill in; the card table below has
    // its own texts for both.
    spMain->GetOrAddSection("TEXT")->AddEntry("100002", VeskString("MAIN #NAME_OF_GAME# #SIZE_OF_SAVEGAME# KB"));
    spMain->GetOrAddSection("TEXT")->AddEntry("311", VeskString("MAIN 311"));
    CVeskRCPtr<CVeskIniFile> spCard = new CVeskIniFile(VeskString("Card.INI"));
    spCard->GetOrAddSection("TEXT")->AddEntry("100002", VeskString("CARD #NAME_OF_GAME# SLOT #NUMBER_OF_SLOT#"));
    spCard->GetOrAddSection("TEXT")->AddEntry("311", VeskString("CARD 311 #NUMBER_OF_SLOT##NUMBER_OF_SLOT#"));
    CVeskLanguage* pkMain = CVeskLanguage::GetInstance();
    CVeskLanguage& kCard = CAppDataManager::Get().GetMemoryCardTexts();
    pkMain->Clear();
    pkMain->Load(spMain.Get());
    kCard.Clear();
    kCard.Load(spCard.Get());
    const struct {
        int32_t iId;
        int32_t iSize;
        const char* pcText;
    } akCases[] = {
        {100002, 0, "MAIN SaveGame.dat 1 KB"},
        {100002, 1023, "MAIN SaveGame.dat 1 KB"},
        {100002, 1024, "MAIN SaveGame.dat 2 KB"},
        {311, 5000, "CARD 311 11"},
        {999999, 0, ""},
    };
    for (const auto& kCase : akCases)
        EXPECT_STREQ(CWinMemoryCard::MessageText(kCase.iId, kCase.iSize).GetText(), kCase.pcText) << kCase.iId;
    // Without the main text the memory-card table speaks.
    pkMain->Clear();
    EXPECT_STREQ(CWinMemoryCard::MessageText(100002, 10).GetText(), "CARD SaveGame.dat SLOT 1");
    // Reloads the language so later tests see the normal tables rather than these two test ones.
    SetLanguage(CAppDataManager::LANGUAGE_ENGLISH);
}

TEST_F(MemoryCardWindowTest, MissingTimesAreAddedWithThreeSeconds) {
    // The section must be absent, so the window has to add both entries itself.
    ASSERT_EQ(game->GetApplicationIni()->FindSection("MemoryCardPC"), nullptr);
    // A window without a parent menu is enough to read its times.
    CVeskRCPtr<CWinMemoryCard> spWindow = new CWinMemoryCard(nullptr);
    EXPECT_FLOAT_EQ(spWindow->GetMessageTime(), 3.0f);
    EXPECT_FLOAT_EQ(spWindow->GetActionMessageTime(), 3.0f);
    EXPECT_STREQ(Section()->FindEntry("MessageTime")->GetText(), "MessageTime=3.00");
    EXPECT_STREQ(Section()->FindEntry("ActionMessageTime")->GetText(), "ActionMessageTime=3.00");
    // A window made after the entries change reads the new values, not the ones an earlier window
    // wrote.
    SetTimes(0.25f, 1.5f);
    spWindow = new CWinMemoryCard(nullptr);
    EXPECT_FLOAT_EQ(spWindow->GetMessageTime(), 0.25f);
    EXPECT_FLOAT_EQ(spWindow->GetActionMessageTime(), 1.5f);
}

// The menus make a memory-card window for every load and save, and each reads its times again;
// the line about a damaged time is written once a run all the same, and again in the next run.
TEST_F(MemoryCardWindowTest, ADamagedTimeIsToldOnceARunHoweverManyWindowsReadIt) {
    TempDir kWork(true);
    // Clears the log's state so earlier tests' lines do not affect the counts.
    VeskLogResetForTests();
    *Section()->GetOrAddFloatEntry("MessageTime", 3.0f, 2) = VeskString("MessageTime=nan");
    *Section()->GetOrAddFloatEntry("ActionMessageTime", 3.0f, 2) = VeskString("ActionMessageTime=-1");
    // Counts the occurrences of the text in Error.log; the search restarts one character after
    // each hit.
    const auto Lines = [](const std::string& kPart) {
        const std::string kLog = ReadWholeFile("Error.log");
        int iCount = 0;
        for (size_t uiAt = kLog.find(kPart); uiAt != std::string::npos; uiAt = kLog.find(kPart, uiAt + 1)) ++iCount;
        return iCount;
    };
    const std::string kMessage = "Pelvor.ini: [MemoryCardPC] MessageTime=nan is not a number; 3 is used";
    const std::string kAction = "Pelvor.ini: [MemoryCardPC] ActionMessageTime=-1 is outside 0 to 60 seconds; 3 is used";
    // Error.log keeps growing over both runs, so after run 1 each line appears once and after run
    // 2 twice, though four windows read the times in each run.
    for (int iRun = 1; iRun <= 2; ++iRun) {
        SCOPED_TRACE(iRun);
        for (int iWindow = 0; iWindow < 4; ++iWindow) {
            CVeskRCPtr<CWinMemoryCard> spWindow = new CWinMemoryCard(nullptr);
            // A time that is not a number, or that lies outside 0 to 60 seconds, is replaced by 3.
            EXPECT_FLOAT_EQ(spWindow->GetMessageTime(), 3.0f);
            EXPECT_FLOAT_EQ(spWindow->GetActionMessageTime(), 3.0f);
        }
        EXPECT_EQ(Lines(kMessage), iRun) << ReadWholeFile("Error.log");
        EXPECT_EQ(Lines(kAction), iRun) << ReadWholeFile("Error.log");
        // The next run starts with nothing told.
        CAppMenusState::ResetForTests();
    }
    // Leaves the log reset for the tests that follow.
    VeskLogResetForTests();
}

// ---- The real card in the test's user folder

class RealCardTest : public MemoryCardWindowTest {
protected:
    // The real card keeps the game's file in the test's user folder.
    std::string SaveFile() const { return user.Path() + "/SaveGame.dat"; }
    // Four bytes, lowest first, that precede the stream in the file; for example, 300 gives 0x2C,
    // 0x01, 0, 0.
    static std::string Length(size_t n) {
        return {static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(n >> 16), static_cast<char>(n >> 24)};
    }
};

TEST_F(RealCardTest, ASaveIsWrittenAndAfterAResetLoadedBack) {
    CAppGameData& kGame = CAppDataManager::Get().GetGameData();
    // Distinctive values are set so the round trip can be told apart from a reset.
    kGame.Reset();
    kGame.SetTrackLocked(3, false);
    kGame.SetCarColor(2, 5);
    kGame.m_kText1 = VeskString("mine");
    ASSERT_NO_FATAL_FAILURE(Open(CWinMemoryCard::kModeSave));
    // No keys: with no file yet, this save asks nothing.
    Run({});
    ASSERT_TRUE(window->IsFinished());
    const std::string kSaved = Stream();
    // The file holds the stream's length followed by the stream itself.
    EXPECT_EQ(ReadWholeFile(SaveFile()), Length(kSaved.size()) + kSaved);
    window.Release();
    menu.Release();

    // After a reset the stream differs, so a matching stream after the load can only come from the
    // file.
    kGame.Reset();
    ASSERT_NE(Stream(), kSaved);
    ASSERT_NO_FATAL_FAILURE(Open(CWinMemoryCard::kModeLoad));
    // Cleared so that only the load's messages are compared.
    messages.clear();
    lastMessages = 0;
    Run({});
    ASSERT_TRUE(window->IsFinished());
    EXPECT_EQ(messages, (Messages{"407 operation", "408 timed"}));
    EXPECT_EQ(Stream(), kSaved);
    EXPECT_FALSE(kGame.IsTrackLocked(3));
    EXPECT_EQ(kGame.GetCarColor(2), 5);
}

TEST_F(RealCardTest, AFileCutShortIsReportedAndKept) {
    const std::string kSaved = Stream();
    // The length prefix claims the whole stream, but only its first half follows.
    const std::string kCut = Length(kSaved.size()) + kSaved.substr(0, kSaved.size() / 2);
    ASSERT_TRUE(WriteWholeFile(SaveFile(), kCut));
    CVeskMemoryCard* pkCard = CVeskMemoryCardManager::GetCard(0);
    // Loading directly reports the cut file as damaged, without a save game.
    EXPECT_EQ(pkCard->Load("SaveGame.dat"), nullptr);
    EXPECT_EQ(pkCard->GetLastError(), CVeskMemoryCard::ERROR_DAMAGED);
    ASSERT_NO_FATAL_FAILURE(Open(CWinMemoryCard::kModeLoad));
    Run({kReturn, kReturn});
    ASSERT_TRUE(window->IsFinished());
    EXPECT_EQ(messages, (Messages{"406 acknowledge", "100001 question"}));
    // The damaged file stays on disk unchanged after the player goes on without saving.
    EXPECT_EQ(ReadWholeFile(SaveFile()), kCut);
}

TEST_F(RealCardTest, LeavingInTheMiddleOfALoadFreesItsSaveGame) {
    const std::string kSaved = Stream();
    ASSERT_TRUE(WriteWholeFile(SaveFile(), Length(kSaved.size()) + kSaved));
    // A 2 s action time keeps the window in state 36, holding the loaded save game, long enough to
    // leave it there.
    SetTimes(0.1f, 2.0f);
    ASSERT_NO_FATAL_FAILURE(Open(CWinMemoryCard::kModeLoad));
    for (int i = 0; i < 20 && window->GetCardState() != 36; ++i) Frame();
    ASSERT_EQ(window->GetCardState(), 36);
    EXPECT_TRUE(window->HasPendingSaveGame());
    // Taking the window off the menu in the middle of the load must free the save game it holds.
    menu->SetChildState(nullptr);
    EXPECT_FALSE(window->HasPendingSaveGame());
    // Shown again, it starts over and finishes.
    ASSERT_NO_FATAL_FAILURE(Show(window.Get()));
    Run({});
    EXPECT_TRUE(window->IsFinished());
    EXPECT_FALSE(window->HasPendingSaveGame());
}

}  // namespace MemoryCardWindowTestFile
