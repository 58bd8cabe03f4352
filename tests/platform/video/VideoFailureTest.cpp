// Damaged and unsuitable files: each is answered with its result and one log line, never a crash,
// and nothing stays allocated (the sanitizer build checks).
#include <gtest/gtest.h>

#include <functional>

#include "tests/platform/video/VideoTestClips.h"

namespace {

// Where the clip's frame chunk of that number starts (its four-character id), or npos.
size_t FrameChunkOffset(const std::string& kBytes, uint32_t uiFrame) {
    size_t uiAt = kBytes.find("movi");
    for (uint32_t i = 0; uiAt != std::string::npos; ++i) {
        const size_t uiDc = kBytes.find("00dc", uiAt + 4), uiDb = kBytes.find("00db", uiAt + 4);
        uiAt = std::min(uiDc, uiDb);
        if (i == uiFrame) return uiAt;
    }
    return std::string::npos;
}

std::string PutWord(std::string kBytes, size_t uiAt, uint32_t uiValue) {
    for (int i = 0; i < 4; ++i) kBytes[uiAt + size_t(i)] = char((uiValue >> (8 * i)) & 0xFF);
    return kBytes;
}

struct DamageCase {
    const char* m_szName;
    // Writes the file at the path (or nothing).
    std::function<void(const std::string& kPath)> m_fnMake;
    bool m_bOpens;
    const char* m_szReason;  // part of the log line
};

const VideoClip RAW_CLIP = VideoTestClip(VideoClipCodec::RAW_BGR24);

std::string RawClipBytes(const std::string& kPath) {
    EXPECT_TRUE(VideoWriteClip(kPath, RAW_CLIP));
    return ReadWholeFile(kPath);
}

const DamageCase DAMAGE_CASES[] = {
    {"MissingFile", [](const std::string&) {}, false, "No such file"},
    {"EmptyFile", [](const std::string& p) { WriteWholeFile(p, ""); }, false, "cannot open"},
    {"AudioOnly",
     [](const std::string& p) {
         VideoClip kClip = RAW_CLIP;
         kClip.m_bPictures = false;
         kClip.m_fToneHz = 440.0f;
         EXPECT_TRUE(VideoWriteClip(p, kClip));
     },
     false, "no video stream"},
    {"CutAfterFrame4",
     [](const std::string& p) {
         const std::string kBytes = RawClipBytes(p);
         const size_t uiCut = FrameChunkOffset(kBytes, 5);
         ASSERT_NE(uiCut, std::string::npos);
         WriteWholeFile(p, kBytes.substr(0, uiCut));
     },
     true, ""},
    {"RandomBytes",
     [](const std::string& p) {
         std::string kBytes(4096, '\0');
         uint32_t uiState = 12345;
         for (char& c : kBytes) {
             uiState = uiState * 1664525u + 1013904223u;
             c = char(uiState >> 24);
         }
         WriteWholeFile(p, kBytes);
     },
     false, "cannot open"},
    {"HeaderClaimsHugeFrame",
     [](const std::string& p) {
         std::string kBytes = RawClipBytes(p);
         // The main header's size, then the picture format's (after "strf", its size and biSize).
         const size_t uiMain = kBytes.find("avih"), uiFormat = kBytes.find("strf");
         ASSERT_NE(uiMain, std::string::npos);
         ASSERT_NE(uiFormat, std::string::npos);
         for (size_t uiAt : {uiMain + 8 + 32, uiMain + 8 + 36, uiFormat + 12, uiFormat + 16})
             kBytes = PutWord(kBytes, uiAt, 100000);
         WriteWholeFile(p, kBytes);
     },
     false, "100000 x 100000"},
};

class VideoDamageTest : public VideoTest, public ::testing::WithParamInterface<DamageCase> {};

}  // namespace

TEST_P(VideoDamageTest, NamedDamageIsAnsweredWithoutCrash) {
    const DamageCase& c = GetParam();
    const std::string kPath = m_kDir / "damaged.avi";
    c.m_fnMake(kPath);
    s_kLog.clear();
    VideoStream kStream;
    if (!c.m_bOpens) {
        EXPECT_FALSE(kStream.Open(kPath.c_str(), nullptr));
        ASSERT_EQ(s_kLog.size(), 1u);
        EXPECT_NE(s_kLog[0].find("damaged.avi"), std::string::npos) << s_kLog[0];
        EXPECT_NE(s_kLog[0].find(c.m_szReason), std::string::npos) << s_kLog[0];
        EXPECT_FALSE(kStream.IsOpen());
        EXPECT_EQ(kStream.GetSample(), nullptr);
        EXPECT_EQ(kStream.GetWidth(), 0);
        return;
    }
    Start(kStream, kPath);
    // Frames 0 to 4 play, then the stream ends or fails; nothing past the cut shows.
    HRESULT hrLast = VIDEO_OK;
    uint32_t uiLastFrame = 0;
    for (int iStep = 0; iStep <= 40 && hrLast == VIDEO_OK; ++iStep) {
        hrLast = UpdateAt(kStream, 0.05 * iStep);
        if (kStream.GetFramesShown() > 0) {
            EXPECT_GE(ShownFrame(kStream), uiLastFrame);
            uiLastFrame = ShownFrame(kStream);
        }
    }
    EXPECT_TRUE(hrLast == VIDEO_S_ENDOFSTREAM || hrLast == VIDEO_E_FAIL) << hrLast;
    EXPECT_EQ(uiLastFrame, 4u);
    EXPECT_EQ(kStream.GetFramesShown(), 5u);
    EXPECT_LE(s_kLog.size(), 1u);
    // The player restarts after a failure: the file plays again from its first frame.
    kStream.Stop();
    m_kClock.SetSeconds(0.0);
    ASSERT_TRUE(kStream.SeekToStart());
    ASSERT_TRUE(kStream.Run());
    EXPECT_EQ(UpdateAt(kStream, 0.0), VIDEO_OK);
    EXPECT_EQ(ShownFrame(kStream), 0u);
}

INSTANTIATE_TEST_SUITE_P(Files, VideoDamageTest, ::testing::ValuesIn(DAMAGE_CASES),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.m_szName); });

using VideoClipWriterTest = VideoTest;

TEST_F(VideoClipWriterTest, TheSameCallWritesTheSameBytes) {
    VideoClip kClip = VideoTestClip(VideoClipCodec::MJPEG);
    kClip.m_fToneHz = 440.0f;
    const std::string kFirst = ReadWholeFile(WriteClip("first.avi", kClip));
    EXPECT_GT(kFirst.size(), 1000u);
    // Compared as a whole: a mismatch is not worth printing byte by byte.
    EXPECT_TRUE(ReadWholeFile(WriteClip("second.avi", kClip)) == kFirst);
    kClip.m_uiColor ^= 0x404040;
    EXPECT_FALSE(ReadWholeFile(WriteClip("third.avi", kClip)) == kFirst);
}

TEST_F(VideoClipWriterTest, RefusedClipLeavesNoFileAndOneLine) {
    VideoClip kClip = VideoTestClip(VideoClipCodec::RAW_BGR24);
    kClip.m_uiWidth = 0;
    EXPECT_FALSE(VideoWriteClip(m_kDir / "none.avi", kClip));
    EXPECT_FALSE(VideoWriteClip(m_kDir / "missing-folder/clip.avi", VideoTestClip(VideoClipCodec::RAW_BGR24)));
    EXPECT_EQ(ReadWholeFile(m_kDir / "none.avi"), "");
    ASSERT_EQ(s_kLog.size(), 2u);
    EXPECT_NE(s_kLog[0].find("none.avi"), std::string::npos);
}
