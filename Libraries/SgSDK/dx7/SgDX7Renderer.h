#pragma once
// The engine's Direct3D 7 renderer: creates the device for a window through the d3d7 layer,
// shows frames, recovers lost surfaces and shuts down in order. The application creates it with
// Create and holds it by SgPointer.
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/core/SgTransform.h"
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
class SgColorA;
class SgDX7DeviceDesc;
class SgDX7DirectDraw;
class SgDX7Framebuffer;
class SgDX7LightState;
class SgDX7RenderState;
class SgDX7TextureManager;
class SgDX7TexturePipeline;
class SgDX7VBManager;
class SgDynamicEffectState;
class SgPropertyState;
class SgTriBasedGeomData;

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
    unsigned int CheckRenderStates(SgPropertyState* pkProperties, SgDynamicEffectState* pkEffects) override;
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
    void SetBatchState(SgPropertyState* pkProperties, SgDynamicEffectState* pkEffects) override;
    void FlushBatch() override;
    void BatchTriShape(SgTriShapeData* pkData, SgSkinInstance* pkSkin, const SgTransform& kWorld,
                       const SgBound& kWorldBound) override;
    void BatchTriStrips(SgTriStripsData* pkData, SgSkinInstance* pkSkin, const SgTransform& kWorld,
                        const SgBound& kWorldBound) override;
    // Forgets the data's vertex buffer (and any batched draw of it): a later data object never
    // draws from a dead one's buffer.
    void PurgeGeometryData(SgGeometryData* pkData) override;
    // A dying light leaves the light state, so that no enabled light is a dead one.
    void PurgeEffect(SgDynamicEffect* pkEffect) override;
    bool PrepareBltSource(SgBltSource* pkSource) override;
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
    // Camera-facing quads, one per vertex, of size scale x the vertex's size, in the model space
    // of the world transform; normals and colours may be null (opaque white).
    void DrawBillboards(unsigned int uiCount, const SgPoint3* pkPositions, const SgPoint3* pkNormals,
                        const SgColorA* pkColors, const float* pfSizes, float fScale, const SgTransform& kWorld);
    void RemoveGeometryData(SgGeometryData* pkData);
    void RemoveLight(SgObject* pkObject);
    SgDX7RenderState* GetRenderState() const { return m_pkRenderState; }
    SgDX7LightState* GetLightState() const { return m_pkLightState; }
    SgDX7VBManager* GetVBManager() const { return m_pkVBManager; }
    unsigned int GetCachedVertexBufferCount() const { return m_kVertexBuffers.GetCount(); }
    const SgPoint3& GetModelCameraRight() const { return m_kModelRight; }
    const SgPoint3& GetModelCameraUp() const { return m_kModelUp; }

private:
    SgDX7Renderer();

    bool InitializeDevice(SgDX7DirectDraw* pkDirectDraw, bool bFullscreen, unsigned int uiFlags, unsigned int uiWidth,
                          unsigned int uiHeight, HWND hDeviceWindow, HWND hFocusWindow);
    void EnumerateZBufferFormats(const SgDX7DeviceDesc* pkDesc);
    bool SearchZBuffer(const SgDX7DeviceDesc* pkDesc, unsigned int uiFlags);
    bool EnumerateTextureFormats();
    void ReleaseVertexBufferCache();

    struct VBData : public CVeskHeapObject {
        IDirect3DVertexBuffer7* m_pkBuffer = nullptr;
    };
    // One queued shape or strip set of a batch.
    struct BatchEntry : public CVeskHeapObject {
        SgGeometryData* m_pkData = nullptr;
        SgSkinInstance* m_pkSkin = nullptr;
        SgTransform m_kTransform;
        unsigned int m_uiVertices = 0;
        D3DPRIMITIVETYPE m_eType = D3DPT_TRIANGLELIST;
        unsigned int m_uiTriangles = 0;
        // One list for a shape, one per strip for a strip set.
        unsigned int m_uiLists = 0;
        const unsigned short* m_pusLengths = nullptr;
        const unsigned short* m_pusIndices = nullptr;
        unsigned int m_uiIndices = 0;
        bool m_bNormals = false;
        unsigned int m_uiTextureSets = 0;
        IDirect3DVertexBuffer7* m_pkBuffer = nullptr;
    };

    void SetModelTransform(const SgTransform& kWorld);
    // The common draw path; a null ready buffer takes the data's cached one.
    void DrawPrimitive(D3DPRIMITIVETYPE eType, unsigned int uiVertices, const uint16_t* pusIndices,
                       unsigned int uiIndices, SgGeometryData* pkData, SgSkinInstance* pkSkin,
                       IDirect3DVertexBuffer7* pkReady, unsigned int uiTextureSets, bool bNormals);
    void DrawStrips(SgTriStripsData* pkData, SgSkinInstance* pkSkin);
    // The states for one draw: render state, texture passes planned, lights.
    void PrepareDraw(SgPropertyState* pkProperties, SgDynamicEffectState* pkEffects, bool bNormals,
                     unsigned int uiTextureSets);
    IDirect3DVertexBuffer7* GetCachedVertexBuffer(SgGeometryData* pkData, SgSkinInstance* pkSkin);
    void QueueBatch(SgTriBasedGeomData* pkData, SgSkinInstance* pkSkin, const SgTransform& kWorld,
                    D3DPRIMITIVETYPE eType, unsigned int uiTriangles, unsigned int uiLists,
                    const unsigned short* pusLengths, const unsigned short* pusIndices);
    void ClearBatch();
    void ReleaseBltData();
    // Screen drawing: identity view and world and the screen projection, the camera's view and
    // projection kept for EndScreenSpace.
    void BeginScreenSpace(D3DMATRIX& rkView, D3DMATRIX& rkProjection);
    void EndScreenSpace(const D3DMATRIX& kView, const D3DMATRIX& kProjection);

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
    // Keyed by the geometry data's identity.
    SgTMap<unsigned long long, VBData*> m_kVertexBuffers{37};
    SgTPointerList<BatchEntry*> m_kBatch;
    SgPropertyState* m_pkBatchProperties = nullptr;
    SgDynamicEffectState* m_pkBatchEffects = nullptr;
    SgPoint3 m_kWorldRight{0.0f, 0.0f, 1.0f};
    SgPoint3 m_kWorldUp{0.0f, 1.0f, 0.0f};
    SgPoint3 m_kModelRight{0.0f, 0.0f, 1.0f};
    SgPoint3 m_kModelUp{0.0f, 1.0f, 0.0f};
    SgPointer<SgPropertyState> m_spScreenTextureState;
    DDBLTFX m_kBltFx;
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
