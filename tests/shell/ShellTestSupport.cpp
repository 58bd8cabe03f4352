/*
 * Records every application hook as a line of text and prepares the fakes that each shell test
 * runs on. TestApplication's overrides append to one static event list and return results chosen
 * in its Options. Initialize, Terminate, size, destroy, idle and scene calls are also passed on to
 * SgApplication. ShellTest::SetUp resets the shell's global state and installs the scripted
 * display, input source, message-box recorder, clock and recording driver. TearDown deletes the
 * current application first, then resets that state and uninstalls the fakes.
 */
#include "tests/shell/ShellTestSupport.h"

#include <cstdio>

#include "Libraries/SgSDK/core/SgSystem.h"
#include "input/CVeskInputState.h"
#include "Libraries/SgSDK/dx7/SgDX7State.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "platform/d3d7/D3D7State.h"
#include "platform/win32/Win32Dialog.h"
#include "platform/win32/Win32Message.h"
#include "platform/win32/Win32Window.h"
#include "shell/SgAppFactory.h"
#include "shell/SgAppRunner.h"
#include "shell/SgAppState.h"

namespace {

// Installed as the message-box presenter, with the fixture's box list as context. Null strings
// become empty, and every box answers IDOK, so the code under test goes on as if the user
// confirmed.
int RecordBox(HWND, const char* text, const char* caption, unsigned int type, void* context) {
    static_cast<std::vector<ShellBox>*>(context)->push_back({text ? text : "", caption ? caption : "", type});
    return IDOK;
}

// Every argument is widened to long to match the %ld specifiers, and arguments the format does not
// name are ignored. Output longer than 95 characters is cut.
std::string Format(const char* format, long a, long b = 0, long c = 0) {
    char text[96];
    snprintf(text, sizeof(text), format, a, b, c);
    return text;
}

}  // namespace

TestApplication::TestApplication(const Options& o)
    : SgApplication(3, "Test", o.width, o.height, 0, o.statusBarParts, o.bitDepth), options(o) {}

// Logged on deletion, so a test can see whether and when the application was destroyed.
TestApplication::~TestApplication() { Events().push_back("destroyed"); }

// A function-local static, so the list outlives each application; SetUp clears it for every test.
std::vector<std::string>& TestApplication::Events() {
    static std::vector<std::string> events;
    return events;
}

// Returned by reference so the fixture can set and clear the pointer that OnIdle reads.
Win32ScriptedDisplay*& TestApplication::Display() {
    static Win32ScriptedDisplay* display = nullptr;
    return display;
}

void TestApplication::ProcessCommandLine(const char* pcCommandLine) {
    Events().push_back(std::string("command line ") + pcCommandLine);
}

bool TestApplication::Initialize() {
    const bool bResult = SgApplication::Initialize();
    Events().push_back(bResult ? "initialized" : "initialize failed");
    return bResult;
}

void TestApplication::Terminate() {
    Events().push_back("terminate");
    SgApplication::Terminate();
}

// Hooks that return options.hookResult let a test choose whether the application reports the
// message as handled.
bool TestApplication::OnCommand(int iNotifyCode, int iId, LPARAM lParam) {
    Events().push_back(Format("command %ld %ld %ld", iNotifyCode, iId, static_cast<long>(lParam)));
    return options.hookResult;
}

bool TestApplication::OnPaint(HDC hDC) {
    Events().push_back(hDC ? "paint" : "paint without dc");
    return options.hookResult;
}

bool TestApplication::OnEraseBackground(HWND) {
    Events().push_back("erase");
    return options.hookResult;
}

bool TestApplication::OnCreate(LPARAM) {
    Events().push_back("create");
    return options.createResult;
}

bool TestApplication::OnSize(int iWidth, int iHeight, WPARAM wParam, int iReserved) {
    Events().push_back(Format("size %ld %ld %ld", iWidth, iHeight, static_cast<long>(wParam)));
    return SgApplication::OnSize(iWidth, iHeight, wParam, iReserved);
}

bool TestApplication::OnDestroy(HWND hWnd, int iReserved) {
    Events().push_back("destroy");
    return SgApplication::OnDestroy(hWnd, iReserved);
}

bool TestApplication::OnMove(int iX, int iY, int) {
    Events().push_back(Format("move %ld %ld", iX, iY));
    return options.hookResult;
}

bool TestApplication::OnWindowMessage(const SgAppWindowMessage& kMessage) {
    Events().push_back(Format("message %ld %ld %ld", static_cast<long>(kMessage.m_uiMsg),
                              static_cast<long>(kMessage.m_wParam), static_cast<long>(kMessage.m_lParam)));
    return options.hookResult;
}

// The base step runs before the count rises, and the equality tests fire once, on the exact step.
// With quitAfterFrames 3, the quit is posted on the third idle; 0 never matches, because the count
// is at least 1 here.
void TestApplication::OnIdle() {
    SgApplication::OnIdle();
    ++idleSteps;
    Events().push_back("idle");
    if (idleSteps == options.quitAfterFrames) PostQuitToMainWindow();
    // The close is queued only when a display is installed, and it is addressed to the main
    // window's native id.
    if (idleSteps == options.closeAfterFrames && Display()) {
        Display()->Queue(Win32DisplayEvent::Kind::Close, Win32GetNativeWindowId(GetAppWindow()->GetWindow()));
    }
}

bool TestApplication::CreateScene() {
    if (options.sceneFails) return false;
    return SgApplication::CreateScene();
}

void ShellTest::SetUp() {
    SgAppState::ResetForTests();
    SgAppFactory::Reset();
    TestApplication::Events().clear();
    TestApplication::Display() = &display;
    Win32SetDisplay(&display);
    DInputSetSource(&input);
    Win32SetMessageBoxPresenter(RecordBox, &boxes);
    Win32SetClockSource(&clock);
    SgDX7State::ResetForTests();
    D3D7State::ResetForTests();
    D3D7InstallDriver(&recorder);
    Win32DialogResetForTests();
    // The engine clock counts from its first reading; it must start on this test's clock.
    SgSystemState::ResetForTests();
}

void ShellTest::TearDown() {
    // The application goes first, while the scripted display and the recording driver are still
    // installed for its own teardown.
    delete SgApplication::GetCurrent();
    SgAppFactory::Reset();
    SgDX7State::ResetForTests();
    D3D7State::ResetForTests();
    Win32DialogResetForTests();
    CVeskIniFileSystem::DestroyDefault();
    SgAppState::ResetForTests();
    Win32WindowsShutdown();
    Win32SetDisplay(nullptr);
    CVeskInputState::ResetForTests();
    DInputSetSource(nullptr);
    Win32SetMessageBoxPresenter(nullptr, nullptr);
    Win32SetClockSource(nullptr);
    SgSystemState::ResetForTests();
    TestApplication::Display() = nullptr;
}

void ShellTest::RegisterAppClass() {
    WNDCLASSA kClass;
    kClass.style = CS_HREDRAW | CS_VREDRAW;
    kClass.lpfnWndProc = SgAppWindowProc;
    kClass.lpszClassName = kSgAppClassName;
    ASSERT_NE(RegisterClassA(&kClass), 0);
}
