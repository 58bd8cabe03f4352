/*
 * Tests RunApplication and the window procedure against ShellTest's simulated Win32 layer, with
 * TestApplication recording each hook it reaches as an event string. A run refuses to start while
 * an application is current, then creates one through the installed factory, registers the window
 * class, opens the windows, calls idle until a quit or the window's destruction, and finally
 * terminates and deletes the application; the tests read that order from the events and check the
 * message boxes and windows the simulated display keeps. The factory options and call count are
 * function-local statics that SetUp resets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Libraries/SgSDK/render/SgDevImageConverter.h"
#include "Libraries/SgSDK/render/SgImageConverter.h"
#include "platform/win32/Win32Message.h"
#include "platform/win32/Win32Window.h"
#include "shell/SgAppFactory.h"
#include "shell/SgAppRunner.h"
#include "shell/SgAppState.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

// The options each CreateTestApplication call passes to its new application; SetUp resets them and
// a test sets fields before RunApplication.
TestApplication::Options& FactoryOptions() {
    static TestApplication::Options options;
    return options;
}

// Factory calls made so far, so a test can tell whether the runner reached the factory at all.
int& FactoryCalls() {
    static int calls = 0;
    return calls;
}

SgApplication* CreateTestApplication() {
    ++FactoryCalls();
    return new TestApplication(FactoryOptions());
}

SgApplication* CreateNothing() {
    ++FactoryCalls();
    return nullptr;
}

class SgAppRunnerTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        FactoryOptions() = TestApplication::Options();
        FactoryCalls() = 0;
    }

    int Count(const std::string& event) const {
        const auto& events = TestApplication::Events();
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }
};

}  // namespace

TEST_F(SgAppRunnerTest, ASecondApplicationIsRefused) {
    // An application is already current, so the runner shows its box and returns 0 before calling
    // the factory, leaving this one current.
    TestApplication first{TestApplication::Options()};
    SgAppFactory::Install(CreateTestApplication);
    EXPECT_EQ(RunApplication(nullptr, "", SW_SHOW), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Application already active");
    EXPECT_EQ(boxes[0].caption, "Vantrel Application");
    EXPECT_EQ(boxes[0].type, MB_OK | MB_TOPMOST);
    EXPECT_EQ(FactoryCalls(), 0);
    EXPECT_EQ(SgApplication::GetCurrent(), &first);
}

TEST_F(SgAppRunnerTest, AFactoryWithoutApplicationEndsBeforeAnyWindowClassExists) {
    // A null factory and one returning null end alike; only CreateNothing counts a call, so the
    // total after both runs is 1.
    for (SgAppFactoryFunction factory : {static_cast<SgAppFactoryFunction>(nullptr), CreateNothing}) {
        boxes.clear();
        SgAppFactory::Install(factory);
        EXPECT_EQ(RunApplication(nullptr, "", SW_SHOW), 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Unable to create application");
        EXPECT_EQ(boxes[0].caption, "Vantrel Application");
        // No class is registered, so the application is made before the class is.
        EXPECT_FALSE(GetClassInfoA(nullptr, "Vantrel Application", nullptr));
        EXPECT_TRUE(display.windows.empty());
    }
    EXPECT_EQ(FactoryCalls(), 1);
}

TEST_F(SgAppRunnerTest, ARunRegistersTheClassOpensTheWindowsLoopsAndCleansUp) {
    FactoryOptions().quitAfterFrames = 3;
    SgAppFactory::Install(CreateTestApplication);
    HINSTANCE instance = GetModuleHandleA(nullptr);
    EXPECT_EQ(RunApplication(instance, "-window", SW_SHOW), 0);

    WNDCLASSA cls;
    // Win32 class names match without regard to case, so the upper-case name finds the registered
    // class.
    ASSERT_TRUE(GetClassInfoA(nullptr, "VANTREL APPLICATION", &cls));
    EXPECT_EQ(cls.style, CS_HREDRAW | CS_VREDRAW);
    EXPECT_EQ(cls.lpfnWndProc, SgAppWindowProc);
    EXPECT_EQ(cls.hInstance, instance);
    EXPECT_EQ(cls.hIcon, LoadIconA(nullptr, IDI_APPLICATION));
    EXPECT_EQ(cls.hCursor, LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(cls.hbrBackground, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(cls.lpszMenuName, nullptr);
    EXPECT_EQ(SgAppState::Get().m_hInstance, instance);

    ASSERT_EQ(display.windows.size(), 1u);
    EXPECT_EQ(display.windows[0].title, "Test");
    EXPECT_TRUE(display.windows[0].shown);
    EXPECT_EQ(display.windows[0].width, 640);
    EXPECT_EQ(display.windows[0].height, 480);

    const auto& events = TestApplication::Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "command line -window");
    EXPECT_EQ(Count("idle"), 3);
    EXPECT_EQ(Count("destroy"), 1);
    // The last three events fix the shutdown order: the window's destroy hook, terminate, then the
    // application's deletion.
    const std::vector<std::string> tail(events.end() - 3, events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"destroy", "terminate", "destroyed"}));
    EXPECT_EQ(SgApplication::GetCurrent(), nullptr);
    EXPECT_TRUE(SgAppState::Get().m_bQuit);
}

TEST_F(SgAppRunnerTest, ClosingTheWindowEndsTheLoopThroughItsDestruction) {
    // Closing after two frames ends the loop with two idle calls and the window closed, without
    // any quit count.
    FactoryOptions().closeAfterFrames = 2;
    SgAppFactory::Install(CreateTestApplication);
    EXPECT_EQ(RunApplication(nullptr, "", SW_SHOW), 0);
    EXPECT_EQ(Count("idle"), 2);
    EXPECT_EQ(Count("destroy"), 1);
    EXPECT_FALSE(display.windows[0].open);
    EXPECT_EQ(TestApplication::Events().back(), "destroyed");
}

TEST_F(SgAppRunnerTest, AFailedInitializeSkipsTheLoopButStillTerminatesAndDeletes) {
    FactoryOptions().sceneFails = true;
    SgAppFactory::Install(CreateTestApplication);
    EXPECT_EQ(RunApplication(nullptr, "", SW_SHOW), 0);
    EXPECT_EQ(Count("initialize failed"), 1);
    EXPECT_EQ(Count("idle"), 0);
    const auto& events = TestApplication::Events();
    const std::vector<std::string> tail(events.end() - 2, events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"terminate", "destroyed"}));
    EXPECT_EQ(SgApplication::GetCurrent(), nullptr);
}

TEST_F(SgAppRunnerTest, WmQuitEndsTheLoop) {
    FactoryOptions().quitAfterFrames = 0;
    SgAppFactory::Install(CreateTestApplication);
    // The quit message is queued before the run, so the loop ends before any idle call and no
    // window's destroy reaches the hook.
    PostQuitMessage(0);
    EXPECT_EQ(RunApplication(nullptr, "", SW_SHOW), 0);
    EXPECT_EQ(Count("idle"), 0);
    EXPECT_EQ(Count("destroy"), 0);
    EXPECT_TRUE(SgAppState::Get().m_bQuit);
}

TEST_F(SgAppRunnerTest, ConstructionInstallsTheFullImageConverterAndDestructionThePlainOne) {
    {
        TestApplication app{TestApplication::Options()};
        EXPECT_EQ(SgApplication::GetCurrent(), &app);
        // While an application lives the image converter is the dev one; once its scope ends a
        // plain converter is back.
        EXPECT_NE(dynamic_cast<SgDevImageConverter*>(SgImageConverter::GetImageConverter()), nullptr);
    }
    SgImageConverter* converter = SgImageConverter::GetImageConverter();
    ASSERT_NE(converter, nullptr);
    EXPECT_EQ(dynamic_cast<SgDevImageConverter*>(converter), nullptr);
    EXPECT_EQ(SgApplication::GetCurrent(), nullptr);
}

// The window procedure: which hook each message reaches, and what it returns.
class SgAppWindowProcTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The class is registered here because these tests make windows without RunApplication.
        RegisterAppClass();
    }
    TestApplication& MakeApp(bool hookResult) {
        TestApplication::Options options;
        options.hookResult = hookResult;
        app = new TestApplication(options);
        app->GetAppWindow()->CreateWindows(SW_SHOW);
        // Events from construction and window creation are cleared, so a case sees only what its
        // own message caused.
        TestApplication::Events().clear();
        return *app;
    }
    HWND Top() const { return app->GetAppWindow()->GetWindow(); }
    HWND Child() const { return app->GetAppWindow()->GetRenderWindow(); }

    TestApplication* app = nullptr;
};

TEST_F(SgAppWindowProcTest, HookResultsDecideBetweenZeroAndDefWindowProc) {
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        const char* event;
        LRESULT handled;    // returned when the hook says handled
        LRESULT unhandled;  // returned through DefWindowProc
    };
    const Case cases[] = {
        {WM_MOVE, 0, MAKELPARAM(0xFFFF, 2), "move 65535 2", 0, 0},
        {WM_ERASEBKGND, 0, 0, "erase", 0, 1},
        {WM_COMMAND, 0x00050007, 9, "command 5 7 9", 0, 0},
        {WM_USER + 5, 3, 4, "message 1029 3 4", 0, 0},
        {WM_PAINT, 0, 0, "paint", 0, 0},
    };
    for (bool hookResult : {true, false}) {
        MakeApp(hookResult);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.event);
            TestApplication::Events().clear();
            EXPECT_EQ(SendMessageA(Child(), c.message, c.wParam, c.lParam), hookResult ? c.handled : c.unhandled);
            const auto& events = TestApplication::Events();
            EXPECT_NE(std::find(events.begin(), events.end(), c.event), events.end());
        }
        // The application, windows and class are torn down and the class registered again, so the
        // second pass starts fresh.
        delete app;
        Win32WindowsShutdown();
        RegisterAppClass();
    }
}

TEST_F(SgAppWindowProcTest, CreateFailsWithMinusOneWhenTheHookRefuses) {
    MakeApp(false);
    EXPECT_EQ(SendMessageA(Child(), WM_CREATE, 0, 0), 0);
    app->options.createResult = false;
    // A refusing create hook makes WM_CREATE return -1, so creating a window of the class fails.
    EXPECT_EQ(SendMessageA(Child(), WM_CREATE, 0, 0), -1);
    EXPECT_EQ(CreateWindowExA(0, kSgAppClassName, nullptr, WS_CHILD, 0, 0, 1, 1, Top(), nullptr, nullptr, nullptr),
              nullptr);
}

TEST_F(SgAppWindowProcTest, DestroyOfTheRenderChildDoesNotEndTheLoop) {
    MakeApp(false);
    // The render child's WM_DESTROY returns 0 but reaches no hook, sets no quit flag and posts no
    // WM_QUIT; the top window's does all three.
    EXPECT_EQ(SendMessageA(Child(), WM_DESTROY, 0, 0), 0);
    EXPECT_FALSE(SgAppState::Get().m_bQuit);
    EXPECT_TRUE(TestApplication::Events().empty());
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));

    EXPECT_EQ(SendMessageA(Top(), WM_DESTROY, 0, 0), 0);
    EXPECT_TRUE(SgAppState::Get().m_bQuit);
    EXPECT_EQ(TestApplication::Events(), (std::vector<std::string>{"destroy"}));
    EXPECT_TRUE(PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(SgAppWindowProcTest, CloseGoesToDefWindowProcWhichDestroysTheWindow) {
    MakeApp(true);
    // The hook reports handled, yet WM_CLOSE still reaches DefWindowProc, which destroys both
    // windows.
    EXPECT_EQ(SendMessageA(Top(), WM_CLOSE, 0, 0), 0);
    EXPECT_FALSE(IsWindow(Top()));
    EXPECT_FALSE(IsWindow(Child()));
    EXPECT_TRUE(SgAppState::Get().m_bQuit);
    // Only the top-level window's WM_DESTROY reaches the hook; WM_NCDESTROY (0x82) of both
    // windows is a message like any other.
    EXPECT_EQ(TestApplication::Events(),
              (std::vector<std::string>{"destroy", "message 130 0 0", "message 130 0 0"}));
}

TEST_F(SgAppWindowProcTest, WithoutAnApplicationEveryMessageGoesToDefWindowProc) {
    MakeApp(true);
    const HWND top = Top();
    delete app;
    // With the application deleted, DefWindowProc answers: 1 for erase, 0 for create and destroy,
    // no quit is set, and the only event is the deletion's.
    EXPECT_EQ(SendMessageA(top, WM_ERASEBKGND, 0, 0), 1);
    EXPECT_EQ(SendMessageA(top, WM_CREATE, 0, 0), 0);
    EXPECT_EQ(SendMessageA(top, WM_DESTROY, 0, 0), 0);
    EXPECT_FALSE(SgAppState::Get().m_bQuit);
    EXPECT_EQ(TestApplication::Events(), (std::vector<std::string>{"destroyed"}));
}
