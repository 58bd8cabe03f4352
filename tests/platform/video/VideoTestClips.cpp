/*
 * Builds the default test clip and implements the video fixture: SetUp clears the captured log,
 * routes the layer's log lines into it and installs a hand-driven clock at zero, and TearDown
 * removes both. Start opens a clip, sets the clock back to zero, then seeks and runs; UpdateAt
 * moves the clock before each Update. ShownFrame reads the grey at the centre of the frame's mark
 * square through a locked sample.
 */
#include "tests/platform/video/VideoTestClips.h"

#include "platform/video/VideoState.h"

// Shared by every test and cleared in each SetUp.
std::vector<std::string> VideoTest::s_kLog;

VideoClip VideoTestClip(VideoClipCodec eCodec, uint32_t uiWidth, uint32_t uiHeight) {
    VideoClip kClip;
    kClip.m_uiWidth = uiWidth;
    kClip.m_uiHeight = uiHeight;
    kClip.m_uiFrames = 10;
    kClip.m_uiFramesPerSecond = 10;
    kClip.m_eCodec = eCodec;
    kClip.m_uiColor = 0x3060C0;
    kClip.m_bShaded = true;
    return kClip;
}

void VideoTest::SetUp() {
    s_kLog.clear();
    VideoInstallLog([](const char* szLine) { s_kLog.emplace_back(szLine); });
    m_kClock.SetSeconds(0.0);
    Win32SetClockSource(&m_kClock);
}

void VideoTest::TearDown() {
    Win32SetClockSource(nullptr);
    VideoInstallLog(nullptr);
}

std::string VideoTest::WriteClip(const std::string& kName, const VideoClip& rkClip) {
    const std::string kPath = m_kDir / kName;
    EXPECT_TRUE(VideoWriteClip(kPath, rkClip)) << kName;
    return kPath;
}

void VideoTest::Start(VideoStream& rkStream, const std::string& kPath, IDirectDraw7* pkDirectDraw) {
    ASSERT_TRUE(rkStream.Open(kPath.c_str(), pkDirectDraw)) << (s_kLog.empty() ? "" : s_kLog.back());
    m_kClock.SetSeconds(0.0);
    ASSERT_TRUE(rkStream.SeekToStart());
    ASSERT_TRUE(rkStream.Run());
}

HRESULT VideoTest::UpdateAt(VideoStream& rkStream, double dSeconds) {
    m_kClock.SetSeconds(dSeconds);
    return rkStream.Update();
}

uint32_t VideoTest::SamplePixel(VideoStream& rkStream, uint32_t x, uint32_t y) {
    VideoSampleLock kLock;
    VideoSample* pkSample = rkStream.GetSample();
    if (!pkSample || !pkSample->Lock(&kLock)) {
        ADD_FAILURE() << "the sample does not lock";
        return 0;
    }
    uint32_t uiPixel = 0;
    // Four bytes per pixel and pitch bytes per row; memcpy avoids an unaligned read, and the top
    // byte is masked off.
    std::memcpy(&uiPixel, kLock.m_pPixels + size_t(y) * size_t(kLock.m_iPitch) + 4 * size_t(x), 4);
    pkSample->Unlock();
    return uiPixel & 0xFFFFFF;
}

uint32_t VideoTest::ShownFrame(VideoStream& rkStream) {
    const uint32_t uiCentre = VIDEO_CLIP_MARK_SIZE / 2;
    return VideoClipFrameOfGrey(uint8_t(SamplePixel(rkStream, uiCentre, uiCentre)));
}
