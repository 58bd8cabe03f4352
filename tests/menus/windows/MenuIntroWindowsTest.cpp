// The language choice and the demo overlay on the kit's scenes in the game over the demo data.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/app/CApplication.h"
#include "menus/CAppMenuActionHandler.h"
#include "menus/MenuText.h"
#include "menus/windows/CWinNavigation.h"
#include "menus/windows/CWinPlayDemo.h"
#include "menus/windows/CWinSelectLanguage.h"
#include "menus/windows/CWinSplash.h"
#include "tests/menus/MenuStateFixture.h"

namespace MenuIntroWindowsTestFile {

using MenuStateTest::MenuStateTest;

TEST_F(MenuStateTest, EachLanguageButtonSetsItsLanguageAndFlagAndReloadsTheTexts) {
    struct Row {
        int iButton;
        int32_t iLanguage;
        int32_t iMilesPerHour;
    };
    // The texts each language's file gives for the first button, its own word in each, for comparison.
    std::vector<std::string> kTexts(4);
    // Loads each of the four languages in turn and keeps the text of entry 1001 under that
    // language's index.
    for (int32_t iLanguage = 0; iLanguage < 4; ++iLanguage) {
        SetLanguage(iLanguage);
        kTexts[static_cast<size_t>(iLanguage)] = GetLanguageText(1001).GetText();
    }
    // The four texts must differ, or the check after each tap could not tell which language the
    // button loaded.
    EXPECT_EQ(std::set<std::string>(kTexts.begin(), kTexts.end()).size(), 4u);
    // Each row gives the button's expected language index and miles-per-hour flag; only the
    // English row expects 1 for both.
    for (const Row& rkRow : {Row{CWinSelectLanguage::BTN_ENGLISH, 1, 1}, Row{CWinSelectLanguage::BTN_FRANCAIS, 2, 0},
                             Row{CWinSelectLanguage::BTN_DEUTSCH, 3, 0}, Row{CWinSelectLanguage::BTN_NEDERLANDS, 0, 0}}) {
        SCOPED_TRACE(rkRow.iButton);
        // Starts from another language (3 for the row expecting 1, otherwise 1), so a button that
        // changes nothing fails.
        SetLanguage(rkRow.iLanguage == 1 ? 3 : 1);
        // The flag is likewise set to the opposite of the value the button should leave.
        CAppDataManager::Get().SetMilesPerHour(rkRow.iMilesPerHour == 1 ? 0 : 1);
        StartMenu(false);
        CVeskRCPtr<CWinSelectLanguage> spWindow = new CWinSelectLanguage(menu.Get());
        spWindow->Load();
        ShowControls(spWindow.Get());
        ASSERT_NO_FATAL_FAILURE(Show(spWindow.Get()));
        EXPECT_STREQ(menu->GetNavigationWindow()->GetAcceptLabel()->GetText().GetText(), "select");
        EXPECT_FALSE(menu->GetNavigationWindow()->GetCancelFrameUK()->GetVisibleProperty()->Get(2));
        ASSERT_NE(spWindow->GetButton(CWinSelectLanguage::BTN_DEUTSCH), nullptr);
        EXPECT_TRUE(spWindow->GetButton(CWinSelectLanguage::BTN_DEUTSCH)->GetFocussedProperty()->Get(2));
        // The focus moves to the button through the window, with the focus sound.
        sound->m_kLog.clear();
        // The Deutsch button already has the focus, as checked just above, so only the other rows
        // move it and expect the focus sound.
        if (rkRow.iButton != CWinSelectLanguage::BTN_DEUTSCH) {
            spWindow->GetButton(rkRow.iButton)->SetFocus(true);
            EXPECT_EQ(sound->m_kLog, std::vector<std::string>{"PlayOneShot Focus"});
            sound->m_kLog.clear();
        }
        Tap(CAppMenuActionHandler::kKeyReturn);
        Frames(10);
        EXPECT_TRUE(spWindow->IsFinished());
        EXPECT_EQ(CAppDataManager::Get().GetLanguage(), rkRow.iLanguage);
        EXPECT_EQ(CAppDataManager::Get().GetMilesPerHour(), rkRow.iMilesPerHour);
        // Entry 1001 must now match the text recorded for the chosen language, which shows the
        // texts were reloaded.
        EXPECT_EQ(GetLanguageText(1001).GetText(), kTexts[static_cast<size_t>(rkRow.iLanguage)]);
        EXPECT_EQ(sound->m_kLog, std::vector<std::string>{"PlayOneShot Confirm"});
        menu->Stop();
    }
}

// Shows the demo overlay with short times and records the game time it opened at, so tests can
// measure the demo and fade durations from that moment.
class DemoOverlayTest : public MenuStateTest {
protected:
    static constexpr float kDemoTime = 2.0f;
    static constexpr float kFadeTime = 1.0f;

    void ShowDemo() {
        CVeskIniSection* pkSection = game->GetApplicationIni()->GetOrAddSection(CWinSplash::kSection);
        // Written before the window is created, so it reads these short times instead of the 60
        // and 1.5 second defaults checked in the last test.
        pkSection->GetOrAddFloatEntry("DemoTime", kDemoTime, 2);
        pkSection->GetOrAddFloatEntry("FadeTime", kFadeTime, 2);
        // The fade's own group, as the game's sound groups file names it.
        const CVeskRCPtr<CVeskIniFile> spGroups =
            new CVeskIniFakeFile("groups.ini", "[SndGroups]\r\nG0=MUSIC\r\nG1=MUSIC_FADE\r\nCount=2\r\n");
        sound->LoadGroups(spGroups.Get());
        StartMenu(false);
        demo = new CWinPlayDemo(menu.Get());
        ASSERT_NO_FATAL_FAILURE(Show(demo.Get()));
        opened = Now();
    }
    float Now() { return game->GetGameTime(false)->m_fCurrentTime; }
    // A frame with the music's fade advanced as the game's sound manager does.
    void MusicFrame() {
        Frame();
        // Advances the music by the same step as the frame, so its fade level can be read
        // afterwards.
        game->GetSoundManager().GetMusic().Update(kFrameStep);
    }

    CVeskRCPtr<CWinPlayDemo> demo;
    float opened = 0.0f;
};

TEST_F(DemoOverlayTest, WithoutInputItClosesAfterTheDemoAndTheFade) {
    ASSERT_NO_FATAL_FAILURE(ShowDemo());
    EXPECT_EQ(demo->GetStage(), CWinPlayDemo::STAGE_RUNNING);
    for (int i = 0; i < CWinPlayDemo::LOGO_COUNT; ++i) {
        ASSERT_NE(demo->GetLogo(i), nullptr) << i;
        EXPECT_FALSE(demo->GetLogo(i)->GetVisibleProperty()->Get(2)) << i;
    }
    ASSERT_NE(demo->GetPressStartLabel(), nullptr);
    EXPECT_TRUE(demo->GetPressStartLabel()->GetVisibleProperty()->Get(2));
    float fFading = -1.0f;
    // Runs at most 200 frames. fFading keeps the seconds since opening at the first frame where
    // the stage is FADING.
    for (int i = 0; i < 200 && !demo->IsFinished(); ++i) {
        Frame();
        if (fFading < 0.0f && demo->GetStage() == CWinPlayDemo::STAGE_FADING) fFading = Now() - opened;
    }
    EXPECT_TRUE(demo->IsFinished());
    EXPECT_GE(fFading, kDemoTime);
    // With a 2 second demo, the fade must start between 2 seconds and 2 seconds plus three frame
    // steps after opening.
    EXPECT_LE(fFading, kDemoTime + 3 * kFrameStep);
    EXPECT_GE(Now() - opened, kDemoTime + kFadeTime);
    EXPECT_EQ(demo->GetStage(), CWinPlayDemo::STAGE_DONE);
}

TEST_F(DemoOverlayTest, AnActionStartsBothFadesAtOnceAndLaterActionsChangeNothing) {
    ASSERT_NO_FATAL_FAILURE(ShowDemo());
    CAppSoundMusic& kMusic = game->GetSoundManager().GetMusic();
    // Left is enough, and the stage changes during the tap itself, before any frame.
    Tap(CAppMenuActionHandler::kKeyLeft);
    EXPECT_EQ(demo->GetStage(), CWinPlayDemo::STAGE_FADING);
    EXPECT_TRUE(demo->GetScreenFade().IsFading());
    EXPECT_TRUE(kMusic.IsFading());
    EXPECT_FLOAT_EQ(kMusic.GetFadeTarget(), 0.0f);
    // Level per second: from full volume to silence over the fade time.
    EXPECT_NEAR(kMusic.GetFadeRate(), -1.0f / kFadeTime, 1e-4f);
    const float fStarted = Now();
    while (Now() - fStarted < kFadeTime / 2.0f - 1e-4f) MusicFrame();
    EXPECT_TRUE(kMusic.IsFading());
    // At a rate of -1 per second the level is near 0.5. It may be off by one frame's change
    // (kFrameStep / kFadeTime) plus 1e-3.
    EXPECT_NEAR(game->GetSoundManager().GetGroupVolume(CAppSoundManager::GROUP_MUSIC_FADE), 0.5f, kFrameStep / kFadeTime + 1e-3f);
    EXPECT_TRUE(demo->GetScreenFade().IsFading());
    // Another action neither restarts the fade nor keeps the window open.
    Tap(CAppMenuActionHandler::kKeyReturn);
    EXPECT_EQ(demo->GetStage(), CWinPlayDemo::STAGE_FADING);
    for (int i = 0; i < 60 && !demo->IsFinished(); ++i) MusicFrame();
    EXPECT_TRUE(demo->IsFinished());
    // Closing within the fade time plus six frames of the first action shows that the second tap
    // did not restart the fade.
    EXPECT_LE(Now() - fStarted, kFadeTime + 6 * kFrameStep);
}

TEST_F(MenuStateTest, TheDemoTimeIsWrittenWithTwoDecimalsWhenMissing) {
    // A null owner is enough to read the times. With no entries the window uses 60 and 1.5 seconds
    // and writes them into the section.
    CVeskRCPtr<CWinPlayDemo> spDemo = new CWinPlayDemo(nullptr);
    EXPECT_FLOAT_EQ(spDemo->GetDemoTime(), 60.0f);
    EXPECT_FLOAT_EQ(spDemo->GetFadeTime(), 1.5f);
    const CVeskIniSection* pkSection = game->GetApplicationIni()->FindSection(CWinSplash::kSection);
    ASSERT_NE(pkSection, nullptr);
    EXPECT_STREQ(pkSection->GetString("DemoTime", "").GetText(), "60.00");
    EXPECT_STREQ(pkSection->GetString("FadeTime", "").GetText(), "1.50");
}

}  // namespace MenuIntroWindowsTestFile
