// The league windows drawn by their menu state on the OpenGL device, offscreen on Mesa: the
// standings' names and points inside their boxes, and a new game's league choice showing its
// first league alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/windows/league/CWinLeague.h"
#include "menus/windows/league/CWinLeagueResults.h"
#include "tests/menus/windows/league/ChampionshipFixture.h"

namespace LeagueShotTestFile {

class LeagueShotTest : public ChampionshipFixture::ChampionshipTest {
protected:
    // SetUp runs the championship fixture's own setup first, then StartShots;
    // ASSERT_NO_FATAL_FAILURE stops each test here if the shots cannot start, before anything is
    // drawn.
    void SetUp() override {
        ChampionshipTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartShots());
    }
};

TEST_F(LeagueShotTest, TheStandingsRowsNamesAndPointsLieInTheirBoxes) {
    ASSERT_NO_FATAL_FAILURE(LoadData(false));
    CAppLeagueData& kRun = Run();
    kRun.m_iRunMode = 1;
    kRun.m_iPlayMode = 0;
    // Racers 3, 1, 4 and 5 take places 1 to 4 in that order, each with 10 points, so every
    // standings row has a name and three numbers to draw.
    int32_t iPlace = 1;
    for (const int32_t iId : {3, 1, 4, 5}) {
        auto* pkRacer = new CAppLeagueRacerData;
        pkRacer->SetPlayerId(iId);
        pkRacer->m_iResultPlace = iPlace++;
        pkRacer->SetTotalPoints(10);
        kRun.AddRacer(pkRacer);
    }
    // The run holds one race, on track 1.
    auto* pkRace = new CAppLeagueTrackData;
    pkRace->m_iTrackId = 1;
    kRun.AddRace(pkRace);
    ASSERT_NO_FATAL_FAILURE(OpenNew<CWinLeagueResults>());
    // Two frames run before any label is measured, as in every test here that checks drawn or
    // finished state.
    Frames(2);
    auto* pkResults = static_cast<CWinLeagueResults*>(window.Get());
    // Each of the kRowCount rows is checked through its racer, previous, won and total labels;
    // SCOPED_TRACE names the row when one fails.
    for (int iRow = 0; iRow < CWinLeagueResults::kRowCount; ++iRow) {
        SCOPED_TRACE(iRow);
        for (CVeskMenuControlLabel* pkLabel :
             {pkResults->GetRacerLabel(iRow), pkResults->GetPreviousLabel(iRow), pkResults->GetWonLabel(iRow), pkResults->GetTotalLabel(iRow)})
            ExpectTextInItsBox(pkLabel);
    }
}

TEST_F(LeagueShotTest, ANewGameShowsOnlyTheFirstLeaguesButton) {
    ASSERT_NO_FATAL_FAILURE(LoadData(false));
    // Championship 0 is chosen, and its first league button must be shown before its caption's
    // pixels are compared.
    MenuData().m_iChampionship = 0;
    ASSERT_NO_FATAL_FAILURE(OpenNew<CWinLeague>());
    Frames(2);
    auto* pkLeague = static_cast<CWinLeague*>(window.Get());
    ASSERT_TRUE(Shown(pkLeague->GetButton(0)));
    // The first caption is drawn inside its own box: culling it takes its pixels away.
    SgNode* pkCaption = FindNodeByName(window->GetScene()->GetRoot(), "BtnLeague1Text");
    ASSERT_NE(pkCaption, nullptr);
    // The caption's quad is projected through the window's current camera onto a kWidth by kHeight
    // picture; an empty box would make both pixel counts below meaningless.
    const MenuShot::Rect kCaptionBox = MenuShot::ScreenBox(
        MenuShot::FindQuad(pkCaption), window->GetWindowControl()->GetCameras().GetCurrent()->GetCamera(), kWidth, kHeight);
    ASSERT_FALSE(kCaptionBox.IsEmpty());
    MenuShot::Picture kWith;
    MenuShot::Picture kWithout;
    ASSERT_NO_FATAL_FAILURE(Shot(kWith));
    // Only the caption is culled between the two shots, so every pixel that differs is one it
    // draws; it is unculled at once so the later shots see it again.
    pkCaption->SetAppCulled(true);
    ASSERT_NO_FATAL_FAILURE(Shot(kWithout));
    pkCaption->SetAppCulled(false);
    std::vector<bool> kFirst(kWith.size(), false);
    for (size_t i = 0; i < kWith.size(); ++i) kFirst[i] = kWith[i] != kWithout[i];
    // More than 20 differing pixels inside the box and none outside it: the caption draws, and
    // draws only within its box.
    EXPECT_GT(Count(kFirst, kCaptionBox, true), 20);
    EXPECT_EQ(Count(kFirst, kCaptionBox, false), 0);
    // The others draw nothing: showing one changes its box, which was empty of it.
    for (int l = 1; l < CWinLeague::kLeagueCount; ++l) {
        SCOPED_TRACE(l);
        CVeskMenuControlButton* pkButton = pkLeague->GetButton(l);
        ASSERT_NE(pkButton, nullptr);
        ASSERT_FALSE(Shown(pkButton));
        MenuShot::Picture kHidden;
        MenuShot::Picture kShown;
        ASSERT_NO_FATAL_FAILURE(Shot(kHidden));
        CAppMenuLevel* pkLevel = menu->GetMenuLevel();
        // Each visibility change is wrapped in immediate mode on and off, and the button is hidden
        // again after the second shot so the next league starts from the same picture.
        pkLevel->SetImmediateMode(true);
        pkButton->SetVisible(true);
        pkLevel->SetImmediateMode(false);
        ASSERT_NO_FATAL_FAILURE(Shot(kShown));
        pkLevel->SetImmediateMode(true);
        pkButton->SetVisible(false);
        pkLevel->SetImmediateMode(false);
        // Caption names are numbered from 1, so league l's caption is "BtnLeague" with l + 1: for
        // l = 2 the node is "BtnLeague3Text".
        SgNode* pkOther = FindNodeByName(window->GetScene()->GetRoot(), ("BtnLeague" + std::to_string(l + 1) + "Text").c_str());
        ASSERT_NE(pkOther, nullptr);
        const MenuShot::Rect kBox = MenuShot::ScreenBox(
            MenuShot::FindQuad(pkOther), window->GetWindowControl()->GetCameras().GetCurrent()->GetCamera(), kWidth, kHeight);
        int iChanged = 0;
        for (int y = kBox.top; y < kBox.bottom; ++y)
            for (int x = kBox.left; x < kBox.right; ++x)
                if (At(kHidden, x, y) != At(kShown, x, y)) ++iChanged;
        // More than 20 pixels of the box change once the button shows, so while hidden it drew
        // none of them.
        EXPECT_GT(iChanged, 20);
    }
}

}  // namespace LeagueShotTestFile
