// The text test menus over the demo data: every line they draw, with any option shown, stands
// wholly on the screen in the font their sections name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/app/CAppStateFakeMenu.h"
#include "game/app/CAppStateFakeMenuOptions.h"
#include "game/app/CGame.h"
#include "menus/textmenu/CSimpleMenuBase.h"
#include "menus/textmenu/CSimpleMenuItem.h"
#include "menus/textmenu/CSimpleMenuState.h"
#include "shell/CVeskSgFontText.h"
#include "tests/shell/VeskAppTestSupport.h"
#include "tools/demodata/PelvorDemoData.h"

namespace TextMenuDemoDataTestFile {

class TextMenuDemoDataTest : public CVeskSgApplicationTest {
protected:
    void SetUp() override {
        CVeskSgApplicationTest::SetUp();
        ASSERT_TRUE(PelvorDemoData::WriteAll(data.Path()));
        game = new CGame;
        ASSERT_TRUE(game->GetDataManager().Initialize());
        game->LoadFonts(game->GetFontMgr());
    }
    void TearDown() override {
        menu.Release();
        delete game;
        game = nullptr;
        CVeskSgApplicationTest::TearDown();
    }

    // The glyphs the line draws, as the menu placed them in its last render, lie between the
    // screen's edges (0 to 1 both ways); the line draws at least one.
    static void ExpectOnScreen(const CSimpleMenuItem* pkLine) {
        const CVeskSgFontText* pkText = pkLine->GetFontText();
        ASSERT_NE(pkText, nullptr);
        float fLeft = 1.0f, fRight = 0.0f, fBottom = 1.0f, fTop = 0.0f;
        int iDrawn = 0;
        for (int i = 0; i < pkText->GetGlyphCount(); ++i) {
            const CVeskSgFontText::GlyphEntry& kGlyph = pkText->GetGlyph(i);
            if (!kGlyph.m_ucVisible || !kGlyph.m_spPolygon) continue;
            ++iDrawn;
            for (int v = 0; v < 4; ++v) {
                const SgPoint3& kCorner = kGlyph.m_spPolygon->GetVertices()[v];
                fLeft = std::min(fLeft, kCorner.x);
                fRight = std::max(fRight, kCorner.x);
                fBottom = std::min(fBottom, kCorner.y);
                fTop = std::max(fTop, kCorner.y);
            }
        }
        const std::string kLine = pkLine->GetText().GetText();
        EXPECT_GT(iDrawn, 0) << kLine;
        EXPECT_GE(fLeft, 0.0f) << kLine;
        EXPECT_LE(fRight, 1.0f) << kLine;
        EXPECT_GE(fBottom, 0.0f) << kLine;
        EXPECT_LE(fTop, 1.0f) << kLine;
    }

    CGame* game = nullptr;
    CVeskRCPtr<CSimpleMenuBase> menu;
};

TEST_F(TextMenuDemoDataTest, EveryLineWithEachOfItsOptionsStandsOnTheScreen) {
    struct MenuCase {
        const char* pcName;
        CSimpleMenuBase* (*pfnMake)();
    };
    const MenuCase akMenus[] = {
        {"Fake Menu", []() -> CSimpleMenuBase* { return new CAppStateFakeMenu(0); }},
        {"Fake Menu Options", []() -> CSimpleMenuBase* { return new CAppStateFakeMenuOptions(0); }},
    };
    for (const MenuCase& kCase : akMenus) {
        SCOPED_TRACE(kCase.pcName);
        menu = kCase.pfnMake();
        menu->Start();
        auto* pkShown = dynamic_cast<CSimpleMenuState*>(menu->GetChildState());
        ASSERT_NE(pkShown, nullptr);
        // The font the demo data names for the text menus, not the default one.
        ASSERT_NE(pkShown->GetFont(), nullptr);
        EXPECT_STREQ(pkShown->GetFont()->GetName().GetText(), PelvorDemoData::kTextMenuFontName);
        CSimpleMenuItem* pkRoot = pkShown->GetRootList();
        ASSERT_NE(pkRoot, nullptr);
        ASSERT_GT(pkRoot->GetItemCount(), 1);
        for (int i = 0; i < pkRoot->GetItemCount(); ++i) {
            auto* pkToggle = dynamic_cast<CSimpleMenuItemToggleList*>(pkRoot->GetItem(i));
            // Each option once, back to the first.
            const int iSteps = pkToggle ? pkToggle->GetOptionCount() : 1;
            for (int k = 0; k < iSteps; ++k) {
                pkShown->Render(1);
                ASSERT_NO_FATAL_FAILURE(ExpectOnScreen(pkRoot));
                for (int j = 0; j < pkRoot->GetItemCount(); ++j) ASSERT_NO_FATAL_FAILURE(ExpectOnScreen(pkRoot->GetItem(j)));
                // One shown list that runs off the screen says enough.
                if (HasFailure()) return;
                if (pkToggle) pkToggle->Right();
            }
        }
        menu->Stop();
        menu.Release();
    }
}

}  // namespace TextMenuDemoDataTestFile
