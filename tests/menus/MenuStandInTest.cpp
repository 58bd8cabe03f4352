#include <gtest/gtest.h>

#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/app/CVeskGameObjectScreenFade.h"
#include "menus/textmenu/CSimpleMenuActionHandler.h"
#include "menus/textmenu/CSimpleMenuState.h"
#include "menus/windows/CWinMemoryCard.h"
#include "menus/windows/CWinSelectLanguage.h"
#include "menus/windows/CWinSplash.h"
#include "tests/input/InputTestFixture.h"

namespace {

TEST(MenuStandIns, WindowsKnowTheirOwnerAndScene) {
    CVeskRCPtr<CAppStateMenu> spOwner = new CAppStateMenu("Owner", 0);
    const struct {
        CVeskRCPtr<CAppStateWindowBase> spWindow;
        const char* pcScene;
    } akWindows[] = {
        {new CWinMemoryCard(spOwner.Get()), "PupMemoryCard.vrf"},
        {new CWinSelectLanguage(spOwner.Get()), "ScrSelectLanguage.vrf"},
        {new CWinSplash(spOwner.Get()), "ScrSplashScreen.vrf"},
    };
    for (const auto& rkRow : akWindows) {
        EXPECT_EQ(rkRow.spWindow->GetOwner(), spOwner.Get());
        EXPECT_STREQ(rkRow.spWindow->GetSceneFileName().GetText(), rkRow.pcScene);
        // Without a game folder there is no scene to build the window from.
        EXPECT_FALSE(rkRow.spWindow->IsLoaded());
        rkRow.spWindow->Load();
        EXPECT_FALSE(rkRow.spWindow->IsLoaded());
    }
}

TEST(MenuStandIns, TheMemoryCardModeIsTheCallersUntilCleared) {
    CVeskRCPtr<CWinMemoryCard> spCard = new CWinMemoryCard(nullptr);
    spCard->SetMode(CWinMemoryCard::kModeSave);
    // Save mode reads back as 3. After SetMode(0) the mode reads back as kModeLoad.
    EXPECT_EQ(spCard->GetMode(), 3);
    spCard->SetMode(0);
    EXPECT_EQ(spCard->GetMode(), CWinMemoryCard::kModeLoad);
}

// ---- Screen fade

TEST(ScreenFade, StartsAreRefusedWhenTooShortOrWhileAFadeRuns) {
    CVeskGameObjectScreenFade kFade;
    // A duration of 0.0005 seconds is refused, so the fade becomes neither active nor fading.
    kFade.Start(CVeskGameObjectScreenFade::kFadeTo, SgColorA(0, 0, 0, 0), 0.0005f);
    EXPECT_FALSE(kFade.IsActive());
    EXPECT_FALSE(kFade.IsFading());

    kFade.Start(CVeskGameObjectScreenFade::kFadeTo, SgColorA(0, 0, 0, 0), 1.0f);
    // Fading from the start, before any update.
    EXPECT_TRUE(kFade.IsFading());
    // A start while a fade runs is ignored: the direction stays kFadeTo and red stays 0. After
    // Stop the same start is accepted.
    kFade.Start(CVeskGameObjectScreenFade::kFadeFrom, SgColorA(1, 1, 1, 0), 2.0f);
    EXPECT_EQ(kFade.GetDirection(), CVeskGameObjectScreenFade::kFadeTo);
    EXPECT_EQ(kFade.GetColor().r, 0.0f);
    kFade.Stop();
    EXPECT_FALSE(kFade.IsFading());
    kFade.Start(CVeskGameObjectScreenFade::kFadeFrom, SgColorA(1, 1, 1, 0), 2.0f);
    EXPECT_EQ(kFade.GetDirection(), CVeskGameObjectScreenFade::kFadeFrom);
}

TEST(ScreenFade, OpacityRampsWithTheSquareOfTimeAndStaysAtTheEnd) {
    const struct {
        int iDirection;
        // Alpha at time t of a one-second fade is t² for kFadeTo and 1 - t² for kFadeFrom. At t =
        // 0.5 that is 0.25 and 0.75, and from t = 1 on it stays at 1 and 0. The 0.5 alpha of the
        // start colour is replaced.
        float afAlpha[4];  // after updates of 0 (first), 0.5, 0.5, 0.5 seconds
    } akCases[] = {
        {CVeskGameObjectScreenFade::kFadeTo, {0.0f, 0.25f, 1.0f, 1.0f}},
        {CVeskGameObjectScreenFade::kFadeFrom, {1.0f, 0.75f, 0.0f, 0.0f}},
    };
    for (const auto& rkCase : akCases) {
        CVeskGameObjectScreenFade kFade;
        kFade.Start(rkCase.iDirection, SgColorA(0, 0, 0, 0.5f), 1.0f);
        // The first update only starts the clock, whatever time it brings.
        kFade.Update(0.3f);
        EXPECT_FLOAT_EQ(kFade.GetColor().a, rkCase.afAlpha[0]);
        for (int i = 1; i < 4; ++i) {
            kFade.Update(0.5f);
            EXPECT_FLOAT_EQ(kFade.GetColor().a, rkCase.afAlpha[i]) << rkCase.iDirection << " " << i;
        }
        EXPECT_FALSE(kFade.IsFading());
        // At the end the fade stops fading but stays active, holding its last colour.
        EXPECT_TRUE(kFade.IsActive());
    }
}

// ---- Simple menu handler

class SimpleMenuHandlerTest : public InputTestFixture {};

TEST_F(SimpleMenuHandlerTest, TheHandlerGivesTheKeyboardItsRepeat) {
    Start();
    ASSERT_NE(Keyboard(), nullptr);
    // The 2.0 and 1.0 set here must be replaced by the handler's own 0.6 and 0.2 on every key.
    Keyboard()->SetRepeat(2.0f, 1.0f);
    CVeskRCPtr<CSimpleMenuState> spMenu = new CSimpleMenuState(VeskString("Menu"));
    CVeskRCPtr<CSimpleMenuActionHandler> spHandler = new CSimpleMenuActionHandler(spMenu.Get(), &m_kManager);
    EXPECT_EQ(spHandler->GetMenuState(), spMenu.Get());
    const auto& rkKeys = Keyboard()->GetValues();
    ASSERT_GT(rkKeys.GetCount(), 0);
    for (int i = 0; i < rkKeys.GetCount(); ++i) {
        EXPECT_FLOAT_EQ(rkKeys[i]->GetRepeatDelay(), 0.6f);
        EXPECT_FLOAT_EQ(rkKeys[i]->GetRepeatInterval(), 0.2f);
    }
}

TEST_F(SimpleMenuHandlerTest, WithoutAKeyboardOrAnApplicationNothingIsSet) {
    // With no keyboard, building a handler over the manager must still succeed. Without a manager,
    // no menu state is kept.
    m_kSource.SetKeyboards(0);
    Start();
    CVeskRCPtr<CSimpleMenuActionHandler> spHandler = new CSimpleMenuActionHandler(nullptr, &m_kManager);
    CVeskRCPtr<CSimpleMenuActionHandler> spNoApplication = new CSimpleMenuActionHandler(nullptr);
    EXPECT_EQ(spNoApplication->GetMenuState(), nullptr);
}

}  // namespace
