/*
 * Runs the window layer against a real SDL display on the dummy video driver, so no screen is
 * needed. One test creates a top-level window, checks its native id in both directions, shows it,
 * resizes it, pumps the queue and then destroys it. The other test calls the SDL message-box
 * presenter directly and through MessageBoxA while no box can be shown, and checks the fallback
 * answer.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/win32/Win32Message.h"
#include "platform/win32/Win32MessageBox.h"
#include "platform/win32/Win32SdlDisplay.h"
#include "platform/win32/Win32Window.h"

namespace {

// Passes every message to the default procedure, so the window behaves only as the layer itself
// handles it.
LRESULT PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

// One real SDL window, on SDL's dummy driver: it opens, shows, pumps and closes.
TEST(Win32SdlDisplay, OpensAndClosesAWindowOnTheDummyDriver) {
    // The driver has to be chosen before SDL opens, which happens when the first window is made.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Win32SetDisplay(nullptr);
    WNDCLASSA cls;
    cls.lpfnWndProc = PlainProc;
    cls.lpszClassName = "Smoke";
    ASSERT_NE(RegisterClassA(&cls), 0);

    const HWND top = CreateWindowExA(0, "Smoke", "Smoke test", WS_CAPTION, 0, 0, 160, 120, nullptr, nullptr, nullptr,
                                     nullptr);
    ASSERT_NE(top, nullptr);
    // The native id must be non-zero and must lead back to the same handle.
    EXPECT_NE(Win32GetNativeWindowId(top), 0u);
    EXPECT_EQ(Win32FindWindowOfNativeId(Win32GetNativeWindowId(top)), top);
    EXPECT_TRUE(Win32IsHeadless());
    ShowWindow(top, SW_SHOW);
    MoveWindow(top, 0, 0, 200, 150, true);

    MSG m;
    int taken = 0;
    // At most 100 messages are taken, so a queue that keeps refilling cannot hang the test.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE) && taken < 100) {
        DispatchMessageA(&m);
        ++taken;
    }
    RECT r;
    ASSERT_TRUE(GetClientRect(top, &r));
    // The client size matches the 200 x 150 passed to MoveWindow once the queued events are
    // handled.
    EXPECT_EQ(r.right, 200);
    EXPECT_EQ(r.bottom, 150);

    ASSERT_TRUE(DestroyWindow(top));
    EXPECT_FALSE(IsWindow(top));
    Win32WindowsShutdown();
}

TEST(Win32SdlDisplay, MessageBoxesOfAnOffscreenRunGoToStandardError) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // With no box to show, the presenter returns 0; installed as the presenter, it makes
    // MessageBoxA fall back to the first button, here IDYES of MB_YESNO.
    EXPECT_EQ(Win32SdlMessageBoxPresenter(nullptr, "text", "caption", MB_OK, nullptr), 0);
    Win32SetMessageBoxPresenter(Win32SdlMessageBoxPresenter, nullptr);
    EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_YESNO), IDYES);
    Win32SetMessageBoxPresenter(nullptr, nullptr);
}
