#pragma once
// The debugger channel of the platform layer: debug output, the debugger check, breakpoints and
// ending the process.

// Receives every debug-output text; tests install one to see what reached the debugger.
using Win32DebugOutputSink = void (*)(const char* text, void* context);

// Writes the text to the debug channel: standard error, or the installed sink.
void OutputDebugStringA(const char* text);
// Installs a sink (null restores standard error).
void Win32SetDebugOutputSink(Win32DebugOutputSink sink, void* context);

// True when a tracer (a debugger) is attached to this process.
bool IsDebuggerPresent();
// Raises a breakpoint trap; returns when a debugger lets execution go on.
void DebugBreak();
// Ends the process at once with the exit code, without running exit handlers.
[[noreturn]] void ExitProcess(unsigned int exitCode);
// The C run time's abnormal termination.
[[noreturn]] void Win32Abort();
