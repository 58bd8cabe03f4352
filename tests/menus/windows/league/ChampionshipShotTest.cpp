// The championship windows drawn by their menu state on the OpenGL device, offscreen on Mesa: the
// choice's captions and texts inside their boxes, the unlocked car in its first colours where its
// node is, and the track's image inside its frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/windows/league/CWinChampionship.h"
#include "menus/windows/league/CWinChampionshipUnlock.h"
#include "tests/menus/windows/league/ChampionshipFixture.h"

namespace ChampionshipShotTestFile {

using ChampionshipFixture::kCarId;
using ChampionshipFixture::kTrackId;

// Each shot test starts the shots only after the base set-up has run, so every test can picture
// the window it opens.
class ChampionshipShotTest : public ChampionshipFixture::ChampionshipTest {
protected:
    void SetUp() override {
        ChampionshipTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartShots());
    }
    // Opens a new window of the class and runs two frames, so the shots taken next come after the
    // window's first updates.
    template <class Window>
    void OpenAndSettle() {
        ASSERT_NO_FATAL_FAILURE(OpenNew<Window>());
        Frames(2);
    }
    // Counts the pixels within 40 of the colour across the whole kWidth by kHeight picture,
    // keeping those inside the box when bInside is true and those outside it when it is false, so
    // two calls split the colour between the frame and the rest of the screen.
    int CountColor(const MenuShot::Picture& kShot, const MenuShot::Rect& kBox, bool bInside, uint32_t uiColor) const {
        int iCount = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (kBox.Contains(x, y) == bInside && IsColor(At(kShot, x, y), uiColor, 40)) ++iCount;
        return iCount;
    }
};

TEST_F(ChampionshipShotTest, EachButtonsCaptionAndItsValueAndLockedTextsLieInTheirBoxes) {
    ASSERT_NO_FATAL_FAILURE(LoadData(false));
    // Every championship is locked, and league 0 is completed only where c is even (0 and 2), so
    // each button carries a count and a locked text.
    for (int c = 0; c < 4; ++c) {
        Saved().SetChampionshipLocked(c, true);
        Saved().SetLeagueCompleted(c, 0, c % 2 == 0);
    }
    ASSERT_NO_FATAL_FAILURE(OpenAndSettle<CWinChampionship>());
    auto* pkChoice = static_cast<CWinChampionship*>(window.Get());
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        CVeskMenuControlButton* pkButton = pkChoice->GetButton(c);
        ASSERT_NE(pkButton, nullptr);
        // The caption is the button's own text node: culling it takes its pixels away.
        SgNode* pkCaption = FindNodeByName(window->GetScene()->GetRoot(), (std::string("BtnChampionship") + std::to_string(c + 1) + "Text").c_str());
        ASSERT_NE(pkCaption, nullptr);
        // The caption's quad, seen through the window's current camera, gives its pixel box in the
        // picture.
        const MenuShot::Rect kBox = MenuShot::ScreenBox(MenuShot::FindQuad(pkCaption),
                                                        window->GetWindowControl()->GetCameras().GetCurrent()->GetCamera(), kWidth, kHeight);
        ASSERT_FALSE(kBox.IsEmpty());
        // The pixels that differ between the shots with and without the caption are its own: more
        // than 20 must lie in its box and none outside it.
        MenuShot::Picture kWith;
        MenuShot::Picture kWithout;
        ASSERT_NO_FATAL_FAILURE(Shot(kWith));
        pkCaption->SetAppCulled(true);
        ASSERT_NO_FATAL_FAILURE(Shot(kWithout));
        // The caption is drawn again before the next pass, whose shots must hold every caption but
        // the one being culled.
        pkCaption->SetAppCulled(false);
        std::vector<bool> kCaption(kWith.size(), false);
        for (size_t i = 0; i < kWith.size(); ++i) kCaption[i] = kWith[i] != kWithout[i];
        EXPECT_GT(Count(kCaption, kBox, true), 20);
        EXPECT_EQ(Count(kCaption, kBox, false), 0);
        ExpectTextInItsBox(pkChoice->GetValueLabel(c));
        ExpectTextInItsBox(pkChoice->GetLockedLabel(c));
    }
}

TEST_F(ChampionshipShotTest, TheCarPageShowsThePaintedBodyAtItsNodeAndTheTextInItsLabel) {
    ASSERT_NO_FATAL_FAILURE(LoadData(true));
    // Only the fixture's locked car is pending, so the page opened is the car page.
    Run().m_iPendingCar = kCarId;
    ASSERT_NO_FATAL_FAILURE(OpenAndSettle<CWinChampionshipUnlock>());
    auto* pkUnlock = static_cast<CWinChampionshipUnlock*>(window.Get());
    SgNode* pkNode = pkUnlock->GetPages().GetCarNode();
    ASSERT_NE(pkNode, nullptr);
    CVeskSgCamera* pkCamera = window->GetWindowControl()->GetCameras().GetCurrent();
    ASSERT_NE(pkCamera, nullptr);
    float fX = 0.0f;
    float fY = 0.0f;
    // The node's world position projects to screen fractions, with x counted from the left and y
    // from the bottom, hence 1 - fY for the row counted from the top: fX 0.5 gives the middle
    // column and fY 0.25 a row three quarters of the way down.
    ASSERT_TRUE(pkCamera->GetCamera()->WorldPtToScreenPt(pkNode->GetWorldTranslate(), fX, fY));
    const int iX = static_cast<int>(fX * static_cast<float>(kWidth));
    const int iY = static_cast<int>((1.0f - fY) * static_cast<float>(kHeight));
    // The node must land on the picture, or the pixel read below would lie outside it.
    ASSERT_TRUE(iX >= 0 && iX < kWidth && iY >= 0 && iY < kHeight);
    MenuShot::Picture kShot;
    ASSERT_NO_FATAL_FAILURE(Shot(kShot));
    // The box is white and unlit, so the pixel at the node shows its paint unchanged: it must be
    // the first colour set's red, within 40, and its hex value is printed on failure.
    EXPECT_TRUE(IsColor(At(kShot, iX, iY), ChampionshipFixture::kFirstColor, 40)) << std::hex << At(kShot, iX, iY);
    ExpectTextInItsBox(pkUnlock->GetPages().GetLabel(CAppUnlockPresenter::LBL_INFO));
}

TEST_F(ChampionshipShotTest, TheTrackPageShowsTheTrackImageInsideItsFrame) {
    ASSERT_NO_FATAL_FAILURE(LoadData(true));
    // Only the fixture's track is pending; its menu image is plain green.
    Run().m_iPendingTrack = kTrackId;
    ASSERT_NO_FATAL_FAILURE(OpenAndSettle<CWinChampionshipUnlock>());
    auto* pkUnlock = static_cast<CWinChampionshipUnlock*>(window.Get());
    const MenuShot::Rect kBox = Box(pkUnlock->GetPages().GetForm(CAppUnlockPresenter::FRM_UNLOCKED_TRACK), window.Get());
    ASSERT_FALSE(kBox.IsEmpty());
    MenuShot::Picture kShot;
    ASSERT_NO_FATAL_FAILURE(Shot(kShot));
    // More than half of the frame's pixels must be green, and none outside it: a 100 by 50 box
    // needs over 2500.
    const int iArea = (kBox.right - kBox.left) * (kBox.bottom - kBox.top);
    EXPECT_GT(CountColor(kShot, kBox, true, ChampionshipFixture::kImageColor), iArea / 2);
    EXPECT_EQ(CountColor(kShot, kBox, false, ChampionshipFixture::kImageColor), 0);
}

}  // namespace ChampionshipShotTestFile
