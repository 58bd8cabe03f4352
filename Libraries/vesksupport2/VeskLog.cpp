/*
 * Writes log lines to files and the debugger output, and handles fatal assertions. One
 * function-local LogState holds what the calls share: whether Error.log has been truncated this
 * run, the open Debug.log stream with its message count, and the abort mode. VeskLowLevelAbort
 * feeds all the other outputs, closes Debug.log and then ends the process.
 */
#include "Libraries/vesksupport2/VeskLog.h"

#include <cstdio>
#include <cstdlib>

#include "platform/win32/Win32Debug.h"

namespace {

struct LogState {
    bool errorLogStarted = false;   // the first message of the run has gone to "Error.log"
    FILE* debugStream = nullptr;
    unsigned int debugCount = 0;     // messages written to "Debug.log" in this run
    bool debugAtExitRegistered = false;
    bool abortWithoutBreak = false;
};

LogState& State() {
    static LogState state;
    return state;
}

void CloseDebugStreamAtExit() { VeskLogShutdown(); }

}  // namespace

void VeskErrorLog(const char* message) {
    LogState& s = State();
    // Each message reopens and closes the file, so every line is flushed when the call returns;
    // only the first successful open truncates.
    FILE* f = fopen("Error.log", s.errorLogStarted ? "a" : "w");
    if (!f) return;
    s.errorLogStarted = true;
    fputs(message ? message : "", f);
    fputs("\n", f);
    fclose(f);
}

void VeskDebugLog(const char* message) {
    LogState& s = State();
    if (!s.debugStream) {
        // After a close at a multiple of 100 the count is nonzero, so the reopen appends instead
        // of truncating.
        s.debugStream = fopen("Debug.log", s.debugCount == 0 ? "w" : "a");
        if (!s.debugStream) return;
        if (!s.debugAtExitRegistered) {
            s.debugAtExitRegistered = true;
            atexit(CloseDebugStreamAtExit);
        }
    }
    fputs(message ? message : "", s.debugStream);
    fputs("\n", s.debugStream);
    ++s.debugCount;
    // Closing after every 100th message flushes the file; the next message reopens it.
    if (s.debugCount % 100 == 0) {
        fclose(s.debugStream);
        s.debugStream = nullptr;
    }
}

void VeskDebuggerLog(const char* message) {
    OutputDebugStringA(message ? message : "");
    OutputDebugStringA("\n");
}

void VeskLowLevelAbort(const char* message, const char* sourceFile, int line) {
    if (!message) message = "??";
    if (!sourceFile) sourceFile = "??";
    char text[256];
    // The %.80s limits cap both texts, so the formatted line stays well within the 256-byte
    // buffer.
    snprintf(text, sizeof text, "%.80s (%d): Assertion fails: %.80s\nAborting...\n", sourceFile,
             line, message);

    if (FILE* f = fopen("VeskLowLevelAbort.log", "a")) {
        fputs(text, f);
        fclose(f);
    }
    VeskDebuggerLog(text);
    VeskErrorLog(text);
    VeskDebugLog(text);
    VeskLogShutdown();

    if (!State().abortWithoutBreak && IsDebuggerPresent()) {
        DebugBreak();
        ExitProcess(static_cast<unsigned int>(-1));
    }
    Win32Abort();
}

void VeskSetAbortWithoutBreak(bool set) { State().abortWithoutBreak = set; }

bool VeskGetAbortWithoutBreak() { return State().abortWithoutBreak; }

void VeskLogShutdown() {
    LogState& s = State();
    if (s.debugStream) {
        fclose(s.debugStream);
        s.debugStream = nullptr;
    }
}

void VeskLogResetForTests() {
    VeskLogShutdown();
    LogState& s = State();
    s.errorLogStarted = false;
    s.debugCount = 0;
    s.abortWithoutBreak = false;
}
