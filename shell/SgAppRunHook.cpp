/*
 * Runs the unattended-run hook: it parses the environment's frame lists, keeps all run state in
 * one function-local State, and swaps the platform clock source for a fixed-step clock. Install
 * resets the counters but carries over the fixed-step fields, so the frame lists and the fixed
 * step can be installed in either order. AfterFrame advances the fixed clock on every frame, even
 * when no frames are being counted.
 */
#include "shell/SgAppRunHook.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "Libraries/vesksupport2/VeskLog.h"
#include "shell/CVeskSgApplication.h"
#include "shell/SgAppRunner.h"

SgAppRunHook::State& SgAppRunHook::Get() {
    static State s_kState;
    return s_kState;
}

// strtol skips leading spaces, e.g. "12, 7,x,0,3a" gives 12 and 7: "x" is no number, 0 is not
// positive, and "3a" has text after its digits.
std::vector<int> SgAppRunHook::ParseFrameList(const char* pcText) {
    std::vector<int> kFrames;
    const char* pc = pcText ? pcText : "";
    while (*pc) {
        char* pcEnd = nullptr;
        // Cleared first so an ERANGE left from earlier calls is not taken for an overflow here.
        errno = 0;
        const long lValue = strtol(pc, &pcEnd, 10);
        const bool bNumber = pcEnd != pc && errno == 0 && lValue > 0 && lValue <= INT_MAX &&
                             (*pcEnd == ',' || *pcEnd == '\0');
        if (bNumber) kFrames.push_back(static_cast<int>(lValue));
        // On to the next item, whatever this one held.
        while (*pc && *pc != ',') ++pc;
        if (*pc == ',') ++pc;
    }
    return kFrames;
}

void SgAppRunHook::InstallFromEnvironment() {
    const std::vector<int> kRun = ParseFrameList(getenv("PELVOR_RUN_FRAMES"));
    // Only a list with exactly one number counts; "5,6" gives 0.
    const int iRunFrames = kRun.size() == 1 ? kRun[0] : 0;
    Install(iRunFrames, ParseFrameList(getenv("PELVOR_SHOT_FRAMES")));
    if (const char* pcStep = getenv("PELVOR_FIXED_STEP")) {
        char* pcEnd = nullptr;
        const double dStep = strtod(pcStep, &pcEnd);
        // Rejected on an empty number, trailing text, or a step InstallFixedStep refuses.
        if (pcEnd == pcStep || *pcEnd != '\0' || !InstallFixedStep(dStep)) {
            VeskDebugLog(VeskString::Format("Pelvor: PELVOR_FIXED_STEP \"%s\" ignored", pcStep).GetText());
        }
    }
}

namespace {

SgAppRunHook::FixedStepClock& FixedClock() {
    static SgAppRunHook::FixedStepClock s_kClock;
    return s_kClock;
}

}  // namespace

bool SgAppRunHook::InstallFixedStep(double dSeconds) {
    if (!std::isfinite(dSeconds) || dSeconds <= 0.0 || dSeconds >= 60.0) return false;
    // For example, 1/60 s rounds to 16666667 ns; a positive step below half a nanosecond rounds to
    // 0 and is refused.
    const uint64_t uiStep = static_cast<uint64_t>(std::llround(dSeconds * 1e9));
    if (uiStep == 0) return false;
    // Each install restarts the fixed clock from its initial reading.
    FixedClock() = FixedStepClock();
    // Only the first install records the source it replaces; a repeat install would otherwise
    // record the fixed clock itself.
    if (Get().m_uiStepNanoseconds == 0) Get().m_pkReplacedClock = Win32GetClockSource();
    Get().m_uiStepNanoseconds = uiStep;
    Win32SetClockSource(&FixedClock());
    return true;
}

void SgAppRunHook::RemoveFixedStep() {
    if (Get().m_uiStepNanoseconds == 0) return;
    Get().m_uiStepNanoseconds = 0;
    // The system clock answers Win32GetClockSource without being installed.
    Win32ClockSource* pkReplaced = Get().m_pkReplacedClock;
    Get().m_pkReplacedClock = nullptr;
    // The original source is put back only while the fixed clock is still installed; a source set
    // since then is left alone.
    if (Win32GetClockSource() == &FixedClock()) {
        Win32SetClockSource(nullptr);
        if (pkReplaced != Win32GetClockSource()) Win32SetClockSource(pkReplaced);
    }
}

void SgAppRunHook::Install(int iRunFrames, const std::vector<int>& kShotFrames) {
    State& kState = Get();
    const uint64_t uiStep = kState.m_uiStepNanoseconds;
    Win32ClockSource* pkReplaced = kState.m_pkReplacedClock;
    // The counters and frame lists start over, but the step and the replaced clock are kept so a
    // fixed step survives Install.
    kState = State();
    kState.m_uiStepNanoseconds = uiStep;
    kState.m_pkReplacedClock = pkReplaced;
    kState.m_kShotFrames = kShotFrames;
    // Sorted for the binary search in AfterFrame.
    std::sort(kState.m_kShotFrames.begin(), kState.m_kShotFrames.end());
    const int iLastShot = kState.m_kShotFrames.empty() ? 0 : kState.m_kShotFrames.back();
    // For example, a run of 100 with shots at 30 and 250 quits after frame 250; no run and no
    // shots gives 0, and the hook stays off.
    kState.m_iQuitAfter = std::max(iRunFrames, iLastShot);
}

bool SgAppRunHook::IsActive() { return Get().m_iQuitAfter > 0; }

void SgAppRunHook::AfterFrame(SgApplication& kApp) {
    State& kState = Get();
    // The fixed clock advances even while no frames are counted.
    if (kState.m_uiStepNanoseconds > 0) FixedClock().Advance(kState.m_uiStepNanoseconds);
    if (kState.m_iQuitAfter <= 0) return;
    ++kState.m_iFrames;
    // The count is raised first, so the first frame is frame 1.
    if (std::binary_search(kState.m_kShotFrames.begin(), kState.m_kShotFrames.end(), kState.m_iFrames)) {
        CVeskSgApplication* pkApp = dynamic_cast<CVeskSgApplication*>(&kApp);
        // The screenshot needs a CVeskSgApplication; any other application, or a failed shot, is
        // only logged.
        if (!pkApp || !pkApp->TakeScreenshot()) {
            VeskDebugLog(VeskString::Format("Pelvor: no screenshot after frame %d", kState.m_iFrames).GetText());
        }
    }
    // Equality posts the quit once, on that exact frame.
    if (kState.m_iFrames == kState.m_iQuitAfter) PostQuitToMainWindow();
}
