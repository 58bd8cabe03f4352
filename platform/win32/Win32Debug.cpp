/*
 * Routes debug text to an installed sink or to standard error, reads the tracer from the process
 * status file, and maps breakpoints and exits to POSIX calls.
 */
#include "platform/win32/Win32Debug.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

struct DebugState {
    Win32DebugOutputSink sink = nullptr;
    void* context = nullptr;
};

DebugState& State() {
    static DebugState state;
    return state;
}

}  // namespace

void OutputDebugStringA(const char* text) {
    if (!text) return;
    DebugState& s = State();
    if (s.sink) {
        // With a sink installed, nothing reaches standard error.
        s.sink(text, s.context);
        return;
    }
    fputs(text, stderr);
}

void Win32SetDebugOutputSink(Win32DebugOutputSink sink, void* context) {
    DebugState& s = State();
    s.sink = sink;
    s.context = context;
}

bool IsDebuggerPresent() {
    FILE* f = fopen("/proc/self/status", "r");
    if (!f) return false;
    char line[256];
    bool traced = false;
    while (fgets(line, sizeof line, f)) {
        // The line holds the tracer's process id after the colon; atoi skips the leading
        // whitespace, and an id of 0 means no tracer.
        if (strncmp(line, "TracerPid:", 10) == 0) {
            traced = atoi(line + 10) != 0;
            break;
        }
    }
    fclose(f);
    return traced;
}

void DebugBreak() { raise(SIGTRAP); }

void ExitProcess(unsigned int exitCode) { _exit(static_cast<int>(exitCode)); }

void Win32Abort() { abort(); }
