#pragma once
// An AVI file played into a sample surface, with its sound on the sound layer: the operations the
// video player calls, in its order (open, size, sample, seek to the start, run, update each frame,
// stop, release).
//
// Update never blocks: it decodes up to the frame due at the stream's clock (frames already late
// are dropped), converts that one into the sample and succeeds even when no new frame was due. The
// clock is the sound stream's frames played while the file's sound plays, else the platform clock
// (Win32ClockSource) since run. Decoding runs on the caller's thread with one decoder thread.
#include <cstdint>
#include <memory>

#include "platform/video/VideoSample.h"
#include "platform/win32/Win32Types.h"

class IDirectDraw7;

// Results of Update.
constexpr HRESULT VIDEO_OK = 0;
// The last frame's time has passed and its sound has played.
constexpr HRESULT VIDEO_S_ENDOFSTREAM = 0x40003;
// A demux or decode error, or an update of a stream not open.
constexpr HRESULT VIDEO_E_FAIL = int32_t(0x80004005u);

// Frame sizes above this in either direction are refused.
constexpr uint32_t VIDEO_MAX_SIDE = 4096;

class VideoStream {
public:
    VideoStream();
    ~VideoStream();
    VideoStream(const VideoStream&) = delete;
    VideoStream& operator=(const VideoStream&) = delete;

    // Opens the file at its real path; the sample is made on the DirectDraw object when one is
    // given. False, with one log line naming the file and the reason and nothing left allocated,
    // for a missing or unreadable file, no video stream, no decoder, or a frame size of 0 or above
    // VIDEO_MAX_SIDE.
    bool Open(const char* szPath, IDirectDraw7* pkDirectDraw);
    int32_t GetWidth() const;
    int32_t GetHeight() const;
    // Null before a successful Open.
    VideoSample* GetSample();

    // Back to the first frame, stopped; false when the file cannot seek.
    bool SeekToStart();
    // Starts (or resumes) the clock and the sound.
    bool Run();
    // Halts the clock and silences the sound.
    void Stop();
    // VIDEO_OK, VIDEO_S_ENDOFSTREAM or VIDEO_E_FAIL.
    HRESULT Update();
    // Releases sample, decoders and file, in that order; Open may follow.
    void Release();

    // What the file says and what playing did, for the caller's checks.
    bool IsOpen() const;
    bool IsRunning() const;
    // The frame count the file's header gives (0 when it gives none).
    uint32_t GetFrameCount() const;
    // Whether the file has a sound stream the layer decodes, and whether it is heard now.
    bool HasSound() const;
    bool IsSoundPlaying() const;
    // Frames converted into the sample, and frames decoded but dropped as late, since the start.
    uint32_t GetFramesShown() const;
    uint32_t GetFramesDropped() const;
    // The stream's clock in seconds, as the last update read it.
    double GetTime() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_pkImpl;
};
