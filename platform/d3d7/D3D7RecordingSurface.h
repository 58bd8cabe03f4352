#pragma once
// A surface of the recording device: its pixels live in ordinary memory, so tests can read what
// was blitted, cleared or locked and written. Flip chains and mipmap chains are attached
// surfaces, as in DirectDraw.
#include <string>
#include <vector>

#include "platform/d3d7/D3D7RecordingContext.h"
#include "platform/d3d7/IDirectDrawSurface7.h"

class D3D7RecordingClipper;
class D3D7RecordingPalette;

class D3D7RecordingSurface : public D3D7RecordedObject<IDirectDrawSurface7> {
public:
    // A surface of the adapter with that index; bVideoTexture counts its bytes against the
    // adapter's texture memory.
    D3D7RecordingSurface(const D3D7RecordingContextPtr& spContext, size_t uiAdapter, uint32_t uiWidth,
                         uint32_t uiHeight, const DDPIXELFORMAT& kFormat, const DDSCAPS2& kCaps, bool bVideoTexture);


    HRESULT Lock(const RECT* pRect, DDSURFACEDESC2* pDesc, uint32_t dwFlags, void* hEvent) override;
    HRESULT Unlock(const RECT* pRect) override;
    HRESULT Blt(const RECT* pDestRect, IDirectDrawSurface7* pSource, const RECT* pSourceRect, uint32_t dwFlags,
                const DDBLTFX* pFx) override;
    HRESULT Flip(IDirectDrawSurface7* pOverride, uint32_t dwFlags) override;
    HRESULT GetAttachedSurface(const DDSCAPS2* pCaps, IDirectDrawSurface7** ppSurface) override;
    HRESULT AddAttachedSurface(IDirectDrawSurface7* pSurface) override;
    HRESULT DeleteAttachedSurface(uint32_t dwFlags, IDirectDrawSurface7* pSurface) override;
    HRESULT GetSurfaceDesc(DDSURFACEDESC2* pDesc) override;
    HRESULT GetCaps(DDSCAPS2* pCaps) override;
    HRESULT GetPixelFormat(DDPIXELFORMAT* pFormat) override;
    HRESULT IsLost() override;
    HRESULT Restore() override;
    HRESULT SetClipper(IDirectDrawClipper* pClipper) override;
    HRESULT GetClipper(IDirectDrawClipper** ppClipper) override;
    HRESULT SetPalette(IDirectDrawPalette* pPalette) override;
    HRESULT GetPalette(IDirectDrawPalette** ppPalette) override;

    // For tests and the other recording objects.
    uint32_t GetWidth() const { return m_uiWidth; }
    uint32_t GetHeight() const { return m_uiHeight; }
    uint32_t GetPitch() const { return m_uiPitch; }
    const DDPIXELFORMAT& GetFormat() const { return m_kFormat; }
    const DDSCAPS2& GetSurfaceCaps() const { return m_kCaps; }
    uint8_t* GetPixels() { return m_kPixels.data(); }
    // The raw value of one pixel (0 outside the surface or for compressed formats).
    uint32_t ReadPixel(uint32_t uiX, uint32_t uiY) const;
    // The pixel as 0xAARRGGBB (alpha 0xFF for formats without alpha).
    uint32_t ReadColor(uint32_t uiX, uint32_t uiY) const;
    // Fills a rectangle (clipped; null for all) with a raw value.
    void Fill(const RECT* pRect, uint32_t uiValue);
    void MakeLost() { m_bLost = true; }
    bool IsLostFlag() const { return m_bLost; }
    // Attaches without a log entry, as a part of a complex surface made at creation.
    void AttachPart(D3D7RecordingSurface* pkPart);
    D3D7RecordingSurface* FindAttached(uint32_t uiCaps) const;
    uint32_t GetMipMapCount() const { return m_uiMipMapCount; }
    void SetMipMapCount(uint32_t uiCount) { m_uiMipMapCount = uiCount; }
    void SetBackBufferCount(uint32_t uiCount) { m_uiBackBufferCount = uiCount; }
    D3D7RecordingClipper* GetRecordingClipper() const { return m_pkClipper; }

    // 0xAARRGGBB of a raw value in a format, and back.
    static uint32_t RawToColor(uint32_t uiRaw, const DDPIXELFORMAT& kFormat);
    static uint32_t ColorToRaw(uint32_t uiColor, const DDPIXELFORMAT& kFormat);
    // Bytes of a level of this size and format (the pitch times the rows, or the block run).
    static uint32_t LevelBytes(uint32_t uiWidth, uint32_t uiHeight, const DDPIXELFORMAT& kFormat);

protected:
    ~D3D7RecordingSurface() override;

private:
    bool IsCompressed() const { return (m_kFormat.dwFlags & DDPF_FOURCC) != 0; }
    uint32_t BytesPerPixel() const;
    void WritePixel(uint32_t uiX, uint32_t uiY, uint32_t uiRaw);
    void FillDesc(DDSURFACEDESC2* pDesc) const;

    size_t m_uiAdapter;
    uint32_t m_uiWidth;
    uint32_t m_uiHeight;
    uint32_t m_uiPitch = 0;
    DDPIXELFORMAT m_kFormat;
    DDSCAPS2 m_kCaps;
    uint32_t m_uiVideoBytes = 0;
    std::vector<uint8_t> m_kPixels;
    std::vector<D3D7RecordingSurface*> m_kAttached;
    // Parts made with this surface (flip-chain back buffers, mipmap levels) come back with it.
    std::vector<D3D7RecordingSurface*> m_kParts;
    D3D7RecordingClipper* m_pkClipper = nullptr;
    D3D7RecordingPalette* m_pkPalette = nullptr;
    uint32_t m_uiMipMapCount = 0;
    uint32_t m_uiBackBufferCount = 0;
    bool m_bLost = false;
    bool m_bLocked = false;
};
