#pragma once
// The harness of the menu window tests: the game application over a data folder holding the demo
// data and the menu data kit, English texts, a scripted keyboard, a stepped game clock and the
// recording sound engine; a menu state (CAppStateMenu) started on it, framed as the application
// frames its root; and offscreen shots of that menu state's own Render on the OpenGL device, with
// the screen box of a control's quad through its window's camera and the text pixels of a label.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/dx7/SgDX7Renderer.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/vesksupport2/CVeskLanguage.h"
#include "game/app/CGame.h"
#include "game/gamedata/CAppDataManager.h"
#include "input/CVeskInputManager.h"
#include "input/CVeskKeyboardDevice.h"
#include "menu/controls/CVeskMenuControlCarouselText.h"
#include "menu/controls/CVeskMenuControlLabel.h"
#include "menus/CAppMenuLevel.h"
#include "menus/CAppStateMenu.h"
#include "menus/CAppStateWindow.h"
#include "platform/d3d7/IDirectDrawSurface7.h"
#include "tests/game/shadows/OffscreenGL.h"
#include "tests/shell/VeskAppTestSupport.h"
#include "tests/sound/RecordingSndEngine.h"
#include "tools/demodata/PelvorDemoData.h"

namespace MenuShot {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;  // pixels, right and bottom excluded
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool IsEmpty() const { return left >= right || top >= bottom; }
};

// Pixels as 0xRRGGBB, row by row from the top.
using Picture = std::vector<uint32_t>;

// The first four-cornered shape of the node or, failing that, of its direct children.
inline SgTriShape* FindQuad(SgAVObject* pkObject) {
    if (auto* pkShape = SgDynamicCast<SgTriShape>(pkObject)) return pkShape;
    auto* pkNode = SgDynamicCast<SgNode>(pkObject);
    for (unsigned int i = 0; pkNode && i < pkNode->GetArrayCount(); ++i)
        if (auto* pkShape = SgDynamicCast<SgTriShape>(pkNode->GetAt(i))) return pkShape;
    return nullptr;
}

// The quad's box on a screen of the size: its corners through the camera, widened by a pixel on
// each side for the edges' rasterisation. Empty when a corner is behind the camera.
inline Rect ScreenBox(const SgTriShape* pkQuad, const SgCamera* pkCamera, int iWidth, int iHeight);

// The same for corners given in the frame of an object.
inline Rect ScreenBoxOf(const SgAVObject* pkFrame, const SgPoint3* pkCorners, unsigned int uiCount,
                        const SgCamera* pkCamera, int iWidth, int iHeight) {
    if (!pkFrame || !pkCorners || !uiCount || !pkCamera) return Rect{};
    float fLeft = 1.0f, fRight = 0.0f, fTop = 1.0f, fBottom = 0.0f;
    for (unsigned int i = 0; i < uiCount; ++i) {
        const SgPoint3 kCorner = pkFrame->GetWorldTransform() * pkCorners[i];
        float fX = 0.0f;
        float fY = 0.0f;
        if (!pkCamera->WorldPtToScreenPt(kCorner, fX, fY)) return Rect{};
        fLeft = std::min(fLeft, fX);
        fRight = std::max(fRight, fX);
        // The viewport's y grows upwards, the back buffer's rows downwards.
        fTop = std::min(fTop, 1.0f - fY);
        fBottom = std::max(fBottom, 1.0f - fY);
    }
    Rect kBox{static_cast<int>(std::floor(fLeft * static_cast<float>(iWidth))) - 1,
              static_cast<int>(std::floor(fTop * static_cast<float>(iHeight))) - 1,
              static_cast<int>(std::ceil(fRight * static_cast<float>(iWidth))) + 1,
              static_cast<int>(std::ceil(fBottom * static_cast<float>(iHeight))) + 1};
    kBox.left = std::max(kBox.left, 0);
    kBox.top = std::max(kBox.top, 0);
    kBox.right = std::min(kBox.right, iWidth);
    kBox.bottom = std::min(kBox.bottom, iHeight);
    return kBox;
}

inline Rect ScreenBox(const SgTriShape* pkQuad, const SgCamera* pkCamera, int iWidth, int iHeight) {
    if (!pkQuad || !pkQuad->GetModelData()) return Rect{};
    return ScreenBoxOf(pkQuad, pkQuad->GetVertices(), pkQuad->GetModelData()->GetVertexCount(), pkCamera, iWidth, iHeight);
}

}  // namespace MenuShot

namespace MenuStateTest {

// The item whose text a text carousel shows, as the player reads it (-1 when no item's text is
// shown); its "CurrentItem" alone does not say what is on screen.
inline int32_t ShownItem(const CVeskMenuControlCarouselText* pkCarousel) {
    const VeskString& kShown = pkCarousel->GetGenerator().GetShownText();
    const CVeskLanguage* pkLanguage = CVeskLanguage::GetInstance();
    for (int32_t i = 0; i < pkCarousel->GetItemCountProperty()->Get(2); ++i) {
        const int32_t iId = pkCarousel->GetItemTextID(i);
        const VeskString kText =
            iId < 0 ? pkCarousel->GetItemText(i) : (pkLanguage ? pkLanguage->GetText(iId) : VeskString());
        if (kText == kShown) return i;
    }
    return -1;
}

// The game with the renderer of the shots in place of one made from a window.
class MenuTestGame : public CGame {
public:
    void UseRenderer(SgRenderer* pkRenderer) { m_spRenderer = pkRenderer; }
};

class MenuStateTest : public CVeskSgApplicationTest {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;
    static constexpr float kFrameStep = 0.05f;

    void SetUp() override {
        CVeskSgApplicationTest::SetUp();
        ASSERT_TRUE(PelvorDemoData::WriteAll(data.Path()));
        sound = std::make_unique<RecordingSndEngine>();
        game = new MenuTestGame;
        SetLanguage(CAppDataManager::LANGUAGE_ENGLISH);
        game->GetInputManager()->Initialize(nullptr, reinterpret_cast<HWND>(0x20));
    }
    void TearDown() override {
        menu.Release();
        if (spRenderer) {
            game->UseRenderer(nullptr);
            spRenderer = nullptr;
            offscreen.Stop();
        }
        delete game;
        game = nullptr;
        sound.reset();
        CVeskSgApplicationTest::TearDown();
    }

    void SetLanguage(int32_t iLanguage) {
        CAppDataManager::Get().SetLanguage(iLanguage);
        CAppDataManager::Get().LoadLanguageTexts();
    }

    // Shots draw on the OpenGL device, which must be the game's renderer before any window is built.
    void StartShots() {
        spRenderer = offscreen.Start();
        ASSERT_NE(spRenderer, nullptr) << SgDX7Renderer::GetLastErrorText();
        game->UseRenderer(spRenderer);
    }

    // A menu state (plain CAppStateMenu unless given), started, with its popups when asked.
    void StartMenu(bool bPopups, CAppStateMenu* pkMenu = nullptr) {
        menu = pkMenu ? pkMenu : new CAppStateMenu("AppStateMenuTest", 0);
        menu->Start();
        if (bPopups) menu->CreatePopups();
    }

    // One frame as the application runs its root: the input devices, the input, the update and
    // the post-update, with the game clock stepped by the frame time.
    void Frame(float fStep = kFrameStep) {
        CAppGameTime* pkTime = game->GetGameTime(false);
        pkTime->m_fFrameTime = fStep;
        pkTime->m_fCurrentTime += fStep;
        game->GetInputManager()->Update(pkTime->m_fCurrentTime);
        menu->ProcessInputUnlessFinished();
        menu->UpdateUnlessFinished();
        menu->PostUpdateUnlessFinished();
    }
    void Frames(int iCount) {
        for (int i = 0; i < iCount; ++i) Frame();
    }
    // Shows the window as the menu's child and runs frames until it is Active (at most twenty).
    void Show(CAppStateWindowBase* pkWindow) {
        menu->SetChildState(pkWindow);
        for (int i = 0; i < 20 && pkWindow->GetSubState() != CAppStateWindowBase::Active; ++i) Frame();
        ASSERT_EQ(pkWindow->GetSubState(), CAppStateWindowBase::Active) << pkWindow->GetName().GetText();
    }
    // The kit's controls leave "Visible" out: a game window shows its controls before it switches
    // them, as this does for every field's control (at once, without transitions).
    void ShowControls(CAppStateWindowBase* pkWindow) {
        CAppMenuWindow* pkControl = pkWindow ? pkWindow->GetWindowControl() : nullptr;
        if (!pkControl) return;
        CAppMenuLevel* pkLevel = menu->GetMenuLevel();
        pkLevel->SetImmediateMode(true);
        for (int i = 0; i < pkControl->GetControlFieldCount(); ++i)
            if (CVeskMenuControl* pkField = pkControl->GetControlField(i)->GetControl()) pkField->SetVisible(true);
        pkLevel->SetImmediateMode(false);
    }
    // Presses or releases the key of a keyboard key index.
    void SetKey(int iKeyIndex, bool bDown) { input.SetKey(CVeskKeyboardDevice::GetScanCode(iKeyIndex), bDown); }
    // A key pressed in one frame and let go in the next.
    void Tap(int iKeyIndex) {
        SetKey(iKeyIndex, true);
        Frame();
        SetKey(iKeyIndex, false);
        Frame();
    }

    // The menu state's Render on black, the whole back buffer read back. A frame of no time goes
    // first: a window draws once a frame of its level.
    void Shot(MenuShot::Picture& kPicture) {
        Frame(0.0f);
        spRenderer->SetBackgroundColor(SgColor(0.0f, 0.0f, 0.0f));
        ASSERT_TRUE(spRenderer->ClearBuffer(nullptr, SgRenderer::CLEAR_BACKBUFFER | SgRenderer::CLEAR_ZBUFFER));
        menu->Render(0);
        menu->Render(1);
        ASSERT_TRUE(ReadBackBuffer(spRenderer, kWidth, kHeight, kPicture));
    }
    uint32_t At(const MenuShot::Picture& kPicture, int iX, int iY) const {
        return kPicture[static_cast<size_t>(iY * kWidth + iX)] & 0xFFFFFF;
    }
    // Each channel of the pixel within the tolerance of the colour (0xRRGGBBAA).
    static bool IsColor(uint32_t uiPixel, uint32_t uiRgba, int iTolerance = 12) {
        for (int iShift : {16, 8, 0}) {
            const int iGot = static_cast<int>((uiPixel >> iShift) & 0xFF);
            const int iWanted = static_cast<int>((uiRgba >> (iShift + 8)) & 0xFF);
            if (std::abs(iGot - iWanted) > iTolerance) return false;
        }
        return true;
    }

    // The control's box on the screen: the quad of its scene node (a label's text box) through its
    // window's camera.
    MenuShot::Rect Box(CVeskMenuControl* pkControl, CAppStateWindowBase* pkWindow) const {
        return pkControl ? NodeBox(pkControl->GetSceneNode(), pkWindow) : MenuShot::Rect{};
    }
    // The same for a scene node of the window that no control stands for.
    MenuShot::Rect NodeBox(SgAVObject* pkNode, CAppStateWindowBase* pkWindow) const {
        CAppMenuWindow* pkWindowControl = pkWindow ? pkWindow->GetWindowControl() : nullptr;
        CVeskSgCamera* pkCamera = pkWindowControl ? pkWindowControl->GetCameras().GetCurrent() : nullptr;
        if (!pkNode || !pkCamera) return MenuShot::Rect{};
        return MenuShot::ScreenBox(MenuShot::FindQuad(pkNode), pkCamera->GetCamera(), kWidth, kHeight);
    }
    // The label's text is drawn inside its box and nowhere else.
    // A label's box is the rectangle its text generator lays lines in: the quad of its scene node
    // becomes the letters once the text is laid out.
    MenuShot::Rect TextBox(const CVeskMenuTextGenerator& kGenerator, CAppStateWindowBase* pkWindow) const {
        CAppMenuWindow* pkWindowControl = pkWindow ? pkWindow->GetWindowControl() : nullptr;
        CVeskSgCamera* pkCamera = pkWindowControl ? pkWindowControl->GetCameras().GetCurrent() : nullptr;
        if (!pkCamera) return MenuShot::Rect{};
        const std::array<SgPoint3, 4> kCorners = kGenerator.GetBoxCorners();
        return MenuShot::ScreenBoxOf(kGenerator.GetGeometry(), kCorners.data(), 4, pkCamera->GetCamera(), kWidth, kHeight);
    }
    void ExpectLabelTextInBox(CVeskMenuControlLabel* pkLabel, CAppStateWindowBase* pkWindow) {
        ASSERT_NE(pkLabel, nullptr);
        const MenuShot::Rect kBox = TextBox(pkLabel->GetGenerator(), pkWindow);
        ASSERT_FALSE(kBox.IsEmpty());
        const std::vector<bool> kPixels = TextPixels(pkLabel);
        EXPECT_GT(Count(kPixels, kBox, true), 20);
        EXPECT_EQ(Count(kPixels, kBox, false), 0);
    }
    // Pixels that differ between the two pictures, inside or outside the box.
    static int Changed(const MenuShot::Picture& kA, const MenuShot::Picture& kB, const MenuShot::Rect& kBox, bool bInside) {
        int iChanged = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const size_t i = static_cast<size_t>(y * kWidth + x);
                if (kBox.Contains(x, y) == bInside && kA[i] != kB[i]) ++iChanged;
            }
        return iChanged;
    }
    // The pixels that change when the label's text is emptied (its literal text and its text
    // id both), as a mask; the text comes back.
    std::vector<bool> TextPixels(CVeskMenuControlLabel* pkLabel) {
        MenuShot::Picture kWith;
        MenuShot::Picture kWithout;
        Shot(kWith);
        const VeskString kText = pkLabel->GetTextProperty()->Get(2);
        const int32_t iTextId = pkLabel->GetTextIDProperty()->Get(2);
        pkLabel->GetTextIDProperty()->Set(-1);
        pkLabel->SetText(VeskString(""));
        Shot(kWithout);
        pkLabel->GetTextIDProperty()->Set(iTextId);
        pkLabel->SetText(kText);
        return Difference(kWith, kWithout);
    }
    // The pixels the scene object draws, as a mask: those that change when it is culled.
    std::vector<bool> DrawnPixels(SgAVObject* pkObject) {
        MenuShot::Picture kWith;
        MenuShot::Picture kWithout;
        Shot(kWith);
        pkObject->SetAppCulled(true);
        Shot(kWithout);
        pkObject->SetAppCulled(false);
        return Difference(kWith, kWithout);
    }
    // The pixels that differ between the two pictures, as a mask.
    static std::vector<bool> Difference(const MenuShot::Picture& kA, const MenuShot::Picture& kB) {
        std::vector<bool> kMask(kA.size(), false);
        for (size_t i = 0; i < kA.size() && i < kB.size(); ++i) kMask[i] = kA[i] != kB[i];
        return kMask;
    }
    static int Count(const std::vector<bool>& kMask, const MenuShot::Rect& kInside, bool bInside) {
        int iCount = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (kMask[static_cast<size_t>(y * kWidth + x)] && kInside.Contains(x, y) == bInside) ++iCount;
        return iCount;
    }

    MenuTestGame* game = nullptr;
    std::unique_ptr<RecordingSndEngine> sound;
    CVeskRCPtr<CAppStateMenu> menu;
    OffscreenGL offscreen{kWidth, kHeight};
    SgPointer<SgDX7Renderer> spRenderer;
};

// The window tests: one window at a time, opened on the started menu.
class WindowTest : public MenuStateTest {
protected:
    void TearDown() override {
        window.Release();
        MenuStateTest::TearDown();
    }
    // The window loaded, its controls shown, and opened.
    void Open(CAppStateWindow* pkWindow) {
        window = pkWindow;
        window->Load();
        ASSERT_TRUE(window->IsLoaded());
        ShowControls(window.Get());
        ASSERT_NO_FATAL_FAILURE(Show(window.Get()));
    }
    // The one-shot sounds played, in order.
    std::vector<std::string> Sounds() const {
        std::vector<std::string> kSounds;
        for (const std::string& kLine : sound->m_kLog)
            if (kLine.rfind("PlayOneShot", 0) == 0) kSounds.push_back(kLine);
        return kSounds;
    }
    static int32_t TextId(const CVeskMenuControlLabel* pkLabel) { return pkLabel ? pkLabel->GetTextIDProperty()->Get(2) : -99; }
    static std::string Text(const CVeskMenuControlLabel* pkLabel) {
        return pkLabel ? std::string(pkLabel->GetTextProperty()->Get(2).GetText()) : std::string("<none>");
    }
    // The label's text drawn inside its box only.
    void ExpectTextInItsBox(CVeskMenuControlLabel* pkLabel) { ExpectLabelTextInBox(pkLabel, window.Get()); }

    CVeskRCPtr<CAppStateWindow> window;
};

}  // namespace MenuStateTest
