/*
 * Checks the engine application shell: frame pacing on the test clock, the default camera, the
 * scene and renderer that Initialize sets up and Terminate takes back, the status bar and its
 * frame-rate text, cursor hiding, window titles, the device-dialog path and the bytes of the
 * dialog template. Each test builds a TestApplication through MakeApp. Tests that need windows
 * first register the application class and call CreateWindows, and only then call Initialize,
 * because the renderer is made for those windows. Message boxes land in boxes and display events
 * go through display.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgCameraState.h"
#include "platform/win32/Win32CommonControls.h"
#include "platform/win32/Win32Cursor.h"
#include "platform/win32/Win32Message.h"
#include "platform/win32/Win32Window.h"
#include "shell/SgAppState.h"
#include "shell/SgDeviceDialog.h"
#include "platform/win32/Win32Dialog.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

class SgApplicationTest : public ShellTest {
protected:
    // Keeps the new application in app, so a test can delete it itself and set app to null to
    // check what is torn down with it.
    TestApplication& MakeApp(const TestApplication::Options& options) {
        app = new TestApplication(options);
        return *app;
    }
    TestApplication& MakeApp() { return MakeApp(TestApplication::Options()); }

    TestApplication* app = nullptr;
};

}  // namespace

TEST_F(SgApplicationTest, AFrozenClockMakesEveryFifthCallDue) {
    TestApplication& a = MakeApp();
    std::vector<int> due;
    // Thirty calls with no clock advance: the frozen clock makes one call in five due.
    for (int call = 1; call <= 30; ++call)
        if (a.IsFrameDue()) due.push_back(call);
    EXPECT_EQ(due, (std::vector<int>{5, 10, 15, 20, 25, 30}));
    // Each frame on the frozen clock counts as 0.002 s.
    EXPECT_FLOAT_EQ(a.GetLastFrameDelta(), 0.002f);
}

TEST_F(SgApplicationTest, ALateFrameMakesTheNextDueTenMillisecondsLaterWithoutCatchingUp) {
    TestApplication& a = MakeApp();
    struct Step {
        uint64_t advanceMs;
        bool due;
    };
    // Accumulated time: 0.002, then the frame found 30 ms late at 0.042, then 10 ms after it.
    const Step steps[] = {{0, false}, {40, true}, {7, false}, {0, false}, {2, true}, {0, false},
                          {0, false}, {0, false}, {0, false}, {0, true}};
    int i = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(i++);
        // Each step advances the clock, then checks that one call; SCOPED_TRACE tags a failure
        // with the step index.
        clock.AdvanceMilliseconds(step.advanceMs);
        EXPECT_EQ(a.IsFrameDue(), step.due);
    }
    EXPECT_NEAR(a.GetCurrentTime(), 0.049f, 1e-5f);
}

TEST_F(SgApplicationTest, TheDefaultCameraFollowsTheEngineNearLimits) {
    struct Case {
        float ratio;
        float minNear;
        float expectedNear;
    };
    const Case cases[] = {{10000.0f, 0.1f, 1.0f}, {100.0f, 0.1f, 10.0f}, {10000.0f, 2.5f, 2.5f}};
    TestApplication& a = MakeApp();
    for (const Case& c : cases) {
        // The near limits are set through SgCamera and hold for every camera, so CreateCamera runs
        // again for each case.
        SgCamera::SetFarNearRatio(c.ratio);
        SgCamera::SetMinNearPlane(c.minNear);
        ASSERT_TRUE(a.CreateCamera());
        const SgFrustum& f = a.GetCamera()->GetFrustum();
        EXPECT_FLOAT_EQ(f.m_fLeft, -0.25f);
        EXPECT_FLOAT_EQ(f.m_fRight, 0.25f);
        // Top is 0.75 times right in every case; only the near plane follows the limits.
        EXPECT_FLOAT_EQ(f.m_fTop, 0.1875f);
        EXPECT_FLOAT_EQ(f.m_fBottom, -0.1875f);
        EXPECT_FLOAT_EQ(f.m_fFar, 1000.0f);
        // Near is 1.0 and 10.0 for ratios 10000 and 100, and a minimum of 2.5 wins over both.
        EXPECT_FLOAT_EQ(f.m_fNear, c.expectedNear);
        EXPECT_EQ(a.GetCamera()->GetViewport(), SgRect<float>(0.0f, 1.0f, 1.0f, 0.0f));
    }
    // Restores the camera limits so the values set here do not carry into later tests.
    SgCameraState::ResetForTests();
}

TEST_F(SgApplicationTest, InitializeGivesTheCameraTheSceneAndTerminateTakesThemBack) {
    TestApplication& a = MakeApp();
    // The renderer, confirmed in the device dialog, needs the windows.
    RegisterAppClass();
    a.GetAppWindow()->CreateWindows(SW_SHOW);
    ASSERT_TRUE(a.Initialize());
    EXPECT_NE(a.GetRenderer(), nullptr);
    ASSERT_NE(a.GetCamera(), nullptr);
    ASSERT_NE(a.GetScene(), nullptr);
    EXPECT_EQ(a.GetCamera()->GetScene(), a.GetScene());
    EXPECT_EQ(a.GetCamera()->GetRenderer(), a.GetRenderer());
    SgCamera* camera = a.GetCamera();
    // The extra reference keeps the camera alive after Terminate, so its scene can still be
    // checked; Release balances it.
    camera->AddRef();
    a.Terminate();
    EXPECT_EQ(a.GetCamera(), nullptr);
    EXPECT_EQ(a.GetScene(), nullptr);
    EXPECT_EQ(camera->GetScene(), nullptr);
    camera->Release();
}

TEST_F(SgApplicationTest, AFullScreenApplicationNeverGetsAStatusBar) {
    RegisterAppClass();
    TestApplication::Options options;
    options.statusBarParts = 3;
    // A 16-bit depth makes the application full screen, so the three requested status bar parts
    // are dropped.
    options.bitDepth = 16;
    TestApplication& a = MakeApp(options);
    EXPECT_TRUE(a.IsFullScreen());
    a.GetAppWindow()->CreateWindows(SW_SHOW);
    EXPECT_EQ(a.GetAppWindow()->GetStatusBarParts(), 0);
    EXPECT_FALSE(a.GetAppWindow()->IsStatusBarShown());
    EXPECT_EQ(a.GetAppWindow()->GetStatusBar(), nullptr);
    // The status bar window class was never registered.
    EXPECT_FALSE(GetClassInfoA(nullptr, STATUSCLASSNAMEA, nullptr));
    // The windowed style stays with the Direct3D 7 renderer type.
    EXPECT_EQ(a.GetRendererType(), 0);
    EXPECT_TRUE(IsWindowVisible(a.GetAppWindow()->GetRenderWindow()));
}

TEST_F(SgApplicationTest, TheStatusBarSplitsTheClientWidthAndTheRenderAreaKeepsItsSize) {
    RegisterAppClass();
    TestApplication::Options options;
    options.statusBarParts = 3;
    options.width = 100;
    options.height = 80;
    TestApplication& a = MakeApp(options);
    SgAppWindow& w = *a.GetAppWindow();
    w.CreateWindows(SW_SHOW);
    const HWND bar = w.GetStatusBar();
    ASSERT_NE(bar, nullptr);
    int edges[3] = {};
    // The 100-wide client is split into thirds by integer division: 100/3 = 33, 200/3 = 66, and
    // the last part ends at the width.
    ASSERT_EQ(SendMessageA(bar, SB_GETPARTS, 3, reinterpret_cast<LPARAM>(edges)), 3);
    EXPECT_EQ(edges[0], 33);
    EXPECT_EQ(edges[1], 66);
    EXPECT_EQ(edges[2], 100);

    RECT r;
    GetClientRect(w.GetWindow(), &r);
    // The client area grows by the bar height, so the render window keeps its requested 80.
    EXPECT_EQ(r.bottom, 80 + kStatusBarHeight);
    GetWindowRect(w.GetRenderWindow(), &r);
    EXPECT_EQ(r.bottom - r.top, 80);
    EXPECT_EQ(w.GetWidth(), 100);
    EXPECT_EQ(w.GetHeight(), 80);

    // The user makes the window larger: the parts and the render area follow.
    display.Queue(Win32DisplayEvent::Kind::Resized, Win32GetNativeWindowId(w.GetWindow()), 200, 150);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    SendMessageA(bar, SB_GETPARTS, 3, reinterpret_cast<LPARAM>(edges));
    EXPECT_EQ(edges[0], 66);
    // For width 200: 200/3 = 66 and 400/3 = 133.
    EXPECT_EQ(edges[1], 133);
    EXPECT_EQ(edges[2], 200);
    EXPECT_EQ(w.GetWidth(), 200);
    // The reported height leaves out the bar: 150 - kStatusBarHeight.
    EXPECT_EQ(w.GetHeight(), 150 - kStatusBarHeight);

    // The destructor takes the bar down while the window exists; the window shrinks back.
    const HWND top = w.GetWindow();
    delete app;
    app = nullptr;
    EXPECT_FALSE(IsWindow(bar));
    EXPECT_TRUE(IsWindow(top));
    GetClientRect(top, &r);
    // With the bar gone the client height stays at 150 - kStatusBarHeight; the top window is not
    // resized.
    EXPECT_EQ(r.bottom, 150 - kStatusBarHeight);
}

TEST_F(SgApplicationTest, TheStatusBarFrameRateTextIsWrittenEveryThirtiethCall) {
    RegisterAppClass();
    TestApplication::Options options;
    options.statusBarParts = 2;
    TestApplication& a = MakeApp(options);
    a.GetAppWindow()->CreateWindows(SW_SHOW);
    const HWND bar = a.GetAppWindow()->GetStatusBar();
    char text[32];

    // The clock never moves in this test, so the readout reads 0.0.
    a.UpdateFrameRateReadout();  // the first call writes at once, with no time gone
    EXPECT_STREQ(a.GetFrameRateText(), "fps: 0.0");
    SendMessageA(bar, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "fps: 0.0");

    // A marker text shows whether the next calls write to the bar.
    SendMessageA(bar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>("untouched"));
    for (int i = 0; i < 29; ++i) a.UpdateFrameRateReadout();
    SendMessageA(bar, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "untouched");
    // The thirtieth call after the first write writes again.
    a.UpdateFrameRateReadout();
    SendMessageA(bar, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "fps: 0.0");
}

TEST_F(SgApplicationTest, HideCursorLowersTheCursorCounterOnce) {
    TestApplication& a = MakeApp();
    a.HideCursor();
    EXPECT_FALSE(display.cursorVisible);
    // ShowCursor(TRUE) returns the new counter; 0 here means HideCursor had lowered it exactly
    // once, to -1.
    EXPECT_EQ(ShowCursor(TRUE), 0);
}

TEST_F(SgApplicationTest, AnEmptyTitleBecomesTheClassName) {
    SgAppWindow untitled(nullptr, 1, 1, 0, 0);
    SgAppWindow empty("", 1, 1, 0, 0);
    SgAppWindow named("Name", 1, 1, 0, 0);
    // A null or empty title falls back to the class name; a given one is kept.
    EXPECT_STREQ(untitled.GetTitle(), "Vantrel Application");
    EXPECT_STREQ(empty.GetTitle(), "Vantrel Application");
    EXPECT_STREQ(named.GetTitle(), "Name");
}

TEST_F(SgApplicationTest, APlainApplicationTakesTheDialogPath) {
    TestApplication& a = MakeApp();
    RegisterAppClass();
    a.GetAppWindow()->CreateWindows(SW_SHOW);
    std::vector<std::string> captions;
    int runs = 0;
    // The driver plays the user in each dialog run and records each caption.
    Win32SetDialogDriver([&](HWND dialog) {
        captions.push_back(Win32DialogCaption(dialog));
        ++runs;
        // Windowed: no resolutions.
        EXPECT_TRUE(Win32DialogComboItems(dialog, 1002).empty());
        // The default adapter's two devices both render in a window.
        EXPECT_EQ(Win32DialogComboItems(dialog, 1000),
                  (std::vector<std::string>{"Direct3D T&L HAL on Pelvor Display Adapter",
                                            "RGB Emulation on Pelvor Display Adapter"}));
        // Double-clicking the driver list confirms the dialog with the selected driver.
        Win32DialogDoubleClick(dialog, 1000);
    });
    ASSERT_TRUE(a.Initialize());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(captions[0], "Select DX7 Display Device");
    // No message box was shown, so creation succeeded on the first run.
    EXPECT_TRUE(boxes.empty());
    EXPECT_NE(a.GetRenderer(), nullptr);
}

TEST_F(SgApplicationTest, TheDialogTemplateIsByteExact) {
    uint8_t* built = BuildDeviceDialogTemplate();
    ASSERT_NE(built, nullptr);
    std::vector<uint8_t> expected(900, 0);
    size_t pos = 0;
    // Writes little-endian: 0x1234 becomes 0x34 then 0x12.
    auto u16 = [&](uint16_t v) {
        expected[pos++] = static_cast<uint8_t>(v);
        expected[pos++] = static_cast<uint8_t>(v >> 8);
    };
    auto u32 = [&](uint32_t v) {
        u16(static_cast<uint16_t>(v));
        u16(static_cast<uint16_t>(v >> 16));
    };
    auto str = [&](const char* t) {
        // Each character takes two bytes, the high one zero, and a zero word ends the string.
        for (; *t; ++t) u16(static_cast<uint8_t>(*t));
        u16(0);
    };
    u32(0x90C80BC4);
    u32(0);
    u16(9);
    u16(0);
    u16(0);
    u16(200);
    u16(120);
    u16(0);
    u16(0);
    str("Select Desired DirectX7 Device");
    u16(8);
    str("Arial");
    const struct {
        uint32_t style;
        int x, y, cx, cy, id;
        const char* cls;
        const char* text;
    } items[] = {
        {0x50210003, 50, 5, 138, 45, 1001, "COMBOBOX", ""},
        {0x50000000, 5, 5, 36, 13, 65535, "STATIC", "Mode:"},
        {0x50210003, 50, 26, 138, 45, 1000, "COMBOBOX", ""},
        {0x50000000, 5, 26, 36, 13, 65535, "STATIC", "Driver:"},
        {0x50210003, 50, 48, 138, 45, 1002, "COMBOBOX", ""},
        {0x50000000, 5, 48, 36, 13, 65535, "STATIC", "Resolution:"},
        {0x50010003, 40, 65, 120, 14, 1003, "BUTTON", "Use 24/32-bit ZBuffer if available"},
        {0x50010000, 123, 90, 51, 14, 2, "BUTTON", "CANCEL"},
        {0x50010000, 40, 90, 51, 14, 1, "BUTTON", "OK"},
    };
    for (const auto& item : items) {
        // Each item starts on a 4-byte boundary: a position of 70 rounds up to 72, and 72 stays
        // 72.
        pos = (pos + 3) & ~size_t{3};
        u32(item.style);
        u32(0);
        u16(static_cast<uint16_t>(item.x));
        u16(static_cast<uint16_t>(item.y));
        u16(static_cast<uint16_t>(item.cx));
        u16(static_cast<uint16_t>(item.cy));
        u16(static_cast<uint16_t>(item.id));
        str(item.cls);
        str(item.text);
        // A zero word closes each item after its class and text.
        u16(0);
    }
    // The expected buffer was filled with zeros, so padding and the unused tail must be zero in
    // the built one as well.
    EXPECT_EQ(std::vector<uint8_t>(built, built + 900), expected);
    Win32DialogTemplate parsed;
    ASSERT_TRUE(Win32ParseDialogTemplate(built, 900, parsed));
    EXPECT_EQ(parsed.items.size(), 9u);
    EXPECT_EQ(parsed.items[6].text, "Use 24/32-bit ZBuffer if available");
    // Parsing fails when the buffer is cut to its first 100 bytes.
    EXPECT_FALSE(Win32ParseDialogTemplate(built, 100, parsed));
    // The template is released with delete[].
    delete[] built;
}
