#include "tools/demodata/PelvorDemoVideo.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/demodata/DataFileWriter.h"

namespace PelvorDemoData {

namespace {

// The size of the video mode the player switches to for every video, the intro's and the media
// menu's alike. It copies a clip's frames unscaled, so a smaller clip would fill a corner only.
constexpr uint32_t kVideoModeWidth = 640;
constexpr uint32_t kVideoModeHeight = 480;
constexpr uint32_t kFramesPerSecond = 10;

VideoClip DemoClip(uint32_t uiSeconds, uint32_t uiColor, float fToneHz) {
    VideoClip kClip;
    kClip.m_uiWidth = kVideoModeWidth;
    kClip.m_uiHeight = kVideoModeHeight;
    kClip.m_uiFramesPerSecond = kFramesPerSecond;
    kClip.m_uiFrames = uiSeconds * kFramesPerSecond;
    kClip.m_eCodec = VideoClipCodec::MJPEG;
    kClip.m_uiColor = uiColor;
    kClip.m_bShaded = true;
    kClip.m_fToneHz = fToneHz;
    return kClip;
}

}  // namespace

const std::vector<DemoVideo>& DemoVideos() {
    static const std::vector<DemoVideo> kVideos = {
        {"LEADER1.avi", DemoClip(2, kLeader1Color, 440.0f)},
        {"LEADER2.avi", DemoClip(2, 0x3070D0, 550.0f)},
        {"INTRO.avi", DemoClip(2, 0x40B050, 660.0f)},
        {"DemoMovie.avi", DemoClip(1, 0xD0B040, 330.0f)},
    };
    return kVideos;
}

std::string EncodeDemoVideo(const DemoVideo& rkVideo) {
    // The writer writes files only: the clip goes through a scratch file of this process.
    const std::filesystem::path kScratch = std::filesystem::temp_directory_path() /
                                           ("pelvor-demo-video-" + std::to_string(getpid()) + "-" + rkVideo.m_pcFile);
    std::string kBytes;
    if (VideoWriteClip(kScratch.string(), rkVideo.m_kClip)) {
        std::ifstream kIn(kScratch, std::ios::binary);
        kBytes.assign(std::istreambuf_iterator<char>(kIn), std::istreambuf_iterator<char>());
    }
    std::error_code kError;
    std::filesystem::remove(kScratch, kError);
    return kBytes;
}

bool WriteVideoData(const std::string& kRoot) {
    static const std::vector<std::string> kFiles = [] {
        std::vector<std::string> kEncoded;
        for (const DemoVideo& rkVideo : DemoVideos()) kEncoded.push_back(EncodeDemoVideo(rkVideo));
        return kEncoded;
    }();
    const std::string kFolder = std::string("data/") + kVideoFolder + "/";
    bool bAll = true;
    for (size_t i = 0; i < kFiles.size(); ++i) {
        bAll = !kFiles[i].empty() && WriteDataFile(kRoot, kFolder + DemoVideos()[i].m_pcFile, kFiles[i]) && bAll;
    }
    return bAll;
}

}  // namespace PelvorDemoData
