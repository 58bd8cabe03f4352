// The demo set's videos open in the video layer with their sizes, frame counts and sound, show
// their colour, and are written the same way every run.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/video/VideoStream.h"
#include "tests/support/TempDir.h"
#include "tools/demodata/PelvorDemoVideo.h"

namespace {

// Builds the path where the written data set keeps a clip: the temporary root, then data/, the
// video folder and the clip's file name.
std::string VideoPath(const TempDir& rkDir, const PelvorDemoData::DemoVideo& rkVideo) {
    return rkDir.Path() + "/data/" + PelvorDemoData::kVideoFolder + "/" + rkVideo.m_pcFile;
}

}  // namespace

TEST(PelvorDemoVideo, EachClipOpensWithItsSizeFramesSoundAndColour) {
    TempDir kDir;
    ASSERT_TRUE(PelvorDemoData::WriteVideoData(kDir.Path()));
    // The written set must hold four clips, so adding or dropping one means changing this count.
    ASSERT_EQ(PelvorDemoData::DemoVideos().size(), 4u);
    for (const PelvorDemoData::DemoVideo& rkVideo : PelvorDemoData::DemoVideos()) {
        SCOPED_TRACE(rkVideo.m_pcFile);
        const VideoClip& rkClip = rkVideo.m_kClip;
        VideoStream kStream;
        ASSERT_TRUE(kStream.Open(VideoPath(kDir, rkVideo).c_str(), nullptr));
        EXPECT_EQ(kStream.GetWidth(), int32_t(rkClip.m_uiWidth));
        EXPECT_EQ(kStream.GetHeight(), int32_t(rkClip.m_uiHeight));
        EXPECT_EQ(kStream.GetFrameCount(), rkClip.m_uiFrames);
        EXPECT_TRUE(kStream.HasSound());
        ASSERT_TRUE(kStream.SeekToStart());
        ASSERT_TRUE(kStream.Run());
        ASSERT_EQ(kStream.Update(), VIDEO_OK);
        // The top right shows the clip's colour, the bottom right nearly black.
        VideoSampleLock kLock;
        ASSERT_TRUE(kStream.GetSample()->Lock(&kLock));
        uint32_t uiTop = 0, uiBottom = 0;
        // Pixels are four bytes each, so the first row's rightmost pixel starts at 4 × (width −
        // 1). The bottom row adds pitch × (height − 1), using the row stride the lock reports
        // rather than 4 × width.
        std::memcpy(&uiTop, kLock.m_pPixels + 4 * size_t(rkClip.m_uiWidth - 1), 4);
        std::memcpy(&uiBottom,
                    kLock.m_pPixels + size_t(kLock.m_iPitch) * (rkClip.m_uiHeight - 1) + 4 * size_t(rkClip.m_uiWidth - 1),
                    4);
        kStream.GetSample()->Unlock();
        // Shifts 0, 8 and 16 check the three low bytes one at a time: each must be within 10 of
        // the clip's colour at the top and at most 10 at the bottom. The fourth byte is not
        // compared.
        for (int iShift = 0; iShift < 24; iShift += 8) {
            EXPECT_NEAR(int((uiTop >> iShift) & 0xFF), int((rkClip.m_uiColor >> iShift) & 0xFF), 10) << iShift;
            EXPECT_LE(int((uiBottom >> iShift) & 0xFF), 10) << iShift;
        }
    }
}

TEST(PelvorDemoVideo, TwoEncodingsGiveTheSameBytesAsTheWrittenFiles) {
    TempDir kDir;
    ASSERT_TRUE(PelvorDemoData::WriteVideoData(kDir.Path()));
    for (const PelvorDemoData::DemoVideo& rkVideo : PelvorDemoData::DemoVideos()) {
        // Encoding twice in one process and comparing both with the written file checks that the
        // bytes depend only on the clip's description.
        const std::string kBytes = PelvorDemoData::EncodeDemoVideo(rkVideo);
        EXPECT_GT(kBytes.size(), 10000u) << rkVideo.m_pcFile;
        EXPECT_TRUE(kBytes == PelvorDemoData::EncodeDemoVideo(rkVideo)) << rkVideo.m_pcFile;
        EXPECT_TRUE(kBytes == ReadWholeFile(VideoPath(kDir, rkVideo))) << rkVideo.m_pcFile;
    }
}
