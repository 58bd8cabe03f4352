// The kit's navigation window ("ScrNavigation.vrf": two labels, three forms) built by the window
// builder and drawn through its own camera on the OpenGL device, offscreen on Mesa.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Libraries/SgSDK/dx7/SgDX7Renderer.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "menu/CVeskMenuStateCreateWindow.h"
#include "menu/controls/CVeskMenuControlLabel.h"
#include "platform/d3d7/IDirectDrawSurface7.h"
#include "shell/CVeskSgScene.h"
#include "tests/game/shadows/OffscreenGL.h"
#include "tests/menu/MenuSceneFixture.h"
#include "tools/menudata/PelvorMenuControls.h"
#include "tools/menudata/PelvorMenuScene.h"
#include "tools/menudata/PelvorMenuWindows.h"

namespace CVeskMenuWindowGLTestFile {

namespace {

// The menu plane (80 x 60 units) at 4 pixels a unit.
constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr float kPixelsPerUnit = 4.0f;

struct Rect {
    int left, top, right, bottom;  // pixels, right and bottom excluded
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// A rect of the scene (centre x, z and size) standing fNearer units in front of the menu plane,
// in pixels as the camera's perspective shows it, widened by a pixel on each side.
Rect PixelRect(float fX, float fZ, float fWidth, float fHeight, float fNearer) {
    const float fScale = PelvorMenuData::kMenuCameraDistance / (PelvorMenuData::kMenuCameraDistance - fNearer);
    const float fLeft = ((fX - fWidth / 2) * fScale + PelvorMenuData::kMenuPlaneWidth / 2) * kPixelsPerUnit;
    const float fTop = (PelvorMenuData::kMenuPlaneHeight / 2 - (fZ + fHeight / 2) * fScale) * kPixelsPerUnit;
    return Rect{static_cast<int>(fLeft) - 1, static_cast<int>(fTop) - 1,
                static_cast<int>(fLeft + fWidth * fScale * kPixelsPerUnit) + 2,
                static_cast<int>(fTop + fHeight * fScale * kPixelsPerUnit) + 2};
}

class MenuWindowGLTest : public MenuSceneTest {
protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        spRenderer = offscreen.Start();
        ASSERT_NE(spRenderer, nullptr) << SgDX7Renderer::GetLastErrorText();
        Fields({"LblAccept", "LblCancel", "FrmAccept", "FrmCancelUK", "FrmCancelFR"});
        ASSERT_TRUE(Load("ScrNavigation.vrf"));
        pkWindow = CVeskMenuStateCreateWindow::CreateWindowAtOnce(&windowType, CVeskGameFrameInfo(), spLevel.Get());
        ASSERT_NE(pkWindow, nullptr);
        accept = dynamic_cast<CVeskMenuControlLabel*>(fields[0]->GetControl());
        cancel = dynamic_cast<CVeskMenuControlLabel*>(fields[1]->GetControl());
        ASSERT_NE(accept, nullptr);
        ASSERT_NE(cancel, nullptr);
    }
    void TearDown() override {
        spCamera = nullptr;
        pkWindow = nullptr;
        spLevel.Release();
        spRenderer = nullptr;
        offscreen.Stop();
        MenuSceneTest::TearDown();
    }

    // The window's scene through its own camera on black; the whole back buffer read once.
    void Draw() {
        SgNode* pkRoot = spLevel->GetScene()->GetRoot();
        spCamera = SgDynamicCast<SgCamera>(FindObjectByName(pkRoot, PelvorMenuData::kMenuCameraName, true));
        ASSERT_NE(spCamera, nullptr);
        spCamera->SetRenderer(spRenderer);
        spCamera->SetScene(pkRoot);
        pkRoot->UpdateProperties();
        pkRoot->Update(0.0f, true);
        spRenderer->SetBackgroundColor(SgColor(0.0f, 0.0f, 0.0f));
        ASSERT_TRUE(spRenderer->ClearBuffer(nullptr, SgRenderer::CLEAR_BACKBUFFER | SgRenderer::CLEAR_ZBUFFER));
        ASSERT_TRUE(spCamera->Render());
        ASSERT_TRUE(ReadBackBuffer(spRenderer, kWidth, kHeight, pixels));
    }
    uint32_t Pixel(int x, int y) const { return pixels[static_cast<size_t>(y * kWidth + x)] & 0xFFFFFF; }
    // Glyph pixels are white; nothing else in the scene is.
    bool IsGlyph(int x, int y) const {
        const uint32_t p = Pixel(x, y);
        return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200;
    }
    int GlyphPixels(const Rect& kRect) const {
        int iCount = 0;
        for (int y = kRect.top; y < kRect.bottom; ++y)
            for (int x = kRect.left; x < kRect.right; ++x) iCount += IsGlyph(x, y) ? 1 : 0;
        return iCount;
    }
    float MeanGlyphRow(const Rect& kRect) const {
        int iCount = 0;
        float fSum = 0.0f;
        for (int y = kRect.top; y < kRect.bottom; ++y)
            for (int x = kRect.left; x < kRect.right; ++x)
                if (IsGlyph(x, y)) {
                    ++iCount;
                    fSum += static_cast<float>(y);
                }
        return iCount > 0 ? fSum / static_cast<float>(iCount) : -1.0f;
    }
    void ShowText(CVeskMenuControlLabel* pkLabel, const char* pcText, int iLines) {
        pkLabel->GetTextIDProperty()->Set(-1);
        pkLabel->GetTextProperty()->Set(VeskString(pcText));
        pkLabel->GetLinesProperty()->Set(iLines);
        pkLabel->Refresh();
    }

    OffscreenGL offscreen{kWidth, kHeight};
    SgPointer<SgDX7Renderer> spRenderer;
    SgPointer<SgCamera> spCamera;
    CVeskMenuWindow* pkWindow = nullptr;
    CVeskMenuControlLabel* accept = nullptr;
    CVeskMenuControlLabel* cancel = nullptr;
    std::vector<uint32_t> pixels;
};

// The label boxes of the kit's navigation scene: the window stands 2 units in front of the plane,
// each nesting a quarter unit more, a text box a tenth more; "LblCancel" is lifted by half a unit.
const Rect kAcceptBox = PixelRect(PelvorMenuData::kNavigationHintX, PelvorMenuData::kNavigationHintZ, 22, 3, 2.35f);
const Rect kCancelBox = PixelRect(-PelvorMenuData::kNavigationHintX, PelvorMenuData::kNavigationHintZ, 22, 3, 2.6f);

}  // namespace

TEST_F(MenuWindowGLTest, GlyphsLieInsideTheLabelBoxesOnTheirFormsAndNowhereElse) {
    Draw();
    EXPECT_GT(GlyphPixels(kAcceptBox), 20);
    EXPECT_GT(GlyphPixels(kCancelBox), 20);
    int iOutside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (IsGlyph(x, y) && !kAcceptBox.Contains(x, y) && !kCancelBox.Contains(x, y)) ++iOutside;
    EXPECT_EQ(iOutside, 0);
    // The accept form's own colour (the focus colour: the hint says what Return does) shows between
    // its edge and the label's box.
    const Rect kForm = PixelRect(PelvorMenuData::kNavigationHintX, PelvorMenuData::kNavigationHintZ, 24, 4, 2.0f);
    const uint32_t uiForm = Pixel(kForm.right - 2, (kForm.top + kForm.bottom) / 2);
    const uint32_t uiKit = PelvorMenuData::kFocusColor >> 8;
    for (int iShift : {16, 8, 0}) {
        const int iGot = static_cast<int>((uiForm >> iShift) & 0xFF);
        const int iWanted = static_cast<int>((uiKit >> iShift) & 0xFF);
        EXPECT_NEAR(iGot, iWanted, 12) << std::hex << uiForm;
    }
    EXPECT_EQ(Pixel(2, 2), 0u) << "the background";
}

TEST_F(MenuWindowGLTest, AnAsymmetricGlyphStandsUprightAndTheSecondLineLiesBelowTheFirst) {
    // "L": one column down the left, the full row at its foot.
    ShowText(accept, "L", 1);
    Draw();
    int iWidestRow = -1;
    int iWidest = 0;
    int iFirstRow = -1;
    for (int y = kAcceptBox.top; y < kAcceptBox.bottom; ++y) {
        int iRow = 0;
        for (int x = kAcceptBox.left; x < kAcceptBox.right; ++x) iRow += IsGlyph(x, y) ? 1 : 0;
        if (iRow > 0 && iFirstRow < 0) iFirstRow = y;
        if (iRow > iWidest) {
            iWidest = iRow;
            iWidestRow = y;
        }
    }
    ASSERT_GE(iFirstRow, 0);
    EXPECT_GT(iWidestRow, (kAcceptBox.top + kAcceptBox.bottom) / 2) << "the foot is at the bottom";
    EXPECT_GE(iWidest, 5);

    // Two lines of 1.5 units (about 6 pixels): "~L" puts the glyph a line lower than "L~".
    ShowText(accept, "L~", 2);
    Draw();
    const float fFirst = MeanGlyphRow(kAcceptBox);
    ShowText(accept, "~L", 2);
    Draw();
    const float fSecond = MeanGlyphRow(kAcceptBox);
    EXPECT_GT(fSecond - fFirst, 4.5f);
    EXPECT_LT(fSecond - fFirst, 7.5f);
}

TEST_F(MenuWindowGLTest, AHiddenLabelDrawsNothing) {
    // The kit's labels leave "Visible" out: drawn, with the target false. Shown, then hidden.
    spLevel->SetImmediateMode(true);
    cancel->SetVisible(true);
    cancel->SetVisible(false);
    ASSERT_TRUE(cancel->IsHidden());
    Draw();
    EXPECT_EQ(GlyphPixels(kCancelBox), 0);
    EXPECT_GT(GlyphPixels(kAcceptBox), 20);
}

}  // namespace CVeskMenuWindowGLTestFile
