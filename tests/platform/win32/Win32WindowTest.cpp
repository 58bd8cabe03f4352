/*
 * Tests the window layer against a scripted display that records display windows, cursor calls and
 * the events queued on it. Every window of the "Recording" class appends each message to a shared
 * static log and answers WM_CREATE with a settable result. SetUp clears these statics and
 * registers the class, and TearDown shuts the windows down and detaches the display. The tests
 * cover class lookup, creation and destruction order, display events becoming messages, paint and
 * quit ordering, move reports, the cursor counter and the status-bar control.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/Win32CommonControls.h"
#include "platform/win32/Win32Cursor.h"
#include "platform/win32/Win32Message.h"
#include "platform/win32/Win32ScriptedDisplay.h"
#include "platform/win32/Win32Window.h"

namespace Win32WindowTestFile {

namespace {

using Kind = Win32DisplayEvent::Kind;

struct Seen {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The log is a function-local static, so it outlives each test; SetUp clears it.
std::vector<Seen>& Log() {
    static std::vector<Seen> log;
    return log;
}

// RecordingProc returns this for WM_CREATE; setting it to -1 makes creation fail.
LRESULT& CreateResult() {
    static LRESULT result = 0;
    return result;
}

// Logs before handling, so a message shows up even when DefWindowProcA then sends others.
LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Log().push_back({window, message, wParam, lParam});
    if (message == WM_CREATE) return CreateResult();
    return DefWindowProcA(window, message, wParam, lParam);
}

// Filters the log to one window, keeping the order in which the messages arrived.
std::vector<UINT> MessagesTo(HWND window) {
    std::vector<UINT> messages;
    for (const Seen& s : Log())
        if (s.window == window) messages.push_back(s.message);
    return messages;
}

class Win32WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log().clear();
        CreateResult() = 0;
        // The display must be set before the class is registered and any window is made, so every
        // top-level window gets a scripted display window.
        Win32SetDisplay(&display);
        WNDCLASSA cls;
        cls.lpfnWndProc = RecordingProc;
        cls.lpszClassName = "Recording";
        // This registration succeeds in every test, so the TearDown shutdown must clear classes; a
        // second registration of a live class returns 0.
        ASSERT_NE(RegisterClassA(&cls), 0);
    }
    void TearDown() override {
        Win32WindowsShutdown();
        Win32SetDisplay(nullptr);
    }

    HWND Top(int x = 10, int y = 20, int w = 300, int h = 200) {
        return CreateWindowExA(0, "Recording", "Top", WS_CAPTION, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
    }
    HWND Child(HWND parent, int x, int y, int w, int h) {
        // The lower-case class name still finds "Recording", because class names ignore case.
        return CreateWindowExA(0, "recording", nullptr, WS_CHILD | WS_VISIBLE, x, y, w, h, parent, nullptr, nullptr,
                               nullptr);
    }
    // Every message waiting now, dispatched; returns what was taken.
    std::vector<UINT> Pump() {
        std::vector<UINT> taken;
        MSG m;
        // Stops after taking WM_QUIT and does not dispatch it, but WM_QUIT stays in the returned
        // list.
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            taken.push_back(m.message);
            if (m.message == WM_QUIT) break;
            DispatchMessageA(&m);
        }
        return taken;
    }

    Win32ScriptedDisplay display;
};

}  // namespace

TEST_F(Win32WindowTest, ClassesAreNamedWithoutRegardToCaseAndRegisteredOnce) {
    WNDCLASSA cls;
    cls.lpfnWndProc = RecordingProc;
    cls.lpszClassName = "RECORDING";
    EXPECT_EQ(RegisterClassA(&cls), 0);
    WNDCLASSA found;
    ASSERT_TRUE(GetClassInfoA(nullptr, "rEcOrDiNg", &found));
    EXPECT_STREQ(found.lpszClassName, "Recording");
    EXPECT_EQ(CreateWindowExA(0, "Unknown", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    // A parent handle that names no window makes child creation fail.
    EXPECT_EQ(Child(reinterpret_cast<HWND>(0x12345), 0, 0, 1, 1), nullptr);
}

TEST_F(Win32WindowTest, CreationSendsCreateSizeAndMoveAndChildrenAreAreasOfTheirParent) {
    const HWND top = Top();
    ASSERT_NE(top, nullptr);
    // Creation sends exactly three messages in this order. WM_SIZE carries the 300 x 200 size and
    // WM_MOVE carries the (10, 20) position.
    ASSERT_EQ(MessagesTo(top), (std::vector<UINT>{WM_CREATE, WM_SIZE, WM_MOVE}));
    EXPECT_EQ(Log()[1].lParam, MAKELPARAM(300, 200));
    EXPECT_EQ(Log()[2].lParam, MAKELPARAM(10, 20));
    ASSERT_EQ(display.windows.size(), 1u);
    EXPECT_EQ(display.windows[0].title, "Top");
    EXPECT_FALSE(display.windows[0].shown);

    const HWND child = Child(top, 5, 7, 100, 50);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(display.windows.size(), 1u);  // no display window of its own
    EXPECT_EQ(GetParent(child), top);
    // A child shares its top-level window's display window and native id.
    EXPECT_EQ(Win32GetNativeWindowId(child), display.windows[0].id);

    RECT r;
    ASSERT_TRUE(GetClientRect(child, &r));
    EXPECT_EQ(r.right, 100);
    EXPECT_EQ(r.bottom, 50);
    ASSERT_TRUE(GetWindowRect(child, &r));
    // The child's screen rectangle is its offset added to the parent's origin: (10 + 5, 20 + 7) =
    // (15, 27), and 15 + 100 = 115, 27 + 50 = 77.
    EXPECT_EQ(r.left, 15);
    EXPECT_EQ(r.top, 27);
    EXPECT_EQ(r.right, 115);
    EXPECT_EQ(r.bottom, 77);
    POINT p{1, 2};
    ASSERT_TRUE(ClientToScreen(child, &p));
    // Client point (1, 2) of the child lands at (15 + 1, 27 + 2) = (16, 29).
    EXPECT_EQ(p.x, 16);
    EXPECT_EQ(p.y, 29);

    EXPECT_FALSE(IsWindowVisible(child));  // its parent is still hidden
    // ShowWindow returns the previous visibility, false here. After it, the child counts as
    // visible because its own WS_VISIBLE and its parent are both shown.
    EXPECT_FALSE(ShowWindow(top, SW_SHOWDEFAULT));
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_TRUE(display.windows[0].shown);
}

TEST_F(Win32WindowTest, ACreateResultOfMinusOneDestroysTheWindowAgain) {
    CreateResult() = -1;
    // WM_CREATE returning -1 makes creation return null, so the handle is taken from the first log
    // entry.
    EXPECT_EQ(Top(), nullptr);
    ASSERT_GE(Log().size(), 2u);
    const HWND gone = Log()[0].window;
    EXPECT_FALSE(IsWindow(gone));
    // The failed window still gets WM_DESTROY and WM_NCDESTROY, and its display window is closed.
    EXPECT_EQ(MessagesTo(gone), (std::vector<UINT>{WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(display.windows[0].open);
}

TEST_F(Win32WindowTest, DestroyingGoesParentFirstForgetsQueuedMessagesAndNeverReusesHandles) {
    const HWND top = Top();
    const HWND child = Child(top, 0, 0, 10, 10);
    PostMessageA(child, WM_USER, 0, 0);
    Log().clear();
    ASSERT_TRUE(DestroyWindow(top));
    std::vector<std::pair<HWND, UINT>> order;
    for (const Seen& s : Log()) order.push_back({s.window, s.message});
    // WM_DESTROY goes parent first, then child; WM_NCDESTROY goes child first, then parent.
    EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{
                         {top, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {top, WM_NCDESTROY}}));
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(display.windows[0].open);
    // The WM_USER posted to the child was dropped with it, so nothing is left to pump.
    EXPECT_TRUE(Pump().empty());
    EXPECT_FALSE(PostMessageA(top, WM_USER, 0, 0));
    EXPECT_EQ(SendMessageA(top, WM_USER, 0, 0), 0);

    const HWND again = Top();
    // A new window never reuses a freed handle.
    EXPECT_NE(again, top);
    EXPECT_NE(again, child);
}

TEST_F(Win32WindowTest, DisplayEventsBecomeWindowMessages) {
    const HWND top = Top();
    const HWND other = Top();
    const uint32_t id = Win32GetNativeWindowId(top);
    Log().clear();

    // A size equal to the one the layer already holds makes no WM_SIZE. An event for an unknown id
    // is dropped, so five queued events give three messages.
    display.Queue(Kind::Resized, id, 300, 200);  // the size the layer set itself: no news
    display.Queue(Kind::Resized, id, 640, 480);
    display.Queue(Kind::Moved, id, 3, 4);
    display.Queue(Kind::Minimized, id);
    display.Queue(Kind::Resized, 999, 1, 1);  // no such window
    EXPECT_EQ(Pump(), (std::vector<UINT>{WM_SIZE, WM_MOVE, WM_SIZE}));
    ASSERT_EQ(Log().size(), 3u);
    EXPECT_EQ(Log()[0].lParam, MAKELPARAM(640, 480));
    EXPECT_EQ(Log()[0].wParam, SIZE_RESTORED);
    // A minimize arrives as WM_SIZE with SIZE_MINIMIZED.
    EXPECT_EQ(Log()[2].wParam, SIZE_MINIMIZED);
    RECT r;
    GetClientRect(top, &r);
    // Pumping the events also updates the client size and position that the queries return.
    EXPECT_EQ(r.right, 640);
    GetWindowRect(top, &r);
    EXPECT_EQ(r.left, 3);

    // Close reaches DefWindowProc, which destroys the window; Quit asks every top-level window.
    display.Queue(Kind::Close, id);
    // Only the window named by the Close event goes; Quit later destroys the other top-level
    // window too.
    Pump();
    EXPECT_FALSE(IsWindow(top));
    EXPECT_TRUE(IsWindow(other));
    display.Queue(Kind::Quit, 0);
    Pump();
    EXPECT_FALSE(IsWindow(other));
}

TEST_F(Win32WindowTest, PaintIsOwedUntilPaintedAndComesAfterPostedMessages) {
    const HWND top = Top();
    ShowWindow(top, SW_SHOW);
    PostMessageA(top, WM_USER + 9, 1, 2);
    MSG m;
    // Posted messages come before a pending paint.
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 9);
    // WM_PAINT stays until the window is painted, whatever the remove flag says.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(m.message, WM_PAINT);
        EXPECT_EQ(m.hwnd, top);
    }
    Log().clear();
    // The log shows WM_PAINT before WM_ERASEBKGND because the procedure logs WM_PAINT before
    // DefWindowProcA sends the erase.
    DispatchMessageA(&m);  // DefWindowProc paints: the erase comes first
    EXPECT_EQ(MessagesTo(top), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));

    // An Exposed event makes paint pending again for the window with that native id.
    display.Queue(Kind::Exposed, Win32GetNativeWindowId(top));
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_PAINT);
    PAINTSTRUCT paint;
    EXPECT_NE(BeginPaint(top, &paint), nullptr);
    // The paint rectangle covers the whole client area, 300 wide.
    EXPECT_EQ(paint.rcPaint.right, 300);
    // EndPaint clears the pending paint, so the queue is empty again.
    EXPECT_TRUE(EndPaint(top, &paint));
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Win32WindowTest, QuitComesAfterPostedMessagesAndOnlyOnce) {
    const HWND top = Top();
    // The quit request is posted before the WM_USER, yet the WM_USER comes out first.
    PostQuitMessage(7);
    PostMessageA(top, WM_USER, 0, 0);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_USER);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_QUIT);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_QUIT);
    // The quit carries the code given to PostQuitMessage, and it is handed out only once.
    EXPECT_EQ(m.wParam, 7u);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Win32WindowTest, MoveWindowReportsOnlyWhatChanged) {
    const HWND top = Top();
    Log().clear();
    // The first call changes only the height (200 to 260) and sends only WM_SIZE. The second
    // changes only x and sends only WM_MOVE. The third changes nothing and sends nothing.
    MoveWindow(top, 10, 20, 300, 260, false);
    MoveWindow(top, 11, 20, 300, 260, false);
    MoveWindow(top, 11, 20, 300, 260, false);
    EXPECT_EQ(MessagesTo(top), (std::vector<UINT>{WM_SIZE, WM_MOVE}));
    ASSERT_EQ(display.windows.size(), 1u);
    EXPECT_EQ(display.windows[0].height, 260);
    EXPECT_EQ(display.windows[0].x, 11);
}

TEST_F(Win32WindowTest, TheCursorShowsWhileItsCounterIsNotNegative) {
    // The counter starts at 0, and the cursor is shown while it is 0 or more.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_FALSE(display.cursorVisible);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_EQ(ShowCursor(TRUE), -1);
    EXPECT_FALSE(display.cursorVisible);
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_TRUE(display.cursorVisible);
    EXPECT_EQ(ShowCursor(TRUE), 1);
    // Only the crossings reach the display.
    int switches = 0;
    // Counts the display calls that begin with "cursor": one at -1 and one back at 0.
    for (const std::string& call : display.calls) switches += call.rfind("cursor", 0) == 0;
    EXPECT_EQ(switches, 2);
}

TEST_F(Win32WindowTest, TheStatusBarKeepsItsPartsAndTextsAtTheBottomOfItsParent) {
    const HWND top = Top();
    // The status class exists only after InitCommonControlsEx with ICC_BAR_CLASSES; before that,
    // creation fails.
    EXPECT_EQ(CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD, 0, 0, 0, 0, top, nullptr, nullptr, nullptr), nullptr);
    INITCOMMONCONTROLSEX controls;
    controls.dwICC = ICC_BAR_CLASSES;
    ASSERT_TRUE(InitCommonControlsEx(&controls));
    const HWND bar =
        CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, top, nullptr, nullptr, nullptr);
    ASSERT_NE(bar, nullptr);
    RECT r;
    GetWindowRect(bar, &r);
    // The bar ignores the given position and size. It spans the parent's full width of 300, and
    // its bottom edge is the parent's bottom at 20 + 200.
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20 + 200 - kStatusBarHeight);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(r.bottom - r.top, kStatusBarHeight);

    // A new bar has one part.
    EXPECT_EQ(SendMessageA(bar, SB_GETPARTS, 0, 0), 1);
    const int edges[3] = {10, 20, -1};
    EXPECT_EQ(SendMessageA(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges)), TRUE);
    // A part count of 0 is refused and leaves the three parts in place.
    EXPECT_EQ(SendMessageA(bar, SB_SETPARTS, 0, reinterpret_cast<LPARAM>(edges)), FALSE);
    int back[4] = {};
    // Asking with room for 4 returns the real count of 3; -1 as the last edge is stored as it is.
    EXPECT_EQ(SendMessageA(bar, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(back)), 3);
    EXPECT_EQ(back[1], 20);
    EXPECT_EQ(back[2], -1);

    EXPECT_EQ(SendMessageA(bar, SB_SETTEXTA, 2, reinterpret_cast<LPARAM>("fps: 1.0")), TRUE);
    // Part index 3 is past the three parts 0..2, so the text is refused.
    EXPECT_EQ(SendMessageA(bar, SB_SETTEXTA, 3, reinterpret_cast<LPARAM>("past the parts")), FALSE);
    char text[32];
    // SB_GETTEXTA returns the text's length, 8 for "fps: 1.0". Part 0 was never set, so its length
    // is 0.
    EXPECT_EQ(SendMessageA(bar, SB_GETTEXTA, 2, reinterpret_cast<LPARAM>(text)), 8);
    EXPECT_STREQ(text, "fps: 1.0");
    EXPECT_EQ(SendMessageA(bar, SB_GETTEXTLENGTHA, 0, 0), 0);

    // WM_SIZE from the parent puts it back at the bottom of the new client area.
    MoveWindow(top, 10, 20, 400, 300, false);
    // MoveWindow on the parent does not move the bar; the bar is placed again only when the
    // WM_SIZE is sent to it.
    SendMessageA(bar, WM_SIZE, SIZE_RESTORED, MAKELPARAM(400, 300));
    GetWindowRect(bar, &r);
    EXPECT_EQ(r.top, 20 + 300 - kStatusBarHeight);
    EXPECT_EQ(r.right - r.left, 400);
}

}  // namespace Win32WindowTestFile
