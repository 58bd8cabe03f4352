// The program's entry point: starts the libraries, hands the command line to the application
// runner with the game's application factory and shuts the libraries down again. [Demo] "View" of
// the application INI, a key only the program reads, puts one of the demo views in place of the
// game's root state.
#include <string>

#include "Libraries/SgSDK/core/SgEngineStartup.h"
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

}  // namespace

int main(int argc, char** argv) {
    VeskSupportStartup();
    SgEngineStartup();
    PelvorGameStartup();
    Win32SetMessageBoxPresenter(Win32SdlMessageBoxPresenter, nullptr);
    // Renderers draw through OpenGL: on the window when there is a display, offscreen otherwise.
    D3D7SetDefaultDriverFactory(GLDriver::CreateDefault);
    // Sound plays through OpenAL Soft.
    MilesSetDefaultBackendFactory(MilesALBackend::CreateDefault);
    SgAppFactory::Install(CreatePelvorApplication);
    // Unattended runs (screenshots, a fixed number of frames) are set up from the environment.
    SgAppRunHook::InstallFromEnvironment();
    const bool bAutoplay = PelvorAutoplay::Requested();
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
