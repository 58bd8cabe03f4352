// A real blit: a decoded frame's sample, made on the OpenGL device's DirectDraw object, copied
// unscaled onto the device's back buffer and read back.
#include <gtest/gtest.h>

#include "tests/platform/d3d7/GLPixelFixture.h"
#include "tests/platform/video/VideoTestClips.h"

namespace {

struct BackBufferCase {
    const char* m_szName;
    GLFormat m_eFormat;
    int m_iTolerance;  // a 16-bit buffer keeps 5 or 6 bits per channel
};

const BackBufferCase BACK_BUFFER_CASES[] = {
    {"XRGB8888", GLFormat::XRGB8888, 0},
    {"RGB565", GLFormat::RGB565, 8},
};

class VideoBlitTest : public GLPixelFixture, public ::testing::WithParamInterface<BackBufferCase> {
protected:
    void SetUp() override {
        GLPixelFixture::SetUp();
        m_kClock.SetSeconds(0.0);
        Win32SetClockSource(&m_kClock);
    }
    // Not in TearDown: making a device of another format runs the fixture's TearDown first.
    ~VideoBlitTest() override { Win32SetClockSource(nullptr); }
    TempDir m_kDir;
    VideoTestClock m_kClock;
};

}  // namespace

TEST_P(VideoBlitTest, SampleBlitsOntoTheBackBufferUnscaled) {
    CreateDevice(GetParam().m_eFormat);
    const VideoClip kClip = VideoTestClip(VideoClipCodec::RAW_BGR24);
    const std::string kPath = m_kDir / "clip.avi";
    ASSERT_TRUE(VideoWriteClip(kPath, kClip));
    VideoStream kStream;
    ASSERT_TRUE(kStream.Open(kPath.c_str(), m_pkDirectDraw));
    ASSERT_TRUE(kStream.SeekToStart());
    ASSERT_TRUE(kStream.Run());
    m_kClock.SetSeconds(0.35);
    ASSERT_EQ(kStream.Update(), VIDEO_OK);

    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    const VideoSample* pkSample = kStream.GetSample();
    ASSERT_NE(pkSample->GetSurface(), nullptr);
    const RECT kRect = pkSample->GetRect();
    ASSERT_EQ(m_pkBackBuffer->Blt(&kRect, pkSample->GetSurface(), &kRect, DDBLT_WAIT, nullptr), DD_OK);

    // The whole back buffer in one read: the frame's rows, then the cleared ones below.
    const std::vector<uint32_t> kPicture = Picture();
    ASSERT_EQ(kPicture.size(), size_t(kGLTestSize) * kGLTestSize);
    for (uint32_t y = 0; y < kGLTestSize; ++y) {
        for (uint32_t x = 0; x < kGLTestSize; ++x) {
            const uint32_t uiExpected = y < kClip.m_uiHeight ? VideoClipPixel(kClip, 3, x, y) : 0u;
            const uint32_t uiActual = kPicture[size_t(y) * kGLTestSize + x];
            ASSERT_TRUE(GLColorNear(uiActual, uiExpected, GetParam().m_iTolerance))
                << "at " << x << ", " << y << ": " << std::hex << uiActual << " for " << uiExpected;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BackBuffers, VideoBlitTest, ::testing::ValuesIn(BACK_BUFFER_CASES),
                         [](const ::testing::TestParamInfo<BackBufferCase>& info) {
                             return std::string(info.param.m_szName);
                         });
