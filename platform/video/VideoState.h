#pragma once
// Process-wide state of the video layer: where its failure lines go. The layer stands below the
// framework's logs, so the framework installs its "Debug.log" writer here; until then (and in the
// layer's own tests) the lines go to the debugger output.
using VideoLogFunction = void (*)(const char* szLine);

struct VideoState {
    VideoLogFunction m_pfnLog = nullptr;

    static VideoState& Get();
    static void ResetForTests();
};

// Installs the writer of the layer's lines (null restores the debugger output).
void VideoInstallLog(VideoLogFunction pfnLog);
// Writes one line (no line end in the text).
void VideoLog(const char* szLine);
