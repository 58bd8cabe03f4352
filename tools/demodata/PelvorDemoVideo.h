#pragma once
// The demo data set's videos, made by the video layer's clip writer: the three start-up videos
// the intro plays and the media menu's demo movie. Each is MJPEG with a 16-bit stereo tone, every
// clip its own colour shaded towards black (so that a shot of one holds many colours), with the
// frame number's block in the corner. Runs write identical bytes. Every clip is 640 x 480, the size
// of the video mode the player switches to, at 10 frames per second:
//   "data/Video/LEADER1.avi", "LEADER2.avi", "INTRO.avi"   2 s
//   "data/Video/DemoMovie.avi"                             1 s (the ThumbnailMovie record's)
#include <cstdint>
#include <string>
#include <vector>

#include "platform/video/VideoClipWriter.h"

namespace PelvorDemoData {

inline constexpr const char* kVideoFolder = "Video";
// The first start-up video's colour (0xRRGGBB), full on its top row.
inline constexpr uint32_t kLeader1Color = 0xD04030;

struct DemoVideo {
    const char* m_pcFile;  // in "data/Video"
    VideoClip m_kClip;
};

const std::vector<DemoVideo>& DemoVideos();
// The clip's file as the writer makes it, encoded afresh ("" when it cannot be written).
std::string EncodeDemoVideo(const DemoVideo& rkVideo);
// Writes the four files. Encoding takes longer than writing the rest of the set, and the tests
// write the set many times, so the files are encoded once per process.
bool WriteVideoData(const std::string& kRoot);

}  // namespace PelvorDemoData
