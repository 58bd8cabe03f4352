/*
 * Keeps the video layer's one log hook in a function-local static and sends each line to it, or to
 * the debugger output with a line end added.
 */
#include "platform/video/VideoState.h"

#include <string>

#include "platform/win32/Win32Debug.h"

VideoState& VideoState::Get() {
    static VideoState s_kState;
    return s_kState;
}

// Assigning a fresh value drops any installed writer.
void VideoState::ResetForTests() { Get() = VideoState(); }

void VideoInstallLog(VideoLogFunction pfnLog) { VideoState::Get().m_pfnLog = pfnLog; }

void VideoLog(const char* szLine) {
    if (VideoLogFunction pfnLog = VideoState::Get().m_pfnLog) {
        pfnLog(szLine);
        return;
    }
    const std::string kLine = std::string(szLine) + "\n";
    OutputDebugStringA(kLine.c_str());
}
