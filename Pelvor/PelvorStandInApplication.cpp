#include "Pelvor/PelvorStandInApplication.h"

#include <chrono>
#include <thread>

#include "Libraries/vesksupport2/VeskLog.h"
#include "platform/win32/Win32Display.h"
#include "shell/SgAppRunner.h"

PelvorStandInApplication::PelvorStandInApplication() : SgApplication(3, "Pelvor", 640, 480, 0, 0, 0) {}

void PelvorStandInApplication::OnIdle() {
    SgApplication::OnIdle();
    ++m_iFramesRun;
    if (Win32IsHeadless()) {
        if (m_iFramesRun == kHeadlessFrames) {
            VeskDebugLog("Pelvor: no one can see the window; the stand-in application ends by itself");
            PostQuitToMainWindow();
        }
        return;
    }
    // Without a renderer nothing waits for the frame to be presented; wait as the present would,
    // so that an empty window does not keep a processor busy.
    std::this_thread::sleep_for(std::chrono::milliseconds(kPresentIntervalMs));
}

SgApplication* PelvorStandInApplication::Create() { return new PelvorStandInApplication; }
