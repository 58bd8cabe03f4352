// The credits window on the kit's scene in the game over the demo data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/CAppMenuActionHandler.h"
#include "menus/windows/CWinBackground.h"
#include "menus/windows/CWinCredits.h"
#include "menus/windows/CWinNavigation.h"
#include "tests/menus/MenuStateFixture.h"

namespace MenuCreditsTestFile {

using MenuStateTest::MenuStateTest;

TEST_F(MenuStateTest, TheCreditsCloseWithTheConfirmSoundOnSelectAndBackOnly) {
    struct Row {
        int iKey;
        bool bCloses;
    };
    // Select (Return) and back (Escape) each close the credits; Left must leave them open and play
    // no sound.
    for (const Row& rkRow : {Row{CAppMenuActionHandler::kKeyReturn, true}, Row{CAppMenuActionHandler::kKeyEscape, true},
                             Row{CAppMenuActionHandler::kKeyLeft, false}}) {
        SCOPED_TRACE(rkRow.iKey);
        // Each row starts its own menu and stops it at the end, so one key's close cannot carry
        // into the next row.
        StartMenu(false);
        CVeskRCPtr<CWinCredits> spCredits = new CWinCredits(menu.Get());
        ASSERT_NO_FATAL_FAILURE(Show(spCredits.Get()));
        CWinBackground* pkBackground = menu->GetBackgroundWindow();
        // While the credits are shown, every background frame is hidden.
        for (int i = 0; i < CWinBackground::FRAME_COUNT; ++i) EXPECT_FALSE(pkBackground->GetFrame(i)->GetVisibleProperty()->Get(2)) << i;
        CWinNavigation* pkNavigation = menu->GetNavigationWindow();
        EXPECT_TRUE(pkNavigation->GetAcceptFrame()->GetVisibleProperty()->Get(2));
        // The accept frame shows but with an empty label, and the cancel frame stays hidden.
        EXPECT_STREQ(pkNavigation->GetAcceptLabel()->GetText().GetText(), "");
        EXPECT_FALSE(pkNavigation->GetCancelFrameUK()->GetVisibleProperty()->Get(2));
        // Cleared after opening, so only the tap's sound is compared.
        sound->m_kLog.clear();
        Tap(rkRow.iKey);
        // Ten frames give the window time to finish closing before IsFinished is read.
        Frames(10);
        EXPECT_EQ(spCredits->IsFinished(), rkRow.bCloses);
        EXPECT_EQ(sound->m_kLog, rkRow.bCloses ? std::vector<std::string>{"PlayOneShot Confirm"} : std::vector<std::string>{});
        menu->Stop();
    }
}

}  // namespace MenuCreditsTestFile
