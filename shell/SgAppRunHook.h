#pragma once
// Unattended runs: the program takes no arguments, so a run that must take screenshots and end by
// itself is set up from the environment at start-up:
//   PELVOR_RUN_FRAMES=n      the quit is posted after the n-th frame;
//   PELVOR_SHOT_FRAMES=a,b   a screenshot is taken after each listed frame, and the quit is posted
//                            after the last of them when no later run length is given;
//   PELVOR_FIXED_STEP=s      the platform clock advances by s seconds after every frame and stands
//                            still within it, so every clock the game reads sees exactly that step
//                            and a run repeats bit for bit.
// The runner calls AfterFrame after every idle step, whatever the application, so the hook works
// the same for every application the program runs.
#include <cstdint>
#include <vector>

#include "platform/win32/Win32Time.h"

class SgApplication;

class SgAppRunHook {
public:
    struct State {
        // 0: the hook is off.
        int m_iQuitAfter = 0;
        std::vector<int> m_kShotFrames;
        int m_iFrames = 0;
        // 0: the system clock runs.
        uint64_t m_uiStepNanoseconds = 0;
        // The source the fixed step replaced, put back when it goes.
        Win32ClockSource* m_pkReplacedClock = nullptr;
    };

    // Stands in for the system clock in fixed-step runs; starts away from zero so that a first
    // reading never looks like an unset time.
    class FixedStepClock final : public Win32ClockSource {
    public:
        uint64_t NowNanoseconds() override { return m_uiNow; }
        // A wait inside a frame (the present cap, say) would otherwise never end: it passes its
        // time, at least a millisecond, which keeps the run repeatable.
        void SleepMilliseconds(uint32_t uiMilliseconds) override {
            m_uiNow += static_cast<uint64_t>(uiMilliseconds > 0 ? uiMilliseconds : 1) * 1000000ull;
        }
        void Advance(uint64_t uiNanoseconds) { m_uiNow += uiNanoseconds; }

    private:
        uint64_t m_uiNow = 1000000000ull;
    };

    // Reads the two variables; values that are not positive whole numbers are ignored.
    static void InstallFromEnvironment();
    static void Install(int iRunFrames, const std::vector<int>& kShotFrames);
    // Installs the fixed-step clock as the platform's clock source; a step that is not a positive
    // finite number of seconds below one minute leaves the system clock in place.
    static bool InstallFixedStep(double dSeconds);
    // Puts back the clock the fixed step had replaced.
    static void RemoveFixedStep();
    static bool HasFixedStep() { return Get().m_uiStepNanoseconds > 0; }
    // The frames counted so far (only while the hook is active).
    static int FramesRun() { return Get().m_iFrames; }
    static bool IsActive();
    // Counts the frame, takes the screenshot due after it and posts the quit after the last one.
    static void AfterFrame(SgApplication& kApp);

    static State& Get();
    static void ResetForTests() {
        RemoveFixedStep();
        Get() = State();
    }

    // The positive whole numbers of a comma-separated list; anything else in it is skipped.
    static std::vector<int> ParseFrameList(const char* pcText);
};
