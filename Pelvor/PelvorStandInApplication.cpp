#include "Pelvor/PelvorStandInApplication.h"

#include "Libraries/vesksupport2/VeskLog.h"
#include "platform/win32/Win32Display.h"
#include "shell/SgAppRunner.h"

PelvorStandInApplication::PelvorStandInApplication() : SgApplication(3, "Pelvor", 640, 480, 0, 0, 0) {}

void PelvorStandInApplication::OnIdle() {
    SgApplication::OnIdle();
    ++m_iFramesRun;
    if (m_iFramesRun == kHeadlessFrames && Win32IsHeadless()) {
        VeskDebugLog("Pelvor: no one can see the window; the stand-in application ends by itself");
        PostQuitToMainWindow();
    }
}

SgApplication* PelvorStandInApplication::Create() { return new PelvorStandInApplication; }
