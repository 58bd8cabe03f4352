/*
 * Tests the run hook, which reads a run length, screenshot frames and a fixed clock step from the
 * environment and acts after each frame. The parsing tests need no fixture; the others take
 * FontTest's application and data folder. The hook's settings are process-wide, so each test
 * installs what it needs, and the clock test resets the hook and removes its step at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "platform/win32/Win32Time.h"
#include "platform/win32/Win32Window.h"
#include "shell/SgAppFactory.h"
#include "shell/SgAppRunHook.h"
#include "shell/SgAppRunner.h"
#include "tests/shell/FontTestSupport.h"

namespace {

TEST(SgAppRunHookFrames, OnlyPositiveWholeNumbersOfTheListCount) {
    const std::vector<std::pair<const char*, std::vector<int>>> cases = {
        {nullptr, {}},          {"", {}},          {"12", {12}},       {"4,12", {4, 12}}, {"0,-3,5", {5}},
        {"4x,7", {7}},          {",,3,", {3}},     {"99999999999", {}}, {"2, 3", {2, 3}},
    };
    for (const auto& [text, frames] : cases) {
        SCOPED_TRACE(text ? text : "(unset)");
        EXPECT_EQ(SgAppRunHook::ParseFrameList(text), frames);
    }
}

TEST(SgAppRunHookFrames, TheQuitComesAfterTheRunLengthOrTheLastScreenshot) {
    setenv("PELVOR_RUN_FRAMES", "5", 1);
    setenv("PELVOR_SHOT_FRAMES", "9,3", 1);
    SgAppRunHook::InstallFromEnvironment();
    // The quit frame is the larger of run length 5 and last shot 9, and the shots come back
    // sorted.
    EXPECT_EQ(SgAppRunHook::Get().m_iQuitAfter, 9);
    EXPECT_EQ(SgAppRunHook::Get().m_kShotFrames, (std::vector<int>{3, 9}));
    setenv("PELVOR_RUN_FRAMES", "nine", 1);
    unsetenv("PELVOR_SHOT_FRAMES");
    SgAppRunHook::InstallFromEnvironment();
    EXPECT_FALSE(SgAppRunHook::IsActive());
    unsetenv("PELVOR_RUN_FRAMES");
}

SgApplication* CreateIdleApplication() { return new TestApplication(TestApplication::Options()); }

class SgAppRunHookTest : public FontTest {};

TEST_F(SgAppRunHookTest, TheRunnerEndsTheLoopAfterTheRunLength) {
    // The fixture's application is deleted first, since the runner refuses to start while another
    // application is current.
    delete app;
    app = nullptr;
    SgAppRunHook::Install(3, {});
    SgAppFactory::Install(CreateIdleApplication);
    EXPECT_EQ(RunApplication(nullptr, "", SW_SHOW), 0);
    const auto& events = TestApplication::Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "idle"), 3);
}

TEST_F(SgAppRunHookTest, AScreenshotIsTakenAfterEachListedFrame) {
    SgAppRunHook::Install(0, {2});
    CVeskIniFile* ini = app->GetApplicationIni();
    SgAppRunHook::AfterFrame(*app);
    EXPECT_EQ(ini->GetInt("ScreenShot", "FileNumber", 0), 0);
    // The second frame is the listed one; the third leaves the counter at 1.
    SgAppRunHook::AfterFrame(*app);
    // Without a renderer no picture is written, but the screenshot's counter has moved.
    EXPECT_EQ(ini->GetInt("ScreenShot", "FileNumber", 0), 1);
    SgAppRunHook::AfterFrame(*app);
    EXPECT_EQ(ini->GetInt("ScreenShot", "FileNumber", 0), 1);
}

TEST_F(SgAppRunHookTest, EveryFrameAdvancesTheClockByTheStepAndOnlyValidStepsInstall) {
    for (const char* bad : {"0", "-0.05", "nan", "inf", "60", "0.05s", ""}) {
        SCOPED_TRACE(bad);
        setenv("PELVOR_FIXED_STEP", bad, 1);
        SgAppRunHook::InstallFromEnvironment();
        EXPECT_FALSE(SgAppRunHook::HasFixedStep());
    }
    Win32ClockSource* system = Win32GetClockSource();
    setenv("PELVOR_FIXED_STEP", "0.05", 1);
    SgAppRunHook::InstallFromEnvironment();
    unsetenv("PELVOR_FIXED_STEP");
    ASSERT_TRUE(SgAppRunHook::HasFixedStep());
    // A run length installed later keeps the step.
    SgAppRunHook::Install(100, {});
    EXPECT_TRUE(SgAppRunHook::HasFixedStep());
    const uint32_t start = timeGetTime();
    // Within a frame the clock stands still...
    EXPECT_EQ(timeGetTime(), start);
    // Four frames at a 0.05 s step move the millisecond clock 4 x 50 = 200.
    for (int i = 0; i < 4; ++i) SgAppRunHook::AfterFrame(*app);
    // ...and each frame moves it by exactly the step.
    EXPECT_EQ(timeGetTime() - start, 200u);
    // A wait inside a frame passes its time rather than waiting for ever.
    Sleep(0);
    EXPECT_EQ(timeGetTime() - start, 201u);
    SgAppRunHook::RemoveFixedStep();
    // Removing the step puts the system clock source back.
    EXPECT_EQ(Win32GetClockSource(), system);
    SgAppRunHook::ResetForTests();
}

}  // namespace
