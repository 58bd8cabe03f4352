// The program's entry point: starts the libraries, hands the command line to the application
// runner with the game's application factory and shuts the libraries down again. [Demo] "View" of
// the application INI, a key only the program reads, puts one of the demo views in place of the
// game's root state.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <strings.h>

#include "Libraries/SgSDK/core/SgEngineStartup.h"
#include "Libraries/vesksupport2/VeskDataRoots.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "Libraries/vesksupport2/VeskSupportStartup.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Pelvor/PelvorAutoplay.h"
#include "Pelvor/PelvorDemoViewState.h"
#include "game/app/CGame.h"
#include "platform/d3d7/D3D7Driver.h"
#include "platform/d3d7/D3D7Shutdown.h"
#include "platform/d3d7/GLDriver.h"
#include "platform/miles/MilesALBackend.h"
#include "platform/win32/Win32MessageBox.h"
#include "platform/win32/Win32SdlDisplay.h"
#include "platform/win32/Win32Window.h"
#include "game/app/PelvorGameStartup.h"
#include "shell/SgAppFactory.h"
#include "shell/SgAppRunHook.h"
#include "shell/SgAppRunner.h"

namespace {

SgApplication* CreatePelvorApplication() {
    CApplication* pkApplication = CreateApplication();
    if (!pkApplication) return nullptr;
    VeskString kView;
    if (CVeskIniFile* pkIni = pkApplication->GetApplicationIni()) pkIni->GetString(kView, "Demo", "View", "");
    PelvorDemoViewState::View eView;
    if (PelvorDemoViewState::ParseView(kView.GetText(), eView)) {
        pkApplication->SetRootState(new PelvorDemoViewState(eView));
    }
    return pkApplication;
}

// The display refused OpenGL on the window: the log and the terminal say so once.
void ReportWindowFallback(const char* pcLine) {
    VeskDebugLog(pcLine);
    fprintf(stderr, "%s\n", pcLine);
}

bool IsSet(const char* pcName) {
    const char* pcValue = getenv(pcName);
    return pcValue && *pcValue;
}

// Nobody could see a window or press a key: no display server named, or SDL told to draw nowhere.
bool NoDisplay() {
    const char* pcDriver = getenv("SDL_VIDEODRIVER");
    if (pcDriver && (strcasecmp(pcDriver, "dummy") == 0 || strcasecmp(pcDriver, "offscreen") == 0)) return true;
    return !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY");
}

// Runs that set any of these are unattended already and keep their own course.
bool UnattendedRunAsked() {
    return IsSet("PELVOR_RUN_FRAMES") || IsSet("PELVOR_SHOT_FRAMES") || IsSet("PELVOR_AUTOPLAY");
}

// The one line a race played without a display leaves on the terminal: where its results are.
void PrintAutoplayResults() {
    const std::string kUser = VeskDataRootCount() > 0 ? std::string(VeskDataRootGet(0)) + "/" : std::string();
    std::string kLine = "Pelvor: no display, the race played itself: report " + kUser + "AutoplayReport.ini";
    std::string kShots;
    for (const std::string& kShot : PelvorAutoplay::Get().m_kShots) {
        const size_t uiEquals = kShot.find('=');
        if (uiEquals == std::string::npos || uiEquals + 1 == kShot.size()) continue;
        kShots += (kShots.empty() ? "" : ", ") + kUser + "data/ScreenShots/" + kShot.substr(uiEquals + 1);
    }
    kLine += kShots.empty() ? ", no screenshots" : ", screenshots " + kShots;
    printf("%s\n", kLine.c_str());
    fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    VeskSupportStartup();
    SgEngineStartup();
    PelvorGameStartup();
    Win32SetMessageBoxPresenter(Win32SdlMessageBoxPresenter, nullptr);
    // Renderers draw through OpenGL: on the window when there is a display, offscreen otherwise.
    D3D7SetDefaultDriverFactory(GLDriver::CreateDefault);
    GLDriver::SetFallbackReporter(ReportWindowFallback);
    // Sound plays through OpenAL Soft.
    MilesSetDefaultBackendFactory(MilesALBackend::CreateDefault);
    SgAppFactory::Install(CreatePelvorApplication);
    // Unattended runs (screenshots, a fixed number of frames) are set up from the environment.
    SgAppRunHook::InstallFromEnvironment();
    // Without a display the game is no game to play by hand: the race plays itself and ends.
    const bool bPlaysItself = NoDisplay() && !UnattendedRunAsked();
    if (bPlaysItself) setenv("SDL_VIDEODRIVER", "dummy", 0);
    const bool bAutoplay = bPlaysItself || PelvorAutoplay::Requested();
    if (bAutoplay) PelvorAutoplay::Install();
    VeskDebugLog("Pelvor: started");

    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    int exitCode = RunApplication(GetModuleHandleA(nullptr), commandLine.c_str(), SW_SHOWDEFAULT);
    if (bAutoplay) {
        exitCode = PelvorAutoplay::ExitCode(exitCode);
        if (bPlaysItself) PrintAutoplayResults();
        PelvorAutoplay::Uninstall();
    }

    VeskDebugLog("Pelvor: ended");
    Win32WindowsShutdown();
    PelvorGameShutdown();
    SgEngineShutdown();
    VeskSupportShutdown();
    D3D7Shutdown();
    return exitCode;
}
