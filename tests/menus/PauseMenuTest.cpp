// The pause menu on the kit's scenes in the game over the demo data: one load of its windows for
// every pause, the effect sounds silent while it is open, and the results that end it.
#include <gtest/gtest.h>

#include <filesystem>

#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "game/app/sound/CAppSoundManager.h"
#include "game/gamedata/CAppDataManager.h"
#include "menus/CAppMenuActionHandler.h"
#include "menus/CAppStateMenuPause.h"
#include "menus/windows/CWinYesNo.h"
#include "menus/windows/options/CWinPause.h"
#include "shell/CVeskSgApplication.h"
#include "tests/menus/MenuStateFixture.h"

namespace PauseMenuTestFile {

class PauseMenuTest : public MenuStateTest::MenuStateTest {
protected:
    void SetUp() override {
        MenuStateTest::SetUp();
        CAppDataManager::Get().GetLeagueData().m_iRunMode = 0;
        // The effects group as the game's sound groups file names it.
        const CVeskRCPtr<CVeskIniFile> spGroups =
            new CVeskIniFakeFile("groups.ini", "[SndGroups]\r\nG0=SFX\r\nG1=MUSIC\r\nG2=GAMEFX\r\nCount=3\r\n");
        sound->LoadGroups(spGroups.Get());
    }
    CAppSoundManager& Sound() { return game->GetSoundManager(); }
    float EffectsVolume() { return Sound().GetGroupVolume(CAppSoundManager::GROUP_GAMEFX); }
    CAppStateMenuPause* Pause() const { return static_cast<CAppStateMenuPause*>(menu.Get()); }
    CWinPause* Window() const { return Pause()->GetPauseWindow(); }
    // A pause: the menu entered, frames until its window is Active.
    void Enter() {
        menu->Start();
        ASSERT_EQ(menu->GetChildState(), Window());
        for (int i = 0; i < 20 && Window()->GetSubState() != CAppStateWindowBase::Active; ++i) Frame();
        ASSERT_EQ(Window()->GetSubState(), CAppStateWindowBase::Active);
    }
    // The pause window closed with the result, as its buttons close it.
    void CloseWith(int32_t iResult) {
        Window()->SetWindowResult(iResult);
        Window()->Close();
        Frames(3);
        ASSERT_TRUE(Window()->IsFinished());
    }
};

TEST_F(PauseMenuTest, EveryPauseOfARaceUsesTheWindowsLoadedAheadAndSilencesTheEffectsMeanwhile) {
    Sound().SetGroupVolume(CAppSoundManager::GROUP_GAMEFX, 0.33f);
    menu = new CAppStateMenuPause(1);
    // As the race prepares it, before its first pause.
    Pause()->CreateWindows();
    ASSERT_TRUE(Pause()->AreWindowsCreated());
    ASSERT_NE(Window(), nullptr);
    ASSERT_TRUE(Window()->IsLoaded());
    ASSERT_TRUE(Pause()->HasPopups());
    CAppMenuWindow* pkControl = Window()->GetWindowControl();
    // Gone from the disk, the scene cannot be loaded again: later pauses show the loaded one.
    std::filesystem::remove(data / CVeskSgApplication::DataPath("Menu", CWinPause::kSceneFile).GetText());

    // First pause: resumed with the resume button.
    ASSERT_NO_FATAL_FAILURE(Enter());
    EXPECT_EQ(CAppDataManager::Get().GetMenuData().GetMenuContext(), CAppMenuData::MENU_CONTEXT_PAUSE);
    EXPECT_FLOAT_EQ(EffectsVolume(), 0.0f);
    EXPECT_FLOAT_EQ(Pause()->GetSavedEffectsVolume(), 0.33f);
    Tap(CAppMenuActionHandler::kKeyReturn);
    Frames(3);
    EXPECT_TRUE(menu->IsFinished());
    EXPECT_EQ(menu->GetResult(), CWinPause::kResultResume);
    EXPECT_FLOAT_EQ(EffectsVolume(), 0.0f) << "still paused until the race takes the result";
    menu->Stop();
    EXPECT_FLOAT_EQ(EffectsVolume(), 0.33f);
    EXPECT_EQ(menu->GetChildState(), nullptr);

    // Second pause, after the race changed the volume: the same window, left with exit and yes.
    Sound().SetGroupVolume(CAppSoundManager::GROUP_GAMEFX, 0.5f);
    ASSERT_NO_FATAL_FAILURE(Enter());
    EXPECT_EQ(Window()->GetWindowControl(), pkControl);
    EXPECT_NE(Pause()->GetBackgroundWindow(), nullptr);
    EXPECT_FLOAT_EQ(EffectsVolume(), 0.0f);
    Window()->GetButton(CWinPause::BTN_EXIT)->SetFocus(true);
    Frame();
    Tap(CAppMenuActionHandler::kKeyReturn);
    auto* pkPopup = dynamic_cast<CWinYesNo*>(Window()->GetChildState());
    ASSERT_NE(pkPopup, nullptr);
    Frames(2);
    pkPopup->SetResult(CWinPause::kAnswerYes);
    pkPopup->Close();
    Frames(4);
    EXPECT_TRUE(menu->IsFinished());
    EXPECT_EQ(menu->GetResult(), CWinPause::kResultExit);
    menu->Stop();
    EXPECT_FLOAT_EQ(EffectsVolume(), 0.5f);
    EXPECT_TRUE(Pause()->AreWindowsCreated());
}

TEST_F(PauseMenuTest, OnlyResumeRestartAndExitEndTheMenu) {
    menu = new CAppStateMenuPause(1);
    const struct {
        int32_t iResult;
        bool bEnds;
    } akRows[] = {{1, true}, {2, true}, {3, true}, {0, false}, {4, false}, {-1, false}};
    for (const auto& kRow : akRows) {
        SCOPED_TRACE(kRow.iResult);
        ASSERT_NO_FATAL_FAILURE(Enter());
        menu->SetResult(-100);
        ASSERT_NO_FATAL_FAILURE(CloseWith(kRow.iResult));
        Frames(2);
        EXPECT_EQ(menu->IsFinished(), kRow.bEnds);
        EXPECT_EQ(menu->GetResult(), kRow.bEnds ? kRow.iResult : -100);
        menu->Stop();
    }
}

}  // namespace PauseMenuTestFile
