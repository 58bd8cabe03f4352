/*
 * Drives a Direct3D 7 device for the engine's scene graph. Create picks a device description,
 * builds the DirectDraw wrapper and the Direct3D interface. InitializeDevice then makes the
 * framebuffer, z-buffer, device, texture formats, texture manager, render state, texture pipeline
 * and light state in that order. A frame runs BeginFrame, clears and draws, then EndFrame and
 * DisplayFrame. Every draw goes through PrepareDraw and repeats its primitive once per pipeline
 * pass. Vertex buffers are cached per geometry ID, queued shapes wait in m_kBatch until
 * FlushBatch, and m_kWindowMap holds the framebuffer references.
 */
#include "Libraries/SgSDK/dx7/SgDX7Renderer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "Libraries/SgSDK/core/SgSystem.h"
#include "Libraries/SgSDK/dx7/SgDX7BltData.h"
#include "Libraries/SgSDK/dx7/SgDX7Convert.h"
#include "Libraries/SgSDK/dx7/SgDX7DeviceDesc.h"
#include "Libraries/SgSDK/dx7/SgDX7DirectDraw.h"
#include "Libraries/SgSDK/dx7/SgDX7Framebuffer.h"
#include "Libraries/SgSDK/dx7/SgDX7LightState.h"
#include "Libraries/SgSDK/dx7/SgDX7PaletteData.h"
#include "Libraries/SgSDK/dx7/SgDX7PixelFormat.h"
#include "Libraries/SgSDK/dx7/SgDX7RenderState.h"
#include "Libraries/SgSDK/dx7/SgDX7RenderedTextureData.h"
#include "Libraries/SgSDK/dx7/SgDX7SourceTextureData.h"
#include "Libraries/SgSDK/dx7/SgDX7State.h"
#include "Libraries/SgSDK/dx7/SgDX7TextureManager.h"
#include "Libraries/SgSDK/dx7/SgDX7TexturePipeline.h"
#include "Libraries/SgSDK/dx7/SgDX7VBManager.h"
#include "Libraries/SgSDK/geometry/SgLinesData.h"
#include "Libraries/SgSDK/geometry/SgScreenPolygon.h"
#include "Libraries/SgSDK/geometry/SgTriShapeData.h"
#include "Libraries/SgSDK/geometry/SgTriStripData.h"
#include "Libraries/SgSDK/geometry/SgTriStripsData.h"
#include "Libraries/SgSDK/geometry/SgTrianglesData.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgFrustum.h"
#include "Libraries/SgSDK/render/SgLight.h"
#include "Libraries/SgSDK/render/SgDynamicEffectState.h"
#include "Libraries/SgSDK/render/SgPropertyState.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/SgSDK/render/SgScreenTexture.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "Libraries/SgSDK/render/SgZBufferProperty.h"
#include "Libraries/SgSDK/render/SgRenderedTexture.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "platform/d3d7/IDirect3D7.h"
#include "platform/d3d7/IDirect3DDevice7.h"
#include "platform/d3d7/IDirect3DVertexBuffer7.h"
#include "platform/d3d7/IDirectDraw7.h"
#include "platform/d3d7/IDirectDrawSurface7.h"
#include "platform/win32/Win32Time.h"

SG_IMPLEMENT_RTTI(SgDX7Renderer, SgRenderer);

namespace {

// Indices into m_akZCandidates: the best depth buffer of at most 16 depth bits, the best deeper
// one without stencil, and the best deeper one with stencil.
enum ZCandidate : unsigned int { Z_16 = 0, Z_DEEP = 1, Z_STENCIL = 2 };

// What one texture format slot asks of the device's formats.
struct FormatRequest {
    // The slot in m_apkTextureFormats that a match fills.
    unsigned int m_uiSlot;
    // Flags that must all be set in the device format.
    uint32_t m_uiRequired;
    // Flags of which none may be set.
    uint32_t m_uiExcluded;
    // 0: any.
    uint32_t m_uiBitCount;
    // Mask bits of red, green, blue and alpha; -1: any.
    int m_aiBits[4];
    // 0: none.
    uint32_t m_uiFourCC;
};

// Excluded by the opaque RGB requests, so a format with alpha bits or a palette cannot fill them.
constexpr uint32_t kNoAlphaNoPalette = DDPF_ALPHAPIXELS | DDPF_PALETTEINDEXED8;
// Excluded by the DXT requests, which leaves only FourCC formats able to match them.
constexpr uint32_t kNoColor = DDPF_RGB | DDPF_PALETTEINDEXED8;

// In the order they are run.
const FormatRequest s_akRequests[] = {
    {SgDX7TextureFormat::ARGB4444, DDPF_RGB | DDPF_ALPHAPIXELS, DDPF_PALETTEINDEXED8, 16, {4, 4, 4, 4}, 0},
    {SgDX7TextureFormat::PAL8, DDPF_PALETTEINDEXED8, DDPF_ALPHAPIXELS, 8, {-1, -1, -1, -1}, 0},
    {SgDX7TextureFormat::RGB555, DDPF_RGB, kNoAlphaNoPalette, 16, {5, 5, 5, -1}, 0},
    {SgDX7TextureFormat::RGB565, DDPF_RGB, kNoAlphaNoPalette, 16, {5, 6, 5, -1}, 0},
    {SgDX7TextureFormat::XRGB8888, DDPF_RGB, kNoAlphaNoPalette, 32, {8, 8, 8, -1}, 0},
    {SgDX7TextureFormat::ARGB1555, DDPF_RGB | DDPF_ALPHAPIXELS, DDPF_PALETTEINDEXED8, 16, {5, 5, 5, 1}, 0},
    {SgDX7TextureFormat::ARGB8888, DDPF_RGB | DDPF_ALPHAPIXELS, DDPF_PALETTEINDEXED8, 32, {8, 8, 8, 8}, 0},
    {SgDX7TextureFormat::DXT1, 0, kNoColor, 0, {-1, -1, -1, -1}, FOURCC_DXT1},
    {SgDX7TextureFormat::DXT3, 0, kNoColor, 0, {-1, -1, -1, -1}, FOURCC_DXT3},
    {SgDX7TextureFormat::DXT5, 0, kNoColor, 0, {-1, -1, -1, -1}, FOURCC_DXT5},
};

// Checks the flags first, then the bit count, then the channel widths the converted format
// reports, then the FourCC. Take a 16-bit RGB format with masks 0xF800, 0x07E0 and 0x001F: its
// widths are 5, 6, 5 and 0. The RGB565 request matches it, while RGB555 fails on green (6 against
// 5). The DXT requests test flags and FourCC only, as their bit count is 0 and every width is -1.
bool MatchesRequest(const FormatRequest& kRequest, const DDPIXELFORMAT& kFormat) {
    if ((kFormat.dwFlags & kRequest.m_uiRequired) != kRequest.m_uiRequired) return false;
    if (kFormat.dwFlags & kRequest.m_uiExcluded) return false;
    if (kRequest.m_uiBitCount && kRequest.m_uiBitCount != kFormat.dwRGBBitCount) return false;
    const SgPixelFormat kConverted = SgDX7PixelFormatFromDD(kFormat);
    const unsigned int auiBits[4] = {kConverted.GetRedBits(), kConverted.GetGreenBits(), kConverted.GetBlueBits(),
                                     kConverted.GetAlphaBits()};
    for (int i = 0; i < 4; ++i) {
        if (kRequest.m_aiBits[i] >= 0 && auiBits[i] != static_cast<unsigned int>(kRequest.m_aiBits[i])) return false;
    }
    return !kRequest.m_uiFourCC || kRequest.m_uiFourCC == kFormat.dwFourCC;
}

// Context handed through EnumTextureFormats for one request: the request to test and the first
// format that met it.
struct RequestSearch {
    const FormatRequest* m_pkRequest = nullptr;
    bool m_bFound = false;
    DDPIXELFORMAT m_kFound;
};

// Stops the enumeration at the first match, so when several device formats fit a request the one
// the device lists first is kept.
HRESULT TextureFormatCallback(DDPIXELFORMAT* pkFormat, void* pvContext) {
    auto* pkSearch = static_cast<RequestSearch*>(pvContext);
    if (!MatchesRequest(*pkSearch->m_pkRequest, *pkFormat)) return D3DENUMRET_OK;
    pkSearch->m_bFound = true;
    pkSearch->m_kFound = *pkFormat;
    return D3DENUMRET_CANCEL;
}

// Sorts each z-buffer format by its depth bits (total bits minus stencil bits): at most 16, deeper
// without stencil, or deeper with stencil. For example, 32 total bits with 8 stencil bits gives 24
// depth bits and goes to the stencil slot. In the first two slots, a format replaces the stored
// one when its depth bits exceed the stored dwZBufferBitDepth. Those slots start zeroed, so any
// format with depth bits fills an empty one.
HRESULT ZBufferFormatCallback(DDPIXELFORMAT* pkFormat, void* pvContext) {
    auto* pkCandidates = static_cast<DDPIXELFORMAT*>(pvContext);
    if (!(pkFormat->dwFlags & DDPF_ZBUFFER)) return D3DENUMRET_OK;
    const bool bStencil = (pkFormat->dwFlags & DDPF_STENCILBUFFER) != 0;
    const uint32_t uiStencil = bStencil ? pkFormat->dwStencilBitDepth : 0;
    const uint32_t uiDepth = pkFormat->dwZBufferBitDepth - uiStencil;
    if (uiDepth <= 16) {
        if (uiDepth > pkCandidates[Z_16].dwZBufferBitDepth) pkCandidates[Z_16] = *pkFormat;
    } else if (!bStencil) {
        if (uiDepth > pkCandidates[Z_DEEP].dwZBufferBitDepth) pkCandidates[Z_DEEP] = *pkFormat;
    } else {
        DDPIXELFORMAT& rkStored = pkCandidates[Z_STENCIL];
        // A single stencil bit is never kept; a better one replaces it at once.
        if (rkStored.dwStencilBitDepth > 1) {
            // Once a multi-bit stencil format is stored, only another multi-bit one with more
            // depth bits replaces it.
            if (uiStencil > 1 && uiDepth > rkStored.dwZBufferBitDepth) rkStored = *pkFormat;
        } else if (uiStencil > 1) {
            rkStored = *pkFormat;
        }
    }
    return D3DENUMRET_OK;
}

// A pixel coordinate from a fraction of the framebuffer, truncated; values no int can hold (or no
// number at all) give the nearest edge of the int range, or 0.
int32_t ToPixel(float fValue) {
    // A NaN is the one value not equal to itself.
    if (!(fValue == fValue)) return 0;
    // From this bound up the result is INT32_MAX, since the next float, 2^31, does not fit an
    // int32.
    if (fValue >= 2147483520.0f) return INT32_MAX;
    if (fValue <= -2147483648.0f) return INT32_MIN;
    // Truncates toward zero: 479.9 gives 479 and -0.5 gives 0.
    return static_cast<int32_t>(fValue);
}

// Scales a 0..1 channel to 0..255 and truncates: 1.0 gives 255 and 0.5 gives 127 (127.5 cut).
// Values outside 0..1 are not clamped but keep their low 8 bits, so 1.2 gives 306 and then 50.
// Infinities, NaN and scaled magnitudes over 2e9 give 0, which keeps the int64 conversion in
// range.
unsigned int ColorChannel(float fValue) {
    const float fScaled = fValue * 255.0f;
    if (!std::isfinite(fScaled) || std::fabs(fScaled) > 2.0e9f) return 0;
    return static_cast<unsigned int>(static_cast<int64_t>(fScaled)) & 0xFF;
}

}  // namespace

// The screen projection's rows give clip x = 2x - z, y = 2y - z and w = z. After the divide, a
// vertex with x = 0 lands on -1 and one with x = z lands on +1. Its depth terms m[2][2] and
// m[3][2] are overwritten by every SetCameraData to match the camera's projection.
SgDX7Renderer::SgDX7Renderer()
    : m_kIdentityView(SgDX7IdentityMatrix()), m_kScreenProjection(), m_kIdentityWorld(SgDX7IdentityMatrix()) {
    m_kScreenProjection.m[0][0] = 2.0f;
    m_kScreenProjection.m[1][1] = 2.0f;
    m_kScreenProjection.m[2][0] = -1.0f;
    m_kScreenProjection.m[2][1] = -1.0f;
    m_kScreenProjection.m[2][2] = 1.0f;
    m_kScreenProjection.m[2][3] = 1.0f;
    m_kBltFx.dwSize = sizeof(DDBLTFX);
}

// Read from the shared SgDX7State, not from this renderer.
const char* SgDX7Renderer::GetLastErrorText() {
    return SgDX7State::Get().m_acLastError;
}

// Without a description, a fullscreen value of exactly 1 picks the default fullscreen device and
// any other value the windowed one. The software device is the fallback for either, and finding
// none fails with a message. On any later failure the half-built renderer is deleted, and its
// destructor releases what InitializeDevice already made.
SgDX7Renderer* SgDX7Renderer::Create(unsigned int uiFullscreen, unsigned int uiWidth, unsigned int uiHeight,
                                     unsigned int uiFlags, HWND hDeviceWindow, HWND hFocusWindow,
                                     const SgDX7DeviceDesc* pkDesc) {
    VeskSetAbortWithoutBreak(uiFullscreen != 0);
    if (!pkDesc) {
        pkDesc = uiFullscreen == 1 ? SgDX7GetDefaultFullscreenDevice() : SgDX7GetDefaultWindowedDevice();
        if (!pkDesc) pkDesc = SgDX7GetDefaultSoftwareDevice();
        if (!pkDesc) {
            SgDX7SetLastError("Creation failed: Could not find any Direct3D-compatible 3D hardware or software");
            return nullptr;
        }
    }
    // No reference is taken: the caller takes the first one.
    SgDX7Renderer* pkRenderer = new SgDX7Renderer;
    if (!pkRenderer) return nullptr;
    SgDX7DirectDraw* pkDirectDraw = SgDX7DirectDraw::Create(pkDesc, (uiFlags & CREATE_PRESERVE_FPU) != 0);
    bool bMade = pkDirectDraw != nullptr;
    // QueryInterface fills m_pkDirect3D. A success that leaves it null counts as failure too, and
    // the member is reset so the destructor releases nothing.
    if (bMade && (FAILED(pkDirectDraw->GetDirectDraw()->QueryInterface(&pkRenderer->m_pkDirect3D)) ||
                  !pkRenderer->m_pkDirect3D)) {
        pkRenderer->m_pkDirect3D = nullptr;
        SgDX7SetLastError("Creation failed: Could not query Direct3D from DirectDraw");
        bMade = false;
    }
    if (bMade) {
        // A null focus window falls back to the device window.
        bMade = pkRenderer->InitializeDevice(pkDirectDraw, uiFullscreen == 1, uiFlags, uiWidth, uiHeight,
                                             hDeviceWindow, hFocusWindow ? hFocusWindow : hDeviceWindow);
    }
    // The framebuffers hold the DirectDraw object from here on; a failed one shuts down with them.
    if (pkDirectDraw) pkDirectDraw->Release();
    if (!bMade) {
        delete pkRenderer;
        return nullptr;
    }
    return pkRenderer;
}

// Runs the setup in the order each step depends on: framebuffer, z-buffer and device, caps check,
// vertex buffer manager, texture formats, texture manager, render state, camera, texture pipeline
// and lights. Returning false at any step leaves the members made so far for the destructor to
// release. The capability flags at the end are set only when every step succeeded.
bool SgDX7Renderer::InitializeDevice(SgDX7DirectDraw* pkDirectDraw, bool bFullscreen, unsigned int uiFlags,
                                     unsigned int uiWidth, unsigned int uiHeight, HWND hDeviceWindow,
                                     HWND hFocusWindow) {
    SgDX7Framebuffer* pkFramebuffer = SgDX7Framebuffer::Create(pkDirectDraw, bFullscreen, uiFlags, uiWidth,
                                                               uiHeight, hDeviceWindow, hFocusWindow);
    if (!pkFramebuffer) return false;
    // The first framebuffer is both the default and the current one.
    m_pkDefaultFramebuffer = m_pkCurrentFramebuffer = pkFramebuffer;
    SgDX7Framebuffer* pkReplaced = nullptr;
    // The window map holds the creation reference of each framebuffer. One already stored for this
    // window is released before being replaced, and the destructor releases whatever remains.
    if (m_kWindowMap.GetAt(hDeviceWindow, pkReplaced) && pkReplaced) pkReplaced->Release();
    m_kWindowMap.SetAt(hDeviceWindow, pkFramebuffer);

    const SgDX7DeviceDesc* pkDesc = pkDirectDraw->GetDeviceDesc();
    EnumerateZBufferFormats(pkDesc);
    // With either z-buffer flag, SearchZBuffer tries candidates and creates the device itself;
    // otherwise the device is made on the bare back buffer. Either way, success is judged by
    // m_pkDevice, not by SearchZBuffer's result.
    if (uiFlags & (CREATE_ZBUFFER_16 | CREATE_ZBUFFER_DEEP)) {
        SearchZBuffer(pkDesc, uiFlags);
    } else if (FAILED(m_pkDirect3D->CreateDevice(*pkDesc->m_pkDeviceGuid, pkFramebuffer->GetBackBuffer(),
                                                 &m_pkDevice))) {
        m_pkDevice = nullptr;
    }
    if (!m_pkDevice) {
        SgDX7SetLastError("Creation failed: Cannot create D3D device");
        return false;
    }
    // Stencil support follows the z-buffer format that SearchZBuffer read back from the attached
    // surface.
    if (m_kZBufferFormat.dwFlags & DDPF_STENCILBUFFER) {
        m_uiFlags |= FLAG_STENCIL;
    } else {
        m_uiFlags &= ~FLAG_STENCIL;
    }

    // Perspective-correct texturing and RGB Gouraud shading are required; a device missing either
    // is refused.
    if (FAILED(m_pkDevice->GetCaps(&m_kCaps)) ||
        !(m_kCaps.dpcTriCaps.dwTextureCaps & D3DPTEXTURECAPS_PERSPECTIVE) ||
        !(m_kCaps.dpcTriCaps.dwShadeCaps & D3DPSHADECAPS_COLORGOURAUDRGB)) {
        SgDX7SetLastError("Creation failed: D3D device cannot support required capabilities");
        return false;
    }

    const bool bTnL = (pkDesc->m_uiDeviceFlags & SgDX7DeviceDesc::HARDWARE_TNL) != 0;
    // Devices without the HARDWARE_TNL flag get their vertex buffers in system memory; both kinds
    // are write-only.
    m_pkVBManager = new SgDX7VBManager(m_pkDirect3D, m_pkDevice,
                                       bTnL ? D3DVBCAPS_WRITEONLY : D3DVBCAPS_WRITEONLY | D3DVBCAPS_SYSTEMMEMORY);
    if (m_kCaps.dpcTriCaps.dwRasterCaps & D3DPRASTERCAPS_WBUFFER) m_uiFlags |= FLAG_WBUFFER;
    // FindTextureFormat later reads the resulting FLAG_TRUE_COLOR to resolve PIX_DEFAULT to
    // 32-bit.
    const bool bTrueColor = pkDirectDraw->GetDisplayDepth() > 16;

    // Formats come before the texture manager and pipeline, as the pipeline takes
    // m_pkDefaultTextureFormat.
    if (!EnumerateTextureFormats()) return false;

    m_pkTextureManager = SgDX7TextureManager::Create(!(uiFlags & CREATE_NO_MULTITEXTURE),
                                                     pkDirectDraw->GetDirectDraw(), m_pkDevice, m_kCaps, this);
    if (!m_pkTextureManager) return false;

    m_pkRenderState = SgDX7RenderState::Create(m_pkDevice, m_kCaps);
    if (!m_pkRenderState) return false;
    // The render state gets the hardware, stencil and z-buffer facts before ReadCaps and
    // SendInitialStates. Those two must run in that order, since the initial states read flags
    // that ReadCaps sets.
    m_pkRenderState->SetFlag(SgDX7RenderState::FLAG_HARDWARE, pkDesc->m_bHardware);
    m_pkRenderState->SetFlag(SgDX7RenderState::FLAG_STENCIL, (m_uiFlags & FLAG_STENCIL) != 0);
    m_pkRenderState->SetFlag(SgDX7RenderState::FLAG_ZBUFFER, pkFramebuffer->GetZBuffer() != nullptr);
    m_pkRenderState->ReadCaps();
    m_pkRenderState->SendInitialStates();

    // Sets a default camera at the origin looking down +x, with +y up and +z right, a frustum from
    // -1 to 1 with depth 0.1 to 1, and the whole framebuffer as viewport. The texture pipeline
    // does not exist yet, so it first hears of a camera at the next SetCameraData.
    SetCameraData(SgPoint3(0.0f, 0.0f, 0.0f), SgPoint3(1.0f, 0.0f, 0.0f), SgPoint3(0.0f, 1.0f, 0.0f),
                  SgPoint3(0.0f, 0.0f, 1.0f), SgFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 0.1f, 1.0f),
                  SgRect<float>(0.0f, 1.0f, 1.0f, 0.0f));

    m_pkTexturePipeline = SgDX7TexturePipeline::Create(m_pkDevice, m_kCaps, m_pkRenderState, m_pkTextureManager,
                                                       m_pkDefaultTextureFormat, pkDesc->m_bHardware);
    if (!m_pkTexturePipeline) return false;
    // The mode table is built only when multitexturing was not turned off at creation.
    if (!(uiFlags & CREATE_NO_MULTITEXTURE) && !m_pkTexturePipeline->BuildModeTable(true)) return false;

    m_pkLightState = new SgDX7LightState(m_pkDevice, m_kCaps);

    m_uiFlags |= FLAG_LIGHTS_READY;
    if (m_pkTextureManager->IsSquareOnly()) m_uiFlags |= FLAG_SQUARE_TEXTURES;
    // Alpha textures count as supported when any of the three ARGB slots was filled.
    if (m_apkTextureFormats[SgDX7TextureFormat::ARGB1555] || m_apkTextureFormats[SgDX7TextureFormat::ARGB4444] ||
        m_apkTextureFormats[SgDX7TextureFormat::ARGB8888])
        m_uiFlags |= FLAG_ALPHA_TEXTURES;
    m_uiFlags |= FLAG_SET_UP;
    if (bTrueColor) m_uiFlags |= FLAG_TRUE_COLOR;
    if (pkDesc->m_bHardware) m_uiFlags |= FLAG_HARDWARE;
    return true;
}

// Zeroes the three candidates first so any real format beats an empty slot, then lets
// ZBufferFormatCallback fill them.
void SgDX7Renderer::EnumerateZBufferFormats(const SgDX7DeviceDesc* pkDesc) {
    for (DDPIXELFORMAT& rkCandidate : m_akZCandidates) rkCandidate = DDPIXELFORMAT();
    m_pkDirect3D->EnumZBufferFormats(*pkDesc->m_pkDeviceGuid, ZBufferFormatCallback, m_akZCandidates);
}

// Tries the candidates in an order set by the flags. The default is 16-bit, deep, stencil. With
// CREATE_STENCIL, stencil comes first, then deep or 16-bit according to CREATE_ZBUFFER_DEEP. With
// deep alone, the order is deep, stencil, 16-bit. A candidate that cannot be attached is skipped.
// One that attaches but gives no device is dropped before the next try. On success the format is
// read back from the surface actually attached.
bool SgDX7Renderer::SearchZBuffer(const SgDX7DeviceDesc* pkDesc, unsigned int uiFlags) {
    unsigned int auiOrder[3] = {Z_16, Z_DEEP, Z_STENCIL};
    if (uiFlags & CREATE_STENCIL) {
        if (uiFlags & CREATE_ZBUFFER_DEEP) {
            auiOrder[0] = Z_STENCIL, auiOrder[1] = Z_DEEP, auiOrder[2] = Z_16;
        } else {
            auiOrder[0] = Z_STENCIL, auiOrder[1] = Z_16, auiOrder[2] = Z_DEEP;
        }
    } else if (uiFlags & CREATE_ZBUFFER_DEEP) {
        auiOrder[0] = Z_DEEP, auiOrder[1] = Z_STENCIL, auiOrder[2] = Z_16;
    }
    SgDX7Framebuffer* pkFramebuffer = m_pkDefaultFramebuffer;
    for (unsigned int uiCandidate : auiOrder) {
        if (!pkFramebuffer->AttachZBuffer(pkDesc->m_bHardware, m_akZCandidates[uiCandidate])) continue;
        if (FAILED(m_pkDirect3D->CreateDevice(*pkDesc->m_pkDeviceGuid, pkFramebuffer->GetBackBuffer(),
                                              &m_pkDevice)))
            m_pkDevice = nullptr;
        if (m_pkDevice) {
            if (pkFramebuffer->GetZBuffer()) {
                DDSURFACEDESC2 kDesc;
                kDesc.dwSize = sizeof(kDesc);
                if (SUCCEEDED(pkFramebuffer->GetZBuffer()->GetSurfaceDesc(&kDesc)))
                    m_kZBufferFormat = kDesc.ddpfPixelFormat;
            }
            return true;
        }
        // A z-buffer that came with the back buffer cannot be exchanged for another.
        if (!pkFramebuffer->GetBackBuffer() || (pkFramebuffer->GetFlags() & SgDX7Framebuffer::FLAG_FOUND_ZBUFFER))
            return false;
        // Failing to drop the z-buffer ends the search.
        if (!pkFramebuffer->DropZBuffer()) return false;
    }
    return false;
}

// Runs one device enumeration per request in s_akRequests, filling at most one format per slot.
// Each record is owned by m_kSupportedFormats and freed in the destructor. Fails when a query
// fails, when no slot is filled, or when none of the six RGB slots is filled, since PAL8 and the
// DXT slots never become the default.
bool SgDX7Renderer::EnumerateTextureFormats() {
    bool bAny = false;
    for (const FormatRequest& kRequest : s_akRequests) {
        RequestSearch kSearch;
        kSearch.m_pkRequest = &kRequest;
        if (FAILED(m_pkDevice->EnumTextureFormats(TextureFormatCallback, &kSearch))) {
            SgDX7SetLastError("Creation failed:Texture format query failed");
            return false;
        }
        if (!kSearch.m_bFound) continue;
        auto* pkRecord = new SgDX7TextureFormat;
        if (!pkRecord) continue;
        pkRecord->m_kFormat = SgDX7PixelFormatFromDD(kSearch.m_kFound);
        pkRecord->m_uiFormatIndex = kRequest.m_uiSlot;
        m_apkTextureFormats[kRequest.m_uiSlot] = pkRecord;
        m_kSupportedFormats.AddHead(pkRecord);
        bAny = true;
    }
    if (!bAny) return false;
    // Default preference: the 16-bit opaque formats first, then 32-bit opaque, then the alpha
    // formats.
    static const unsigned int s_auiDefaultOrder[] = {SgDX7TextureFormat::RGB565,   SgDX7TextureFormat::RGB555,
                                                     SgDX7TextureFormat::XRGB8888, SgDX7TextureFormat::ARGB4444,
                                                     SgDX7TextureFormat::ARGB1555, SgDX7TextureFormat::ARGB8888};
    for (unsigned int uiSlot : s_auiDefaultOrder) {
        if (m_apkTextureFormats[uiSlot]) {
            m_pkDefaultTextureFormat = m_apkTextureFormats[uiSlot];
            break;
        }
    }
    if (!m_pkDefaultTextureFormat) return false;
    // A 4x4 image in the default format with every byte 0xFF, which in each RGB or ARGB layout
    // sets every channel to its maximum.
    m_spDefaultPixelData = new SgPixelData(4, 4, m_pkDefaultTextureFormat->m_kFormat, 1);
    if (m_spDefaultPixelData && m_spDefaultPixelData->GetPixels())
        std::memset(m_spDefaultPixelData->GetPixels(), 0xFF, m_spDefaultPixelData->GetTotalSize());
    return true;
}

// Compares by SgPixelFormat equality against every slot filled at setup, in the list's order.
bool SgDX7Renderer::IsTextureFormatSupported(const SgPixelFormat& kFormat) const {
    auto kPos = m_kSupportedFormats.GetHeadPos();
    while (kPos) {
        if (m_kSupportedFormats.GetNext(kPos)->m_kFormat == kFormat) return true;
    }
    return false;
}

// Null both for a slot at or past SLOT_COUNT and for one the device had no format for.
const SgDX7TextureFormat* SgDX7Renderer::GetTextureFormat(unsigned int uiSlot) const {
    return uiSlot < SgDX7TextureFormat::SLOT_COUNT ? m_apkTextureFormats[uiSlot] : nullptr;
}

// Tears down in a fixed order: blit and texture data attached to this renderer, then lights,
// pipeline, cached vertex buffers, batch and screen state. Next the texture manager and render
// state are released, then the device, Direct3D and the vertex buffer manager. The default and
// current framebuffer pointers carry no reference of their own; the window map's references are
// released after them, then the default image and the format records.
SgDX7Renderer::~SgDX7Renderer() {
    ReleaseBltData();
    // Find returns this renderer's data on a texture, so data that other renderers attached stays.
    for (SgTexture* pkTexture = SgTexture::GetListHead(); pkTexture; pkTexture = pkTexture->GetListNext()) {
        if (SgDX7TextureData* pkData = SgDX7TextureData::Find(pkTexture, this)) pkTexture->RemoveRendererData(pkData);
    }
    delete m_pkLightState;
    m_pkLightState = nullptr;
    delete m_pkTexturePipeline;
    m_pkTexturePipeline = nullptr;
    ReleaseVertexBufferCache();
    ClearBatch();
    m_spScreenTextureState = nullptr;
    if (m_pkTextureManager) m_pkTextureManager->Release();
    m_pkTextureManager = nullptr;
    if (m_pkRenderState) m_pkRenderState->Release();
    m_pkRenderState = nullptr;
    D3D7SafeRelease(m_pkDevice);
    D3D7SafeRelease(m_pkDirect3D);
    delete m_pkVBManager;
    m_pkVBManager = nullptr;
    m_pkCurrentFramebuffer = nullptr;
    m_pkDefaultFramebuffer = nullptr;
    auto kPos = m_kWindowMap.GetFirstPos();
    while (kPos) {
        HWND hWindow;
        SgDX7Framebuffer* pkFramebuffer;
        m_kWindowMap.GetNext(kPos, hWindow, pkFramebuffer);
        if (pkFramebuffer) pkFramebuffer->Release();
    }
    m_kWindowMap.RemoveAll();
    m_spDefaultPixelData = nullptr;
    auto kFormat = m_kSupportedFormats.GetHeadPos();
    while (kFormat) delete m_kSupportedFormats.GetNext(kFormat);
    m_kSupportedFormats.RemoveAll();
}

// Releases and frees every cached vertex buffer; GetCachedVertexBuffer rebuilds each one on that
// geometry's next draw.
void SgDX7Renderer::ReleaseVertexBufferCache() {
    auto kPos = m_kVertexBuffers.GetFirstPos();
    while (kPos) {
        unsigned long long ullID;
        VBData* pkData;
        m_kVertexBuffers.GetNext(kPos, ullID, pkData);
        if (pkData) {
            D3D7SafeRelease(pkData->m_pkBuffer);
            delete pkData;
        }
    }
    m_kVertexBuffers.RemoveAll();
}

IDirectDrawSurface7* SgDX7Renderer::GetBackBufferSurface() const {
    return m_pkCurrentFramebuffer ? m_pkCurrentFramebuffer->GetBackBuffer() : nullptr;
}

IDirectDraw7* SgDX7Renderer::GetDirectDraw() const {
    // The DirectDraw interface behind the current framebuffer's wrapper; null with no current
    // framebuffer.
    return m_pkCurrentFramebuffer ? m_pkCurrentFramebuffer->GetDirectDraw()->GetDirectDraw() : nullptr;
}

void SgDX7Renderer::SetSphereMapGenerator(bool bWorldSpace) {
    if (m_pkTexturePipeline) m_pkTexturePipeline->SetSphereMapGenerator(bWorldSpace);
}

// The name of the device description the current framebuffer's DirectDraw was made from, or an
// empty string.
const char* SgDX7Renderer::GetDisplayModeValue() const {
    if (!m_pkCurrentFramebuffer) return "";
    const SgDX7DeviceDesc* pkDesc = m_pkCurrentFramebuffer->GetDirectDraw()->GetDeviceDesc();
    return pkDesc ? pkDesc->GetName() : "";
}

unsigned int SgDX7Renderer::GetScreenWidth() const {
    return m_pkCurrentFramebuffer ? m_pkCurrentFramebuffer->GetWidth() : 0;
}

unsigned int SgDX7Renderer::GetScreenHeight() const {
    return m_pkCurrentFramebuffer ? m_pkCurrentFramebuffer->GetHeight() : 0;
}

unsigned int SgDX7Renderer::GetScreenBitDepth() const {
    // Reads the current framebuffer, so while a rendered texture is the target its own depth is
    // reported.
    return m_pkCurrentFramebuffer ? m_pkCurrentFramebuffer->GetFormat().m_kFormat.GetBitsPerPixel() : 0;
}

// ---- Frames.

bool SgDX7Renderer::RecoverLostSurfaces() {
    // Does nothing while the back buffer is not lost. Otherwise it drops the vertex buffer cache
    // and restores the current framebuffer; a failure there ends with false. Every other mapped
    // framebuffer is then restored with its result ignored, and the texture manager is told to
    // restore.
    if (!m_pkCurrentFramebuffer || !m_pkCurrentFramebuffer->GetBackBuffer()) return false;
    if (m_pkCurrentFramebuffer->GetBackBuffer()->IsLost() == DD_OK) return true;
    ReleaseVertexBufferCache();
    if (!m_pkCurrentFramebuffer->RestoreSurfaces()) return false;
    auto kPos = m_kWindowMap.GetFirstPos();
    while (kPos) {
        HWND hWindow;
        SgDX7Framebuffer* pkFramebuffer;
        m_kWindowMap.GetNext(kPos, hWindow, pkFramebuffer);
        if (pkFramebuffer && pkFramebuffer != m_pkCurrentFramebuffer) pkFramebuffer->RestoreSurfaces();
    }
    if (m_pkTextureManager) m_pkTextureManager->Restore();
    return true;
}

// Every per-frame reset runs before BeginScene. The render state forgets its last alpha and fog
// properties, so the frame's first draw sends them, and the manager, lights and pipeline start a
// new frame. Needs InitializeDevice to have succeeded, as none of these pointers is checked. The
// result is the in-scene flag that every Render and Batch call checks.
bool SgDX7Renderer::BeginFrame() {
    if (!RecoverLostSurfaces()) return false;
    m_pkTextureManager->NewFrame();
    m_pkLightState->NewFrame();
    m_pkRenderState->ForgetFrameProperties();
    m_pkTexturePipeline->ForgetEffects();
    if (SUCCEEDED(m_pkDevice->BeginScene())) m_bInScene = true;
    return m_bInScene;
}

bool SgDX7Renderer::EndFrame() {
    // Returns true when no scene is open afterwards, including when none was begun.
    if (m_bInScene && SUCCEEDED(m_pkDevice->EndScene())) m_bInScene = false;
    return !m_bInScene;
}

// The viewport is in fractions of the framebuffer with y measured upward, so top and bottom are
// flipped into rows. On 640x480, a viewport of left 0.25, top 0.75, right 0.75, bottom 0.25 gives
// x 160 to 480 and y 120 to 360. Without a viewport the whole framebuffer is the rectangle.
bool SgDX7Renderer::ClearBuffer(const SgRect<float>* pkViewport, unsigned int uiFlags) {
    if (!m_pkCurrentFramebuffer || !m_pkCurrentFramebuffer->GetBackBuffer()) return false;
    if (m_pkCurrentFramebuffer->GetBackBuffer()->IsLost() != DD_OK && !RecoverLostSurfaces()) return false;
    uint32_t uiClear = 0;
    if (uiFlags & CLEAR_BACKBUFFER) uiClear |= D3DCLEAR_TARGET;
    if (uiFlags & CLEAR_ZBUFFER) uiClear |= D3DCLEAR_ZBUFFER;
    // Stencil is cleared only when the z-buffer has stencil bits.
    if ((uiFlags & CLEAR_STENCIL) && (m_uiFlags & FLAG_STENCIL)) uiClear |= D3DCLEAR_STENCIL;
    const unsigned int uiWidth = m_pkCurrentFramebuffer->GetWidth();
    const unsigned int uiHeight = m_pkCurrentFramebuffer->GetHeight();
    D3DRECT kRect{0, 0, static_cast<int32_t>(uiWidth), static_cast<int32_t>(uiHeight)};
    if (pkViewport) {
        const float fWidth = static_cast<float>(uiWidth);
        const float fHeight = static_cast<float>(uiHeight);
        kRect.x1 = ToPixel(fWidth * pkViewport->m_left);
        kRect.y1 = ToPixel(fHeight * (1.0f - pkViewport->m_top));
        kRect.x2 = ToPixel(fWidth * pkViewport->m_right);
        kRect.y2 = ToPixel(fHeight * (1.0f - pkViewport->m_bottom));
    }
    // The device viewport is widened to the full framebuffer before clearing and stays so until
    // the next SetCameraData. m_kViewport's size is also what RenderScreenTexture lays its
    // rectangles on.
    m_kViewport.dwWidth = uiWidth;
    m_kViewport.dwHeight = uiHeight;
    m_pkDevice->SetViewport(&m_kViewport);
    // No buffer named (stencil asked of a z-buffer without one): nothing to clear.
    if (uiClear) m_pkDevice->Clear(1, &kRect, uiClear, m_uiBackgroundColor, m_fDepthClear, m_uiStencilClear);
    return true;
}

bool SgDX7Renderer::DisplayFrame() {
    const float fCap = 25.0f;
    SgDX7State& rkState = SgDX7State::Get();
    if (!rkState.m_bFrameTimeStored) {
        rkState.m_fLastFrameTime = SgGetElapsedSeconds();
        rkState.m_bFrameTimeStored = true;
    } else {
        // At most 26 presents a second. The wait sleeps until about a millisecond before the
        // present is due, as a sleep may wake a little late, and reads the clock for the rest.
        const float fInterval = 1.0f / (fCap + 1.0f);
        const float fAwake = 0.001f;
        float fNow = SgGetElapsedSeconds();
        while (fNow - rkState.m_fLastFrameTime < fInterval) {
            const float fLeft = fInterval - (fNow - rkState.m_fLastFrameTime);
            Sleep(fLeft > fAwake ? static_cast<uint32_t>((fLeft - fAwake) * 1000.0f) : 0);
            fNow = SgGetElapsedSeconds();
        }
        // The new mark is the time reached rather than the time due, so a late frame is not made
        // up on the next one.
        rkState.m_fLastFrameTime = fNow;
    }
    // Presents through the current framebuffer, which is a rendered texture's target if
    // SetRenderTarget left one current.
    return m_pkCurrentFramebuffer && m_pkCurrentFramebuffer->Display();
}

// Refused while a scene is open. A null target returns to the default framebuffer; a texture
// target needs the rendered data PrepareRenderedTexture made for this renderer. A lost back buffer
// sends the renderer through RecoverLostSurfaces; otherwise the device renders into the new back
// buffer from here.
bool SgDX7Renderer::SetRenderTarget(SgRenderedTexture* pkTarget) {
    if (m_bInScene) return false;
    SgDX7Framebuffer* pkFramebuffer = m_pkDefaultFramebuffer;
    if (pkTarget) {
        SgDX7TextureData* pkData = SgDX7TextureData::Find(pkTarget, this);
        SgDX7RenderedTextureData* pkRendered = pkData ? pkData->AsRenderedData() : nullptr;
        if (!pkRendered) return false;
        pkFramebuffer = pkRendered->GetFramebuffer();
    }
    if (!pkFramebuffer || !pkFramebuffer->GetBackBuffer()) return false;
    m_pkCurrentFramebuffer = pkFramebuffer;
    if (pkFramebuffer->GetBackBuffer()->IsLost() != DD_OK) {
        RecoverLostSurfaces();
    } else {
        m_pkDevice->SetRenderTarget(pkFramebuffer->GetBackBuffer(), 0);
    }
    return true;
}

// Returns at once when this renderer's data is already on the texture. Binary or smooth alpha asks
// for the ARGB8888 slot. Anything else takes RGB565 on screens of 16 bits or fewer and XRGB8888
// above, with no fallback if that slot is empty. The offscreen framebuffer gets a z-buffer in
// m_kZBufferFormat whenever the current one has a z-buffer.
bool SgDX7Renderer::PrepareRenderedTexture(SgRenderedTexture* pkTexture) {
    if (!pkTexture || !m_pkCurrentFramebuffer) return false;
    if (SgDX7TextureData::Find(pkTexture, this)) return true;
    const unsigned int uiAlpha = pkTexture->GetLoadOptions().m_uiAlphaFormat;
    unsigned int uiSlot = SgDX7TextureFormat::ARGB8888;
    if (uiAlpha != SgTexture::ALPHA_BINARY && uiAlpha != SgTexture::ALPHA_SMOOTH) {
        uiSlot = GetScreenBitDepth() <= 16 ? SgDX7TextureFormat::RGB565 : SgDX7TextureFormat::XRGB8888;
    }
    const SgDX7TextureFormat* pkFormat = m_apkTextureFormats[uiSlot];
    if (!pkFormat) return false;
    SgDX7DirectDraw* pkDirectDraw = m_pkCurrentFramebuffer->GetDirectDraw();
    const bool bHardware = pkDirectDraw->GetDeviceDesc() && pkDirectDraw->GetDeviceDesc()->m_bHardware;
    auto* pkFramebuffer = new SgDX7Framebuffer(pkDirectDraw);
    if (!pkFramebuffer) return false;
    if (!pkFramebuffer->CreateOffscreen(pkTexture->GetWidth(), pkTexture->GetHeight(), bHardware,
                                        pkFormat->m_kFormat) ||
        (m_pkCurrentFramebuffer->GetZBuffer() && !pkFramebuffer->AttachZBuffer(bHardware, m_kZBufferFormat))) {
        pkFramebuffer->Release();
        return false;
    }
    pkTexture->AddRendererData(new SgDX7RenderedTextureData(pkTexture, this, pkFramebuffer));
    // Drops this function's reference; the texture data took its own in its constructor and
    // releases it when destroyed.
    pkFramebuffer->Release();
    return true;
}

// ---- Clear values, fog, mirroring and depth.

void SgDX7Renderer::SetBackgroundColor(const SgColor& kColor) {
    // Packed as 0x00RRGGBB: (1, 0.5, 0) gives 0x00FF7F00.
    m_uiBackgroundColor = (ColorChannel(kColor.r) << 16) | (ColorChannel(kColor.g) << 8) | ColorChannel(kColor.b);
}

void SgDX7Renderer::SetMaxFogValue(float fValue) {
    // Clamped the same way as the render state's own copy, which receives the same value.
    if (!(fValue > 0.0f)) fValue = 0.00001f;
    m_fMaxFogValue = fValue;
    if (m_pkRenderState) m_pkRenderState->SetMaxFogValue(fValue);
}

// Mirroring reaches the projection only at the next SetCameraData and the cull mode at the next
// ApplyProperties.
bool SgDX7Renderer::SetStateOption(bool bOption) {
    m_bMirrored = bOption;
    if (m_pkRenderState) m_pkRenderState->SetMirrored(bOption);
    return true;
}

// W-buffering is sent only when asked for and the render state's caps allow it; otherwise plain
// z-buffering is sent. The result is false only when w-buffering was asked for and the renderer's
// own FLAG_WBUFFER is clear.
bool SgDX7Renderer::UseWBuffer(bool bWBuffer) {
    const bool bPossible = m_pkRenderState && (m_pkRenderState->GetFlags() & SgDX7RenderState::FLAG_WBUFFER);
    if (m_pkDevice) m_pkDevice->SetRenderState(D3DRENDERSTATE_ZENABLE, bWBuffer && bPossible ? D3DZB_USEW : D3DZB_TRUE);
    return !bWBuffer || (m_uiFlags & FLAG_WBUFFER);
}

// ---- Texture memory.

bool SgDX7Renderer::GetTextureMemory(unsigned int& ruiTotal, unsigned int& ruiAvailable) {
    ruiTotal = ruiAvailable = 0;
    IDirectDraw7* pkDirectDraw = GetDirectDraw();
    DDSCAPS2 kCaps;
    kCaps.dwCaps = DDSCAPS_TEXTURE;
    uint32_t uiTotal = 0;
    uint32_t uiFree = 0;
    if (!pkDirectDraw || FAILED(pkDirectDraw->GetAvailableVidMem(&kCaps, &uiTotal, &uiFree))) return false;
    ruiTotal = uiTotal;
    ruiAvailable = uiFree;
    return true;
}

bool SgDX7Renderer::GetTextureStatistics(unsigned int& ruiFirst, unsigned int& ruiSecond, unsigned int& ruiThird,
                                         unsigned int& ruiFourth, unsigned int& ruiFifth, unsigned int& ruiSixth) {
    // Sums the four counts of pool 0 and, when the manager keeps separate memories, of pool 1; the
    // fifth and sixth outputs stay 0. Pool counts 3, 1, 0, 2 and 4, 0, 1, 1 give 7, 1, 1, 3.
    ruiFirst = ruiSecond = ruiThird = ruiFourth = ruiFifth = ruiSixth = 0;
    if (!m_pkTextureManager) return true;
    m_pkTextureManager->GetPoolCounts(0, ruiFirst, ruiSecond, ruiThird, ruiFourth);
    if (m_pkTextureManager->HasSeparateMemories()) {
        unsigned int auiSecondPool[4];
        m_pkTextureManager->GetPoolCounts(1, auiSecondPool[0], auiSecondPool[1], auiSecondPool[2], auiSecondPool[3]);
        ruiFirst += auiSecondPool[0];
        ruiSecond += auiSecondPool[1];
        ruiThird += auiSecondPool[2];
        ruiFourth += auiSecondPool[3];
    }
    return true;
}

int SgDX7Renderer::GetTextureManagerFlags() const {
    return m_pkTextureManager ? static_cast<int>(m_pkTextureManager->GetStatisticsFlags()) : 0;
}

void SgDX7Renderer::SetTextureBudget(unsigned int uiBudget) {
    if (m_pkTextureManager) m_pkTextureManager->SetSkipLevels(uiBudget);
}

unsigned int SgDX7Renderer::GetTextureBudget() const {
    return m_pkTextureManager ? m_pkTextureManager->GetSkipLevels() : 0;
}

// Any nonzero uiSecond becomes true, and uiFirst is passed on as an int.
bool SgDX7Renderer::PrecacheTexture(SgTexture* pkTexture, unsigned int uiFirst, unsigned int uiSecond) {
    return m_pkTextureManager &&
           m_pkTextureManager->PrecacheTexture(pkTexture, static_cast<int>(uiFirst), uiSecond != 0);
}

void SgDX7Renderer::PurgeAllTextures(bool bPurgeLocked) {
    if (m_pkTextureManager) m_pkTextureManager->PurgeTextures(nullptr, bPurgeLocked, -1);
}

void SgDX7Renderer::PurgeTexture(SgTexture* pkTexture) {
    if (m_pkTextureManager) m_pkTextureManager->PurgeTextures(pkTexture, false, -1);
}

// ---- States asked of the renderer.

unsigned int SgDX7Renderer::CheckRenderStates(SgPropertyState* pkProperties, SgDynamicEffectState* pkEffects) {
    // The union of the pipeline's bits and the render state's UNSUPPORTED_... bits; 0 means the
    // device can draw the state as given.
    unsigned int uiBits = m_pkTexturePipeline ? m_pkTexturePipeline->QueryUnsupported(pkProperties, pkEffects) : 0;
    if (m_pkRenderState) uiBits |= m_pkRenderState->ValidateProperties(pkProperties);
    return uiBits;
}


// Accepts and ignores the cull plane mask.
void SgDX7Renderer::SetCullPlaneMask(unsigned int, unsigned int, unsigned int, unsigned int) {}

// ---- Camera and model transforms.

void SgDX7Renderer::SetCameraData(const SgPoint3& kLocation, const SgPoint3& kDirection, const SgPoint3& kUp,
                                  const SgPoint3& kRight, const SgFrustum& kFrustum, const SgRect<float>& kViewport) {
    // The view matrix has right, up and direction as its columns and the negated projection of the
    // location on each as its last row. A camera at (0, 0, 5) with direction (0, 0, 1), up (0, 1,
    // 0) and right (1, 0, 0) gets the row (0, 0, -5), so the point (0, 0, 10) lies 5 ahead.
    D3DMATRIX kView;
    const SgPoint3* apkAxes[3] = {&kRight, &kUp, &kDirection};
    for (int iAxis = 0; iAxis < 3; ++iAxis) {
        kView.m[0][iAxis] = apkAxes[iAxis]->x;
        kView.m[1][iAxis] = apkAxes[iAxis]->y;
        kView.m[2][iAxis] = apkAxes[iAxis]->z;
        kView.m[3][iAxis] = -kLocation.Dot(*apkAxes[iAxis]);
    }
    kView.m[3][3] = 1.0f;
    m_pkDevice->SetTransform(D3DTRANSFORMSTATE_VIEW, &kView);
    // The model-space billboard axes restart as the camera's world axes; SetModelTransform carries
    // them into each model's space.
    m_kWorldRight = m_kModelRight = kRight;
    m_kWorldUp = m_kModelUp = kUp;
    if (m_pkTexturePipeline) {
        SgMatrix3 kRotation;
        kRotation.SetCols(kRight, kUp, kDirection);
        m_pkTexturePipeline->SetCamera(kRotation, kLocation);
    }
    const float fNear = kFrustum.m_fNear;
    const float fFar = kFrustum.m_fFar;
    // Kept for the depth values of RenderScreenPolygon.
    m_fNearPlane = fNear;
    m_fDepthRange = fFar - fNear;

    const float fWidth = kFrustum.m_fRight - kFrustum.m_fLeft;
    const float fHeight = kFrustum.m_fTop - kFrustum.m_fBottom;
    D3DMATRIX kProjection;
    // Mirroring flips x and with it the sense of every triangle (the cull table swaps too).
    kProjection.m[0][0] = (m_bMirrored ? -2.0f : 2.0f) / fWidth;
    kProjection.m[1][1] = 2.0f / fHeight;
    const float fOffsetX = (kFrustum.m_fRight + kFrustum.m_fLeft) / fWidth;
    kProjection.m[2][0] = m_bMirrored ? fOffsetX : -fOffsetX;
    kProjection.m[2][1] = -(kFrustum.m_fTop + kFrustum.m_fBottom) / fHeight;
    // Depth maps near to 0 and far to 1. With near 1 and far 101, m[2][2] = 1.01 and m[3][2] =
    // -1.01. Then z = 1 gives (1.01 - 1.01) / 1 = 0, and z = 101 gives (101 x 1.01 - 1.01) / 101 =
    // 1.
    kProjection.m[2][2] = fFar / (fFar - fNear);
    kProjection.m[2][3] = 1.0f;
    kProjection.m[3][2] = -fFar * fNear / (fFar - fNear);
    m_pkDevice->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &kProjection);
    // Screen-space drawing shares this depth mapping.
    m_kScreenProjection.m[2][2] = kProjection.m[2][2];
    m_kScreenProjection.m[3][2] = kProjection.m[3][2];

    // The viewport comes in fractions with y measured upward. On 640x480 the full viewport (left
    // 0, top 1, right 1, bottom 0) gives x 0, y 0, width 640 and height 480. Without a current
    // framebuffer the device viewport is left as it was.
    if (m_pkCurrentFramebuffer) {
        const float fW = static_cast<float>(m_pkCurrentFramebuffer->GetWidth());
        const float fH = static_cast<float>(m_pkCurrentFramebuffer->GetHeight());
        D3DVIEWPORT7 kPort;
        kPort.dwX = static_cast<uint32_t>(ToPixel(fW * kViewport.m_left));
        kPort.dwY = static_cast<uint32_t>(ToPixel(fH * (1.0f - kViewport.m_top)));
        kPort.dwWidth = static_cast<uint32_t>(ToPixel(fW * (kViewport.m_right - kViewport.m_left)));
        kPort.dwHeight = static_cast<uint32_t>(ToPixel(fH * (kViewport.m_top - kViewport.m_bottom)));
        kPort.dvMinZ = 0.0f;
        kPort.dvMaxZ = 1.0f;
        m_pkDevice->SetViewport(&kPort);
    }
    if (m_pkRenderState) m_pkRenderState->SetCameraRange(fNear, fFar);
}

// Builds the world matrix for row vectors: each of the first three rows holds a column of the
// rotation times the uniform scale, and the last row holds the translation.
void SgDX7Renderer::SetModelTransform(const SgTransform& kWorld) {
    const SgMatrix3& kRotate = kWorld.m_Rotate;
    const float fScale = kWorld.m_fScale;
    D3DMATRIX kMatrix;
    for (unsigned int uiRow = 0; uiRow < 3; ++uiRow) {
        for (unsigned int uiCol = 0; uiCol < 3; ++uiCol) kMatrix.m[uiRow][uiCol] = kRotate.GetEntry(uiCol, uiRow) * fScale;
    }
    kMatrix.m[3][0] = kWorld.m_Translate.x;
    kMatrix.m[3][1] = kWorld.m_Translate.y;
    kMatrix.m[3][2] = kWorld.m_Translate.z;
    kMatrix.m[3][3] = 1.0f;
    m_pkDevice->SetTransform(D3DTRANSFORMSTATE_WORLD, &kMatrix);
    // Lighting needs unit normals, which a scaled transform no longer gives.
    m_pkRenderState->SetNormalizeNormals(fScale < 0.99f || fScale > 1.01f);
    // The camera's right and up, carried into this model's space through the transposed rotation,
    // for DrawBillboards' corners.
    m_kModelRight = fScale * kRotate.TransposeTimes(m_kWorldRight);
    m_kModelUp = fScale * kRotate.TransposeTimes(m_kWorldUp);
}

// ---- The common draw path.

void SgDX7Renderer::PrepareDraw(SgPropertyState* pkProperties, SgDynamicEffectState* pkEffects, bool bNormals,
                                unsigned int uiTextureSets) {
    // Render states go first, then the pipeline plans the passes for this shape's normals and
    // texture sets, then the lights receive the effects and the texturing and vertex colour
    // properties. The draw loops call ApplyNextPass only after this.
    m_pkRenderState->ApplyProperties(pkProperties);
    m_pkTexturePipeline->PlanPasses(pkProperties, pkEffects, bNormals, uiTextureSets);
    m_pkLightState->SetState(pkEffects, pkProperties ? pkProperties->GetTexturing() : nullptr,
                             pkProperties ? pkProperties->GetVertexColor() : nullptr);
}

// Cached per geometry ID. An unchanged, unskinned geometry reuses its buffer as it is. A changed
// or skinned one is refilled into the cached buffer, and if a different buffer comes back it
// replaces the old one, which is released. New geometry gets a fresh entry. The changed flags are
// cleared on every refill, so the next unchanged draw takes the fast path.
IDirect3DVertexBuffer7* SgDX7Renderer::GetCachedVertexBuffer(SgGeometryData* pkData, SgSkinInstance* pkSkin) {
    VBData* pkEntry = nullptr;
    if (m_kVertexBuffers.GetAt(pkData->GetID(), pkEntry) && pkEntry) {
        if (pkData->GetChangedFlags() == 0 && !pkSkin) return pkEntry->m_pkBuffer;
        IDirect3DVertexBuffer7* pkBuffer =
            m_pkVBManager->SetupGeometryBuffer(pkData, pkEntry->m_pkBuffer, pkSkin, pkData->GetChangedFlags() != 0);
        if (pkBuffer != pkEntry->m_pkBuffer) {
            D3D7SafeRelease(pkEntry->m_pkBuffer);
            pkEntry->m_pkBuffer = pkBuffer;
        }
        pkData->ClearChangedFlags();
        return pkBuffer;
    }
    pkEntry = new VBData;
    if (!pkEntry) return nullptr;
    pkEntry->m_pkBuffer = m_pkVBManager->SetupGeometryBuffer(pkData, nullptr, pkSkin, true);
    m_kVertexBuffers.SetAt(pkData->GetID(), pkEntry);
    pkData->ClearChangedFlags();
    return pkEntry->m_pkBuffer;
}

// With pkReady, the caller's buffer, texture sets and normals are used and pkData may be null;
// otherwise the counts come from pkData and the buffer from the cache. Texture sets are capped at
// MAX_TEXTURE_SETS. ApplyNextPass sets up a pass and reports whether another follows, so once a
// buffer exists the primitive is drawn at least once.
void SgDX7Renderer::DrawPrimitive(D3DPRIMITIVETYPE eType, unsigned int uiVertices, const uint16_t* pusIndices,
                                  unsigned int uiIndices, SgGeometryData* pkData, SgSkinInstance* pkSkin,
                                  IDirect3DVertexBuffer7* pkReady, unsigned int uiTextureSets, bool bNormals) {
    if (uiVertices == 0) return;
    if (!pkReady) {
        if (!pkData) return;
        uiTextureSets = pkData->GetTextureSets();
        bNormals = pkData->GetNormals() != nullptr;
    }
    if (uiTextureSets > SgDX7VBManager::MAX_TEXTURE_SETS) uiTextureSets = SgDX7VBManager::MAX_TEXTURE_SETS;
    PrepareDraw(GetCurrentPropertyState(), GetCurrentEffectState(), bNormals, uiTextureSets);
    IDirect3DVertexBuffer7* pkBuffer = pkReady ? pkReady : GetCachedVertexBuffer(pkData, pkSkin);
    if (!pkBuffer) return;
    bool bMore;
    do {
        bMore = m_pkTexturePipeline->ApplyNextPass();
        if (pusIndices) {
            m_pkDevice->DrawIndexedPrimitiveVB(eType, pkBuffer, 0, uiVertices, pusIndices, uiIndices, 0);
        } else {
            m_pkDevice->DrawPrimitiveVB(eType, pkBuffer, 0, uiVertices, 0);
        }
    } while (bMore);
}

// Strips lie end to end in one index list and each is drawn with its own call, so lengths 4 and 3
// draw indices 0 to 3, then 4 to 6. The whole list is walked again for every pass.
void SgDX7Renderer::DrawStrips(SgTriStripsData* pkData, SgSkinInstance* pkSkin) {
    const unsigned int uiVertices = pkData->GetActiveVertexCount();
    const unsigned int uiStrips = pkData->GetStripCount();
    const unsigned short* pusLengths = pkData->GetStripLengths();
    const unsigned short* pusIndices = pkData->GetStripLists();
    if (uiVertices == 0 || !uiStrips || !pusLengths || !pusIndices) return;
    unsigned int uiSets = pkData->GetTextureSets();
    if (uiSets > SgDX7VBManager::MAX_TEXTURE_SETS) uiSets = SgDX7VBManager::MAX_TEXTURE_SETS;
    PrepareDraw(GetCurrentPropertyState(), GetCurrentEffectState(), pkData->GetNormals() != nullptr, uiSets);
    IDirect3DVertexBuffer7* pkBuffer = GetCachedVertexBuffer(pkData, pkSkin);
    if (!pkBuffer) return;
    bool bMore;
    do {
        bMore = m_pkTexturePipeline->ApplyNextPass();
        const unsigned short* pusStrip = pusIndices;
        for (unsigned int uiStrip = 0; uiStrip < uiStrips; ++uiStrip) {
            m_pkDevice->DrawIndexedPrimitiveVB(D3DPT_TRIANGLESTRIP, pkBuffer, 0, uiVertices, pusStrip,
                                               pusLengths[uiStrip], 0);
            pusStrip += pusLengths[uiStrip];
        }
    } while (bMore);
}

// ---- Geometry.

void SgDX7Renderer::RenderTriShape(SgTriShapeData* pkData, SgSkinInstance* pkSkin, const SgTransform& kWorld,
                                   const SgBound&) {
    // Draws only inside a scene, and only when there is an index list and at least one active
    // triangle.
    if (!m_bInScene || !pkData || !pkData->GetTriList() || !pkData->GetActiveTriangleCount()) return;
    SetModelTransform(kWorld);
    DrawPrimitive(D3DPT_TRIANGLELIST, pkData->GetActiveVertexCount(), pkData->GetTriList(), pkData->GetIndexCount(),
                  pkData, pkSkin, nullptr, 0, false);
}

void SgDX7Renderer::RenderTriangles(SgTrianglesData* pkData, const SgTransform& kWorld, const SgBound&) {
    if (!m_bInScene || !pkData) return;
    SetModelTransform(kWorld);
    // Unindexed, with three vertices per active triangle, so 10 triangles draw 30 vertices.
    DrawPrimitive(D3DPT_TRIANGLELIST, 3u * pkData->GetActiveTriangleCount(), nullptr, 0, pkData, nullptr, nullptr, 0,
                  false);
}

void SgDX7Renderer::RenderTriStrip(SgTriStripData* pkData, const SgTransform& kWorld, const SgBound&) {
    if (!m_bInScene || !pkData) return;
    SetModelTransform(kWorld);
    DrawPrimitive(D3DPT_TRIANGLESTRIP, pkData->GetActiveVertexCount(), nullptr, 0, pkData, nullptr, nullptr, 0, false);
}

void SgDX7Renderer::RenderTriStrips(SgTriStripsData* pkData, SgSkinInstance* pkSkin, const SgTransform& kWorld,
                                    const SgBound&) {
    if (!m_bInScene || !pkData || !pkData->GetStripLists() || !pkData->GetStripCount()) return;
    SetModelTransform(kWorld);
    DrawStrips(pkData, pkSkin);
}

void SgDX7Renderer::RenderLines(SgLinesData* pkData, const SgTransform& kWorld, const SgBound&) {
    if (!m_bInScene || !pkData || !pkData->GetActiveVertexCount()) return;
    const unsigned int uiSegments = pkData->GetSegmentCount();
    if (!uiSegments) return;
    // The line index buffer comes from the vertex buffer manager, sized at two indices per vertex,
    // and GetSegments fills it with two indices per segment.
    uint16_t* pusIndices = m_pkVBManager->GetLineIndices(2u * pkData->GetVertexCount());
    pkData->GetSegments(pusIndices);
    SetModelTransform(kWorld);
    DrawPrimitive(D3DPT_LINELIST, pkData->GetActiveVertexCount(), pusIndices, 2 * uiSegments, pkData, nullptr, nullptr,
                  0, false);
}

// Particle data is never made in this system; billboards are drawn through DrawBillboards.
void SgDX7Renderer::RenderParticles(SgParticlesData*, const SgTransform&, const SgBound&) {}

// Draws squares around each position, spanned by the model-space camera axes. ApplyNextPass is
// called once, so only the first planned pass is drawn. A given normal is shared by all four
// corners of a billboard, and a missing colour becomes opaque white. Vertices are written in the
// FVF's order: position, optional normal, diffuse colour, one UV pair.
void SgDX7Renderer::DrawBillboards(unsigned int uiCount, const SgPoint3* pkPositions, const SgPoint3* pkNormals,
                                   const SgColorA* pkColors, const float* pfSizes, float fScale,
                                   const SgTransform& kWorld) {
    if (!m_bInScene || !uiCount || !pkPositions || !pfSizes) return;
    SetModelTransform(kWorld);
    PrepareDraw(GetCurrentPropertyState(), GetCurrentEffectState(), pkNormals != nullptr, 1);
    m_pkTexturePipeline->ApplyNextPass();
    const uint16_t* pusIndices = m_pkVBManager->GetQuadIndices(uiCount);
    const uint32_t uiFVF = pkNormals ? D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1
                                     : D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
    IDirect3DVertexBuffer7* pkBuffer = m_pkVBManager->GetVertexBuffer(uiFVF, 4 * uiCount);
    void* pvVertices = nullptr;
    if (!pusIndices || !pkBuffer ||
        FAILED(pkBuffer->Lock(DDLOCK_WRITEONLY | DDLOCK_DISCARDCONTENTS, &pvVertices, nullptr)) || !pvVertices)
        return;
    // With R and U the model-space right and up and s the scaled size, the corners go bottom-left
    // P - s(R+U), bottom-right P - s(U-R), top-right P + s(R+U) and top-left P + s(U-R), with UVs
    // (0,1), (1,1), (1,0) and (0,0).
    const SgPoint3 kSum = m_kModelRight + m_kModelUp;
    const SgPoint3 kDifference = m_kModelUp - m_kModelRight;
    auto* pucVertex = static_cast<uint8_t*>(pvVertices);
    auto fnPut = [&pucVertex](const void* pvValue, size_t uiSize) {
        std::memcpy(pucVertex, pvValue, uiSize);
        pucVertex += uiSize;
    };
    for (unsigned int i = 0; i < uiCount; ++i) {
        const float fSize = fScale * pfSizes[i];
        const SgPoint3& kP = pkPositions[i];
        const struct {
            SgPoint3 m_kPosition;
            float m_afUV[2];
        } akCorners[4] = {{kP - fSize * kSum, {0.0f, 1.0f}},
                          {kP - fSize * kDifference, {1.0f, 1.0f}},
                          {kP + fSize * kSum, {1.0f, 0.0f}},
                          {kP + fSize * kDifference, {0.0f, 0.0f}}};
        const uint32_t uiColor = pkColors ? SgDX7VBManager::ToARGB(pkColors[i]) : 0xFFFFFFFFu;
        for (const auto& kCorner : akCorners) {
            fnPut(&kCorner.m_kPosition, sizeof(SgPoint3));
            if (pkNormals) fnPut(&pkNormals[i], sizeof(SgPoint3));
            fnPut(&uiColor, sizeof(uiColor));
            fnPut(kCorner.m_afUV, sizeof(kCorner.m_afUV));
        }
    }
    pkBuffer->Unlock();
    // Four vertices and six indices per billboard, the indices from the manager's quad index list.
    m_pkDevice->DrawIndexedPrimitiveVB(D3DPT_TRIANGLELIST, pkBuffer, 0, 4 * uiCount, pusIndices, 6 * uiCount, 0);
}

// ---- Screen drawing.

void SgDX7Renderer::BeginScreenSpace(D3DMATRIX& rkView, D3DMATRIX& rkProjection) {
    // Saves the device's view and projection into the caller's matrices, then switches to identity
    // view and world and the screen projection; each call is paired with EndScreenSpace.
    m_pkDevice->GetTransform(D3DTRANSFORMSTATE_VIEW, &rkView);
    m_pkDevice->GetTransform(D3DTRANSFORMSTATE_PROJECTION, &rkProjection);
    m_pkDevice->SetTransform(D3DTRANSFORMSTATE_VIEW, &m_kIdentityView);
    m_pkDevice->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &m_kScreenProjection);
    m_pkDevice->SetTransform(D3DTRANSFORMSTATE_WORLD, &m_kIdentityWorld);
}

// The world transform stays the identity.
void SgDX7Renderer::EndScreenSpace(const D3DMATRIX& kView, const D3DMATRIX& kProjection) {
    m_pkDevice->SetTransform(D3DTRANSFORMSTATE_VIEW, &kView);
    m_pkDevice->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &kProjection);
}

// Drawn as a fan in screen space with the current property state. The buffer's depths come from
// the near plane and depth range of the last SetCameraData. One texture set is used when the
// polygon has texture coordinates, none otherwise.
void SgDX7Renderer::RenderScreenPolygon(SgScreenPolygon* pkPolygon) {
    if (!m_bInScene || !pkPolygon || !pkPolygon->GetVertexCount()) return;
    D3DMATRIX kView;
    D3DMATRIX kProjection;
    BeginScreenSpace(kView, kProjection);
    IDirect3DVertexBuffer7* pkBuffer = m_pkVBManager->FillScreenPolygonBuffer(
        pkPolygon->GetVertexCount(), pkPolygon->GetVertices(), pkPolygon->GetTextures(), pkPolygon->GetColors(),
        m_fNearPlane, m_fDepthRange);
    if (pkBuffer) {
        DrawPrimitive(D3DPT_TRIANGLEFAN, pkPolygon->GetVertexCount(), nullptr, 0, nullptr, nullptr, pkBuffer,
                      pkPolygon->GetTextures() ? 1 : 0, false);
    }
    EndScreenSpace(kView, kProjection);
}

// Draws the texture's rectangles in screen space with a property state of its own and no dynamic
// effects, and restores the caller's property and effect states afterwards. The shared state is
// built once and kept; only its texturing property is replaced between calls.
void SgDX7Renderer::RenderScreenTexture(SgScreenTexture* pkTexture) {
    if (!m_bInScene || !pkTexture || !pkTexture->GetNumScreenRects()) return;
    SgPointer<SgPropertyState> spSavedProperties = GetCurrentPropertyState();
    SgPointer<SgDynamicEffectState> spSavedEffects = GetCurrentEffectState();
    SetCurrentEffectState(nullptr);
    if (!m_spScreenTextureState) {
        m_spScreenTextureState = new SgPropertyState;
        // Vertex colours, unlit, blended over the scene without touching the depth buffer.
        auto* pkVertexColor = new SgVertexColorProperty;
        pkVertexColor->SetSourceMode(SgVertexColorProperty::SOURCE_EMISSIVE);
        pkVertexColor->SetLightingMode(SgVertexColorProperty::LIGHTING_E);
        m_spScreenTextureState->SetProperty(pkVertexColor);
        auto* pkAlpha = new SgAlphaProperty;
        pkAlpha->SetAlphaBlending(true);
        pkAlpha->SetSrcBlendMode(SgAlphaProperty::ALPHA_SRCALPHA);
        pkAlpha->SetDestBlendMode(SgAlphaProperty::ALPHA_INVSRCALPHA);
        pkAlpha->SetAlphaTesting(false);
        m_spScreenTextureState->SetProperty(pkAlpha);
        auto* pkZBuffer = new SgZBufferProperty;
        pkZBuffer->SetZBufferTest(false);
        pkZBuffer->SetZBufferWrite(false);
        pkZBuffer->SetTestFunction(SgZBufferProperty::TEST_LESSEQUAL);
        m_spScreenTextureState->SetProperty(pkZBuffer);
    }
    if (pkTexture->GetTexturingProperty()) m_spScreenTextureState->SetProperty(pkTexture->GetTexturingProperty());
    SetCurrentPropertyState(m_spScreenTextureState);
    D3DMATRIX kView;
    D3DMATRIX kProjection;
    BeginScreenSpace(kView, kProjection);
    const unsigned int uiRects = pkTexture->GetNumScreenRects();
    // Rectangles are laid out on m_kViewport's size, which ClearBuffer sets to the framebuffer's.
    IDirect3DVertexBuffer7* pkBuffer =
        m_pkVBManager->BuildScreenTextureBuffer(pkTexture, m_kViewport.dwWidth, m_kViewport.dwHeight);
    if (pkBuffer) {
        std::vector<uint16_t> kIndices(6 * static_cast<size_t>(uiRects));
        for (unsigned int uiRect = 0; uiRect < uiRects; ++uiRect) {
            // Rectangle i owns vertices 4i to 4i+3 and draws triangles (0, 1, 2) and (2, 1, 3) of
            // them: rectangle 1 gives 4, 5, 6, 6, 5, 7.
            const uint16_t usFirst = static_cast<uint16_t>(4 * uiRect);
            const uint16_t ausQuad[6] = {usFirst,
                                         static_cast<uint16_t>(usFirst + 1),
                                         static_cast<uint16_t>(usFirst + 2),
                                         static_cast<uint16_t>(usFirst + 2),
                                         static_cast<uint16_t>(usFirst + 1),
                                         static_cast<uint16_t>(usFirst + 3)};
            std::memcpy(&kIndices[6 * static_cast<size_t>(uiRect)], ausQuad, sizeof(ausQuad));
        }
        DrawPrimitive(D3DPT_TRIANGLELIST, 4 * uiRects, kIndices.data(), 6 * uiRects, nullptr, nullptr, pkBuffer, 1,
                      false);
    }
    EndScreenSpace(kView, kProjection);
    SetCurrentPropertyState(spSavedProperties);
    SetCurrentEffectState(spSavedEffects);
}

// ---- Batching.

void SgDX7Renderer::SetBatchState(SgPropertyState* pkProperties, SgDynamicEffectState* pkEffects) {
    // A null state falls back, at flush time, to whatever property or effect state is current
    // then.
    m_pkBatchProperties = pkProperties;
    m_pkBatchEffects = pkEffects;
}

// Keeps pointers to the geometry and its index and length arrays, not copies, so they must stay
// valid until FlushBatch or ClearBatch. PurgeGeometryData drops the entries of geometry that goes.
// Vertex and index counts are read now. An entry the list refuses is freed.
void SgDX7Renderer::QueueBatch(SgTriBasedGeomData* pkData, SgSkinInstance* pkSkin, const SgTransform& kWorld,
                               D3DPRIMITIVETYPE eType, unsigned int uiTriangles, unsigned int uiLists,
                               const unsigned short* pusLengths, const unsigned short* pusIndices) {
    auto* pkEntry = new BatchEntry;
    if (!pkEntry) return;
    pkEntry->m_pkData = pkData;
    pkEntry->m_pkSkin = pkSkin;
    pkEntry->m_kTransform = kWorld;
    pkEntry->m_uiVertices = pkData->GetActiveVertexCount();
    pkEntry->m_eType = eType;
    pkEntry->m_uiTriangles = uiTriangles;
    pkEntry->m_uiLists = uiLists;
    pkEntry->m_pusLengths = pusLengths;
    pkEntry->m_pusIndices = pusIndices;
    pkEntry->m_uiIndices = pkData->GetIndexCount();
    if (!m_kBatch.AddTail(pkEntry)) delete pkEntry;
}

void SgDX7Renderer::BatchTriShape(SgTriShapeData* pkData, SgSkinInstance* pkSkin, const SgTransform& kWorld,
                                  const SgBound&) {
    if (!m_bInScene || !pkData || !pkData->GetTriList() || !pkData->GetActiveTriangleCount()) return;
    // A triangle list is one list without lengths, which FlushBatch draws with the geometry's
    // whole index count.
    QueueBatch(pkData, pkSkin, kWorld, D3DPT_TRIANGLELIST, pkData->GetActiveTriangleCount(), 1, nullptr,
               pkData->GetTriList());
}

void SgDX7Renderer::BatchTriStrips(SgTriStripsData* pkData, SgSkinInstance* pkSkin, const SgTransform& kWorld,
                                   const SgBound&) {
    if (!m_bInScene || !pkData || !pkData->GetStripLists() || !pkData->GetStripCount() || !pkData->GetStripLengths())
        return;
    // One list per strip, each as long as its entry in the lengths array.
    QueueBatch(pkData, pkSkin, kWorld, D3DPT_TRIANGLESTRIP, pkData->GetTriangleCount(), pkData->GetStripCount(),
               pkData->GetStripLengths(), pkData->GetStripLists());
}

// Frees every entry and forgets the batch states, so the next batch draws with the current states
// unless SetBatchState runs again.
void SgDX7Renderer::ClearBatch() {
    auto kPos = m_kBatch.GetHeadPos();
    while (kPos) delete m_kBatch.GetNext(kPos);
    m_kBatch.RemoveAll();
    m_pkBatchProperties = nullptr;
    m_pkBatchEffects = nullptr;
}

// Draws the whole queue after a single PrepareDraw, so every entry shares the states and the first
// entry's texture sets and normals. All vertex buffers are fetched before the passes begin. Then,
// for each pass, every entry sets its transform and draws its lists in queue order, so two passes
// over three shapes make six transform changes. The queue is cleared at the end.
void SgDX7Renderer::FlushBatch() {
    if (m_kBatch.IsEmpty()) return;
    SgPropertyState* pkProperties = m_pkBatchProperties ? m_pkBatchProperties : GetCurrentPropertyState();
    SgDynamicEffectState* pkEffects = m_pkBatchEffects ? m_pkBatchEffects : GetCurrentEffectState();
    const BatchEntry* pkFirst = m_kBatch.GetHeadPos()->m_item;
    unsigned int uiSets = pkFirst->m_pkData->GetTextureSets();
    if (uiSets > SgDX7VBManager::MAX_TEXTURE_SETS) uiSets = SgDX7VBManager::MAX_TEXTURE_SETS;
    PrepareDraw(pkProperties, pkEffects, pkFirst->m_pkData->GetNormals() != nullptr, uiSets);
    // Buffers are had once for the whole batch; a shape whose buffer cannot be built is skipped.
    auto kPos = m_kBatch.GetHeadPos();
    while (kPos) {
        BatchEntry* pkEntry = m_kBatch.GetNext(kPos);
        pkEntry->m_pkBuffer =
            pkEntry->m_uiVertices ? GetCachedVertexBuffer(pkEntry->m_pkData, pkEntry->m_pkSkin) : nullptr;
    }
    bool bMore;
    do {
        bMore = m_pkTexturePipeline->ApplyNextPass();
        kPos = m_kBatch.GetHeadPos();
        while (kPos) {
            const BatchEntry* pkEntry = m_kBatch.GetNext(kPos);
            SetModelTransform(pkEntry->m_kTransform);
            if (!pkEntry->m_uiVertices || !pkEntry->m_pkBuffer) continue;
            const unsigned short* pusList = pkEntry->m_pusIndices;
            for (unsigned int uiList = 0; uiList < pkEntry->m_uiLists; ++uiList) {
                // Lists lie end to end: strips use their own lengths and a triangle list its whole
                // index count.
                const unsigned int uiLength = pkEntry->m_pusLengths ? pkEntry->m_pusLengths[uiList] : pkEntry->m_uiIndices;
                m_pkDevice->DrawIndexedPrimitiveVB(pkEntry->m_eType, pkEntry->m_pkBuffer, 0, pkEntry->m_uiVertices,
                                                   pusList, uiLength, 0);
                pusList += uiLength;
            }
        }
    } while (bMore);
    ClearBatch();
}

// ---- Data that dies.

void SgDX7Renderer::RemoveGeometryData(SgGeometryData* pkData) {
    // Frees the cached vertex buffer of one geometry, if it has one.
    if (!pkData) return;
    VBData* pkEntry = nullptr;
    if (m_kVertexBuffers.GetAt(pkData->GetID(), pkEntry)) {
        m_kVertexBuffers.RemoveAt(pkData->GetID());
        if (pkEntry) {
            D3D7SafeRelease(pkEntry->m_pkBuffer);
            delete pkEntry;
        }
    }
}

// Also drops queued batch entries for the geometry, so FlushBatch never reaches it. The loop
// relies on RemovePos moving kPos on to the next entry, as it advances only in the other branch.
void SgDX7Renderer::PurgeGeometryData(SgGeometryData* pkData) {
    RemoveGeometryData(pkData);
    auto kPos = m_kBatch.GetHeadPos();
    while (kPos) {
        if (kPos->m_item->m_pkData == pkData) {
            delete m_kBatch.RemovePos(kPos);
        } else {
            m_kBatch.GetNext(kPos);
        }
    }
}

// Only lights reach the light state; any other object is ignored.
void SgDX7Renderer::RemoveLight(SgObject* pkObject) {
    if (SgLight* pkLight = SgDynamicCast<SgLight>(pkObject); pkLight && m_pkLightState)
        m_pkLightState->RemoveLight(pkLight);
}

void SgDX7Renderer::PurgeEffect(SgDynamicEffect* pkEffect) {
    RemoveLight(pkEffect);
}

// ---- Read-back and blits.

SgPixelData* SgDX7Renderer::TakeScreenShot(const SgRect<int>* pkRect) {
    // Copies a rectangle of the current back buffer into a new image in the framebuffer's format,
    // owned by the caller. Rectangle edges are inclusive and cut to the framebuffer: on 640x480,
    // (left -10, top 5, right 99, bottom 1000) gives left 0, top 5, width 100 and height 475. The
    // right and bottom edges plus one are computed in 64 bits, so an edge at INT_MAX does not
    // overflow.
    if (!m_pkCurrentFramebuffer || !m_pkCurrentFramebuffer->GetBackBuffer()) return nullptr;
    const int iWidth = static_cast<int>(m_pkCurrentFramebuffer->GetWidth());
    const int iHeight = static_cast<int>(m_pkCurrentFramebuffer->GetHeight());
    int iLeft = 0, iTop = 0, iCopyWidth = iWidth, iCopyHeight = iHeight;
    if (pkRect) {
        // Only edges inside the framebuffer are read: a rectangle reaching past the left or top is
        // cut there, an empty or inverted one gives nothing.
        iLeft = std::max(pkRect->m_left, 0);
        iTop = std::max(pkRect->m_top, 0);
        if (iLeft >= iWidth || iTop >= iHeight || pkRect->m_right < iLeft || pkRect->m_bottom < iTop) return nullptr;
        iCopyWidth = static_cast<int>(std::min<int64_t>(iWidth, int64_t{pkRect->m_right} + 1) - iLeft);
        iCopyHeight = static_cast<int>(std::min<int64_t>(iHeight, int64_t{pkRect->m_bottom} + 1) - iTop);
    }
    if (iCopyWidth <= 0 || iCopyHeight <= 0) return nullptr;
    const SgPixelFormat& kFormat = m_pkCurrentFramebuffer->GetFormat().m_kFormat;
    // Handed out without a reference, as every new object is.
    auto* pkShot = new SgPixelData(static_cast<unsigned int>(iCopyWidth), static_cast<unsigned int>(iCopyHeight),
                                   kFormat, 1);
    if (!pkShot) return nullptr;
    if (!pkShot->GetPixels()) {
        delete pkShot;
        return nullptr;
    }
    IDirectDrawSurface7* pkBack = m_pkCurrentFramebuffer->GetBackBuffer();
    DDSURFACEDESC2 kDesc;
    kDesc.dwSize = sizeof(kDesc);
    // The whole surface is locked read-only, waiting while it is busy.
    if (FAILED(pkBack->Lock(nullptr, &kDesc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr)) || !kDesc.lpSurface)
    {
        delete pkShot;
        return nullptr;
    }
    const size_t uiBytes = pkShot->GetBytesPerPixel();
    const size_t uiRowBytes = static_cast<size_t>(iCopyWidth) * uiBytes;
    // The surface as locked bounds the copy, whatever the framebuffer believes its size to be.
    const bool bFits = kDesc.lPitch > 0 && static_cast<int64_t>(iLeft + iCopyWidth) <= kDesc.dwWidth &&
                       static_cast<int64_t>(iTop + iCopyHeight) <= kDesc.dwHeight &&
                       (iLeft + iCopyWidth) * uiBytes <= static_cast<size_t>(kDesc.lPitch);
    if (bFits) {
        for (int iRow = 0; iRow < iCopyHeight; ++iRow) {
            std::memcpy(pkShot->GetPixels() + static_cast<size_t>(iRow) * uiRowBytes,
                        static_cast<const uint8_t*>(kDesc.lpSurface) + static_cast<size_t>(iTop + iRow) * kDesc.lPitch +
                            static_cast<size_t>(iLeft) * uiBytes,
                        uiRowBytes);
        }
    }
    // Unlocked on both paths before the result is decided.
    pkBack->Unlock(nullptr);
    if (!bFits) {
        delete pkShot;
        return nullptr;
    }
    return pkShot;
}

// Creates this renderer's blit data for the source once, and always reports success.
bool SgDX7Renderer::PrepareBltSource(SgBltSource* pkSource) {
    if (pkSource && !SgDX7BltData::Find(pkSource, this)) new SgDX7BltData(pkSource, this);
    return true;
}

// Blits onto the default framebuffer's back buffer even when a rendered texture is the current
// target. The source rectangle is clamped into the image, then shifted and cut so the destination
// stays on screen. A 100x50 image at (-20, 10) on 640x480 copies source columns 20 to 100 to x 0
// to 80 and rows 0 to 50 to y 10 to 60. At x 600 it copies columns 0 to 40 to x 600 to 640.
void SgDX7Renderer::Blt(SgBltSource* pkSource, const SgRect<int>* pkSourceRect, int iX, int iY) {
    if (!pkSource || !m_pkDefaultFramebuffer || !m_pkDefaultFramebuffer->GetBackBuffer()) return;
    SgDX7BltData* pkData = SgDX7BltData::Find(pkSource, this);
    if (!pkData) {
        PrepareBltSource(pkSource);
        pkData = SgDX7BltData::Find(pkSource, this);
    }
    if (!pkData || !pkData->GetSurface()) return;
    const int64_t iImageWidth = pkData->GetWidth();
    const int64_t iImageHeight = pkData->GetHeight();
    int64_t iLeft = 0, iRight = iImageWidth, iTop = 0, iBottom = iImageHeight;
    if (pkSourceRect) {
        // Each edge is held inside the image, negative ones included.
        iLeft = std::clamp<int64_t>(pkSourceRect->m_left, 0, iImageWidth);
        iRight = std::clamp<int64_t>(pkSourceRect->m_right, 0, iImageWidth);
        iTop = std::clamp<int64_t>(pkSourceRect->m_top, 0, iImageHeight);
        iBottom = std::clamp<int64_t>(pkSourceRect->m_bottom, 0, iImageHeight);
    }
    int64_t iDestX = iX, iDestY = iY;
    // A destination left of or above the back buffer starts the source further in.
    if (iDestX < 0) {
        iLeft -= iDestX;
        iDestX = 0;
    }
    if (iDestY < 0) {
        iTop -= iDestY;
        iDestY = 0;
    }
    const int64_t iScreenWidth = m_pkDefaultFramebuffer->GetWidth();
    const int64_t iScreenHeight = m_pkDefaultFramebuffer->GetHeight();
    int64_t iDestRight = iDestX + (iRight - iLeft);
    int64_t iDestBottom = iDestY + (iBottom - iTop);
    if (iDestRight > iScreenWidth) {
        iRight -= iDestRight - iScreenWidth;
        iDestRight = iScreenWidth;
    }
    if (iDestBottom > iScreenHeight) {
        iBottom -= iDestBottom - iScreenHeight;
        iDestBottom = iScreenHeight;
    }
    // Also catches a shift past the image: at x = -200, a 100-wide image gets left 200 against
    // right 100 and nothing is drawn.
    if (iRight <= iLeft || iBottom <= iTop) return;
    const RECT kDest{static_cast<int32_t>(iDestX), static_cast<int32_t>(iDestY), static_cast<int32_t>(iDestRight),
                     static_cast<int32_t>(iDestBottom)};
    const RECT kSource{static_cast<int32_t>(iLeft), static_cast<int32_t>(iTop), static_cast<int32_t>(iRight),
                       static_cast<int32_t>(iBottom)};
    m_pkDefaultFramebuffer->GetBackBuffer()->Blt(&kDest, pkData->GetSurface(), &kSource, DDBLT_WAIT, &m_kBltFx);
}

// Detaches this renderer's blit data from every blit source; other renderers' data stays.
void SgDX7Renderer::ReleaseBltData() {
    for (SgBltSource* pkSource = SgBltSource::GetListHead(); pkSource; pkSource = pkSource->GetListNext()) {
        if (SgDX7BltData* pkData = SgDX7BltData::Find(pkSource, this)) pkSource->RemoveRendererData(pkData);
    }
}

// ---- Textures come with the texture manager.

// ---- Texture data and palettes.

const SgPixelFormat* SgDX7Renderer::FindTextureFormat(unsigned int uiPixelLayout, unsigned int,
                                                      unsigned int uiAlphaFormat) {
    using Slot = SgDX7TextureFormat::Slot;
    // PIX_DEFAULT resolves to 32-bit on true-colour screens and 16-bit otherwise, and PIX_LAYOUT_4
    // gets no format. Palettized requests without alpha take PAL8 when the device has it. Other
    // palettized and compressed requests try DXT1 (no or binary alpha) or DXT3 (smooth alpha),
    // then the 16-bit list. The first filled slot in the order wins: compressed with binary alpha
    // and no DXT1 gives ARGB1555, else ARGB4444, else ARGB8888. Alpha formats other than none,
    // binary and smooth give null.
    if (uiPixelLayout == SgTexture::PIX_DEFAULT)
        uiPixelLayout = (m_uiFlags & FLAG_TRUE_COLOR) ? SgTexture::PIX_TRUE_COLOR_32 : SgTexture::PIX_HIGH_COLOR_16;
    if (uiPixelLayout == SgTexture::PIX_LAYOUT_4) return nullptr;
    if (uiPixelLayout == SgTexture::PIX_PALETTIZED_8 && m_apkTextureFormats[Slot::PAL8] &&
        (uiAlphaFormat == SgTexture::ALPHA_NONE || uiAlphaFormat == SgTexture::ALPHA_DEFAULT))
        return &m_apkTextureFormats[Slot::PAL8]->m_kFormat;
    std::vector<unsigned int> kOrder;
    if (uiPixelLayout == SgTexture::PIX_PALETTIZED_8 || uiPixelLayout == SgTexture::PIX_COMPRESSED) {
        if (uiAlphaFormat == SgTexture::ALPHA_NONE || uiAlphaFormat == SgTexture::ALPHA_BINARY) kOrder.push_back(Slot::DXT1);
        if (uiAlphaFormat == SgTexture::ALPHA_SMOOTH) kOrder.push_back(Slot::DXT3);
        uiPixelLayout = SgTexture::PIX_HIGH_COLOR_16;
    }
    const bool b32 = uiPixelLayout == SgTexture::PIX_TRUE_COLOR_32;
    switch (uiAlphaFormat) {
        case SgTexture::ALPHA_NONE:
            kOrder.insert(kOrder.end(), b32 ? std::initializer_list<unsigned int>{Slot::XRGB8888, Slot::ARGB8888,
                                                                                 Slot::RGB555, Slot::RGB565,
                                                                                 Slot::ARGB1555, Slot::ARGB4444}
                                            : std::initializer_list<unsigned int>{Slot::RGB555, Slot::RGB565,
                                                                                 Slot::XRGB8888, Slot::ARGB8888,
                                                                                 Slot::ARGB1555, Slot::ARGB4444});
            break;
        case SgTexture::ALPHA_BINARY:
            kOrder.insert(kOrder.end(), b32 ? std::initializer_list<unsigned int>{Slot::ARGB8888, Slot::ARGB1555,
                                                                                 Slot::ARGB4444}
                                            : std::initializer_list<unsigned int>{Slot::ARGB1555, Slot::ARGB4444,
                                                                                 Slot::ARGB8888});
            break;
        case SgTexture::ALPHA_SMOOTH:
            kOrder.insert(kOrder.end(), b32 ? std::initializer_list<unsigned int>{Slot::ARGB8888, Slot::ARGB4444}
                                            : std::initializer_list<unsigned int>{Slot::ARGB4444, Slot::ARGB8888});
            break;
        default:
            return nullptr;
    }
    for (unsigned int uiSlot : kOrder) {
        if (m_apkTextureFormats[uiSlot]) return &m_apkTextureFormats[uiSlot]->m_kFormat;
    }
    return nullptr;
}

// Attaches source-texture data for this renderer once, so later calls add nothing; a null texture
// reports false.
bool SgDX7Renderer::PrepareTexture(SgSourceTexture* pkTexture) {
    if (!pkTexture) return false;
    if (!SgDX7TextureData::Find(pkTexture, this)) new SgDX7SourceTextureData(pkTexture, this);
    return true;
}

void SgDX7Renderer::PreparePalette(SgPalette* pkPalette) {
    // Palette data is made only when Find has none for this renderer, so repeated calls add no
    // second record.
    if (pkPalette && !SgDX7PaletteData::Find(pkPalette, this)) new SgDX7PaletteData(pkPalette, this);
}
