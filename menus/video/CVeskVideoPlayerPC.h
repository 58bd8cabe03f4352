#pragma once
// The video player over the platform's video stream: the file decoded into a sample surface made
// on the renderer's DirectDraw object, and each frame blitted unscaled onto the back buffer at
// the sample's own rectangle (the top-left corner of the screen).
#include <cstdint>
#include <memory>

#include "menus/video/CVeskVideoPlayer.h"

class VideoSample;
class VideoStream;

class CVeskVideoPlayerPC : public CVeskVideoPlayer {
public:
    // The longest real path Open resolves a name to.
    static constexpr int kRealPathSize = 512;

    CVeskVideoPlayerPC();
    ~CVeskVideoPlayerPC() override;

    // The name is rebuilt lower-cased with the extension ".avi"; a name without a mount prefix
    // (or with a drive letter) is looked up under "file:". Any failure leaves nothing open.
    bool Open(const char* pcFileName, SgRenderer* pkRenderer) override;
    void Close() override;
    // Starts the stream from its beginning when it is not running, then takes the frame due. Its
    // end stops it and sets finished; so does any other failure, so that a damaged file ends the
    // video instead of starting it again for ever.
    void Update() override;
    // Nothing without an SgDX7Renderer's back buffer or before a successful Open.
    void Draw(SgRenderer* pkRenderer) override;
    bool IsFinished() const override { return m_bFinished; }

    // Whether the last Update failed other than by the stream's end.
    bool HasFailed() const { return m_bFailed; }
    bool IsOpen() const { return m_pkStream != nullptr; }
    int32_t GetWidth() const { return m_iWidth; }
    int32_t GetHeight() const { return m_iHeight; }
    // Frames converted into the sample since the start; 0 when nothing is open.
    uint32_t GetFramesShown() const;

    // The name Open looks up: the parts rebuilt with ".avi", "file:" in front unless the name
    // carries a prefix other than a drive letter.
    static void BuildFileName(const char* pcFileName, char* pcOut, size_t uiOutSize);

private:
    bool m_bFinished = false;
    bool m_bRunning = false;
    bool m_bFailed = false;
    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;
    std::unique_ptr<VideoStream> m_pkStream;
    VideoSample* m_pkSample = nullptr;
};
