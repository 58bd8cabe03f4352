#pragma once
// Clips the layer's writer makes in a temporary folder, a clock the tests move by hand, and the
// layer's log lines caught.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/video/VideoClipWriter.h"
#include "platform/video/VideoStream.h"
#include "platform/win32/Win32Time.h"
#include "tests/support/TempDir.h"

class VideoTestClock : public Win32ClockSource {
public:
    uint64_t NowNanoseconds() override { return m_ulNow; }
    // The time since the tests' zero, which is where playing starts.
    void SetSeconds(double dSeconds) { m_ulNow = ZERO_NS + uint64_t(dSeconds * 1e9 + 0.5); }

private:
    static constexpr uint64_t ZERO_NS = 5'000'000'000ull;
    uint64_t m_ulNow = ZERO_NS;
};

// The clip most tests play: 10 frames at 10 per second.
VideoClip VideoTestClip(VideoClipCodec eCodec, uint32_t uiWidth = 64, uint32_t uiHeight = 48);

class VideoTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the clip into the test's folder and gives its path.
    std::string WriteClip(const std::string& kName, const VideoClip& rkClip);
    // Opens the file (no DirectDraw object unless given), seeks to the start and runs at clock 0.
    void Start(VideoStream& rkStream, const std::string& kPath, IDirectDraw7* pkDirectDraw = nullptr);
    // Moves the clock to the time and updates.
    HRESULT UpdateAt(VideoStream& rkStream, double dSeconds);

    // The sample's pixel as 0xRRGGBB, read through a lock.
    static uint32_t SamplePixel(VideoStream& rkStream, uint32_t x, uint32_t y);
    // The frame the sample shows, read from its number block.
    static uint32_t ShownFrame(VideoStream& rkStream);

    static std::vector<std::string> s_kLog;
    TempDir m_kDir;
    VideoTestClock m_kClock;
};
