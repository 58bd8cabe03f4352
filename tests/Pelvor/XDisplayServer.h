#pragma once
// An X server of the test's own (Xvfb on the display number it finds free), and what the tests
// read through it: a top-level window found by its name, its size and its pixels, and the close
// a window manager sends when the user clicks the window's close button.
#include <sys/types.h>

#include <cstdint>
#include <mutex>
#include <string>

#include "tests/Pelvor/ProgramRun.h"

class XDisplayServer {
public:
    // Starts the server and waits until it takes clients; Name() is empty when it did not start.
    XDisplayServer();
    ~XDisplayServer();
    XDisplayServer(const XDisplayServer&) = delete;
    XDisplayServer& operator=(const XDisplayServer&) = delete;

    // ":n", for DISPLAY.
    const std::string& Name() const { return m_kName; }

    // The id of the mapped top-level window of that title that the process shows (by the
    // _NET_WM_PID its toolkit sets), 0 when there is none.
    unsigned long FindWindow(const char* pcTitle, pid_t iProcess);
    bool WindowSize(unsigned long ulWindow, int& iWidth, int& iHeight);
    // What the window shows, as the server holds it; an empty picture when it cannot be read.
    ProgramRun::Picture ReadWindow(unsigned long ulWindow);
    // Asks the window's program to close it, as a window manager's close button does.
    bool AskToClose(unsigned long ulWindow);

private:
    bool Size(unsigned long ulWindow, int& iWidth, int& iHeight);
    pid_t ProcessOf(unsigned long ulWindow);

    // Runs on several threads share the one connection.
    std::mutex m_kLock;
    std::string m_kName;
    pid_t m_iServer = -1;
    void* m_pkDisplay = nullptr;
};
