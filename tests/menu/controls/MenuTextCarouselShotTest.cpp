// The kit's main menu window ("ScrMainMenu.vrf") built by the window builder and drawn through its
// own camera on the OpenGL device, offscreen on Mesa: MenuRight on an entry carousel must put the
// next item's text on the screen, in the carousel's box and nowhere else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Libraries/SgSDK/dx7/SgDX7Renderer.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "menu/CVeskMenuStateCreateWindow.h"
#include "menu/controls/CVeskMenuControlCarouselText.h"
#include "platform/d3d7/IDirectDrawSurface7.h"
#include "tests/game/shadows/OffscreenGL.h"
#include "tests/menu/MenuSceneFixture.h"
#include "tests/menus/MenuStateFixture.h"
#include "tools/menudata/PelvorMenuScene.h"
#include "tools/menudata/PelvorMenuWindows.h"

namespace MenuTextCarouselShotTestFile {

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr const char* kMainMenuFile = "ScrMainMenu.vrf";
// The kit's main menu with every entry on its second item from the designer's text: the
// reference of what the next item's text looks like when it is drawn from the start.
constexpr const char* kSecondItemFile = "ScrMainMenuSecondItem.vrf";

using MenuShot::Picture;
using MenuShot::Rect;

// Glyph pixels are white; the frames behind them are not.
bool IsGlyph(uint32_t p) { return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200; }

// Per column of the box, how many of its pixels are glyph pixels.
std::vector<int> ColumnProfile(const Picture& kPicture, const Rect& kBox) {
    std::vector<int> kProfile;
    for (int x = kBox.left; x < kBox.right; ++x) {
        int iCount = 0;
        for (int y = kBox.top; y < kBox.bottom; ++y)
            iCount += IsGlyph(kPicture[static_cast<size_t>(y * kWidth + x)]) ? 1 : 0;
        kProfile.push_back(iCount);
    }
    return kProfile;
}

int Total(const std::vector<int>& kProfile) {
    int iTotal = 0;
    for (int i : kProfile) iTotal += i;
    return iTotal;
}

// The glyph pixels by which two profiles of one box differ, column by column: 0 for the same text.
int ProfileDistance(const std::vector<int>& kA, const std::vector<int>& kB) {
    int iDiffer = 0;
    for (size_t i = 0; i < kA.size() && i < kB.size(); ++i) iDiffer += std::abs(kA[i] - kB[i]);
    return iDiffer;
}

std::string ProfileText(const std::vector<int>& kProfile) {
    std::string kText;
    for (int i : kProfile) kText += i == 0 ? '.' : static_cast<char>(i < 10 ? '0' + i : '+');
    return kText;
}

class MenuTextCarouselShotTest : public MenuSceneTest {
protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        spRenderer = offscreen.Start();
        ASSERT_NE(spRenderer, nullptr) << SgDX7Renderer::GetLastErrorText();
        PelvorMenuData::MenuSceneDesc kSecond;
        for (const PelvorMenuData::MenuSceneDesc& kDesc : PelvorMenuData::WindowSceneDescs())
            if (kDesc.m_kFile == kMainMenuFile) kSecond = kDesc;
        int iEntries = 0;
        for (PelvorMenuData::MenuNodeDesc& kNode : kSecond.m_kNodes) {
            if (kNode.m_kType != "ControlCarouselText") continue;
            kNode.m_kProperties += "CurrentItem=1\r\n";
            ++iEntries;
        }
        ASSERT_EQ(iEntries, 4);
        const std::string kBytes = PelvorMenuData::MenuSceneBytes(kSecond);
        ASSERT_FALSE(kBytes.empty());
        WriteData(std::string("data/menu/") + kSecondItemFile, kBytes);
    }
    void TearDown() override {
        CloseWindow();
        spRenderer = nullptr;
        offscreen.Stop();
        MenuSceneTest::TearDown();
    }

    void CloseWindow() {
        spCamera = nullptr;
        pkWindow = nullptr;
        spLevel.Release();
        fields.clear();
    }

    // The scene file in a fresh level with the window built at once.
    void OpenWindow(const char* pcFile) {
        CloseWindow();
        spLevel = new CVeskMenuLevel;
        spLevel->RegisterControlTypes();
        Fields({"CrsSinglePlayer", "CrsMultiPlayer", "CrsOptions", "CrsExtras", "BtnExit"});
        ASSERT_TRUE(Load(pcFile)) << pcFile;
        pkWindow = CVeskMenuStateCreateWindow::CreateWindowAtOnce(&windowType, CVeskGameFrameInfo(), spLevel.Get());
        ASSERT_NE(pkWindow, nullptr);
        // The kit's window and controls leave "Visible" out; a game window shows itself and them
        // before they can take the focus.
        spLevel->SetImmediateMode(true);
        pkWindow->SetVisible(true);
        for (const auto& spField : fields)
            if (spField->GetControl()) spField->GetControl()->SetVisible(true);
        spLevel->SetImmediateMode(false);
        SgNode* pkRoot = spLevel->GetScene()->GetRoot();
        spCamera = SgDynamicCast<SgCamera>(FindObjectByName(pkRoot, PelvorMenuData::kMenuCameraName, true));
        ASSERT_NE(spCamera, nullptr);
        spCamera->SetRenderer(spRenderer);
        spCamera->SetScene(pkRoot);
    }

    void Entry(const char* pcName, CVeskMenuControlCarouselText*& rpkEntry) {
        CVeskMenuControlField* pkField = pkWindow->FindField(pcName);
        ASSERT_NE(pkField, nullptr);
        rpkEntry = dynamic_cast<CVeskMenuControlCarouselText*>(pkField->GetControl());
        ASSERT_NE(rpkEntry, nullptr);
        ASSERT_GE(rpkEntry->GetItemCountProperty()->Get(2), 2);
    }

    // The level's frames, as the menu state runs them.
    void Play(float fSeconds, float fStep = 0.05f) {
        CVeskGameFrameInfo kInfo;
        kInfo.m_fFrameStep = fStep;
        kInfo.m_pkLevel = spLevel.Get();
        for (float fTime = 0.0f; fTime < fSeconds; fTime += fStep) spLevel->Update(kInfo);
    }

    // The window's scene through its own camera on black, the whole back buffer read back.
    void Draw(Picture& kPicture) {
        SgNode* pkRoot = spLevel->GetScene()->GetRoot();
        pkRoot->UpdateProperties();
        pkRoot->Update(0.0f, true);
        spRenderer->SetBackgroundColor(SgColor(0.0f, 0.0f, 0.0f));
        ASSERT_TRUE(spRenderer->ClearBuffer(nullptr, SgRenderer::CLEAR_BACKBUFFER | SgRenderer::CLEAR_ZBUFFER));
        ASSERT_TRUE(spCamera->Render());
        ASSERT_TRUE(ReadBackBuffer(spRenderer, kWidth, kHeight, kPicture));
    }

    // The entry's box on the screen: its frame quad through the camera.
    void EntryBox(CVeskMenuControlCarouselText* pkEntry, Rect& kBox) {
        SgTriShape* pkFrame = MenuShot::FindQuad(pkEntry->GetSceneNode());
        ASSERT_NE(pkFrame, nullptr);
        kBox = MenuShot::ScreenBox(pkFrame, spCamera, kWidth, kHeight);
        ASSERT_FALSE(kBox.IsEmpty());
    }

    // Pixels outside the box (Rect{}: none) that differ between the two pictures.
    static int ChangedOutside(const Picture& kA, const Picture& kB, const Rect& kBox) {
        int iChanged = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const size_t i = static_cast<size_t>(y * kWidth + x);
                if (!kBox.Contains(x, y) && kA[i] != kB[i]) ++iChanged;
            }
        return iChanged;
    }

    OffscreenGL offscreen{kWidth, kHeight};
    SgPointer<SgDX7Renderer> spRenderer;
    SgPointer<SgCamera> spCamera;
    CVeskMenuWindow* pkWindow = nullptr;
};

}  // namespace

TEST_F(MenuTextCarouselShotTest, MenuRightRedrawsTheEntrysBoxWithTheNextItemsTextAndNothingElse) {
    struct Case {
        const char* pcEntry;
        const char* pcWhy;
    };
    const Case kCases[] = {
        {"CrsSinglePlayer", "the next text is longer: the glyph quads are made anew"},
        {"CrsOptions", "the next text is as long: the glyph quads are rewritten in place"},
    };

    // What each entry's next item looks like, drawn from the start.
    ASSERT_NO_FATAL_FAILURE(OpenWindow(kSecondItemFile));
    Picture kReference;
    ASSERT_NO_FATAL_FAILURE(Draw(kReference));
    std::vector<Rect> kBoxes;
    std::vector<std::vector<int>> kSeconds;
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcEntry);
        CVeskMenuControlCarouselText* pkEntry = nullptr;
        ASSERT_NO_FATAL_FAILURE(Entry(kCase.pcEntry, pkEntry));
        ASSERT_EQ(pkEntry->GetCurrentItemProperty()->Get(2), 1);
        Rect kBox{};
        ASSERT_NO_FATAL_FAILURE(EntryBox(pkEntry, kBox));
        kBoxes.push_back(kBox);
        kSeconds.push_back(ColumnProfile(kReference, kBox));
    }

    ASSERT_NO_FATAL_FAILURE(OpenWindow(kMainMenuFile));
    for (size_t c = 0; c < std::size(kCases); ++c) {
        const Case& kCase = kCases[c];
        SCOPED_TRACE(std::string(kCase.pcEntry) + ": " + kCase.pcWhy);
        CVeskMenuControlCarouselText* pkEntry = nullptr;
        ASSERT_NO_FATAL_FAILURE(Entry(kCase.pcEntry, pkEntry));
        const Rect& kBox = kBoxes[c];
        Rect kHere{};
        ASSERT_NO_FATAL_FAILURE(EntryBox(pkEntry, kHere));
        ASSERT_EQ(std::memcmp(&kHere, &kBox, sizeof kBox), 0) << "both windows put the entry in one place";
        spLevel->SetImmediateMode(true);
        pkEntry->SetFocus(true);
        spLevel->SetImmediateMode(false);
        ASSERT_EQ(pkWindow->GetFocus(), pkEntry);
        Play(0.5f);
        Picture kBefore;
        ASSERT_NO_FATAL_FAILURE(Draw(kBefore));
        const std::vector<int> kFirst = ColumnProfile(kBefore, kBox);
        const std::vector<int>& kSecond = kSeconds[c];
        // Both texts are drawn, and differ enough for the comparisons below to tell them apart.
        const int iTextsDiffer = ProfileDistance(kFirst, kSecond);
        ASSERT_GT(Total(kFirst), 100) << ProfileText(kFirst);
        ASSERT_GT(Total(kSecond), 100) << ProfileText(kSecond);
        ASSERT_GE(iTextsDiffer, 20) << ProfileText(kFirst) << "\n" << ProfileText(kSecond);

        // Without a key no pixel changes through the frames.
        Play(0.5f);
        Picture kIdle;
        ASSERT_NO_FATAL_FAILURE(Draw(kIdle));
        EXPECT_EQ(ChangedOutside(kBefore, kIdle, Rect{}), 0);

        // The press goes to the window's focus, as the menu's actions do.
        EXPECT_TRUE(pkWindow->GetFocus()->OnActionPressed(MENU_ACTION_RIGHT, false));
        Play(0.5f);
        EXPECT_EQ(pkEntry->GetCurrentItemProperty()->Get(1), 1);
        Picture kAfter;
        ASSERT_NO_FATAL_FAILURE(Draw(kAfter));
        const std::vector<int> kShown = ColumnProfile(kAfter, kBox);
        // A few edge pixels may fall either way; the texts' own difference may not.
        EXPECT_LE(ProfileDistance(kShown, kSecond), iTextsDiffer / 10)
            << "shown:    " << ProfileText(kShown) << "\nexpected: " << ProfileText(kSecond);
        EXPECT_GE(ProfileDistance(kShown, kFirst), iTextsDiffer - iTextsDiffer / 10) << ProfileText(kShown);
        EXPECT_EQ(ChangedOutside(kBefore, kAfter, kBox), 0);
    }
}

}  // namespace MenuTextCarouselShotTestFile
