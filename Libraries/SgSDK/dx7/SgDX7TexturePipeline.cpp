/*
 * Sets up the Direct3D 7 texture stages for geometry whose texturing property and dynamic effects
 * (projected lights and shadows, environment and fog maps) may need several textures. Creation
 * reads the device's filter and address caps, builds a two-texel clip texture, and fills a table
 * of which blend modes and format-slot pairs validate in one pass. Per draw, PlanPasses orders map
 * and effect stages into passes of one or two stages, and ApplyNextPass is called once per pass to
 * bind surfaces and states, blending with the framebuffer from the second pass on. Every stage
 * state and binding goes through a per-stage cache, so only changed values reach the device.
 */
#include "Libraries/SgSDK/dx7/SgDX7TexturePipeline.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Libraries/SgSDK/dx7/SgDX7Convert.h"
#include "Libraries/SgSDK/dx7/SgDX7RenderState.h"
#include "Libraries/SgSDK/dx7/SgDX7Renderer.h"
#include "Libraries/SgSDK/dx7/SgDX7State.h"
#include "Libraries/SgSDK/dx7/SgDX7TextureData.h"
#include "Libraries/SgSDK/dx7/SgDX7TextureManager.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgDynamicEffectState.h"
#include "Libraries/SgSDK/render/SgFadeProperty.h"
#include "Libraries/SgSDK/render/SgFogProperty.h"
#include "Libraries/SgSDK/render/SgPixelData.h"
#include "Libraries/SgSDK/render/SgPropertyState.h"
#include "Libraries/SgSDK/render/SgRenderedTexture.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "Libraries/SgSDK/render/SgTextureEffect.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "platform/d3d7/IDirect3DDevice7.h"
#include "platform/d3d7/IDirectDrawSurface7.h"

namespace {

// Marks a cached stage state as not yet sent. The caches are filled with 0xFF bytes, so every
// cached word starts equal to this value and the first real value always reaches the device.
constexpr uint32_t kUnknown = 0xFFFFFFFFu;
// Apply-mode numbers as SetApplyModeOps reads them: 0 takes the texture alone and 2 modulates it
// with the second argument.
constexpr unsigned int kApplyReplace = 0;
constexpr unsigned int kApplyModulate = 2;

// The renderer's notes are formatted into a local buffer and dropped.
void NotePipeline(const char* pcForm, const char* pcText) {
    char acNote[254];
    std::snprintf(acNote, sizeof(acNote), pcForm, pcText);
}
// Both helpers prefix the text and pass it on to NotePipeline, which formats it and keeps nothing.
void Log(const char* pcText) { NotePipeline("SG D3D Renderer: %s\n", pcText); }
void Warn(const char* pcText) { NotePipeline("SG D3D Renderer WARNING: %s\n", pcText); }
void LogCount(const char* pcFormat, unsigned int uiCount) {
    char acText[200];
    std::snprintf(acText, sizeof(acText), pcFormat, uiCount);
    Log(acText);
}

// Address pairs (U, V) of the map clamp modes.
constexpr uint32_t s_aauiAddress[4][2] = {{D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP},
                                           {D3DTADDRESS_CLAMP, D3DTADDRESS_WRAP},
                                           {D3DTADDRESS_WRAP, D3DTADDRESS_CLAMP},
                                           {D3DTADDRESS_WRAP, D3DTADDRESS_WRAP}};

// Framebuffer blends of later passes by the blend mode of their first stage: enabled, source,
// destination.
struct PassBlend {
    bool m_bBlend;
    SgAlphaProperty::AlphaFunction m_eSource;
    SgAlphaProperty::AlphaFunction m_eDest;
};
// Indexed by a pass's blend mode in the same order as the stage operations in SetBlendOp. Entry 2
// multiplies the framebuffer by the pass colour (ZERO and SRCCOLOR). Entry 3 turns blending off,
// so a later pass with that mode overwrites what was drawn.
constexpr PassBlend s_akPassBlend[5] = {{true, SgAlphaProperty::ALPHA_ONE, SgAlphaProperty::ALPHA_ONE},
                                        {true, SgAlphaProperty::ALPHA_SRCALPHA, SgAlphaProperty::ALPHA_INVSRCALPHA},
                                        {true, SgAlphaProperty::ALPHA_ZERO, SgAlphaProperty::ALPHA_SRCCOLOR},
                                        {false, SgAlphaProperty::ALPHA_ONE, SgAlphaProperty::ALPHA_ZERO},
                                        {true, SgAlphaProperty::ALPHA_ONE, SgAlphaProperty::ALPHA_ONE}};

// Rows of m_aauiFilters: min, mag and mip filter for each mode. A map's filter value is taken
// modulo 6 before indexing.
enum Filter : unsigned int { NEAREST, BILERP, TRILERP, NEAREST_MIPNEAREST, NEAREST_MIPLERP, BILERP_MIPNEAREST };

// The 4 x 4 row-vector matrix of tex = A p + b.
D3DMATRIX AffineMatrix(const SgMatrix3& kA, const SgPoint3& kB) {
    // Direct3D multiplies row vectors, so A is stored transposed: row i, column j holds A(j, i).
    // The translation b goes in the last row.
    D3DMATRIX kMatrix;
    for (unsigned int i = 0; i < 3; ++i) {
        for (unsigned int j = 0; j < 3; ++j) kMatrix.m[i][j] = kA.GetEntry(j, i);
    }
    kMatrix.m[3][0] = kB.x;
    kMatrix.m[3][1] = kB.y;
    kMatrix.m[3][2] = kB.z;
    kMatrix.m[3][3] = 1.0f;
    return kMatrix;
}

}  // namespace

// Returns the stage to its "no texture" state. FORMATS - 1 is the format value that MakeMapStage
// and MakeEffectStage reject, and the identity transform with wrap addressing matches what
// ResetStageStates sends.
void SgDX7TexturePipeline::Stage::Reset() {
    m_spTexture = nullptr;
    m_uiFormat = SgDX7TexturePipeline::FORMATS - 1;
    m_uiFilter = 0;
    m_uiAddressU = m_uiAddressV = D3DTADDRESS_WRAP;
    m_uiCoordSource = 0;
    m_kTransform = SgDX7IdentityMatrix();
    m_bProjected = false;
    m_uiBlendMode = BLEND_MODULATE;
    m_bVertexColor = true;
    m_pvOwner = nullptr;
    m_bEffectMode = false;
    m_bPerspective = false;
}

// Takes a reference on the device, render state and texture manager before anything that uses
// them. ReadCaps must run before BuildModeTable, because the filter table and address flags it
// fills are used there. At creation the mode table is built without measuring, so no blend mode is
// marked single-pass.
SgDX7TexturePipeline* SgDX7TexturePipeline::Create(IDirect3DDevice7* pkDevice, const D3DDEVICEDESC7& kCaps,
                                                   SgDX7RenderState* pkRenderState,
                                                   SgDX7TextureManager* pkTextureManager,
                                                   const SgDX7TextureFormat* pkDefaultFormat, bool bHardware) {
    Log("(Creation): Attempting to create texture pipeline manager");
    if (!pkDevice || !pkRenderState || !pkTextureManager) return nullptr;
    auto* pkPipeline = new SgDX7TexturePipeline;
    if (!pkPipeline) return nullptr;
    pkPipeline->m_pkDevice = pkDevice;
    pkDevice->AddRef();
    pkPipeline->m_kCaps = kCaps;
    pkPipeline->m_pkRenderState = pkRenderState;
    pkRenderState->AddRef();
    pkPipeline->m_pkTextureManager = pkTextureManager;
    pkTextureManager->AddRef();
    if (bHardware) pkPipeline->m_uiFlags |= FLAG_HARDWARE;
    pkPipeline->m_kDefault.Reset();
    pkPipeline->m_kCameraRotation.MakeIdentity();
    // One alpha property per blend mode, built from s_akPassBlend; SetPassBlend hands these to the
    // render state for passes after the first.
    for (unsigned int uiBlend = 0; uiBlend < BLEND_MODES; ++uiBlend) {
        SgAlphaProperty* pkAlpha = new SgAlphaProperty;
        pkAlpha->SetAlphaBlending(s_akPassBlend[uiBlend].m_bBlend);
        pkAlpha->SetSrcBlendMode(s_akPassBlend[uiBlend].m_eSource);
        pkAlpha->SetDestBlendMode(s_akPassBlend[uiBlend].m_eDest);
        pkPipeline->m_aspPassBlends[uiBlend] = pkAlpha;
    }
    pkPipeline->ReadCaps(pkDefaultFormat);
    pkPipeline->MakeClipTexture(pkDefaultFormat);
    if (!pkPipeline->BuildModeTable(false)) {
        // Deleting a half-built pipeline runs the destructor, which drops the three references
        // taken above.
        delete pkPipeline;
        return nullptr;
    }
    Log("(Creation): Texture pipeline manager creation succeeded");
    return pkPipeline;
}

// Unbinds stages 0 and 1 first, then drops the texture references the stage caches got from
// GetTextureSurface, then the references taken in Create.
SgDX7TexturePipeline::~SgDX7TexturePipeline() {
    if (m_pkDevice) {
        m_pkDevice->SetTexture(0, nullptr);
        m_pkDevice->SetTexture(1, nullptr);
    }
    for (StageCache& rkCache : m_akCache) {
        if (rkCache.m_pkTexture) rkCache.m_pkTexture->Release();
        rkCache.m_pkTexture = nullptr;
    }
    if (m_pkDevice) m_pkDevice->Release();
    if (m_pkTextureManager) m_pkTextureManager->Release();
    if (m_pkRenderState) m_pkRenderState->Release();
}

void SgDX7TexturePipeline::ReadCaps(const SgDX7TextureFormat*) {
    // The format parameter is unused here. Filling the state caches with 0xFF makes each SetState
    // call after this one reach the device.
    for (StageCache& rkCache : m_akCache) std::memset(rkCache.m_auiStates, 0xFF, sizeof(rkCache.m_auiStates));
    const uint32_t uiCaps = m_kCaps.dpcTriCaps.dwTextureFilterCaps;
    const uint32_t uiNewer = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR | D3DPTFILTERCAPS_MINFANISOTROPIC |
                             D3DPTFILTERCAPS_MIPFPOINT | D3DPTFILTERCAPS_MIPFLINEAR | D3DPTFILTERCAPS_MAGFPOINT |
                             D3DPTFILTERCAPS_MAGFLINEAR | D3DPTFILTERCAPS_MAGFANISOTROPIC |
                             D3DPTFILTERCAPS_MAGFAFLATCUBIC;
    const uint32_t uiOlder = D3DPTFILTERCAPS_NEAREST | D3DPTFILTERCAPS_LINEAR | D3DPTFILTERCAPS_MIPNEAREST |
                             D3DPTFILTERCAPS_MIPLINEAR | D3DPTFILTERCAPS_LINEARMIPNEAREST |
                             D3DPTFILTERCAPS_LINEARMIPLINEAR;
    // Fallback for every mode: point min and mag filtering without mip filtering. It is kept when
    // the device reports no filter caps at all.
    for (auto& rauiFilter : m_aauiFilters) {
        rauiFilter[0] = D3DTFN_POINT;
        rauiFilter[1] = D3DTFG_POINT;
        rauiFilter[2] = D3DTFP_NONE;
    }
    // Per-stage min, mag and mip caps take precedence over the older combined caps. NEAREST and
    // the NEAREST_MIP modes always keep point min and mag. Example: MINFLINEAR, MAGFLINEAR and
    // MIPFLINEAR give BILERP linear, linear, none; TRILERP linear, linear, linear; NEAREST_MIPLERP
    // point, point, linear.
    if (uiCaps & uiNewer) {
        const uint32_t uiMin = (uiCaps & D3DPTFILTERCAPS_MINFLINEAR) ? D3DTFN_LINEAR : D3DTFN_POINT;
        const uint32_t uiMag = (uiCaps & D3DPTFILTERCAPS_MAGFLINEAR) ? D3DTFG_LINEAR : D3DTFG_POINT;
        for (unsigned int uiMode : {BILERP, TRILERP, BILERP_MIPNEAREST}) {
            m_aauiFilters[uiMode][0] = uiMin;
            m_aauiFilters[uiMode][1] = uiMag;
        }
        if (uiCaps & D3DPTFILTERCAPS_MIPFLINEAR) {
            m_aauiFilters[NEAREST_MIPNEAREST][2] = m_aauiFilters[BILERP_MIPNEAREST][2] = D3DTFP_POINT;
            m_aauiFilters[TRILERP][2] = m_aauiFilters[NEAREST_MIPLERP][2] = D3DTFP_LINEAR;
        } else if (uiCaps & D3DPTFILTERCAPS_MIPFPOINT) {
            for (unsigned int uiMode : {NEAREST_MIPNEAREST, BILERP_MIPNEAREST, TRILERP, NEAREST_MIPLERP})
                m_aauiFilters[uiMode][2] = D3DTFP_POINT;
        }
    } else if (uiCaps & uiOlder) {
        const bool bLinear = (uiCaps & D3DPTFILTERCAPS_LINEAR) != 0;
        for (unsigned int uiMode : {BILERP, TRILERP, BILERP_MIPNEAREST}) {
            m_aauiFilters[uiMode][0] = bLinear ? D3DTFN_LINEAR : D3DTFN_POINT;
            m_aauiFilters[uiMode][1] = bLinear ? D3DTFG_LINEAR : D3DTFG_POINT;
        }
        if (uiCaps & D3DPTFILTERCAPS_MIPNEAREST) m_aauiFilters[NEAREST_MIPNEAREST][2] = D3DTFP_POINT;
        // Without LINEARMIPNEAREST or LINEARMIPLINEAR, the modes with a linear mip blend take the
        // same mip filter as BILERP_MIPNEAREST, which may be none.
        const uint32_t uiBilerpMip = (uiCaps & D3DPTFILTERCAPS_MIPLINEAR) ? D3DTFP_POINT : D3DTFP_NONE;
        m_aauiFilters[BILERP_MIPNEAREST][2] = uiBilerpMip;
        m_aauiFilters[NEAREST_MIPLERP][2] = (uiCaps & D3DPTFILTERCAPS_LINEARMIPNEAREST) ? D3DTFP_LINEAR : uiBilerpMip;
        m_aauiFilters[TRILERP][2] = (uiCaps & D3DPTFILTERCAPS_LINEARMIPLINEAR) ? D3DTFP_LINEAR : uiBilerpMip;
    } else {
        Warn("(Creation): Device does not support texture filtering");
    }
    // These flags decide whether SetAddress can set U and V apart, and QueryUnsupported reads them
    // to report stages the device cannot address or project.
    const uint32_t uiAddress = m_kCaps.dpcTriCaps.dwTextureAddressCaps;
    if (uiAddress & D3DPTADDRESSCAPS_INDEPENDENTUV) m_uiFlags |= FLAG_INDEPENDENT_UV;
    if (uiAddress & D3DPTADDRESSCAPS_CLAMP) m_uiFlags |= FLAG_CLAMP;
    if (m_kCaps.dpcTriCaps.dwTextureCaps & D3DPTEXTURECAPS_PROJECTED) m_uiFlags |= FLAG_PROJECTED;
}

// Builds a 2 x 1 texture whose second texel has every bit set. With clamped, point-filtered
// coordinates, u below one half reads texel 0 and u from one half up reads texel 1. Without a
// default format nothing is made and m_spClipTexture stays null, so MakeEffectStage builds no clip
// stages.
void SgDX7TexturePipeline::MakeClipTexture(const SgDX7TextureFormat* pkDefaultFormat) {
    if (!pkDefaultFormat) return;
    SgPointer<SgPixelData> spPixels = new SgPixelData(2, 1, pkDefaultFormat->m_kFormat, 1);
    if (!spPixels || !spPixels->GetPixels()) return;
    // First texel 0, second all ones.
    const unsigned int uiBytes = spPixels->GetBytesPerPixel();
    // Writes only the second texel's bytes, so the first keeps the pixel data's initial contents.
    std::memset(spPixels->GetPixels() + uiBytes, 0xFF, uiBytes);
    SgTexture::LoadOptions kOptions{SgTexture::PIX_DEFAULT, SgTexture::MIP_NO, SgTexture::ALPHA_NONE};
    // Made without preloading, so that only this renderer prepares it.
    const bool bPreload = SgSourceTexture::GetPreloadTextures();
    // The global preload setting is switched off only for this one creation and is restored right
    // after.
    SgSourceTexture::SetPreloadTextures(false);
    m_spClipTexture = SgSourceTexture::CreateFromPixelData(spPixels, kOptions);
    SgSourceTexture::SetPreloadTextures(bPreload);
    if (m_spClipTexture) m_pkTextureManager->GetRenderer()->PrepareTexture(m_spClipTexture);
}

// Returns 2 when the device's framebuffer blend caps can do the blend that s_akPassBlend gives
// later passes of this mode, otherwise 0. Blend caps are one bit per D3DBLEND value, bit value -
// 1: D3DBLEND_ONE (2) tests 0x2. Modes with no case here, including MODULATE_2X, get 0. The
// modulate-alpha-add mode tests the disable texture op instead.
unsigned int SgDX7TexturePipeline::GetMultipassClass(unsigned int uiBlend) const {
    const uint32_t uiSource = m_kCaps.dpcTriCaps.dwSrcBlendCaps;
    const uint32_t uiDest = m_kCaps.dpcTriCaps.dwDestBlendCaps;
    auto Has = [](uint32_t uiCaps, uint32_t uiBlendValue) { return (uiCaps & (1u << (uiBlendValue - 1))) != 0; };
    switch (uiBlend) {
        case BLEND_ADD: return Has(uiSource, D3DBLEND_ONE) && Has(uiDest, D3DBLEND_ONE) ? 2 : 0;
        case BLEND_DECAL: return Has(uiSource, D3DBLEND_SRCALPHA) && Has(uiDest, D3DBLEND_INVSRCALPHA) ? 2 : 0;
        case BLEND_MODULATE: return Has(uiSource, D3DBLEND_ZERO) && Has(uiDest, D3DBLEND_SRCCOLOR) ? 2 : 0;
        case BLEND_MODULATE_ALPHA_ADD: return (m_kCaps.dwTextureOpCaps & D3DTEXOPCAPS_DISABLE) ? 2 : 0;
        default: return 0;
    }
}

// ---- Stage states, sent only when they change.

void SgDX7TexturePipeline::SetState(unsigned int uiStage, D3DTEXTURESTAGESTATETYPE eState, uint32_t uiValue) {
    // The cache is indexed by the state enum. A value equal to the one last sent is dropped
    // without a device call.
    uint32_t& ruiCached = m_akCache[uiStage].m_auiStates[eState];
    if (ruiCached == uiValue) return;
    ruiCached = uiValue;
    m_pkDevice->SetTextureStageState(uiStage, eState, uiValue);
}

// m_bSurfaceKnown lets a null binding be sent once after a reset, even though the cached pointer
// is already null.
void SgDX7TexturePipeline::BindSurface(unsigned int uiStage, IDirectDrawSurface7* pkSurface) {
    StageCache& rkCache = m_akCache[uiStage];
    if (rkCache.m_bSurfaceKnown && rkCache.m_pkSurface == pkSurface) return;
    rkCache.m_pkSurface = pkSurface;
    rkCache.m_bSurfaceKnown = true;
    m_pkDevice->SetTexture(uiStage, pkSurface);
}

// For colour and then alpha, both arguments are set before their operation.
void SgDX7TexturePipeline::SetStageOp(unsigned int uiStage, uint32_t uiColorOp, uint32_t uiColorArg1,
                                      uint32_t uiColorArg2, uint32_t uiAlphaOp, uint32_t uiAlphaArg1,
                                      uint32_t uiAlphaArg2) {
    SetState(uiStage, D3DTSS_COLORARG1, uiColorArg1);
    SetState(uiStage, D3DTSS_COLORARG2, uiColorArg2);
    SetState(uiStage, D3DTSS_COLOROP, uiColorOp);
    SetState(uiStage, D3DTSS_ALPHAARG1, uiAlphaArg1);
    SetState(uiStage, D3DTSS_ALPHAARG2, uiAlphaArg2);
    SetState(uiStage, D3DTSS_ALPHAOP, uiAlphaOp);
}

// Mode 0 takes the first argument for colour and alpha. Mode 1 blends the texture over the second
// argument by texture alpha when the device can, otherwise it takes the first argument. Mode 2
// modulates colour, and modulates alpha only when the device can. With a fade active, mode 2 takes
// the second argument's alpha, so the vertex alpha carries the fade. Any other mode modulates
// colour and takes the first argument's alpha.
void SgDX7TexturePipeline::SetApplyModeOps(unsigned int uiStage, unsigned int uiApplyMode, uint32_t uiArg1,
                                           uint32_t uiArg2) {
    const uint32_t uiBlendCaps = m_kCaps.dpcTriCaps.dwTextureBlendCaps;
    uint32_t uiColor = D3DTOP_MODULATE;
    uint32_t uiAlpha = D3DTOP_SELECTARG1;
    switch (uiApplyMode) {
        case 0:
            uiColor = D3DTOP_SELECTARG1;
            break;
        case 1:
            uiColor = (uiBlendCaps & D3DPTBLENDCAPS_DECALALPHA) ? D3DTOP_BLENDTEXTUREALPHA : D3DTOP_SELECTARG1;
            break;
        case 2:
            uiAlpha = (uiBlendCaps & D3DPTBLENDCAPS_MODULATEALPHA) ? D3DTOP_MODULATE : D3DTOP_SELECTARG1;
            if (m_bFadeAlpha) uiAlpha = D3DTOP_SELECTARG2;
            break;
        default:
            break;
    }
    SetStageOp(uiStage, uiColor, uiArg1, uiArg2, uiAlpha, uiArg1, uiArg2);
}

void SgDX7TexturePipeline::SetBlendOp(unsigned int uiStage, unsigned int uiBlend) {
    static constexpr uint32_t s_auiOps[5] = {D3DTOP_ADD, D3DTOP_BLENDTEXTUREALPHA, D3DTOP_MODULATE,
                                             D3DTOP_MODULATE2X, D3DTOP_MODULATEALPHA_ADDCOLOR};
    // A blend mode past the table wraps around, as in s_akPassBlend.
    uiBlend %= BLEND_MODES;
    // A stage coming out of disable passes the alpha on first.
    if (m_akCache[uiStage].m_auiStates[D3DTSS_COLOROP] == D3DTOP_DISABLE ||
        m_akCache[uiStage].m_auiStates[D3DTSS_COLOROP] == kUnknown)
        SetState(uiStage, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    // For modulate-alpha-add the arguments swap. Direct3D's MODULATEALPHA_ADDCOLOR gives Arg1.rgb
    // + Arg1.a times Arg2.rgb, so the result is the current colour plus the texture scaled by the
    // current alpha.
    const bool bSwapped = uiBlend == BLEND_MODULATE_ALPHA_ADD;
    SetState(uiStage, D3DTSS_COLORARG1, bSwapped ? D3DTA_CURRENT : D3DTA_TEXTURE);
    SetState(uiStage, D3DTSS_COLORARG2, bSwapped ? D3DTA_TEXTURE : D3DTA_CURRENT);
    SetState(uiStage, D3DTSS_COLOROP, s_auiOps[uiBlend]);
}

// Reduces the filter to what the texture and the device allow. Example: TRILERP on a mipmapped
// texture without trilinear becomes BILERP_MIPNEAREST. On a texture without mipmaps it becomes
// BILERP, and NEAREST_MIPLERP becomes NEAREST.
void SgDX7TexturePipeline::SetFilter(unsigned int uiStage, unsigned int uiFilter, bool bMipmapped, bool bTrilinear) {
    uiFilter %= 6;
    if (bMipmapped && !bTrilinear) {
        if (uiFilter == TRILERP) uiFilter = BILERP_MIPNEAREST;
        if (uiFilter == NEAREST_MIPLERP) uiFilter = NEAREST_MIPNEAREST;
    }
    if (!bMipmapped) {
        if (uiFilter == NEAREST_MIPNEAREST || uiFilter == NEAREST_MIPLERP) uiFilter = NEAREST;
        if (uiFilter == TRILERP || uiFilter == BILERP_MIPNEAREST) uiFilter = BILERP;
    }
    SetState(uiStage, D3DTSS_MINFILTER, m_aauiFilters[uiFilter][0]);
    SetState(uiStage, D3DTSS_MAGFILTER, m_aauiFilters[uiFilter][1]);
    SetState(uiStage, D3DTSS_MIPFILTER, m_aauiFilters[uiFilter][2]);
}

// Without independent U and V addressing, only the U mode is sent, through the combined address
// state, and V follows it.
void SgDX7TexturePipeline::SetAddress(unsigned int uiStage, uint32_t uiU, uint32_t uiV) {
    if (m_uiFlags & FLAG_INDEPENDENT_UV) {
        SetState(uiStage, D3DTSS_ADDRESSU, uiU);
        SetState(uiStage, D3DTSS_ADDRESSV, uiV);
    } else {
        SetState(uiStage, D3DTSS_ADDRESS, uiU);
    }
}

// Generated sources (camera-space normal, position or reflection vector) are flag values at or
// above CAMERASPACENORMAL; plain coordinate-set indices lie below. Only generated coordinates get
// the stage's matrix, with two output coordinates, or three divided by the third when projected.
// The transform is sent on every call, without the cache.
void SgDX7TexturePipeline::SetCoordinates(unsigned int uiStage, const Stage& kStage) {
    if (kStage.m_uiCoordSource >= D3DTSS_TCI_CAMERASPACENORMAL) {
        D3DMATRIX kTransform = kStage.m_kTransform;
        m_pkDevice->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(D3DTRANSFORMSTATE_TEXTURE0 + uiStage), &kTransform);
        SetState(uiStage, D3DTSS_TEXTURETRANSFORMFLAGS,
                 kStage.m_bProjected ? D3DTTFF_COUNT3 | D3DTTFF_PROJECTED : D3DTTFF_COUNT2);
    } else {
        SetState(uiStage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    }
    SetState(uiStage, D3DTSS_TEXCOORDINDEX, kStage.m_uiCoordSource);
}

// Through the render state, whose records of the last values sent must follow the device: the
// next draw's own alpha property then sends exactly what the pass changed.
void SgDX7TexturePipeline::SetPassBlend(unsigned int uiBlend) {
    m_pkRenderState->ApplyAlpha(m_aspPassBlends[uiBlend % BLEND_MODES]);
}

// Empties the caches first, so every state below reaches the device. Drops the stage texture
// references, leaves stage 0 passing its texture, disables stages 1 to 3, and unbinds stages 0 and
// 1 with wrap, point filtering and no transform. The wrap render states for the first two
// coordinate sets are sent directly, outside the cache.
void SgDX7TexturePipeline::ResetStageStates() {
    for (StageCache& rkCache : m_akCache) {
        std::memset(rkCache.m_auiStates, 0xFF, sizeof(rkCache.m_auiStates));
        rkCache.m_bSurfaceKnown = false;
        if (rkCache.m_pkTexture) rkCache.m_pkTexture->Release();
        rkCache.m_pkTexture = nullptr;
    }
    SetStageOp(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    SetState(0, D3DTSS_TEXCOORDINDEX, 0);
    SetStageOp(1, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT);
    SetState(1, D3DTSS_TEXCOORDINDEX, 1);
    SetStageOp(2, D3DTOP_DISABLE, D3DTA_CURRENT, D3DTA_DIFFUSE, D3DTOP_DISABLE, D3DTA_CURRENT, D3DTA_DIFFUSE);
    SetState(3, D3DTSS_COLOROP, D3DTOP_DISABLE);
    SetState(3, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    for (unsigned int uiStage = 0; uiStage < 2; ++uiStage) {
        SetAddress(uiStage, D3DTADDRESS_WRAP, D3DTADDRESS_WRAP);
        SetFilter(uiStage, NEAREST, false, false);
        SetState(uiStage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
        BindSurface(uiStage, nullptr);
    }
    m_pkDevice->SetRenderState(D3DRENDERSTATE_WRAP0, 0);
    m_pkDevice->SetRenderState(static_cast<D3DRENDERSTATETYPE>(D3DRENDERSTATE_WRAP0 + 1), 0);
}

// Read by MakeEffectStage when it builds projection and clip matrices. CollectEffects reuses
// stages built for the same effect state pointer, so a new camera reaches them only after
// ForgetEffects or a different pointer.
void SgDX7TexturePipeline::SetCamera(const SgMatrix3& kRotation, const SgPoint3& kPosition) {
    m_kCameraRotation = kRotation;
    m_kCameraPosition = kPosition;
}

// ---- The multitexture measurement.

bool SgDX7TexturePipeline::DrawAndValidate(uint32_t& ruiPasses) {
    // Draws a pre-transformed, white, 16 x 16 pixel square as two triangles with the current stage
    // setup, then asks ValidateDevice how many passes that setup needs. It returns false when
    // validation fails; ruiPasses is cleared first so it reads 0 then.
    struct Vertex {
        float x, y, z, rhw;
        uint32_t uiDiffuse, uiSpecular;
        float u, v;
    };
    static const Vertex s_akVertices[6] = {
        {0, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0}, {16, 0, 0.5f, 1, 0xFFFFFFFF, 0, 1, 0},
        {0, 16, 0.5f, 1, 0xFFFFFFFF, 0, 0, 1}, {16, 0, 0.5f, 1, 0xFFFFFFFF, 0, 1, 0},
        {16, 16, 0.5f, 1, 0xFFFFFFFF, 0, 1, 1}, {0, 16, 0.5f, 1, 0xFFFFFFFF, 0, 0, 1}};
    m_pkDevice->BeginScene();
    m_pkDevice->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1,
                              s_akVertices, 6, D3DDP_WAIT);
    m_pkDevice->EndScene();
    ruiPasses = 0;
    return SUCCEEDED(m_pkDevice->ValidateDevice(&ruiPasses));
}

// For each blend mode on stage 1 and each pair of format slots, binds the stage-specific test
// surfaces and validates. An entry holds the mode's multipass class, plus SINGLE_PASS when one
// pass validates. Counts: [0] single-pass, [1] multipass only, [2] neither. Slots 10 and up, and
// slots without a test surface, keep entry 0 and are not counted.
bool SgDX7TexturePipeline::MeasureSet(bool bVertexLast, IDirectDrawSurface7* const (&apkTextures)[2][10],
                                      unsigned char (&aucTable)[5][11][11], unsigned int (&auiCounts)[3]) {
    bool bFilterTested = false;
    for (unsigned int uiBlend = 0; uiBlend < BLEND_MODES; ++uiBlend) {
        const unsigned int uiClass = GetMultipassClass(uiBlend);
        SetBlendOp(1, uiBlend);
        for (unsigned int uiFirst = 0; uiFirst < FORMATS; ++uiFirst) {
            for (unsigned int uiSecond = 0; uiSecond < FORMATS; ++uiSecond) {
                IDirectDrawSurface7* pkFirst = uiFirst < 10 ? apkTextures[0][uiFirst] : nullptr;
                IDirectDrawSurface7* pkSecond = uiSecond < 10 ? apkTextures[1][uiSecond] : nullptr;
                aucTable[uiBlend][uiFirst][uiSecond] = 0;
                if (!pkFirst || !pkSecond) continue;
                BindSurface(0, pkFirst);
                BindSurface(1, pkSecond);
                // Vertex-last replaces with the texture on stage 0 and modulates by the diffuse
                // colour on stage 2, after stage 1's blend. Vertex-first modulates the diffuse
                // colour in on stage 0.
                if (bVertexLast) {
                    SetApplyModeOps(0, 0, D3DTA_TEXTURE, D3DTA_DIFFUSE);
                    SetApplyModeOps(2, 2, D3DTA_CURRENT, D3DTA_DIFFUSE);
                } else {
                    SetApplyModeOps(0, 2, D3DTA_TEXTURE, D3DTA_DIFFUSE);
                }
                uint32_t uiPasses = 0;
                if (!DrawAndValidate(uiPasses) || uiPasses > 1) {
                    aucTable[uiBlend][uiFirst][uiSecond] = static_cast<unsigned char>(uiClass);
                    ++auiCounts[uiClass ? 1 : 2];
                    continue;
                }
                aucTable[uiBlend][uiFirst][uiSecond] = static_cast<unsigned char>(uiClass | SINGLE_PASS);
                ++auiCounts[0];
                // Only the first pair that validates in one pass also tries full linear filtering
                // on stage 1. If that needs more passes, stage 1 stops using its own filter and
                // ApplyNextPass gives it the first stage's filter instead. Point filtering is
                // restored either way.
                if (bFilterTested) continue;
                bFilterTested = true;
                SetState(1, D3DTSS_MINFILTER, D3DTFN_LINEAR);
                SetState(1, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
                SetState(1, D3DTSS_MIPFILTER, D3DTFP_LINEAR);
                if (!DrawAndValidate(uiPasses) || uiPasses > 1) m_uiFlags &= ~FLAG_MULTI_OWN_FILTER;
                SetState(1, D3DTSS_MINFILTER, D3DTFN_POINT);
                SetState(1, D3DTSS_MAGFILTER, D3DTFG_POINT);
                SetState(1, D3DTSS_MIPFILTER, D3DTFP_NONE);
            }
        }
    }
    // Reports whether any pair validated in one pass; BuildModeTable does not read the result.
    return auiCounts[0] != 0;
}

// Starts by assuming trilinear, a separate filter and independent addressing work in multitexture
// mode; the measurements below only clear these flags.
bool SgDX7TexturePipeline::BuildModeTable(bool bMeasure) {
    ResetStageStates();
    m_uiFlags = (m_uiFlags & ~(FLAG_SEPARATE_MEMORIES | FLAG_VERTEX_LAST)) | FLAG_MULTI_TRILINEAR |
                FLAG_MULTI_OWN_FILTER | FLAG_MULTI_INDEPENDENT_ADDRESS;
    BindSurface(0, nullptr);
    BindSurface(1, nullptr);
    SetState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    SetState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    // When the caps do not list SELECTARG2, stage 0 set to select the diffuse colour is validated
    // on the device. If that fails, creation fails.
    if (!(m_kCaps.dwTextureOpCaps & D3DTEXOPCAPS_SELECTARG2)) {
        uint32_t uiPasses = 0;
        if (FAILED(m_pkDevice->ValidateDevice(&uiPasses))) {
            Warn("(Creation): Device cannot support required SELECTARG2 mode");
            NotePipeline("SG D3D Renderer ERROR: %s\n", "Creation failed: 3D Device cannot support required capabilities");
            SgDX7SetLastError("Creation failed: 3D Device cannot support required capabilities");
            return false;
        }
    }
    // With fewer than two blend stages or simultaneous textures, or when not measuring, each blend
    // mode's row holds only its multipass class. No entry is single-pass, so Place never pairs two
    // stages.
    if (m_kCaps.wMaxTextureBlendStages <= 1 || m_kCaps.wMaxSimultaneousTextures <= 1 || !bMeasure) {
        for (unsigned int uiBlend = 0; uiBlend < BLEND_MODES; ++uiBlend)
            std::memset(m_aucModes[uiBlend], static_cast<int>(GetMultipassClass(uiBlend)), sizeof(m_aucModes[uiBlend]));
        ResetStageStates();
        return true;
    }

    const bool bSeparate = m_pkTextureManager->HasSeparateMemories();
    if (bSeparate) m_uiFlags |= FLAG_SEPARATE_MEMORIES;
    IDirectDrawSurface7* apkTextures[2][10] = {};
    // With separate texture memories, each stage's test surfaces come from that stage's pool;
    // otherwise -1 lets the manager choose. Both stages read coordinate set 0 during the
    // measurement.
    for (unsigned int uiSlot = 0; uiSlot < 10; ++uiSlot) {
        for (int iStage = 0; iStage < 2; ++iStage)
            apkTextures[iStage][uiSlot] = m_pkTextureManager->CreateTestTexture(uiSlot, bSeparate ? iStage : -1);
    }
    SetState(0, D3DTSS_TEXCOORDINDEX, 0);
    SetState(1, D3DTSS_TEXCOORDINDEX, 0);

    // Results for vertex-first and vertex-last. Vertex-last is measured only when the device has
    // more blend stages than simultaneous textures; otherwise its counts stay 0.
    static unsigned char s_aucSets[2][5][11][11];
    unsigned int aauiCounts[2][3] = {};
    MeasureSet(false, apkTextures, s_aucSets[0], aauiCounts[0]);
    if (aauiCounts[0][0])
        LogCount("(Creation): Device supports vertex-firstsingle pass multitexturing: %u modes", aauiCounts[0][0]);
    if (m_kCaps.wMaxSimultaneousTextures < m_kCaps.wMaxTextureBlendStages) {
        m_uiFlags |= FLAG_VERTEX_LAST;
        Log("(Creation): - trying single-pass vertex-last");
        MeasureSet(true, apkTextures, s_aucSets[1], aauiCounts[1]);
        if (aauiCounts[1][0])
            LogCount("(Creation): Device supports vertex-lastsingle pass multitexturing: %u modes", aauiCounts[1][0]);
    }
    const unsigned int uiFirst = aauiCounts[0][0];
    const unsigned int uiLast = aauiCounts[1][0];
    // The set with more single-pass modes wins, and a tie keeps vertex-first. Example: 40
    // vertex-first and 52 vertex-last modes select vertex-last, and its table and counts are
    // copied.
    const bool bLast = uiLast > uiFirst;
    if (uiFirst > uiLast) {
        Log("(Creation): Device supports more single-pass vertex-first than vertex-last modes");
    } else if (uiFirst == uiLast && uiFirst) {
        Log("(Creation): Device supports an equal number ofsingle-pass vertex-first and vertex-last modes");
    } else if (bLast) {
        Log("(Creation): Device supports more single-pass vertex-last than vertex-first modes");
    } else {
        Log("(Creation): Device supports no single-pass modes");
    }
    m_uiFlags = bLast ? (m_uiFlags | FLAG_VERTEX_LAST) : (m_uiFlags & ~FLAG_VERTEX_LAST);
    std::memcpy(m_aucModes, s_aucSets[bLast ? 1 : 0], sizeof(m_aucModes));
    std::memcpy(m_auiCounts, aauiCounts[bLast ? 1 : 0], sizeof(m_auiCounts));
    LogCount("(Creation): Number of available single-pass multitexture modes: %u", m_auiCounts[0]);
    LogCount("(Creation): Number of available multi-pass multitexture modes: %u", m_auiCounts[1]);
    LogCount("(Creation): Number of available invalid multitexture modes: %u", m_auiCounts[2]);

    using Slot = SgDX7TextureFormat::Slot;
    // Two further checks use the RGB565 pair on the single-pass blend modes; any one failure
    // clears the flag. Clamping stage 1 while stage 0 wraps tests independent addressing, which
    // Place then requires for pairing stages with different addressing. Linear filtering on both
    // stages tests trilinear, which ApplyNextPass passes to SetFilter. Without both 565 surfaces,
    // the assumed flags stay set.
    IDirectDrawSurface7* pkFirst565 = apkTextures[0][Slot::RGB565];
    IDirectDrawSurface7* pkSecond565 = apkTextures[1][Slot::RGB565];
    if (pkFirst565 && pkSecond565) {
        BindSurface(0, pkFirst565);
        BindSurface(1, pkSecond565);
        SetApplyModeOps(0, bLast ? 0 : 2, D3DTA_TEXTURE, D3DTA_DIFFUSE);
        SetState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
        SetState(2, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        auto TestEachSinglePassMode = [&]() {
            for (unsigned int uiBlend = 0; uiBlend < BLEND_MODES; ++uiBlend) {
                if (!(m_aucModes[uiBlend][Slot::RGB565][Slot::RGB565] & SINGLE_PASS)) continue;
                SetBlendOp(1, uiBlend);
                uint32_t uiPasses = 0;
                if (!DrawAndValidate(uiPasses) || uiPasses > 1) return false;
            }
            return true;
        };
        SetAddress(0, D3DTADDRESS_WRAP, D3DTADDRESS_WRAP);
        SetAddress(1, D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP);
        if (!TestEachSinglePassMode()) m_uiFlags &= ~FLAG_MULTI_INDEPENDENT_ADDRESS;
        SetAddress(1, D3DTADDRESS_WRAP, D3DTADDRESS_WRAP);
        if (m_kCaps.dpcTriCaps.dwTextureFilterCaps & D3DPTFILTERCAPS_MIPFLINEAR) {
            for (unsigned int uiStage = 0; uiStage < 2; ++uiStage) {
                SetState(uiStage, D3DTSS_MINFILTER, D3DTFN_LINEAR);
                SetState(uiStage, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
                SetState(uiStage, D3DTSS_MIPFILTER, D3DTFP_LINEAR);
            }
            if (!TestEachSinglePassMode()) m_uiFlags &= ~FLAG_MULTI_TRILINEAR;
        }
    }
    if (!(m_uiFlags & FLAG_MULTI_TRILINEAR)) Log("(Creation): Device cannot do trilerp in multitexture mode");
    if (!(m_uiFlags & FLAG_MULTI_INDEPENDENT_ADDRESS)) {
        Log("(Creation): Device cannot do independent texture addressing inmultitexture mode");
        Log("(Creation): SG D3D Renderer will multipass these cases");
    }
    // Unbinds the test surfaces before releasing them, then leaves the device in the reset state.
    BindSurface(0, nullptr);
    BindSurface(1, nullptr);
    for (auto& rapkStage : apkTextures) {
        for (IDirectDrawSurface7*& rpkTexture : rapkStage) D3D7SafeRelease(rpkTexture);
    }
    ResetStageStates();
    return true;
}

// ---- Planning.

unsigned int SgDX7TexturePipeline::FormatOf(SgTexture* pkTexture) const {
    // Looks up this renderer's data for the texture. A source texture without data is prepared and
    // looked up again. Any other texture without data gets FORMATS - 1, which callers treat as
    // unusable.
    SgDX7Renderer* pkRenderer = m_pkTextureManager->GetRenderer();
    SgDX7TextureData* pkData = SgDX7TextureData::Find(pkTexture, pkRenderer);
    if (!pkData) {
        if (auto* pkSource = SgDynamicCast<SgSourceTexture>(pkTexture)) {
            pkRenderer->PrepareTexture(pkSource);
            pkData = SgDX7TextureData::Find(pkTexture, pkRenderer);
        }
    }
    return pkData ? pkData->GetFormatSlot() : FORMATS - 1;
}

SgDX7TexturePipeline::Stage* SgDX7TexturePipeline::MakeMapStage(const void* pvMap, unsigned int uiBlend,
                                                                 unsigned int uiTextureSets, const void* pvOwner) {
    const auto* pkMap = static_cast<const SgTexturingProperty::Map*>(pvMap);
    // Returns null when there is no map, no coordinate sets or no free map record, or when the
    // texture has no usable format. Records are used in order and counted from zero again by each
    // PlanPasses.
    if (!pkMap || !uiTextureSets || m_uiMapCount >= MAX_STAGES) return nullptr;
    SgTexture* pkTexture = pkMap->GetTexture();
    if (!pkTexture) return nullptr;
    const unsigned int uiFormat = FormatOf(pkTexture);
    if (uiFormat >= FORMATS - 1) return nullptr;
    Stage& rkStage = m_akMaps[m_uiMapCount++];
    FillStage(rkStage, pkTexture, uiFormat, pkMap->GetFilterMode(), pkMap->GetClampMode(), uiBlend, pvOwner);
    // Clamps the coordinate set to the last one the geometry has: map index 3 with two sets reads
    // set 1.
    rkStage.m_uiCoordSource = std::min(pkMap->GetTextureIndex(), uiTextureSets - 1);
    return &rkStage;
}

void SgDX7TexturePipeline::FillStage(Stage& rkStage, SgTexture* pkTexture, unsigned int uiFormat,
                                     unsigned int uiFilter, unsigned int uiClamp, unsigned int uiBlend,
                                     const void* pvOwner) {
    // Reset runs first, so the blend mode and owner come from the arguments. Maps start without
    // vertex colour, and callers turn it on where needed.
    rkStage.Reset();
    rkStage.m_spTexture = pkTexture;
    rkStage.m_uiFormat = uiFormat;
    rkStage.m_uiFilter = uiFilter;
    // Clamp modes index the address table modulo 4: mode 0 clamps both axes and mode 3 wraps both.
    rkStage.m_uiAddressU = s_aauiAddress[uiClamp % 4][0];
    rkStage.m_uiAddressV = s_aauiAddress[uiClamp % 4][1];
    rkStage.m_uiBlendMode = uiBlend;
    rkStage.m_bVertexColor = false;
    rkStage.m_pvOwner = pvOwner;
}

SgDX7TexturePipeline::Stage* SgDX7TexturePipeline::MakeEffectStage(SgDynamicEffect* pkEffect, Stage& rkRecord,
                                                                    Stage* pkClip, bool bLight) {
    auto* pkTextureEffect = SgDynamicCast<SgTextureEffect>(pkEffect);
    // Only switched-on texture effects with a texture of usable format make a stage, and at most
    // MAX_STAGES per collection.
    if (m_uiEffectStages >= MAX_STAGES || !pkTextureEffect || !pkTextureEffect->GetSwitch()) return nullptr;
    SgTexture* pkTexture = pkTextureEffect->GetEffectTexture();
    if (!pkTexture) return nullptr;
    const unsigned int uiFormat = FormatOf(pkTexture);
    if (uiFormat >= FORMATS - 1) return nullptr;
    // The record's blend mode is passed by value, so its value set by the caller is read before
    // FillStage resets the record.
    FillStage(rkRecord, pkTexture, uiFormat, pkTextureEffect->GetTextureFilter(), pkTextureEffect->GetTextureClamp(),
              rkRecord.m_uiBlendMode, pkEffect);
    rkRecord.m_bEffectMode = pkTextureEffect->GetRendererValue(1) == 1;
    const SgMatrix3& kProjection = pkTextureEffect->GetWorldProjectionMatrix();
    const SgPoint3& kTranslation = pkTextureEffect->GetWorldProjectionTranslation();
    switch (pkTextureEffect->GetTextureCoordGen()) {
        // The camera-space position is taken through the camera rotation and position before the
        // effect's world projection and translation are applied. The perspective kind divides by
        // the third coordinate and needs projected texture support, as QueryUnsupported checks.
        case SgTextureEffect::WORLD_PARALLEL:
        case SgTextureEffect::WORLD_PERSPECTIVE:
            rkRecord.m_uiCoordSource = D3DTSS_TCI_CAMERASPACEPOSITION;
            rkRecord.m_bPerspective = pkTextureEffect->GetTextureCoordGen() == SgTextureEffect::WORLD_PERSPECTIVE;
            rkRecord.m_bProjected = rkRecord.m_bPerspective;
            rkRecord.m_kTransform = AffineMatrix(kProjection * m_kCameraRotation,
                                                 kProjection * m_kCameraPosition + kTranslation);
            break;
        case SgTextureEffect::SPHERE_MAP:
            rkRecord.m_uiCoordSource = D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR;
            // World-space sphere maps rotate the reflection vector into the effect's projection
            // and add only the effect translation, since directions ignore the camera position.
            if (m_bWorldSphereMap) {
                rkRecord.m_kTransform = AffineMatrix(kProjection * m_kCameraRotation, kTranslation);
            } else {
                // The entries set here scale reflection y and z by one half and offset u and v by
                // one half.
                D3DMATRIX kFixed;
                kFixed.m[1][1] = 0.5f;
                kFixed.m[2][0] = 0.5f;
                kFixed.m[3][0] = 0.5f;
                kFixed.m[3][1] = 0.5f;
                kFixed.m[3][3] = 1.0f;
                rkRecord.m_kTransform = kFixed;
            }
            break;
        default:
            rkRecord.m_uiCoordSource = D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR;
            break;
    }
    ++m_uiEffectStages;
    // The clip stage replaces its record but keeps its preset blend mode. It uses the clip texture
    // with clamped, point-filtered addressing, driven by camera-space position. It belongs to the
    // same effect, so IsPlanned counts it with the effect.
    if (pkClip && pkTextureEffect->GetClippingPlaneEnable() && m_spClipTexture) {
        // The first coordinate is the signed distance to the plane plus one half: the clip
        // texture's edge between its two texels.
        const SgPlane& kPlane = pkTextureEffect->GetWorldClippingPlane();
        // Lights keep the plane's positive side and shadows the negative one. u = sign times
        // (normal dot world position minus constant) + 0.5. Example for a light: distance 2 gives
        // 2.5, clamped to the white texel, and distance -0.3 gives 0.2, the first texel.
        const float fSign = bLight ? 1.0f : -1.0f;
        const SgPoint3 kNormal = kPlane.m_kNormal * fSign;
        const unsigned int uiClipBlend = pkClip->m_uiBlendMode;
        pkClip->Reset();
        pkClip->m_uiBlendMode = uiClipBlend;
        pkClip->m_spTexture = m_spClipTexture.Get();
        pkClip->m_uiFormat = FormatOf(m_spClipTexture);
        pkClip->m_uiAddressU = pkClip->m_uiAddressV = D3DTADDRESS_CLAMP;
        pkClip->m_uiCoordSource = D3DTSS_TCI_CAMERASPACEPOSITION;
        pkClip->m_pvOwner = pkEffect;
        pkClip->m_bVertexColor = false;
        D3DMATRIX kClip;
        SgPoint3 kRotated;
        for (unsigned int i = 0; i < 3; ++i) {
            SgPoint3 kColumn;
            m_kCameraRotation.GetCol(i, kColumn);
            kClip.m[i][0] = kNormal.Dot(kColumn);
        }
        kClip.m[3][0] = kNormal.Dot(m_kCameraPosition) - fSign * kPlane.m_fConstant + 0.5f;
        kClip.m[3][3] = 1.0f;
        pkClip->m_kTransform = kClip;
    }
    return &rkRecord;
}

void SgDX7TexturePipeline::ClearEffects() {
    // Also clears the collected flag, so the next CollectEffects rebuilds every effect stage even
    // for the same effect state.
    m_uiLights = m_uiClippedLights = m_uiShadows = m_uiClippedShadows = 0;
    m_bEnvironment = m_bFog = false;
    m_uiEffectStages = 0;
    m_pkLastEffects = nullptr;
    m_bEffectsCollected = false;
}

void SgDX7TexturePipeline::ForgetEffects() { ClearEffects(); }

// Work is skipped when the same effect state pointer was collected last. Lights go to the add
// arrays and shadows to the modulate arrays. An effect with a clipping plane goes to the clipped
// array with its clip stage at the same index. The lights' clip stages modulate the light, while
// the shadows' clip stages add.
void SgDX7TexturePipeline::CollectEffects(const SgDynamicEffectState* pkEffects) {
    if (m_bEffectsCollected && pkEffects == m_pkLastEffects) return;
    ClearEffects();
    m_pkLastEffects = pkEffects;
    m_bEffectsCollected = true;
    if (!pkEffects) return;
    // Plain effects and effects with a clipping plane (these with their clip stage) of one list.
    auto CollectList = [this](const SgDynamicEffectState::ListItem* pkList, Stage* pkPlain, unsigned int& ruiPlain,
                              Stage* pkClipped, Stage* pkClips, unsigned int& ruiClipped, unsigned int uiBlend,
                              unsigned int uiClipBlend, bool bLight) {
        for (const SgDynamicEffectState::ListItem* pkItem = pkList; pkItem; pkItem = pkItem->m_pkNext) {
            auto* pkEffect = SgDynamicCast<SgTextureEffect>(pkItem->m_pkEffect);
            // Every record array holds as many records as there are effect stages.
            if (m_uiEffectStages >= MAX_STAGES) break;
            if (!pkEffect) continue;
            if (pkEffect->GetClippingPlaneEnable()) {
                // The blend mode is stored before MakeEffectStage, which reads it. A failed stage
                // does not advance the count, so the next effect reuses that record.
                pkClipped[ruiClipped].m_uiBlendMode = uiBlend;
                pkClips[ruiClipped].m_uiBlendMode = uiClipBlend;
                if (MakeEffectStage(pkEffect, pkClipped[ruiClipped], &pkClips[ruiClipped], bLight)) ++ruiClipped;
            } else {
                pkPlain[ruiPlain].m_uiBlendMode = uiBlend;
                if (MakeEffectStage(pkEffect, pkPlain[ruiPlain], nullptr, bLight)) ++ruiPlain;
            }
        }
    };
    CollectList(pkEffects->GetProjectedLightList(), m_akLights, m_uiLights, m_akClippedLights, m_akLightClips,
                m_uiClippedLights, BLEND_ADD, BLEND_MODULATE, true);
    CollectList(pkEffects->GetProjectedShadowList(), m_akShadows, m_uiShadows, m_akClippedShadows, m_akShadowClips,
                m_uiClippedShadows, BLEND_MODULATE, BLEND_ADD, false);
    // The environment map defaults to adding and fog to a decal blend. PlanPasses may switch the
    // environment to modulate-alpha-add.
    m_kEnvironment.m_uiBlendMode = BLEND_ADD;
    m_bEnvironment = MakeEffectStage(pkEffects->GetEnvironmentMap(), m_kEnvironment, nullptr, true) != nullptr;
    m_kFog.m_uiBlendMode = BLEND_DECAL;
    m_bFog = MakeEffectStage(pkEffects->GetFogMap(), m_kFog, nullptr, true) != nullptr;
}

// Stage pointers go into the plan one after another; each pass records whether it takes one or two
// of them, and ApplyNextPass walks both lists in step.
void SgDX7TexturePipeline::AddPass(Stage* pkFirst, Stage* pkSecond) {
    m_apkPlan[m_uiPlanned++] = pkFirst;
    if (pkSecond) m_apkPlan[m_uiPlanned++] = pkSecond;
    m_auiPassStages[m_uiPasses++] = pkSecond ? 2 : 1;
}

// Bit 1 of the result means the first stage was placed and bit 2 the second. Example: a valid pair
// returns 3. When only one plan slot is left, or pairing fails with bFirstOnly, only the first is
// placed and 1 returns. A lone second stage is refused under bFirstOnly, so a clip stage is never
// drawn without its effect.
unsigned int SgDX7TexturePipeline::Place(Stage* pkFirst, Stage* pkSecond, bool bFirstOnly) {
    if (m_uiPlanned >= m_uiLimit) return 0;
    if (!pkSecond) {
        if (!pkFirst) return 0;
        AddPass(pkFirst);
        return 1;
    }
    if (!pkFirst) {
        if (bFirstOnly) return 0;
        AddPass(pkSecond);
        return 2;
    }
    if (m_uiPlanned + 1 >= m_uiLimit) {
        AddPass(pkFirst);
        return 1;
    }
    bool bPair = true;
    // Pairing is refused when a rendered texture is involved on a device with separate memories,
    // when addressing differs without independent multitexture addressing, or when the mode table
    // lacks single-pass for the second stage's blend with these two formats. Failed pairs go in as
    // two single passes.
    if ((m_uiFlags & FLAG_SEPARATE_MEMORIES) && (SgDynamicCast<SgRenderedTexture>(pkFirst->m_spTexture.Get()) ||
                                                 SgDynamicCast<SgRenderedTexture>(pkSecond->m_spTexture.Get())))
        bPair = false;
    if (!(m_uiFlags & FLAG_MULTI_INDEPENDENT_ADDRESS) &&
        (pkFirst->m_uiAddressU != pkSecond->m_uiAddressU || pkFirst->m_uiAddressV != pkSecond->m_uiAddressV))
        bPair = false;
    if (!(GetMode(pkSecond->m_uiBlendMode, pkFirst->m_uiFormat, pkSecond->m_uiFormat) & SINGLE_PASS)) bPair = false;
    if (bPair) {
        AddPass(pkFirst, pkSecond);
        return 3;
    }
    AddPass(pkFirst);
    if (bFirstOnly || m_uiPlanned >= m_uiLimit) return 1;
    AddPass(pkSecond);
    return 3;
}

bool SgDX7TexturePipeline::PlanPasses(const SgPropertyState* pkProperties, const SgDynamicEffectState* pkEffects,
                                      bool bNormals, unsigned int uiTextureSets) {
    CollectEffects(pkEffects);
    // Each plan starts empty, with the pass cursor for ApplyNextPass at the start, and coordinate
    // sets capped at MAX_STAGES.
    m_uiPlanned = m_uiPasses = m_uiNextStage = m_uiNextPass = 0;
    m_uiMapCount = 0;
    m_uiLimit = MAX_STAGES;
    uiTextureSets = std::min(uiTextureSets, static_cast<unsigned int>(MAX_STAGES));
    const auto* pkTexturing =
        pkProperties ? static_cast<const SgTexturingProperty*>(pkProperties->GetProperty(SgProperty::TEXTURING))
                     : nullptr;
    auto MapOf = [pkTexturing](unsigned int uiSlot) -> const SgTexturingProperty::Map* {
        return pkTexturing && uiSlot < pkTexturing->GetMapCount() ? pkTexturing->GetMap(uiSlot) : nullptr;
    };
    // Without a texturing property, the apply mode is modulate. Fade alpha applies only to
    // modulate, with an active fade strictly between 0 and 255 and bit 2 of the fade property
    // clear.
    m_uiApplyMode = pkTexturing ? pkTexturing->GetApplyMode() : kApplyModulate;
    const bool bVertexColor = m_uiApplyMode != kApplyReplace;
    const auto* pkFade =
        pkProperties ? static_cast<const SgFadeProperty*>(pkProperties->GetProperty(SgProperty::FADE)) : nullptr;
    m_bFadeAlpha = m_uiApplyMode == kApplyModulate && pkFade && pkFade->GetFadeActive() &&
                   pkFade->GetFadeValue() > 0 && pkFade->GetFadeValue() < 255 && !pkFade->GetBit(2);
    m_kDefault.Reset();
    m_kDefault.m_bVertexColor = true;
    Stage* pkBase = MakeMapStage(MapOf(SgTexturingProperty::BASE_INDEX), BLEND_MODULATE, uiTextureSets, pkTexturing);
    if (pkBase) pkBase->m_bVertexColor = bVertexColor;
    Stage* pkDefault = &m_kDefault;

    bool bOtherMaps = false;
    for (unsigned int uiSlot = 1; pkTexturing && uiSlot < pkTexturing->GetMapCount(); ++uiSlot) {
        if (MapOf(uiSlot)) bOtherMaps = true;
    }
    const bool bEffects = m_uiLights || m_uiClippedLights || m_uiShadows || m_uiClippedShadows || m_bEnvironment || m_bFog;
    // With no effects and no maps but the base, a single pass draws the base, or the untextured
    // default stage when there is no base.
    if (!bEffects && !bOtherMaps) {
        AddPass(pkBase ? pkBase : pkDefault);
        return false;
    }

    Stage* pkDark = MakeMapStage(MapOf(SgTexturingProperty::DARK_INDEX), BLEND_MODULATE, uiTextureSets,
                                 MapOf(SgTexturingProperty::DARK_INDEX));
    Stage* pkDetail = MakeMapStage(MapOf(SgTexturingProperty::DETAIL_INDEX), BLEND_MODULATE_2X, uiTextureSets,
                                   MapOf(SgTexturingProperty::DETAIL_INDEX));
    Stage* pkGlow = MakeMapStage(MapOf(SgTexturingProperty::GLOW_INDEX), BLEND_ADD, uiTextureSets,
                                 MapOf(SgTexturingProperty::GLOW_INDEX));
    bool bEnvironmentUsed = false;
    // The base always modulates what earlier passes drew, with vertex colour on. If it cannot be
    // placed, the default stage takes its place, and without a surface it selects the vertex
    // colour.
    auto PlaceBase = [&](Stage* pkSecond) {
        if (pkBase) pkBase->m_bVertexColor = true;
        if (!(Place(pkBase, pkSecond, true) & 1)) Place(pkDefault, nullptr, false);
    };
    // Lights are drawn first, with one plan slot kept back for the base. The dark map, switched to
    // add, shares the first pass with the first light. Later light pairs add onto the framebuffer,
    // clipped lights follow with their clip stages, and the base then modulates the sum.
    if (m_uiLights || m_uiClippedLights) {
        m_uiLimit = MAX_STAGES - 1;
        if (m_uiLights) {
            if (pkDark) pkDark->m_uiBlendMode = BLEND_ADD;
            Place(pkDark, &m_akLights[0], false);
            for (unsigned int i = 1; i < m_uiLights; i += 2)
                Place(&m_akLights[i], i + 1 < m_uiLights ? &m_akLights[i + 1] : nullptr, false);
        } else {
            Place(pkDark, nullptr, false);
        }
        for (unsigned int i = 0; i < m_uiClippedLights; ++i) Place(&m_akClippedLights[i], &m_akLightClips[i], true);
        m_uiLimit = MAX_STAGES;
        PlaceBase(pkDetail);
    } else if (pkDetail) {
        Place(pkDark, nullptr, false);
        PlaceBase(pkDetail);
    } else if (m_bEnvironment && m_kEnvironment.m_bEffectMode && (m_kCaps.dwTextureOpCaps & D3DTEXOPCAPS_DISABLE)) {
        m_kEnvironment.m_uiBlendMode = BLEND_MODULATE_ALPHA_ADD;
        bEnvironmentUsed = true;
        if (!(Place(pkBase, &m_kEnvironment, true) & 1)) Place(pkDefault, nullptr, false);
    } else {
        // Otherwise the base is paired with the dark map. Vertex colour goes on the base, or on
        // the dark map when there is no base, and the default stage fills in when neither is
        // placed.
        if (pkBase) {
            pkBase->m_bVertexColor = bVertexColor;
        } else if (pkDark) {
            pkDark->m_bVertexColor = bVertexColor;
        }
        if (!Place(pkBase, pkDark, false)) Place(pkDefault, nullptr, false);
    }
    // Decals each get a decal-blended pass, and shadows follow in pairs, with each clipped shadow
    // held together with its clip stage.
    for (unsigned int uiSlot = SgTexturingProperty::DECAL_BASE; pkTexturing && uiSlot < pkTexturing->GetMapCount();
         ++uiSlot) {
        Stage* pkDecal = MakeMapStage(MapOf(uiSlot), BLEND_DECAL, uiTextureSets, MapOf(uiSlot));
        if (pkDecal) pkDecal->m_bVertexColor = bVertexColor;
        Place(pkDecal, nullptr, false);
    }
    for (unsigned int i = 0; i < m_uiShadows; i += 2)
        Place(&m_akShadows[i], i + 1 < m_uiShadows ? &m_akShadows[i + 1] : nullptr, false);
    for (unsigned int i = 0; i < m_uiClippedShadows; ++i) Place(&m_akClippedShadows[i], &m_akShadowClips[i], true);
    // The reflection-vector environment is placed here only with normals. A gloss map modulates it
    // on stage 1 of an added pass; without gloss it rides as the second stage after the glow map.
    if (bNormals && m_bEnvironment && !bEnvironmentUsed) {
        m_kEnvironment.m_uiBlendMode = BLEND_ADD;
        Stage* pkGloss = MakeMapStage(MapOf(SgTexturingProperty::GLOSS_INDEX), BLEND_MODULATE, uiTextureSets,
                                      MapOf(SgTexturingProperty::GLOSS_INDEX));
        if (pkGloss) {
            Place(&m_kEnvironment, pkGloss, true);
            Place(pkGlow, nullptr, false);
        } else if (pkGlow) {
            Place(pkGlow, &m_kEnvironment, false);
        } else {
            Place(&m_kEnvironment, nullptr, false);
        }
    } else {
        Place(pkGlow, nullptr, false);
    }
    if (m_bFog) Place(&m_kFog, nullptr, false);
    // The plan is never left empty: the default stage fills it.
    if (!m_uiPlanned) AddPass(pkDefault);
    bool bClipped = false;
    // True only for a plan of several passes with no clipped light or shadow; a clip stage counts
    // only through its effect.
    for (unsigned int i = 0; i < m_uiPlanned; ++i) {
        const Stage* pkStage = m_apkPlan[i];
        if ((pkStage >= m_akClippedLights && pkStage < m_akClippedLights + MAX_STAGES) ||
            (pkStage >= m_akClippedShadows && pkStage < m_akClippedShadows + MAX_STAGES))
            bClipped = true;
    }
    return m_uiPasses > 1 && !bClipped;
}

bool SgDX7TexturePipeline::ApplyNextPass() {
    // Returns false without touching the device once every pass is applied. Otherwise it returns
    // true while passes remain after this one.
    if (m_uiNextPass >= m_uiPasses) return false;
    const unsigned int uiStages = m_auiPassStages[m_uiNextPass];
    Stage& rkFirst = *m_apkPlan[m_uiNextStage];
    // Passes after the first blend with the framebuffer by their first stage's blend mode, through
    // s_akPassBlend.
    if (m_uiNextPass > 0) SetPassBlend(rkFirst.m_uiBlendMode);
    bool bChanged = false;
    bool bMipmapped = false;
    // Both textures come from the manager with fixed stages, and each call updates bMipmapped just
    // before that stage's filter is set. Vertex colour applies when either stage asks for it.
    if (uiStages == 2) {
        Stage& rkSecond = *m_apkPlan[m_uiNextStage + 1];
        const bool bVertexColor = rkFirst.m_bVertexColor || rkSecond.m_bVertexColor;
        const bool bTrilinear = (m_uiFlags & FLAG_MULTI_TRILINEAR) != 0;
        SetBlendOp(1, rkSecond.m_uiBlendMode);
        IDirectDrawSurface7* pkSurface = m_pkTextureManager->GetTextureSurface(
            0, rkFirst.m_spTexture, m_akCache[0].m_pkTexture, bChanged, bMipmapped);
        BindSurface(0, pkSurface);
        SetCoordinates(0, rkFirst);
        SetFilter(0, rkFirst.m_uiFilter, bMipmapped, bTrilinear);
        SetAddress(0, rkFirst.m_uiAddressU, rkFirst.m_uiAddressV);
        pkSurface = m_pkTextureManager->GetTextureSurface(1, rkSecond.m_spTexture, m_akCache[1].m_pkTexture, bChanged,
                                                          bMipmapped);
        BindSurface(1, pkSurface);
        SetCoordinates(1, rkSecond);
        // The second stage uses its own filter only when the measurement showed the device accepts
        // it; otherwise it copies the first stage's.
        SetFilter(1, (m_uiFlags & FLAG_MULTI_OWN_FILTER) ? rkSecond.m_uiFilter : rkFirst.m_uiFilter, bMipmapped,
                  bTrilinear);
        SetAddress(1, rkSecond.m_uiAddressU, rkSecond.m_uiAddressV);
        // Vertex-last applies vertex colour on stage 2 after both textures. Vertex-first mixes it
        // in on stage 0 and keeps stage 2 off.
        if (m_uiFlags & FLAG_VERTEX_LAST) {
            SetApplyModeOps(0, kApplyReplace, D3DTA_TEXTURE, D3DTA_DIFFUSE);
            if (bVertexColor) {
                SetApplyModeOps(2, m_uiApplyMode, D3DTA_CURRENT, D3DTA_DIFFUSE);
            } else {
                SetState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
                SetState(2, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
            }
        } else {
            SetApplyModeOps(0, bVertexColor ? m_uiApplyMode : kApplyReplace, D3DTA_TEXTURE,
                            D3DTA_DIFFUSE);
            SetState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
            SetState(2, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        }
    } else {
        // A single-stage pass turns off stages 1 and 2 and drops stage 1's texture reference and
        // binding. The manager may then choose the pool (-1).
        SetState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        SetState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        SetState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
        SetState(2, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        if (m_akCache[1].m_pkTexture) {
            m_akCache[1].m_pkTexture->Release();
            m_akCache[1].m_pkTexture = nullptr;
        }
        BindSurface(1, nullptr);
        IDirectDrawSurface7* pkSurface = m_pkTextureManager->GetTextureSurface(
            -1, rkFirst.m_spTexture, m_akCache[0].m_pkTexture, bChanged, bMipmapped);
        // When the manager reports changed pixels or binding, the cached binding is forgotten, so
        // the surface is sent again even when the pointer is the same.
        if (bChanged || !m_akCache[0].m_bSurfaceKnown || m_akCache[0].m_pkSurface != pkSurface) {
            m_akCache[0].m_bSurfaceKnown = false;
            BindSurface(0, pkSurface);
        }
        // Single-stage passes may filter trilinearly. Without a surface, stage 0 selects the
        // vertex colour and alpha.
        if (pkSurface) {
            SetCoordinates(0, rkFirst);
            SetFilter(0, rkFirst.m_uiFilter, bMipmapped, true);
            SetAddress(0, rkFirst.m_uiAddressU, rkFirst.m_uiAddressV);
            SetApplyModeOps(0, rkFirst.m_bVertexColor ? m_uiApplyMode : kApplyReplace,
                            D3DTA_TEXTURE, D3DTA_DIFFUSE);
        } else {
            SetStageOp(0, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, D3DTA_TEXTURE,
                       D3DTA_DIFFUSE);
        }
    }
    m_uiNextStage += uiStages;
    ++m_uiNextPass;
    return m_uiNextPass < m_uiPasses;
}

// Matches by owner. The base's owner is the texturing property, each other map's is its map, and
// an effect's stage and clip stage share the effect.
bool SgDX7TexturePipeline::IsPlanned(const void* pvOwner) const {
    for (unsigned int i = 0; i < m_uiPlanned; ++i) {
        if (m_apkPlan[i]->m_pvOwner == pvOwner) return true;
    }
    return false;
}

bool SgDX7TexturePipeline::IsPlannedStage(const Stage* pkStage) const {
    for (unsigned int i = 0; i < m_uiPlanned; ++i) {
        if (m_apkPlan[i] == pkStage) return true;
    }
    return false;
}

// Plans with normals and the most coordinate sets, then builds a bit mask: textured maps and
// switched-on effects left out of the plan, clipped effects whose clip stage was dropped, stage
// needs the caps lack, and for plans of several passes, alpha blending and fog. Effects are
// cleared before and after, so neither this plan nor the next reuses collected stages.
unsigned int SgDX7TexturePipeline::QueryUnsupported(const SgPropertyState* pkProperties,
                                                    const SgDynamicEffectState* pkEffects) {
    ClearEffects();
    PlanPasses(pkProperties, pkEffects, true, 16);
    unsigned int uiResult = 0;
    const auto* pkTexturing =
        pkProperties ? static_cast<const SgTexturingProperty*>(pkProperties->GetProperty(SgProperty::TEXTURING))
                     : nullptr;
    auto MapLeftOut = [&](unsigned int uiSlot) {
        const SgTexturingProperty::Map* pkMap =
            pkTexturing && uiSlot < pkTexturing->GetMapCount() ? pkTexturing->GetMap(uiSlot) : nullptr;
        return pkMap && pkMap->GetTexture() && !IsPlanned(pkMap);
    };
    if (MapLeftOut(SgTexturingProperty::DARK_INDEX)) uiResult |= 0x2000;
    if (MapLeftOut(SgTexturingProperty::DETAIL_INDEX)) uiResult |= 0x4000;
    if (MapLeftOut(SgTexturingProperty::GLOSS_INDEX)) uiResult |= 0x8000;
    if (MapLeftOut(SgTexturingProperty::GLOW_INDEX)) uiResult |= 0x10000;
    for (unsigned int uiSlot = SgTexturingProperty::DECAL_BASE; pkTexturing && uiSlot < pkTexturing->GetMapCount();
         ++uiSlot) {
        if (MapLeftOut(uiSlot)) uiResult |= 0x10000;
    }
    auto EffectLeftOut = [this](SgDynamicEffect* pkEffect) {
        auto* pkTextureEffect = SgDynamicCast<SgTextureEffect>(pkEffect);
        return pkTextureEffect && pkTextureEffect->GetSwitch() && pkTextureEffect->GetEffectTexture() &&
               !IsPlanned(pkEffect);
    };
    if (pkEffects) {
        for (auto* pkItem = pkEffects->GetProjectedLightList(); pkItem; pkItem = pkItem->m_pkNext) {
            if (EffectLeftOut(pkItem->m_pkEffect)) uiResult |= 0x200;
        }
        for (auto* pkItem = pkEffects->GetProjectedShadowList(); pkItem; pkItem = pkItem->m_pkNext) {
            if (EffectLeftOut(pkItem->m_pkEffect)) uiResult |= 0x400;
        }
        if (EffectLeftOut(pkEffects->GetEnvironmentMap())) uiResult |= 0x800;
        if (EffectLeftOut(pkEffects->GetFogMap())) uiResult |= 0x1000;
    }
    for (unsigned int i = 0; i < m_uiClippedLights; ++i) {
        if (IsPlannedStage(&m_akClippedLights[i]) && !IsPlannedStage(&m_akLightClips[i])) uiResult |= 0x100000;
    }
    for (unsigned int i = 0; i < m_uiClippedShadows; ++i) {
        if (IsPlannedStage(&m_akClippedShadows[i]) && !IsPlannedStage(&m_akShadowClips[i])) uiResult |= 0x100000;
    }
    for (unsigned int i = 0; i < m_uiPlanned; ++i) {
        const Stage& rkStage = *m_apkPlan[i];
        if (rkStage.m_bPerspective && !(m_uiFlags & FLAG_PROJECTED)) uiResult |= 0x80000;
        if (rkStage.m_uiAddressU != rkStage.m_uiAddressV && !(m_uiFlags & FLAG_INDEPENDENT_UV)) uiResult |= 0x20;
        if ((rkStage.m_uiAddressU == D3DTADDRESS_CLAMP || rkStage.m_uiAddressV == D3DTADDRESS_CLAMP) &&
            !(m_uiFlags & FLAG_CLAMP))
            uiResult |= 0x10;
        // Only the default stage has no owner, so this bit marks a plan that fell back to it.
        if (!rkStage.m_pvOwner) uiResult |= 0x80;
    }
    if (m_uiPasses > 1) {
        uiResult |= 1;
        const auto* pkAlpha =
            pkProperties ? static_cast<const SgAlphaProperty*>(pkProperties->GetProperty(SgProperty::ALPHA)) : nullptr;
        // 9 includes bit 1, which is already set.
        if (pkAlpha && pkAlpha->GetAlphaBlending()) uiResult |= 9;
        const auto* pkFog =
            pkProperties ? static_cast<const SgFogProperty*>(pkProperties->GetProperty(SgProperty::FOG)) : nullptr;
        if (pkFog && pkFog->GetFog()) uiResult |= 0x40;
    }
    // The last bit is added only when one of the bits in the 0x77600 mask is set and the plan
    // holds more than seven stages.
    if ((uiResult & 0x77600) && m_uiPlanned > 7) uiResult |= 0x100;
    ClearEffects();
    return uiResult;
}
