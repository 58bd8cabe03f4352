#pragma once
// The picture a video decodes into: a 32-bit XRGB system-memory surface made on the renderer's
// DirectDraw object, which the player blits onto the back buffer, or without a DirectDraw object a
// pixel buffer of the layer's own. Its rectangle is the whole picture.
#include <cstdint>
#include <vector>

#include "platform/win32/Win32Types.h"

class IDirectDraw7;
class IDirectDrawSurface7;

// A locked sample: rows of 0x00RRGGBB pixels, the pitch in bytes.
struct VideoSampleLock {
    uint8_t* m_pPixels = nullptr;
    int32_t m_iPitch = 0;
};

class VideoSample {
public:
    // Made empty; Create gives it its picture.
    VideoSample() = default;
    ~VideoSample();
    VideoSample(const VideoSample&) = delete;
    VideoSample& operator=(const VideoSample&) = delete;

    // False when the DirectDraw object makes no surface of that size and format.
    bool Create(uint32_t uiWidth, uint32_t uiHeight, IDirectDraw7* pkDirectDraw);
    // The surface (the sample keeps its reference); null for the layer's own buffer.
    IDirectDrawSurface7* GetSurface() const { return m_pkSurface; }
    const RECT& GetRect() const { return m_kRect; }

    // Gives the pixels until Unlock; false when the surface does not lock as 32-bit XRGB.
    bool Lock(VideoSampleLock* pkLock);
    void Unlock();
    void Release();

private:
    IDirectDrawSurface7* m_pkSurface = nullptr;
    std::vector<uint32_t> m_kPixels;
    RECT m_kRect{};
    uint32_t m_uiWidth = 0;
    uint32_t m_uiHeight = 0;
};
