// The title screen on the stepped game clock, its logos by language and its times in the
// application INI, on the kit's scenes in the game over the demo data.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "menus/CAppMenuActionHandler.h"
#include "menus/windows/CWinBackground.h"
#include "menus/windows/CWinSplash.h"
#include "tests/menus/MenuStateFixture.h"

namespace MenuTitleTestFile {

using MenuStateTest::MenuStateTest;

// Short wait and fade times for the title, so the timing checks end within a few seconds of game
// time.
constexpr float kWaitTime = 2.0f;
constexpr float kFadeTime = 1.0f;

class TitleTest : public MenuStateTest {
protected:
    enum class Engine { Running, Failed, Off };

    // Running keeps the fixture's engine. The other two replace it with a new RecordingSndEngine
    // built with false, and Off also calls Initialize on it.
    void UseEngine(Engine eEngine) {
        if (eEngine == Engine::Running) return;
        sound.reset();
        sound = std::make_unique<RecordingSndEngine>(false);
        if (eEngine == Engine::Off) sound->Initialize(2, 0x800000, true);
    }
    // Creates the title's section in the application INI if there is none yet.
    CVeskIniSection* Section() { return game->GetApplicationIni()->GetOrAddSection(CWinSplash::kSection); }
    void SetTimes(float fWait, float fFade) {
        Section()->GetOrAddFloatEntry("WaitTime", fWait, 2);
        Section()->GetOrAddFloatEntry("FadeTime", fFade, 2);
    }
    // A title with the test's times, shown and active.
    void ShowTitle() {
        SetTimes(kWaitTime, kFadeTime);
        StartMenu(false);
        title = new CWinSplash(menu.Get());
        title->Load();
        ASSERT_TRUE(title->IsLoaded());
        ASSERT_NO_FATAL_FAILURE(Show(title.Get()));
        // Taken after Show, so every duration is measured from the moment the title is active.
        opened = Now();
    }
    float Now() { return game->GetGameTime(false)->m_fCurrentTime; }
    // Frames until the condition holds (at most the seconds given); the seconds since the title
    // opened when it did, or -1.
    template <class Condition>
    float FramesUntil(Condition fnDone, float fSeconds) {
        // The condition is checked before each frame, so one that already holds returns without
        // stepping. With 0 seconds no frame runs, and a false condition gives -1.
        for (float fLeft = fSeconds; fLeft > 0.0f; fLeft -= kFrameStep) {
            if (fnDone()) return Now() - opened;
            Frame();
        }
        return fnDone() ? Now() - opened : -1.0f;
    }
    // Counts the log entries for creating the 2D Start source, which is how many Start sounds the
    // title made.
    int StartsCreated() const { return static_cast<int>(std::count(sound->m_kLog.begin(), sound->m_kLog.end(), "create Start 2D")); }

    CVeskRCPtr<CWinSplash> title;
    float opened = 0.0f;
};

TEST_F(TitleTest, WithoutInputItTimesOutAfterTheWaitAndClosesAfterTheFade) {
    ASSERT_NO_FATAL_FAILURE(ShowTitle());
    EXPECT_EQ(title->GetResult(), CWinSplash::kResultWaiting);
    const float fTimedOut = FramesUntil([&] { return title->GetResult() == CWinSplash::kResultTimedOut; }, 5.0f);
    EXPECT_GE(fTimedOut, kWaitTime);
    // With a 2 second wait, the time-out lands between 2 seconds and 2 seconds plus three frame
    // steps.
    EXPECT_LE(fTimedOut, kWaitTime + 3 * kFrameStep);
    EXPECT_TRUE(title->GetScreenFade().IsActive());
    EXPECT_EQ(title->GetScreenFade().GetDirection(), CVeskGameObjectScreenFade::kFadeTo);
    // One frame after the time-out, the screen fade is under way.
    Frame();
    EXPECT_TRUE(title->IsFading());
    const float fClosed = FramesUntil([&] { return title->IsFinished(); }, 5.0f);
    EXPECT_GE(fClosed, fTimedOut + kFadeTime);
    // The close comes one fade time after the time-out, within six frame steps.
    EXPECT_LE(fClosed, fTimedOut + kFadeTime + 6 * kFrameStep);
    EXPECT_FALSE(title->IsFading());
    EXPECT_EQ(title->GetResult(), CWinSplash::kResultTimedOut);
    // Timing out creates no Start sound.
    EXPECT_EQ(StartsCreated(), 0);
}

TEST_F(TitleTest, StartClosesOnceItsSoundHasPlayedOrAtOnceWithoutOne) {
    struct Row {
        const char* pcName;
        Engine eEngine;
        // Seconds after opening when MenuSelect goes down twice; past the wait time it is the fade.
        float fSelectAfter;
        // Whether the title waits for the test to end the "Start" source.
        bool bWaitsForSound;
    };
    const Row akRows[] = {
        {"select twice", Engine::Running, 0.0f, true},
        {"select during the fade", Engine::Running, kWaitTime + 0.3f, true},
        {"failed sound engine", Engine::Failed, 0.0f, false},
        {"sound off", Engine::Off, 0.0f, false},
    };
    for (const Row& rkRow : akRows) {
        SCOPED_TRACE(rkRow.pcName);
        // Each row swaps the engine before showing a new title, and that title is released at the
        // end of the row.
        UseEngine(rkRow.eEngine);
        ASSERT_NO_FATAL_FAILURE(ShowTitle());
        // Only steps the clock. A value of 0 means select at once, and the second running row
        // selects 0.3 s into the fade.
        FramesUntil([] { return false; }, rkRow.fSelectAfter);
        // Past the wait time, the title has already timed out before the select.
        const bool bFading = rkRow.fSelectAfter > kWaitTime;
        EXPECT_EQ(title->GetResult(), bFading ? CWinSplash::kResultTimedOut : CWinSplash::kResultWaiting);
        sound->m_kLog.clear();
        Tap(CAppMenuActionHandler::kKeyReturn);
        // The result changes during the tap, before any frame.
        EXPECT_EQ(title->GetResult(), CWinSplash::kResultStart);
        if (rkRow.bWaitsForSound) {
            Tap(CAppMenuActionHandler::kKeyReturn);
            // The second select creates no second Start source.
            EXPECT_EQ(StartsCreated(), 1);
            RecordingSndSource* pkStart = sound->FindSource("Start");
            ASSERT_NE(pkStart, nullptr);
            EXPECT_TRUE(pkStart->IsPlaying());
            // Neither the wait nor the fade ends the title while the sound plays.
            FramesUntil([] { return false; }, kWaitTime + kFadeTime + 0.5f);
            EXPECT_FALSE(title->IsFinished());
            EXPECT_EQ(title->GetResult(), CWinSplash::kResultStart);
            EXPECT_TRUE(title->GetWindowControl()->GetVisibleProperty()->Get(2));
            pkStart->End();
            Frame();
        }
        // The update after the release (or after the sound ended) closes the title.
        EXPECT_FALSE(title->GetWindowControl()->GetVisibleProperty()->Get(2));
        // The title no longer holds the Start sound once it is closing.
        EXPECT_EQ(title->GetStartSound(), nullptr);
        EXPECT_GE(FramesUntil([&] { return title->IsFinished(); }, 2.0f), 0.0f);
        EXPECT_EQ(title->GetResult(), CWinSplash::kResultStart);
        menu->Stop();
        // Releases the title before the next row makes a new one.
        title = nullptr;
    }
}

TEST_F(TitleTest, TheLogoFollowsTheLanguageAndTheBackgroundStandsInForOthers) {
    struct Row {
        int32_t iLanguage;
        bool bEN, bDE, bBackground;
    };
    SetTimes(kWaitTime, kFadeTime);
    StartMenu(false);
    title = new CWinSplash(menu.Get());
    title->Load();
    ASSERT_NE(title->GetLogoEN(), nullptr);
    ASSERT_NE(title->GetLogoDE(), nullptr);
    CWinBackground* pkBackground = menu->GetBackgroundWindow();
    ASSERT_NE(pkBackground, nullptr);
    // Languages 0 and 2 show the EN logo and 3 the DE logo. Language 7 shows neither, and
    // background frame 0 is shown in its place.
    for (const Row& rkRow : {Row{0, true, false, false}, Row{2, true, false, false}, Row{3, false, true, false},
                             Row{7, false, false, true}}) {
        SCOPED_TRACE(rkRow.iLanguage);
        CAppDataManager::Get().SetLanguage(rkRow.iLanguage);
        // All frames are turned on first, so the checks below show that SetupNavigation itself
        // sets each one.
        for (int i = 0; i < CWinBackground::FRAME_COUNT; ++i) title->ShowBackgroundFrame(i, true);
        title->SetupNavigation();
        EXPECT_EQ(title->GetLogoEN()->GetVisibleProperty()->Get(2), rkRow.bEN);
        EXPECT_EQ(title->GetLogoDE()->GetVisibleProperty()->Get(2), rkRow.bDE);
        EXPECT_EQ(pkBackground->GetFrame(0)->GetVisibleProperty()->Get(2), rkRow.bBackground);
        // Frame 1 stays visible and frames from 2 on are hidden for every language.
        EXPECT_TRUE(pkBackground->GetFrame(1)->GetVisibleProperty()->Get(2));
        for (int i = 2; i < CWinBackground::FRAME_COUNT; ++i) EXPECT_FALSE(pkBackground->GetFrame(i)->GetVisibleProperty()->Get(2)) << i;
    }
}

TEST_F(TitleTest, MissingTimesAreWrittenWithTwoDecimalsAndGivenTimesRead) {
    CVeskRCPtr<CWinSplash> spDefault = new CWinSplash(nullptr);
    // With no entries, the defaults are 30 and 1.5 seconds, and they are written back with two
    // decimals.
    EXPECT_FLOAT_EQ(spDefault->GetWaitTime(), 30.0f);
    EXPECT_FLOAT_EQ(spDefault->GetFadeTime(), 1.5f);
    EXPECT_STREQ(Section()->GetString("WaitTime", "").GetText(), "30.00");
    EXPECT_STREQ(Section()->GetString("FadeTime", "").GetText(), "1.50");
    // Once an entry exists, a new title reads it rather than using its default.
    VeskIniEntrySetValue(*Section()->FindEntry("WaitTime"), VeskString("4.25"));
    CVeskRCPtr<CWinSplash> spGiven = new CWinSplash(nullptr);
    EXPECT_FLOAT_EQ(spGiven->GetWaitTime(), 4.25f);
}

}  // namespace MenuTitleTestFile
