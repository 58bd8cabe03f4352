#pragma once
// A set of surfaces the renderer draws into: front buffer, back buffer, optional z-buffer and, in
// a window, a clipper. A renderer has one for its window and one per render-target texture.
// Reference-counted by hand; the last reference releases the surfaces and the DirectDraw object.
#include "Libraries/SgSDK/dx7/SgDX7TextureFormat.h"
#include "platform/d3d7/D3D7Types.h"

class IDirectDrawClipper;
class IDirectDrawSurface7;
class SgDX7DirectDraw;

class SgDX7Framebuffer : public CVeskHeapObject {
public:
    enum Kind : unsigned int {
        KIND_WINDOWED = 0,
        KIND_FLIP_CHAIN = 1,
        KIND_OFFSCREEN = 2,
    };
    enum : unsigned int {
        // The z-buffer was found attached to the back buffer, not made here.
        FLAG_FOUND_ZBUFFER = 0x20,
    };

    // Count 1, holding a reference to the DirectDraw object; no surfaces yet.
    explicit SgDX7Framebuffer(SgDX7DirectDraw* pkDirectDraw);

    // The framebuffer of a window or of the full screen, or null with the last-error text set.
    static SgDX7Framebuffer* Create(SgDX7DirectDraw* pkDirectDraw, bool bFullscreen, unsigned int uiFlags,
                                    unsigned int uiWidth, unsigned int uiHeight, HWND hDeviceWindow,
                                    HWND hFocusWindow);
    // Over surfaces the application made.
    bool UseSurfaces(bool bFullscreen, HWND hDeviceWindow, IDirectDrawSurface7* pkFront, IDirectDrawSurface7* pkBack);
    // A render target: one surface that is both front and back buffer.
    bool CreateOffscreen(unsigned int uiWidth, unsigned int uiHeight, bool bHardware, const SgPixelFormat& kFormat);
    bool AttachZBuffer(bool bHardware, const DDPIXELFORMAT& kZFormat);
    void ReleaseSurfaces();
    // Presents the back buffer; false while a surface is lost.
    bool Display();

    void AddRef() { ++m_uiRefCount; }
    void Release();
    unsigned int GetRefCount() const { return m_uiRefCount; }

    SgDX7DirectDraw* GetDirectDraw() const { return m_pkDirectDraw; }
    Kind GetKind() const { return m_eKind; }
    unsigned int GetFlags() const { return m_uiFlags; }
    IDirectDrawSurface7* GetFrontBuffer() const { return m_pkFront; }
    IDirectDrawSurface7* GetBackBuffer() const { return m_pkBack; }
    IDirectDrawSurface7* GetZBuffer() const { return m_pkZBuffer; }
    // Detaches and releases the z-buffer made here; false when detaching fails.
    bool DropZBuffer();
    const SgDX7TextureFormat& GetFormat() const { return m_kFormat; }
    unsigned int GetWidth() const { return m_uiWidth; }
    unsigned int GetHeight() const { return m_uiHeight; }
    HWND GetDeviceWindow() const { return m_hDeviceWindow; }
    // Restores the surfaces (the back buffer of a flip chain comes back with its front); false
    // when one fails.
    bool RestoreSurfaces();

private:
    ~SgDX7Framebuffer();
    bool CreateWindowBuffers(bool bHardware, HWND hDeviceWindow, HWND hFocusWindow);
    bool CreateFullscreenBuffers(unsigned int uiFlags, HWND hFocusWindow);
    bool CreateClipper();
    bool ReadPixelFormat();

    SgDX7DirectDraw* m_pkDirectDraw;
    unsigned int m_uiFlags = 0;
    Kind m_eKind = KIND_WINDOWED;
    IDirectDrawSurface7* m_pkFront = nullptr;
    IDirectDrawSurface7* m_pkBack = nullptr;
    IDirectDrawSurface7* m_pkZBuffer = nullptr;
    SgDX7TextureFormat m_kFormat;
    unsigned int m_uiHeight = 0;
    unsigned int m_uiWidth = 0;
    IDirectDrawClipper* m_pkClipper = nullptr;
    HWND m_hDeviceWindow = nullptr;
    DDBLTFX m_kBltFx;
    uint32_t m_uiBltFlags = DDBLT_WAIT;
    unsigned int m_uiRefCount = 1;
};
