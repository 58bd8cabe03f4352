#pragma once
// The framework's logs: "Error.log", "Debug.log" and "VeskLowLevelAbort.log" in the working folder,
// the debugger output, and the fatal-assertion path that ends the program.

// Appends the message as a line to "Error.log"; the first message of a run empties the file.
void VeskErrorLog(const char* message);
// Appends the message as a line to "Debug.log"; the first message of a run empties the file. The
// stream stays open and is closed after every 100th message and at exit.
void VeskDebugLog(const char* message);
// Sends the message and a line end to the debugger output.
void VeskDebuggerLog(const char* message);

// Records the failed check in all three logs and the debugger output and ends the program.
[[noreturn]] void VeskLowLevelAbort(const char* message, const char* sourceFile, int line);

// Set by the renderer's creation: full screen sets it (plain abort), a window clears it (break
// into an attached debugger first).
void VeskSetAbortWithoutBreak(bool set);
bool VeskGetAbortWithoutBreak();

// Closes "Debug.log" (also done at exit).
void VeskLogShutdown();
// Returns the logs to the state of a fresh run (tests only).
void VeskLogResetForTests();
