#pragma once
// Writes short AVI clips of known pictures and sound, for the demo data and the tests: nothing
// above the platform layer includes FFmpeg, so the writer lives beside the player. Frame i is the
// caller's colour, solid or shaded from the top towards black at the bottom, with a block in the
// top-left corner whose grey level tells i. The muxer and encoders run bit-exact: the same call
// writes the same bytes.
#include <cstdint>
#include <string>

enum class VideoClipCodec {
    RAW_BGR24,  // uncompressed: frames decode exactly
    MJPEG,      // compressed, close to the pictures
};

struct VideoClip {
    uint32_t m_uiWidth = 64;
    uint32_t m_uiHeight = 48;
    uint32_t m_uiFrames = 10;
    uint32_t m_uiFramesPerSecond = 10;
    VideoClipCodec m_eCodec = VideoClipCodec::RAW_BGR24;
    uint32_t m_uiColor = 0xC08040;  // 0xRRGGBB
    bool m_bShaded = false;
    // 16-bit stereo tone at VIDEO_CLIP_TONE_RATE for the clip's length; 0 writes no sound.
    float m_fToneHz = 0.0f;
    // False writes the sound alone (a file the player must refuse).
    bool m_bPictures = true;
};

constexpr uint32_t VIDEO_CLIP_TONE_RATE = 22050;
// The frame-number block's side in pixels (cut at the frame's edges).
constexpr uint32_t VIDEO_CLIP_MARK_SIZE = 16;
// Grey levels of the block step this far per frame and repeat every 256 / step frames.
constexpr uint32_t VIDEO_CLIP_MARK_STEP = 16;

// The block's grey level in frame i, and the frame (modulo the repeat) a level read back stands for.
uint8_t VideoClipMarkGrey(uint32_t uiFrame);
uint32_t VideoClipFrameOfGrey(uint8_t ucGrey);
// The pixel (x, y) of frame i as 0xRRGGBB.
uint32_t VideoClipPixel(const VideoClip& rkClip, uint32_t uiFrame, uint32_t x, uint32_t y);

// Writes the clip to the path (replacing it); false, with one log line, when it cannot be written.
bool VideoWriteClip(const std::string& kPath, const VideoClip& rkClip);
