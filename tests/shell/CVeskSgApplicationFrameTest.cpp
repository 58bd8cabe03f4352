// The framework application's frame, debug keys, vendors and renderer re-creation on the
// recording device.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Libraries/SgSDK/dx7/SgDX7Renderer.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "input/CVeskIOProperty.h"
#include "input/CVeskKeyboardDevice.h"
#include "platform/d3d7/D3D7RecordingSurface.h"
#include "platform/win32/Win32Cursor.h"
#include "platform/win32/Win32Message.h"
#include "shell/CVeskSgFrameRateGraph.h"
#include "shell/SgAppState.h"
#include "shell/SgFrameRateReadout.h"
#include "tests/shell/VeskAppTestSupport.h"

namespace {

class CVeskSgApplicationFrameTest : public CVeskSgApplicationTest {
protected:
    // The first line of the recorder's log at or after a line that contains the text, or -1.
    int Next(const std::string& text, int from) const { return recorder.IndexOf(text, static_cast<size_t>(from)); }

    // True when the surface a "SetTexture(0, surfaceN)" line binds holds any non-zero byte.
    bool BoundTextureHasPixels(const std::string& line) const {
        const size_t at = line.find("surface");
        if (at == std::string::npos) return false;
        D3D7RecordingSurface* surface = recorder.FindSurface(line.substr(at, line.find(')', at) - at));
        if (!surface) return false;
        const uint8_t* pixels = surface->GetPixels();
        const size_t bytes = static_cast<size_t>(surface->GetPitch()) * surface->GetHeight();
        return std::any_of(pixels, pixels + bytes, [](uint8_t b) { return b != 0; });
    }

    // A started application with the readout camera; the change asked for is windowed at 32 bits.
    TestVeskApp& StartForAChange() {
        TestVeskApp& a = MakeApp();
        EXPECT_TRUE(a.Initialize());
        a.CreateReadoutCamera();
        previous = a.GetRendererSettings();
        windowed = previous;
        windowed.m_bFullScreen = false;
        windowed.m_iDepth = 1;
        return a;
    }

    // One frame of the loop 40 ms after the last, as the runner paces it (presents come at least
    // 1/26 s apart).
    void PaceAndRender(TestVeskApp& a) {
        clock.AdvanceMilliseconds(40);
        a.IsFrameDue();
        a.Render();
    }

    CVeskSgRendererSettings previous;
    CVeskSgRendererSettings windowed;
};

}  // namespace

// Every step of the render in its place: the readout samples and the graph takes the rate before
// anything is drawn (their effects show in the same frame), the main viewport is cleared, the two
// layers come next, then the readout camera, then the main camera with the graph, then the present.
TEST_F(CVeskSgApplicationFrameTest, TheRenderRunsEveryStepInOrder) {
    TestVeskApp& a = MakeApp();
    ASSERT_TRUE(a.Initialize());
    a.CreateReadoutCamera();
    // One sample per row: each update writes a row at once.
    a.ShowFrameRateGraph(0.9f, 1.0f, 0.0f, 0.1f, 0.0f, 16, 20);
    ASSERT_EQ(a.GetFontTextMgr().GetTextCount(), 0);

    // The first sample only stores the time; the twentieth after it gives the first rate.
    for (int i = 0; i < 20; ++i) PaceAndRender(a);
    EXPECT_EQ(a.GetFrameworkReadout()->GetFramesPerSecond(), 0);
    a.layers.clear();
    a.layerLogSizes.clear();
    recorder.ClearLog();
    PaceAndRender(a);
    EXPECT_EQ(a.GetFrameworkReadout()->GetFramesPerSecond(), 25);

    const int clear = Next("device1.Clear(", 0);
    ASSERT_GE(clear, 0);
    EXPECT_EQ(Next("DrawPrimitive", 0), Next("DrawPrimitive", clear)) << "nothing is drawn before the clear";
    ASSERT_EQ(a.layers, (std::vector<int>{0, 1}));
    EXPECT_GT(a.layerLogSizes[0], clear);
    EXPECT_LE(a.layerLogSizes[0], a.layerLogSizes[1]);

    // The readout camera's viewport (left 0, right 0.05, top 0.99, bottom 0.965 of 640 x 480).
    const int readout = Next("SetViewport(0, 4, 32, 12", a.layerLogSizes[1]);
    ASSERT_GE(readout, 0);
    const int main = Next("SetViewport(0, 0, 640, 480", readout);
    ASSERT_GT(main, readout);
    int readoutDraws = 0;
    bool digitShown = false;
    for (int i = readout; i < main; ++i) {
        const std::string& line = recorder.GetLog()[static_cast<size_t>(i)];
        if (line.find("DrawPrimitive") != std::string::npos) ++readoutDraws;
        if (line.find("SetTexture(0, surface") != std::string::npos) digitShown |= BoundTextureHasPixels(line);
    }
    EXPECT_EQ(readoutDraws, 3);
    // The digits of this frame's sample (2, 5), not the blanks of the frame before.
    EXPECT_TRUE(digitShown);

    // The main camera draws the graph's polygon, whose picture already holds this frame's row.
    const int graphDraw = Next("DrawPrimitive", main);
    ASSERT_GT(graphDraw, main);
    EXPECT_EQ(a.GetFrameRateGraph()->GetPixelWord(15, 0), CVeskSgFrameRateGraph::kBarColor);
    const int present = Next("Flip(", graphDraw);
    ASSERT_GT(present, graphDraw);
    EXPECT_LT(Next("EndScene", graphDraw), present);
    EXPECT_EQ(Next("DrawPrimitive", present), -1);
}

TEST_F(CVeskSgApplicationFrameTest, TheGraphsFirstFramePictureHoldsItsFirstRow) {
    TestVeskApp& a = MakeApp();
    ASSERT_TRUE(a.Initialize());
    a.ShowFrameRateGraph(0.9f, 1.0f, 0.0f, 0.1f, 0.0f, 16, 20);
    recorder.ClearLog();
    PaceAndRender(a);
    // The graph's picture becomes a texture while the main camera draws; had the update come
    // after that draw, the texture would still be empty.
    const int main = Next("SetViewport(0, 0, 640, 480", 0);
    const int bind = Next("SetTexture(0, surface", main);
    ASSERT_GT(bind, main);
    EXPECT_TRUE(BoundTextureHasPixels(recorder.GetLog()[static_cast<size_t>(bind)]));
}

TEST_F(CVeskSgApplicationFrameTest, DebugKeysReachTheApplicationThroughOnKeyDown) {
    TestVeskApp& a = MakeApp();
    ASSERT_TRUE(a.Initialize());
    CVeskInputDevice* keyboard = a.GetKeyboard();
    ASSERT_NE(keyboard, nullptr);
    const struct {
        int code;
        bool consumed;
    } cases[] = {{CVeskSgApplication::KEY_S, true},
                 {CVeskSgApplication::KEY_GRAVE, true},
                 {CVeskSgApplication::KEY_X, true},
                 {29, false},
                 {CVeskSgApplication::KEY_ESCAPE, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        CVeskIOProperty* key = new CVeskIOProperty(keyboard, c.code);
        key->AddRef();
        EXPECT_EQ(a.OnKeyDown(keyboard, key), c.consumed);
        key->Release();
    }
    // S advanced the screenshot counter (no picture: the test's frame is empty).
    EXPECT_EQ(a.GetApplicationIni()->GetInt("ScreenShot", "FileNumber", 0), 1);
    // Escape asked the main window to close.
    MSG message;
    bool destroyPosted = false;
    while (PeekMessageA(&message, nullptr, WM_DESTROY, WM_DESTROY, PM_REMOVE)) destroyPosted = true;
    EXPECT_TRUE(destroyPosted);
}

TEST_F(CVeskSgApplicationFrameTest, APressedSKeyTakesAScreenshotInTheIdleStep) {
    TestVeskApp& a = MakeApp();
    ASSERT_TRUE(a.Initialize());
    a.frame = new SgPixelData(2, 1, SgPixelFormat::RGB24);
    input.SetKey(CVeskKeyboardDevice::GetScanCode(CVeskSgApplication::KEY_S), true);
    clock.AdvanceMilliseconds(10);
    a.IsFrameDue();
    a.OnIdle();
    EXPECT_EQ(ReadWholeFile(user / "data/ScreenShots/ScreenShot0001.tga").size(), 24u);
}

// Vendors are matched case-sensitively when the lists are built, so devices of one adapter share a
// vendor; should two vendors still carry one name, validation and creation take the last.
TEST_F(CVeskSgApplicationFrameTest, DevicesOfOneAdapterShareAVendorAndTheLastOfTwoEqualNamesIsUsed) {
    SgDX7DeviceDesc* first = Device("HW on Twin", true, true, {{640, 480, 16}});
    SgDX7DeviceDesc* second = Device("SW on Twin", false, true, {{640, 480, 16}});
    SgDX7DeviceDesc* other = Device("HW on twin", true, true, {{800, 600, 16}});
    OfferDevices({first, second, other});
    TestVeskApp& a = MakeApp();
    a.BuildDeviceLists();
    ASSERT_EQ(a.GetVendorCount(), 2);
    EXPECT_EQ(a.GetVendor(0)->GetDeviceCount(), 2);
    EXPECT_STREQ(a.GetVendor(1)->GetName().GetText(), "twin");

    // A second vendor named "Twin" whose only device offers 800 x 600 alone.
    CVeskSgDeviceVendor* twin = new CVeskSgDeviceVendor(VeskString("Twin"));
    CVeskSgDeviceDesc* device = new CVeskSgDeviceDesc(other);
    device->AddRef();
    twin->AddDevice(device);
    twin->ChooseDefaults();
    a.AddVendor(twin);

    CVeskSgRendererSettings s = a.GetRendererSettings();
    ASSERT_STREQ(s.m_kVendor.GetText(), "Twin");
    s.m_bFullScreen = false;
    s.m_iResolution = 5;
    EXPECT_EQ(a.CheckRendererSettings(s), RENDERER_BAD_RESOLUTION);
    s.m_iResolution = 7;
    CVeskSgDeviceDesc* chosen = nullptr;
    EXPECT_EQ(a.ValidateRendererSettings(s, &chosen, nullptr, nullptr), RENDERER_OK);
    EXPECT_EQ(chosen, device);
    EXPECT_EQ(a.CreateRendererFromSettings(s), RENDERER_OK);
    EXPECT_NE(a.GetRenderer(), nullptr);
}

// When the new settings fail and so do the previous ones, nothing is left: no renderer, on the
// application or any camera, the settings stay the previous ones and the text names both
// failures; the next good change brings a renderer back.
TEST_F(CVeskSgApplicationFrameTest, AFailedFallBackLeavesNoRendererAndKeepsThePreviousSettings) {
    TestVeskApp& a = StartForAChange();
    ASSERT_NE(a.GetRenderer(), nullptr);
    recorder.FailCall("DirectDrawCreateEx", DDERR_GENERIC, 2);
    EXPECT_EQ(a.ChangeRenderer(windowed), RENDERER_RECREATION_FAILED);
    const std::string failure = SgDX7Renderer::GetLastErrorText();
    EXPECT_EQ(std::string(a.GetRendererErrorText().GetText()),
              "D3D Render Creation Error\nError string from renderer was:\n\"" + failure +
                  "\"\nUnable to recreate renderer with previous settings.");
    EXPECT_EQ(a.GetRenderer(), nullptr);
    EXPECT_EQ(a.GetCamera()->GetRenderer(), nullptr);
    EXPECT_EQ(a.GetReadoutCamera()->GetRenderer(), nullptr);
    EXPECT_TRUE(a.GetRendererSettings() == previous);

    EXPECT_EQ(a.ChangeRenderer(windowed), RENDERER_OK);
    ASSERT_NE(a.GetRenderer(), nullptr);
    EXPECT_EQ(a.GetCamera()->GetRenderer(), a.GetRenderer());
    EXPECT_EQ(a.GetReadoutCamera()->GetRenderer(), a.GetRenderer());
    EXPECT_FALSE(a.GetRendererSettings().m_bFullScreen);
    EXPECT_EQ(a.GetBitDepth(), 32);
    EXPECT_FALSE(a.IsFullScreen());
    // Windowed: the cursor is shown again.
    EXPECT_GE(ShowCursor(TRUE), 1);
}

// A first failure with the previous settings restored: the cameras get the restored renderer and
// the engine options follow the previous settings again.
TEST_F(CVeskSgApplicationFrameTest, AFallBackAfterCodeSevenRestoresTheRendererEverywhere) {
    TestVeskApp& a = StartForAChange();
    ASSERT_NE(a.GetRenderer(), nullptr);
    recorder.FailCall("DirectDrawCreateEx");
    EXPECT_EQ(a.ChangeRenderer(windowed), RENDERER_CREATION_FAILED);
    ASSERT_NE(a.GetRenderer(), nullptr);
    EXPECT_EQ(a.GetCamera()->GetRenderer(), a.GetRenderer());
    EXPECT_EQ(a.GetReadoutCamera()->GetRenderer(), a.GetRenderer());
    EXPECT_TRUE(a.GetRendererSettings() == previous);
    EXPECT_TRUE(a.IsFullScreen());
    EXPECT_EQ(a.GetBitDepth(), 16);
    // Full screen: the cursor stays hidden.
    EXPECT_LT(ShowCursor(FALSE), 0);
}

// A renderer type other than Direct3D 7 is refused with code 2, and the start then has no renderer.
TEST_F(CVeskSgApplicationFrameTest, AnotherRendererTypeIsRefusedWithItsText) {
    TestVeskApp& a = MakeApp();
    a.BuildDeviceLists();
    a.SetRendererType(3);
    CVeskSgRendererSettings s = a.GetRendererSettings();
    EXPECT_EQ(a.CheckRendererSettings(s), RENDERER_BAD_TYPE);
    EXPECT_STREQ(a.GetRendererErrorText().GetText(), "Invalid renderer type (m_eRenderer): 0x3");
    EXPECT_FALSE(a.Initialize());
    EXPECT_EQ(a.GetRenderer(), nullptr);
    EXPECT_TRUE(boxes.empty());
}

// A hardware request on a vendor whose only windowed device is a software one succeeds with
// code 1 and creates that device; the settings then say it is not hardware.
TEST_F(CVeskSgApplicationFrameTest, AHardwareRequestOnASoftwareOnlyVendorCreatesTheSoftwareDevice) {
    OfferDevices({Device("SW on Beta", false, true, {{640, 480, 16}})});
    TestVeskApp& a = MakeApp();
    a.BuildDeviceLists();
    CVeskSgRendererSettings s = a.GetRendererSettings();
    s.m_bFullScreen = false;
    ASSERT_TRUE(s.m_bHardware);
    EXPECT_EQ(a.CreateRendererFromSettings(s), RENDERER_OK_NOT_HARDWARE);
    ASSERT_NE(a.GetRenderer(), nullptr);
    EXPECT_EQ(a.GetRenderer()->GetFlags() & SgDX7Renderer::FLAG_HARDWARE, 0u);
    EXPECT_FALSE(a.GetRendererSettings().m_bHardware);
    EXPECT_FALSE(a.IsHardware());
    EXPECT_STREQ(a.GetRendererErrorText().GetText(), "");
}
