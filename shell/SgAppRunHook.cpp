#include "shell/SgAppRunHook.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "Libraries/vesksupport2/VeskLog.h"
#include "shell/CVeskSgApplication.h"
#include "shell/SgAppRunner.h"

SgAppRunHook::State& SgAppRunHook::Get() {
    static State s_kState;
    return s_kState;
}

std::vector<int> SgAppRunHook::ParseFrameList(const char* pcText) {
    std::vector<int> kFrames;
    const char* pc = pcText ? pcText : "";
    while (*pc) {
        char* pcEnd = nullptr;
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
    const int iRunFrames = kRun.size() == 1 ? kRun[0] : 0;
    Install(iRunFrames, ParseFrameList(getenv("PELVOR_SHOT_FRAMES")));
}

void SgAppRunHook::Install(int iRunFrames, const std::vector<int>& kShotFrames) {
    State& kState = Get();
    kState = State();
    kState.m_kShotFrames = kShotFrames;
    std::sort(kState.m_kShotFrames.begin(), kState.m_kShotFrames.end());
    const int iLastShot = kState.m_kShotFrames.empty() ? 0 : kState.m_kShotFrames.back();
    kState.m_iQuitAfter = std::max(iRunFrames, iLastShot);
}

bool SgAppRunHook::IsActive() { return Get().m_iQuitAfter > 0; }

void SgAppRunHook::AfterFrame(SgApplication& kApp) {
    State& kState = Get();
    if (kState.m_iQuitAfter <= 0) return;
    ++kState.m_iFrames;
    if (std::binary_search(kState.m_kShotFrames.begin(), kState.m_kShotFrames.end(), kState.m_iFrames)) {
        CVeskSgApplication* pkApp = dynamic_cast<CVeskSgApplication*>(&kApp);
        if (!pkApp || !pkApp->TakeScreenshot()) {
            VeskDebugLog(VeskString::Format("Pelvor: no screenshot after frame %d", kState.m_iFrames).GetText());
        }
    }
    if (kState.m_iFrames == kState.m_iQuitAfter) PostQuitToMainWindow();
}
