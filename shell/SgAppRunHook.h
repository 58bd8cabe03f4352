#pragma once
// Unattended runs: the program takes no arguments, so a run that must take screenshots and end by
// itself is set up from the environment at start-up:
//   PELVOR_RUN_FRAMES=n      the quit is posted after the n-th frame;
//   PELVOR_SHOT_FRAMES=a,b   a screenshot is taken after each listed frame, and the quit is posted
//                            after the last of them when no later run length is given.
// The runner calls AfterFrame after every idle step, whatever the application, so the hook works
// the same for every application the program runs.
#include <vector>

class SgApplication;

class SgAppRunHook {
public:
    struct State {
        // 0: the hook is off.
        int m_iQuitAfter = 0;
        std::vector<int> m_kShotFrames;
        int m_iFrames = 0;
    };

    // Reads the two variables; values that are not positive whole numbers are ignored.
    static void InstallFromEnvironment();
    static void Install(int iRunFrames, const std::vector<int>& kShotFrames);
    static bool IsActive();
    // Counts the frame, takes the screenshot due after it and posts the quit after the last one.
    static void AfterFrame(SgApplication& kApp);

    static State& Get();
    static void ResetForTests() { Get() = State(); }

    // The positive whole numbers of a comma-separated list; anything else in it is skipped.
    static std::vector<int> ParseFrameList(const char* pcText);
};
