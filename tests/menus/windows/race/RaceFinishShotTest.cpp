// The results table and the race's outcome drawn by their menu state on the OpenGL device,
// offscreen on Mesa: each text where its label's box is, and nowhere else.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/gamedata/CAppDataManager.h"
#include "game/gamedata/CAppLeagueData.h"
#include "menus/MenuText.h"
#include "menus/windows/CWinNavigation.h"
#include "menus/windows/race/CWinFinishRace.h"
#include "menus/windows/race/CWinRaceResults.h"
#include "menus/windows/race/CWinRetry.h"
#include "tests/menus/MenuStateFixture.h"
#include "tools/menudata/PelvorMenuControls.h"

namespace RaceFinishShotTestFile {

class RaceFinishShotTest : public MenuStateTest::WindowTest {
protected:
    void SetUp() override {
        MenuStateTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartShots());
    }
    void TearDown() override {
        window.Release();
        CAppDataManager::Get().GetLeagueData().Unload();
        CAppDataManager::Get().GetLeagueData().Reset();
        WindowTest::TearDown();
    }
    // A run of the racers (id, place), one or two players in a Duel, each racer with times.
    static void MakeRun(int32_t iPlayerMode, const std::vector<std::pair<int32_t, int32_t>>& kRacers) {
        CAppLeagueData& kRun = CAppDataManager::Get().GetLeagueData();
        kRun.Unload();
        kRun.m_iRunMode = 0;
        kRun.m_iPlayMode = iPlayerMode != 0 ? 2 : 0;
        kRun.m_iPlayerMode = iPlayerMode;
        for (const auto& [iId, iPlace] : kRacers) {
            auto* pkRacer = new CAppLeagueRacerData;
            pkRacer->SetPlayerId(iId);
            pkRacer->m_iResultPlace = iPlace;
            pkRacer->m_fResultTime = 60.0f + static_cast<float>(iPlace);
            pkRacer->m_fResultBestLap = 20.0f + static_cast<float>(iPlace);
            kRun.AddRacer(pkRacer);
        }
    }
    // Opened, and two frames drawn.
    void Open(CAppStateWindow* pkWindow) {
        ASSERT_NO_FATAL_FAILURE(WindowTest::Open(pkWindow));
        Frames(2);
    }
};

TEST_F(RaceFinishShotTest, EachResultRowsNameAndTimesLieInTheirBoxes) {
    MakeRun(0, {{3, 2}, {1, 1}, {4, 4}, {5, 3}});
    StartMenu(false);
    ASSERT_NO_FATAL_FAILURE(Open(new CWinRaceResults(menu.Get())));
    auto* pkResults = static_cast<CWinRaceResults*>(window.Get());
    // The column heads are words of their own, inside their boxes, and no two columns' boxes touch
    // (texts filling boxes side by side would read as one).
    for (CWinRaceResults::Field eHead : {CWinRaceResults::LBL_TOTAL_TIME, CWinRaceResults::LBL_LAP_TIME}) {
        SCOPED_TRACE(eHead);
        EXPECT_EQ(std::string(pkResults->GetLabel(eHead)->GetText().GetText()).find("TEXT"), std::string::npos);
        ExpectTextInItsBox(pkResults->GetLabel(eHead));
    }
    const MenuShot::Rect kName = Box(pkResults->GetRacerLabel(0), window.Get());
    const MenuShot::Rect kTotal = Box(pkResults->GetRacerTotalTimeLabel(0), window.Get());
    const MenuShot::Rect kLap = Box(pkResults->GetRacerLapTimeLabel(0), window.Get());
    EXPECT_LT(kName.right, kTotal.left);
    EXPECT_LT(kTotal.right, kLap.left);
    for (int iRow = 0; iRow < CWinRaceResults::kRowCount; ++iRow) {
        SCOPED_TRACE(iRow);
        for (CVeskMenuControlLabel* pkLabel :
             {pkResults->GetRacerLabel(iRow), pkResults->GetRacerTotalTimeLabel(iRow), pkResults->GetRacerLapTimeLabel(iRow)}) {
            ExpectTextInItsBox(pkLabel);
        }
    }
}

// "Race again?" is answered from the navigation bar: YES where the accept hint stands, NO at the back
// hint. The one Return gives wears the focus colour, as a focused button does; the other does not.
TEST_F(RaceFinishShotTest, TheRetryQuestionShowsWhichAnswerReturnGives) {
    StartMenu(false);
    ASSERT_NO_FATAL_FAILURE(Open(new CWinRetry(menu.Get())));
    CWinNavigation* pkNavigation = menu->GetNavigationWindow();
    ASSERT_STREQ(pkNavigation->GetAcceptLabel()->GetText().GetText(), GetLanguageText(CWinRetry::kAcceptTextId).GetText());
    ASSERT_STREQ(pkNavigation->GetCancelLabel()->GetText().GetText(), GetLanguageText(CWinRetry::kBackTextId).GetText());
    MenuShot::Picture kShot;
    ASSERT_NO_FATAL_FAILURE(Shot(kShot));
    // The share of the frame's box on the screen that shows the colour.
    auto Share = [&](CVeskMenuControl* pkFrame, uint32_t uiColor) {
        const MenuShot::Rect kBox = Box(pkFrame, pkNavigation);
        EXPECT_FALSE(kBox.IsEmpty());
        int iColored = 0;
        for (int y = kBox.top; y < kBox.bottom; ++y)
            for (int x = kBox.left; x < kBox.right; ++x) iColored += IsColor(At(kShot, x, y), uiColor) ? 1 : 0;
        return static_cast<float>(iColored) / static_cast<float>(std::max(1, (kBox.right - kBox.left) * (kBox.bottom - kBox.top)));
    };
    CVeskMenuControl* pkYes = pkNavigation->GetAcceptFrame();
    CVeskMenuControl* pkNo = pkNavigation->GetCancelFrameUK();
    EXPECT_GT(Share(pkYes, PelvorMenuData::kFocusColor), 0.5f);
    EXPECT_EQ(Share(pkNo, PelvorMenuData::kFocusColor), 0.0f);
    EXPECT_GT(Share(pkNo, PelvorMenuData::kControlColor), 0.5f);
}

TEST_F(RaceFinishShotTest, TheOutcomeOfOnePlayerIsInTheSingleLabelAndOfTwoInTheirOwn) {
    for (int32_t iPlayerMode : {0, 1}) {
        SCOPED_TRACE(iPlayerMode);
        MakeRun(iPlayerMode, {{1, 1}, {2, 2}});
        StartMenu(false);
        ASSERT_NO_FATAL_FAILURE(Open(new CWinFinishRace(menu.Get())));
        auto* pkFinish = static_cast<CWinFinishRace*>(window.Get());
        ASSERT_EQ(pkFinish->GetPage(), CWinFinishRace::PAGE_OUTCOME);
        CVeskMenuControlLabel* pkSingle = pkFinish->GetLabel(CWinFinishRace::LBL_SINGLE_PLAYER);
        ASSERT_NE(pkSingle, nullptr);
        if (iPlayerMode == 0) {
            ExpectTextInItsBox(pkSingle);
        } else {
            // Both players' texts are drawn.
            for (CWinFinishRace::Field eField : {CWinFinishRace::LBL_MULTI_PLAYER1, CWinFinishRace::LBL_MULTI_PLAYER2}) {
                ASSERT_NE(pkFinish->GetLabel(eField), nullptr);
                ExpectTextInItsBox(pkFinish->GetLabel(eField));
            }
            // The hidden single label draws nothing, even with a text.
            SetLabelText(pkSingle, VeskString("SINGLE"));
            const std::vector<bool> kPixels = TextPixels(pkSingle);
            EXPECT_EQ(Count(kPixels, Box(pkSingle, window.Get()), true), 0);
            EXPECT_EQ(Count(kPixels, Box(pkSingle, window.Get()), false), 0);
        }
        window.Release();
        menu.Release();
    }
}

}  // namespace RaceFinishShotTestFile
