#pragma once
// The engine's Direct3D 7 renderer: creates the device for a window through the d3d7 layer,
// shows frames, recovers lost surfaces and shuts down in order. The application creates it with
// Create and holds it by SgPointer.
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/core/SgTMap.h"
#include "Libraries/SgSDK/core/SgTPointerList.h"
#include "Libraries/SgSDK/dx7/SgDX7TextureFormat.h"
#include "Libraries/SgSDK/render/SgPixelData.h"
#include "Libraries/SgSDK/render/SgRenderer.h"
#include "platform/d3d7/D3D7Types.h"

class IDirect3D7;
class IDirect3DDevice7;
class IDirect3DVertexBuffer7;
class IDirectDraw7;
class IDirectDrawSurface7;
class SgDX7DeviceDesc;
class SgDX7DirectDraw;
class SgDX7Framebuffer;
class SgDX7LightState;
class SgDX7RenderState;
class SgDX7TextureManager;
class SgDX7TexturePipeline;
class SgDX7VBManager;

class SgDX7Renderer : public SgRenderer {
    SG_DECLARE_RTTI
public:
    // Renderer flags (GetFlags).
    enum : unsigned int {
        FLAG_SET_UP = 0x1,
        FLAG_SQUARE_TEXTURES = 0x2,
        FLAG_LIGHTS_READY = 0x4,
        FLAG_HARDWARE = 0x8,
        FLAG_ALPHA_TEXTURES = 0x40,
        FLAG_STENCIL = 0x80,
        FLAG_WBUFFER = 0x100,
        FLAG_TRUE_COLOR = 0x200,
    };
    // Creation flags (Create).
    enum : unsigned int {
        CREATE_ZBUFFER_16 = 0x1,
        CREATE_ZBUFFER_DEEP = 0x2,
        CREATE_STENCIL = 0x4,
        CREATE_16_BIT = 0x8,
        CREATE_32_BIT = 0x10,
        CREATE_TRIPLE_BUFFER = 0x20,
        CREATE_NO_MULTITEXTURE = 0x40,
        CREATE_PRESERVE_FPU = 0x80,
    };

    // A renderer for the device window (full screen 1: the whole screen at width x height; any
    // other value: windowed). The focus window defaults to the device window; a null description
    // takes a default one. Null on failure, with GetLastErrorText saying why. The result carries
    // no reference yet.
    static SgDX7Renderer* Create(unsigned int uiFullscreen, unsigned int uiWidth, unsigned int uiHeight,
                                 unsigned int uiFlags, HWND hDeviceWindow, HWND hFocusWindow,
                                 const SgDX7DeviceDesc* pkDesc);
    static const char* GetLastErrorText();

    ~SgDX7Renderer() override;

    // ---- Direct access for the coronas and the video player (no reference added).
    IDirectDrawSurface7* GetBackBufferSurface() const;
    IDirectDraw7* GetDirectDraw() const;
    IDirect3DDevice7* GetD3DDevice() const { return m_pkDevice; }
    void SetSphereMapGenerator(bool bWorldSpace);

    // ---- SgRenderer.
    // The name of the current framebuffer's device description.
    const char* GetDisplayModeValue() const override;
    const char* GetDriverDescription() const { return GetDisplayModeValue(); }
    unsigned int GetFlags() const override { return m_uiFlags; }
    const SgPixelFormat* FindTextureFormat(unsigned int uiPixelLayout, unsigned int uiMipMapMode,
                                           unsigned int uiAlphaFormat) override;
    bool SetRenderTarget(SgRenderedTexture* pkTarget) override;
    bool DisplayFrame() override;
    bool ClearBuffer(const SgRect<float>* pkViewport, unsigned int uiFlags) override;
    bool GetStateOption() const override { return m_bMirrored; }
    bool SetStateOption(bool bOption) override;
    bool UseWBuffer(bool bWBuffer) override;
    unsigned int GetScreenWidth() const override;
    unsigned int GetScreenHeight() const override;
    unsigned int GetScreenBitDepth() const override;
    unsigned int GetColorDepth() const { return GetScreenBitDepth(); }
    SgPixelData* TakeScreenShot(const SgRect<int>* pkRect) override;
    void Blt(SgBltSource* pkSource, const SgRect<int>* pkSourceRect, int iX, int iY) override;
    void SetDepthClear(float fValue) override { m_fDepthClear = fValue; }
    void SetBackgroundColor(const SgColor& kColor) override;
    void SetStencilClear(unsigned int uiValue) override { m_uiStencilClear = uiValue; }
    float GetMaxFogValue() const override { return m_fMaxFogValue; }
    void SetMaxFogValue(float fValue) override;
    bool PrecacheTexture(SgTexture* pkTexture, unsigned int uiFirst, unsigned int uiSecond) override;
    void PurgeAllTextures(bool bPurgeLocked) override;
    void PurgeTexture(SgTexture* pkTexture) override;
    bool GetTextureMemory(unsigned int& ruiTotal, unsigned int& ruiAvailable) override;
    bool GetTextureStatistics(unsigned int& ruiFirst, unsigned int& ruiSecond, unsigned int& ruiThird,
                              unsigned int& ruiFourth, unsigned int& ruiFifth, unsigned int& ruiSixth) override;
    int GetTextureManagerFlags() const override;
    void SetTextureBudget(unsigned int uiBudget) override;
    unsigned int GetTextureBudget() const override;
    bool BeginFrame() override;
    bool EndFrame() override;
    void SetCameraData(const SgPoint3& kWorldLocation, const SgPoint3& kWorldDirection, const SgPoint3& kWorldUp,
                       const SgPoint3& kWorldRight, const SgFrustum& kFrustum, const SgRect<float>& kViewport) override;
    void RenderTriShape(SgTriShapeData* pkData, SgSkinInstance* pkSkin, const SgTransform& kWorld,
                        const SgBound& kWorldBound) override;
    void RenderTriangles(SgTrianglesData* pkData, const SgTransform& kWorld, const SgBound& kWorldBound) override;
    void RenderTriStrip(SgTriStripData* pkData, const SgTransform& kWorld, const SgBound& kWorldBound) override;
    void RenderTriStrips(SgTriStripsData* pkData, SgSkinInstance* pkSkin, const SgTransform& kWorld,
                         const SgBound& kWorldBound) override;
    void RenderParticles(SgParticlesData* pkData, const SgTransform& kWorld, const SgBound& kWorldBound) override;
    void RenderLines(SgLinesData* pkData, const SgTransform& kWorld, const SgBound& kWorldBound) override;
    void RenderScreenPolygon(SgScreenPolygon* pkPolygon) override;
    void RenderScreenTexture(SgScreenTexture* pkTexture) override;
    void SetCullPlaneMask(unsigned int uiFirst, unsigned int uiSecond, unsigned int uiThird,
                          unsigned int uiMask) override;
    bool PrepareTexture(SgSourceTexture* pkTexture) override;
    bool PrepareRenderedTexture(SgRenderedTexture* pkTexture) override;
    bool CreateRenderedTextureData(SgRenderedTexture* pkTexture) { return PrepareRenderedTexture(pkTexture); }
    void PreparePalette(SgPalette* pkPalette) override;

    // ---- The renderer's own.
    // Whether a pixel format is one the device offers for textures.
    bool IsTextureFormatSupported(const SgPixelFormat& kFormat) const;
    // A slot of the texture format table; null when empty or out of range.
    const SgDX7TextureFormat* GetTextureFormat(unsigned int uiSlot) const;
    const SgDX7TextureFormat* GetDefaultTextureFormat() const { return m_pkDefaultTextureFormat; }
    SgPixelData* GetDefaultPixelData() const { return m_spDefaultPixelData; }
    SgDX7TextureManager* GetTextureManager() const { return m_pkTextureManager; }
    SgDX7TexturePipeline* GetTexturePipeline() const { return m_pkTexturePipeline; }
    const DDPIXELFORMAT& GetZBufferFormat() const { return m_kZBufferFormat; }
    // The z-buffer candidates: at most 16 depth bits, deeper without stencil, deeper with stencil.
    const DDPIXELFORMAT& GetZBufferCandidate(unsigned int uiIndex) const { return m_akZCandidates[uiIndex % 3]; }
    SgDX7Framebuffer* GetCurrentFramebuffer() const { return m_pkCurrentFramebuffer; }
    SgDX7Framebuffer* GetDefaultFramebuffer() const { return m_pkDefaultFramebuffer; }
    bool IsInScene() const { return m_bInScene; }
    unsigned int GetBackgroundColor() const { return m_uiBackgroundColor; }
    // Restores the surfaces after they were lost; false while they cannot come back.
    bool RecoverLostSurfaces();

private:
    SgDX7Renderer();

    bool InitializeDevice(SgDX7DirectDraw* pkDirectDraw, bool bFullscreen, unsigned int uiFlags, unsigned int uiWidth,
                          unsigned int uiHeight, HWND hDeviceWindow, HWND hFocusWindow);
    void EnumerateZBufferFormats(const SgDX7DeviceDesc* pkDesc);
    bool SearchZBuffer(const SgDX7DeviceDesc* pkDesc, unsigned int uiFlags);
    bool EnumerateTextureFormats();
    void ReleaseVertexBufferCache();

    struct VBData {
        IDirect3DVertexBuffer7* m_pkBuffer = nullptr;
    };

    IDirect3D7* m_pkDirect3D = nullptr;
    IDirect3DDevice7* m_pkDevice = nullptr;
    SgTMap<HWND, SgDX7Framebuffer*> m_kWindowMap{37};
    SgDX7Framebuffer* m_pkDefaultFramebuffer = nullptr;
    SgDX7Framebuffer* m_pkCurrentFramebuffer = nullptr;
    DDPIXELFORMAT m_akZCandidates[3];
    DDPIXELFORMAT m_kZBufferFormat;
    // Newest first.
    SgTPointerList<SgDX7TextureFormat*> m_kSupportedFormats;
    SgDX7TextureFormat* m_apkTextureFormats[SgDX7TextureFormat::SLOT_COUNT] = {};
    SgPointer<SgPixelData> m_spDefaultPixelData;
    SgDX7TextureFormat* m_pkDefaultTextureFormat = nullptr;
    SgDX7RenderState* m_pkRenderState = nullptr;
    SgDX7TexturePipeline* m_pkTexturePipeline = nullptr;
    SgDX7LightState* m_pkLightState = nullptr;
    SgDX7TextureManager* m_pkTextureManager = nullptr;
    SgDX7VBManager* m_pkVBManager = nullptr;
    SgTMap<unsigned int, VBData*> m_kVertexBuffers{37};
    D3DDEVICEDESC7 m_kCaps;
    float m_fDepthClear = 1.0f;
    float m_fNearPlane = 0.1f;
    float m_fDepthRange = 100.0f;
    D3DMATRIX m_kIdentityView;
    D3DMATRIX m_kScreenProjection;
    D3DMATRIX m_kIdentityWorld;
    D3DVIEWPORT7 m_kViewport{0, 0, 1, 1, 0.0f, 1.0f};
    unsigned int m_uiBackgroundColor = 0;
    unsigned int m_uiStencilClear = 0;
    unsigned int m_uiFlags = 0;
    bool m_bInScene = false;
    bool m_bMirrored = false;
    float m_fMaxFogValue = 1.0f;
};
