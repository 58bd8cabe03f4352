/*
 * Starts a private Xvfb server and reads windows of programs that draw on it. The constructor
 * forks and executes the server with -displayfd, reads the display number it writes into a pipe,
 * and opens one connection to that display; the destructor closes that connection and terminates
 * the server. The public methods share that connection and lock it for their whole run, while Size
 * and ProcessOf expect the caller to hold the lock already, since std::mutex does not nest.
 */
#include "tests/Pelvor/XDisplayServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The header keeps the connection as void* so it needs no Xlib include; this turns it back into a
// Display*.
Display* DisplayOf(void* pkDisplay) { return static_cast<Display*>(pkDisplay); }

// Xlib's default handler ends the process on any error. The windows read here belong to programs
// that may close them at any moment, so a request on a window gone in between fails (its call
// answers 0) instead of ending the test.
int IgnoreWindowErrors(Display*, XErrorEvent*) { return 0; }

// The server's program along PATH, found before the fork.
std::string FindServerProgram() {
    const char* pcPath = getenv("PATH");
    std::string kPath = pcPath ? pcPath : "/usr/bin:/bin";
    size_t uiStart = 0;
    // Comparing with <= also tries an empty last entry, as after a trailing colon. Once the last
    // entry is done, uiEnd equals the size and uiStart passes it, ending the loop.
    while (uiStart <= kPath.size()) {
        const size_t uiEnd = std::min(kPath.find(':', uiStart), kPath.size());
        const std::string kCandidate = kPath.substr(uiStart, uiEnd - uiStart) + "/Xvfb";
        if (access(kCandidate.c_str(), X_OK) == 0) return kCandidate;
        uiStart = uiEnd + 1;
    }
    return "";
}

// The channel at its mask's place, scaled to 0..255.
uint8_t Channel(unsigned long ulPixel, unsigned long ulMask) {
    // A zero mask would make the shift loop below never end, so it answers 0 first.
    if (ulMask == 0) return 0;
    int iShift = 0;
    while (!((ulMask >> iShift) & 1ul)) ++iShift;
    const unsigned long ulMax = ulMask >> iShift;
    // Example: a mask of 0xF800 gives a shift of 11 and a maximum of 31, so a field of 31 becomes
    // 255 and a field of 16 becomes 16*255/31 = 131.
    return static_cast<uint8_t>(((ulPixel & ulMask) >> iShift) * 255ul / ulMax);
}

}  // namespace

XDisplayServer::XDisplayServer() {
    const std::string kProgram = FindServerProgram();
    int aiPipe[2];
    if (kProgram.empty() || pipe(aiPipe) != 0) return;
    // The server picks a free display number and writes it into the pipe once it takes clients.
    const std::string kFd = std::to_string(aiPipe[1]);
    // A 1024x768 screen of depth 24, with no TCP listening.
    std::vector<std::string> kArguments = {kProgram, "-displayfd", kFd, "-screen", "0", "1024x768x24", "-nolisten", "tcp"};
    std::vector<char*> kArgv;
    for (std::string& kArgument : kArguments) kArgv.push_back(kArgument.data());
    kArgv.push_back(nullptr);
    const pid_t iChild = fork();
    // The child keeps the pipe's write end open under the number passed in kFd, so the server can
    // write the display number into it.
    if (iChild == 0) {
        close(aiPipe[0]);
        const int iNull = open("/dev/null", O_WRONLY);
        if (iNull >= 0) {
            dup2(iNull, 1);
            dup2(iNull, 2);
        }
        execv(kArgv[0], kArgv.data());
        _exit(127);
    }
    // The parent drops its write end, so the read below ends at end-of-file if the server exits
    // without writing a number.
    close(aiPipe[1]);
    if (iChild < 0) {
        close(aiPipe[0]);
        return;
    }
    m_iServer = iChild;
    std::string kNumber;
    char c = 0;
    while (read(aiPipe[0], &c, 1) == 1 && c != '\n') kNumber += c;
    close(aiPipe[0]);
    if (kNumber.empty()) return;
    const std::string kName = ":" + kNumber;
    m_pkDisplay = XOpenDisplay(kName.c_str());
    if (m_pkDisplay) {
        m_kName = kName;
        // The handler is installed process-wide, and only once a connection exists.
        XSetErrorHandler(IgnoreWindowErrors);
    }
}

XDisplayServer::~XDisplayServer() {
    if (m_pkDisplay) XCloseDisplay(DisplayOf(m_pkDisplay));
    if (m_iServer > 0) {
        kill(m_iServer, SIGTERM);
        waitpid(m_iServer, nullptr, 0);
    }
}

pid_t XDisplayServer::ProcessOf(unsigned long ulWindow) {
    Display* pkDisplay = DisplayOf(m_pkDisplay);
    Atom ulType = 0;
    int iFormat = 0;
    unsigned long ulItems = 0;
    unsigned long ulAfter = 0;
    unsigned char* pucData = nullptr;
    pid_t iProcess = -1;
    // Asks for one 32-bit CARDINAL. Xlib hands format-32 data back as longs, hence the read
    // through unsigned long.
    if (XGetWindowProperty(pkDisplay, ulWindow, XInternAtom(pkDisplay, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL,
                           &ulType, &iFormat, &ulItems, &ulAfter, &pucData) == Success &&
        pucData && ulItems == 1 && iFormat == 32) {
        iProcess = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(pucData));
    }
    if (pucData) XFree(pucData);
    return iProcess;
}

unsigned long XDisplayServer::FindWindow(const char* pcTitle, pid_t iProcess) {
    std::lock_guard<std::mutex> kHold(m_kLock);
    Display* pkDisplay = DisplayOf(m_pkDisplay);
    if (!pkDisplay) return 0;
    Window ulRoot = 0;
    Window ulParent = 0;
    Window* pulChildren = nullptr;
    unsigned int uiCount = 0;
    if (!XQueryTree(pkDisplay, DefaultRootWindow(pkDisplay), &ulRoot, &ulParent, &pulChildren, &uiCount)) return 0;
    unsigned long ulFound = 0;
    // Only the root window's direct children are checked, and the loop stops at the first one that
    // is viewable, carries that exact name and belongs to that process.
    for (unsigned int i = 0; i < uiCount && !ulFound; ++i) {
        XWindowAttributes kAttributes;
        char* pcName = nullptr;
        if (XGetWindowAttributes(pkDisplay, pulChildren[i], &kAttributes) && kAttributes.map_state == IsViewable &&
            XFetchName(pkDisplay, pulChildren[i], &pcName) && pcName) {
            if (std::strcmp(pcName, pcTitle) == 0 && ProcessOf(pulChildren[i]) == iProcess) ulFound = pulChildren[i];
        }
        if (pcName) XFree(pcName);
    }
    if (pulChildren) XFree(pulChildren);
    return ulFound;
}

bool XDisplayServer::WindowSize(unsigned long ulWindow, int& iWidth, int& iHeight) {
    std::lock_guard<std::mutex> kHold(m_kLock);
    // Size takes no lock itself, so ReadWindow can call it while it already holds the lock.
    return Size(ulWindow, iWidth, iHeight);
}

bool XDisplayServer::Size(unsigned long ulWindow, int& iWidth, int& iHeight) {
    XWindowAttributes kAttributes;
    if (!m_pkDisplay || !XGetWindowAttributes(DisplayOf(m_pkDisplay), ulWindow, &kAttributes)) return false;
    iWidth = kAttributes.width;
    iHeight = kAttributes.height;
    return true;
}

ProgramRun::Picture XDisplayServer::ReadWindow(unsigned long ulWindow) {
    std::lock_guard<std::mutex> kHold(m_kLock);
    ProgramRun::Picture kPicture;
    int iWidth = 0;
    int iHeight = 0;
    if (!Size(ulWindow, iWidth, iHeight)) return kPicture;
    // If the window vanished, the ignoring error handler lets this return null, which gives an
    // empty picture.
    XImage* pkImage = XGetImage(DisplayOf(m_pkDisplay), ulWindow, 0, 0, static_cast<unsigned int>(iWidth),
                                static_cast<unsigned int>(iHeight), AllPlanes, ZPixmap);
    if (!pkImage) return kPicture;
    kPicture.width = iWidth;
    kPicture.height = iHeight;
    kPicture.rgb.resize(static_cast<size_t>(iWidth) * static_cast<size_t>(iHeight) * 3);
    for (int y = 0; y < iHeight; ++y) {
        for (int x = 0; x < iWidth; ++x) {
            const unsigned long ulPixel = XGetPixel(pkImage, x, y);
            uint8_t* p = &kPicture.rgb[(static_cast<size_t>(y) * static_cast<size_t>(iWidth) + static_cast<size_t>(x)) * 3];
            // Each channel is scaled through the image's own masks, so the result is 8-bit RGB
            // with the top row first, whatever the server's pixel layout.
            p[0] = Channel(ulPixel, pkImage->red_mask);
            p[1] = Channel(ulPixel, pkImage->green_mask);
            p[2] = Channel(ulPixel, pkImage->blue_mask);
        }
    }
    XDestroyImage(pkImage);
    return kPicture;
}

bool XDisplayServer::AskToClose(unsigned long ulWindow) {
    std::lock_guard<std::mutex> kHold(m_kLock);
    Display* pkDisplay = DisplayOf(m_pkDisplay);
    if (!pkDisplay) return false;
    XEvent kEvent{};
    kEvent.xclient.type = ClientMessage;
    kEvent.xclient.window = ulWindow;
    kEvent.xclient.message_type = XInternAtom(pkDisplay, "WM_PROTOCOLS", False);
    kEvent.xclient.format = 32;
    kEvent.xclient.data.l[0] = static_cast<long>(XInternAtom(pkDisplay, "WM_DELETE_WINDOW", False));
    kEvent.xclient.data.l[1] = CurrentTime;
    // NoEventMask sends the event to the client that created the window. The flush sends it right
    // away, since no later request may follow on this connection.
    const bool bSent = XSendEvent(pkDisplay, ulWindow, False, NoEventMask, &kEvent) != 0;
    XFlush(pkDisplay);
    return bSent;
}
