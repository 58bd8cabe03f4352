// The program's entry point: starts the libraries, hands the command line to the application
// runner and shuts the libraries down again. Until the game application exists, the runner gets
// the stand-in application, which shows the demo scene and a text until the window is closed.
#include <string>

#include "Libraries/SgSDK/core/SgEngineStartup.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "Libraries/vesksupport2/VeskFileSystem.h"
#include "Libraries/vesksupport2/VeskSupportStartup.h"
#include "Pelvor/PelvorStandInApplication.h"
#include "platform/d3d7/D3D7Driver.h"
#include "platform/d3d7/D3D7Shutdown.h"
#include "platform/d3d7/GLDriver.h"
#include "platform/win32/Win32MessageBox.h"
#include "platform/win32/Win32SdlDisplay.h"
#include "platform/win32/Win32Window.h"
#include "shell/PelvorGameStartup.h"
#include "shell/SgAppFactory.h"
#include "shell/SgAppRunHook.h"
#include "shell/SgAppRunner.h"

int main(int argc, char** argv) {
    VeskSupportStartup();
    // Plain data paths ("Pelvor.ini", "data/...") resolve through the data roots.
    VeskFileAddFolder("file:", "");
    SgEngineStartup();
    PelvorGameStartup();
    Win32SetMessageBoxPresenter(Win32SdlMessageBoxPresenter, nullptr);
    // Renderers draw through OpenGL: on the window when there is a display, offscreen otherwise.
    D3D7SetDefaultDriverFactory(GLDriver::CreateDefault);
    SgAppFactory::Install(PelvorStandInApplication::Create);
    // Unattended runs (screenshots, a fixed number of frames) are set up from the environment.
    SgAppRunHook::InstallFromEnvironment();
    VeskDebugLog("Pelvor: started");

    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    const int exitCode = RunApplication(GetModuleHandleA(nullptr), commandLine.c_str(), SW_SHOWDEFAULT);

    VeskDebugLog("Pelvor: ended");
    Win32WindowsShutdown();
    PelvorGameShutdown();
    SgEngineShutdown();
    VeskSupportShutdown();
    D3D7Shutdown();
    return exitCode;
}
