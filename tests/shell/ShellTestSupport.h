#pragma once
// A test application that records its hooks, and a fixture that gives every shell test a scripted
// display, scripted input devices, a recording message box, a scripted clock and a fresh shell
// state.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dinput/DInputScriptedSource.h"
#include "platform/d3d7/D3D7Recorder.h"
#include "platform/win32/Win32MessageBox.h"
#include "platform/win32/Win32ScriptedDisplay.h"
#include "platform/win32/Win32Time.h"
#include "shell/SgApplication.h"

struct ShellBox {
    std::string text;
    std::string caption;
    unsigned int type;
};

class ShellTestClock final : public Win32ClockSource {
public:
    uint64_t now = 1'000'000'000ull;
    uint64_t NowNanoseconds() override { return now; }
    void AdvanceMilliseconds(uint64_t ms) { now += ms * 1'000'000ull; }
};

class TestApplication : public SgApplication {
public:
    struct Options {
        int statusBarParts = 0;
        int bitDepth = 0;
        int width = 640;
        int height = 480;
        // After this many idle steps the application asks the main window to end the loop
        // (0: never).
        int quitAfterFrames = 0;
        // After this many idle steps the display reports that the user closed the window.
        int closeAfterFrames = 0;
        bool sceneFails = false;
        bool hookResult = false;
        bool createResult = true;
    };

    explicit TestApplication(const Options& options);
    ~TestApplication() override;

    void ProcessCommandLine(const char* pcCommandLine) override;
    bool Initialize() override;
    void Terminate() override;
    bool OnCommand(int iNotifyCode, int iId, LPARAM lParam) override;
    bool OnPaint(HDC hDC) override;
    bool OnEraseBackground(HWND hWnd) override;
    bool OnCreate(LPARAM lParam) override;
    bool OnSize(int iWidth, int iHeight, WPARAM wParam, int iReserved) override;
    bool OnDestroy(HWND hWnd, int iReserved) override;
    bool OnMove(int iX, int iY, int iReserved) override;
    bool OnWindowMessage(const SgAppWindowMessage& kMessage) override;
    void OnIdle() override;
    bool CreateScene() override;

    // Everything the hooks saw, as text, across all test applications of a test.
    static std::vector<std::string>& Events();
    // The display the fixture installed, for closing the window from the idle step.
    static Win32ScriptedDisplay*& Display();

    Options options;
    int idleSteps = 0;
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Registers the application's window class as the runner does, for tests that make the
    // windows without the runner.
    static void RegisterAppClass();

    Win32ScriptedDisplay display;
    DInputScriptedSource input;
    ShellTestClock clock;
    // Renderers are made on the recording device.
    D3D7Recorder recorder;
    std::vector<ShellBox> boxes;
};
