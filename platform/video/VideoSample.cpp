/*
 * Backs a VideoSample with either a DirectDraw off-screen system-memory surface in 32-bit XRGB or,
 * without a DirectDraw object, a zeroed vector of 0x00RRGGBB words. Create always starts from
 * Release, Lock hands out a row pointer and pitch for whichever backing exists, and Unlock and
 * Release undo them.
 */
#include "platform/video/VideoSample.h"

#include "platform/d3d7/IDirectDraw7.h"
#include "platform/d3d7/IDirectDrawSurface7.h"

namespace {

constexpr uint32_t XRGB_BITS = 32;
constexpr uint32_t RED_MASK = 0xFF0000;
constexpr uint32_t GREEN_MASK = 0x00FF00;
constexpr uint32_t BLUE_MASK = 0x0000FF;

}  // namespace

VideoSample::~VideoSample() { Release(); }

bool VideoSample::Create(uint32_t uiWidth, uint32_t uiHeight, IDirectDraw7* pkDirectDraw) {
    Release();
    if (pkDirectDraw) {
        DDSURFACEDESC2 kDesc;
        kDesc.dwSize = sizeof kDesc;
        kDesc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        kDesc.dwWidth = uiWidth;
        kDesc.dwHeight = uiHeight;
        kDesc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        kDesc.ddpfPixelFormat.dwSize = sizeof kDesc.ddpfPixelFormat;
        kDesc.ddpfPixelFormat.dwFlags = DDPF_RGB;
        kDesc.ddpfPixelFormat.dwRGBBitCount = XRGB_BITS;
        kDesc.ddpfPixelFormat.dwRBitMask = RED_MASK;
        kDesc.ddpfPixelFormat.dwGBitMask = GREEN_MASK;
        kDesc.ddpfPixelFormat.dwBBitMask = BLUE_MASK;
        // The pointer is nulled on failure so that Release never releases what CreateSurface left
        // behind.
        if (FAILED(pkDirectDraw->CreateSurface(&kDesc, &m_pkSurface, nullptr)) || !m_pkSurface) {
            m_pkSurface = nullptr;
            return false;
        }
    } else {
        // The buffer starts black; a zero size leaves it empty, and Lock then refuses it.
        m_kPixels.assign(size_t(uiWidth) * uiHeight, 0);
    }
    m_uiWidth = uiWidth;
    m_uiHeight = uiHeight;
    m_kRect = RECT{0, 0, int32_t(uiWidth), int32_t(uiHeight)};
    return true;
}

bool VideoSample::Lock(VideoSampleLock* pkLock) {
    if (!m_pkSurface) {
        if (m_kPixels.empty()) return false;
        pkLock->m_pPixels = reinterpret_cast<uint8_t*>(m_kPixels.data());
        // The own buffer's rows are packed: the pitch is the width times four bytes.
        pkLock->m_iPitch = int32_t(m_uiWidth * sizeof(uint32_t));
        return true;
    }
    DDSURFACEDESC2 kDesc;
    kDesc.dwSize = sizeof kDesc;
    if (FAILED(m_pkSurface->Lock(nullptr, &kDesc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr))) return false;
    // A surface that came back in another layout is not written: the rows would not fit.
    if (!kDesc.lpSurface || kDesc.ddpfPixelFormat.dwRGBBitCount != XRGB_BITS || kDesc.dwWidth != m_uiWidth ||
        kDesc.dwHeight != m_uiHeight || kDesc.lPitch < int32_t(m_uiWidth * sizeof(uint32_t))) {
        // Unlocked before refusing, since a failed Lock is not followed by Unlock.
        m_pkSurface->Unlock(nullptr);
        return false;
    }
    pkLock->m_pPixels = static_cast<uint8_t*>(kDesc.lpSurface);
    pkLock->m_iPitch = kDesc.lPitch;
    return true;
}

void VideoSample::Unlock() {
    // The own buffer needs no unlocking.
    if (m_pkSurface) m_pkSurface->Unlock(nullptr);
}

void VideoSample::Release() {
    if (m_pkSurface) m_pkSurface->Release();
    m_pkSurface = nullptr;
    m_kPixels.clear();
    m_kPixels.shrink_to_fit();
    m_uiWidth = m_uiHeight = 0;
    m_kRect = RECT{};
}
