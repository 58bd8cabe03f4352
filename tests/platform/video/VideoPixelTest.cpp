// Decoded frames land in the sample pixel for pixel: exactly for uncompressed clips, closely for
// MJPEG, at odd sizes, on a DirectDraw object's surface and in the layer's own buffer.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/d3d7/D3D7Driver.h"
#include "platform/d3d7/IDirectDraw7.h"
#include "platform/d3d7/IDirectDrawSurface7.h"
#include "tests/platform/video/VideoTestClips.h"

namespace {

// One clip to decode: its codec, its frame size, whether the sample lives on a DirectDraw surface,
// and the largest per-channel difference allowed.
struct PixelCase {
    const char* m_szName;
    VideoClipCodec m_eCodec;
    uint32_t m_uiWidth;
    uint32_t m_uiHeight;
    bool m_bDirectDraw;  // the recording device's DirectDraw object, else none
    int m_iTolerance;    // per channel
};

// Raw clips must match exactly, while lossy MJPEG may differ by up to 10 per channel. The 63 by 47
// cases use an odd width and height.
const PixelCase PIXEL_CASES[] = {
    {"RawOnDirectDraw", VideoClipCodec::RAW_BGR24, 64, 48, true, 0},
    {"RawOwnBuffer", VideoClipCodec::RAW_BGR24, 64, 48, false, 0},
    {"RawOddSize", VideoClipCodec::RAW_BGR24, 63, 47, true, 0},
    {"MjpegOnDirectDraw", VideoClipCodec::MJPEG, 64, 48, true, 10},
    {"MjpegOddSizeOwnBuffer", VideoClipCodec::MJPEG, 63, 47, false, 10},
};

// Returns the largest absolute difference over the three low bytes and ignores the top byte. For
// example, 0x102030 against 0x122A30 gives 2, 10 and 0, so the result is 10.
int WorstChannel(uint32_t uiActual, uint32_t uiExpected) {
    int iWorst = 0;
    for (int iShift = 0; iShift < 24; iShift += 8)
        iWorst = std::max(iWorst, std::abs(int((uiActual >> iShift) & 0xFF) - int((uiExpected >> iShift) & 0xFF)));
    return iWorst;
}

class VideoPixelTest : public VideoTest, public ::testing::WithParamInterface<PixelCase> {
protected:
    // Releases the DirectDraw object made by the DirectDraw cases before the base teardown runs.
    void TearDown() override {
        D3D7SafeRelease(m_pkDirectDraw);
        VideoTest::TearDown();
    }
    IDirectDraw7* m_pkDirectDraw = nullptr;
};

}  // namespace

TEST_P(VideoPixelTest, FramesDecodeIntoTheLockedSample) {
    const PixelCase& c = GetParam();
    const VideoClip kClip = VideoTestClip(c.m_eCodec, c.m_uiWidth, c.m_uiHeight);
    const std::string kPath = WriteClip("clip.avi", kClip);
    if (c.m_bDirectDraw) {
        ASSERT_EQ(D3D7GetDriver()->DirectDrawCreateEx(nullptr, &m_pkDirectDraw), DD_OK);
    }
    VideoStream kStream;
    Start(kStream, kPath, m_pkDirectDraw);
    EXPECT_EQ(kStream.GetWidth(), int32_t(c.m_uiWidth));
    EXPECT_EQ(kStream.GetHeight(), int32_t(c.m_uiHeight));
    VideoSample* pkSample = kStream.GetSample();
    ASSERT_NE(pkSample, nullptr);
    // The sample has a surface exactly when a DirectDraw object was given.
    EXPECT_EQ(pkSample->GetSurface() != nullptr, c.m_bDirectDraw);
    EXPECT_EQ(pkSample->GetRect().right, int32_t(c.m_uiWidth));
    EXPECT_EQ(pkSample->GetRect().bottom, int32_t(c.m_uiHeight));
    if (IDirectDrawSurface7* pkSurface = pkSample->GetSurface()) {
        DDSURFACEDESC2 kDesc;
        kDesc.dwSize = sizeof kDesc;
        ASSERT_EQ(pkSurface->GetSurfaceDesc(&kDesc), DD_OK);
        // The surface must be 32-bit with red in the third byte and live in system memory.
        EXPECT_EQ(kDesc.ddpfPixelFormat.dwRGBBitCount, 32u);
        EXPECT_EQ(kDesc.ddpfPixelFormat.dwRBitMask, 0xFF0000u);
        EXPECT_TRUE(kDesc.ddsCaps.dwCaps & DDSCAPS_SYSTEMMEMORY);
    }

    for (const uint32_t uiFrame : {0u, 3u, 9u}) {
        // Frames are 0.1 s apart, and 0.01 s past a frame's start lands inside it. For example,
        // 0.31 shows frame 3, and frames 1 and 2 are passed over.
        ASSERT_EQ(UpdateAt(kStream, 0.1 * uiFrame + 0.01), VIDEO_OK);
        int iWorst = 0;
        uint32_t uiWorstX = 0, uiWorstY = 0;
        for (uint32_t y = 0; y < c.m_uiHeight; ++y) {
            for (uint32_t x = 0; x < c.m_uiWidth; ++x) {
                // The worst pixel is tracked so that a failure can name where it is.
                const int iOff = WorstChannel(SamplePixel(kStream, x, y), VideoClipPixel(kClip, uiFrame, x, y));
                if (iOff > iWorst) {
                    iWorst = iOff;
                    uiWorstX = x;
                    uiWorstY = y;
                }
            }
        }
        EXPECT_LE(iWorst, c.m_iTolerance) << "frame " << uiFrame << " at " << uiWorstX << ", " << uiWorstY;
        EXPECT_EQ(ShownFrame(kStream), uiFrame);
    }
    // After Release no sample remains, and the whole run must have logged nothing.
    kStream.Release();
    EXPECT_EQ(kStream.GetSample(), nullptr);
    EXPECT_TRUE(s_kLog.empty());
}

INSTANTIATE_TEST_SUITE_P(Clips, VideoPixelTest, ::testing::ValuesIn(PIXEL_CASES),
                         [](const ::testing::TestParamInfo<PixelCase>& info) { return std::string(info.param.m_szName); });
