/*
 * Turns the engine's property states into Direct3D 7 render states and material records, keeping a
 * last-sent copy of each managed state so an unchanged value costs no device call. ReadCaps sets
 * the capability flags that SendInitialStates reads, and the initial states it sends match the
 * starting values of those last-sent members. Each draw's ApplyProperties walks fade, wireframe,
 * shade, alpha, z-buffer, fog, dither, specular, stencil and material in turn.
 * ForgetFrameProperties at frame start makes the alpha and fog properties send again. Material
 * records are cached per property index and owned here.
 */
#include "Libraries/SgSDK/dx7/SgDX7RenderState.h"

#include <cmath>
#include <cstring>

#include "Libraries/SgSDK/dx7/SgDX7Convert.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgDitherProperty.h"
#include "Libraries/SgSDK/render/SgFadeProperty.h"
#include "Libraries/SgSDK/render/SgFogProperty.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgPropertyState.h"
#include "Libraries/SgSDK/render/SgShadeProperty.h"
#include "Libraries/SgSDK/render/SgSpecularProperty.h"
#include "Libraries/SgSDK/render/SgStencilProperty.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/SgSDK/render/SgWireframeProperty.h"
#include "Libraries/SgSDK/render/SgZBufferProperty.h"
#include "platform/d3d7/IDirect3DDevice7.h"

namespace {

// The engine's blend modes in their order.
const uint32_t s_auiBlend[SgAlphaProperty::ALPHA_MAX_MODES] = {
    D3DBLEND_ONE,       D3DBLEND_ZERO,        D3DBLEND_SRCCOLOR,    D3DBLEND_INVSRCCOLOR,
    D3DBLEND_DESTCOLOR, D3DBLEND_INVDESTCOLOR, D3DBLEND_SRCALPHA,   D3DBLEND_INVSRCALPHA,
    D3DBLEND_DESTALPHA, D3DBLEND_INVDESTALPHA, D3DBLEND_SRCALPHASAT,
};
// Alpha and depth tests, numbered from "always".
const uint32_t s_auiTest[8] = {D3DCMP_ALWAYS,  D3DCMP_LESS,     D3DCMP_EQUAL,        D3DCMP_LESSEQUAL,
                               D3DCMP_GREATER, D3DCMP_NOTEQUAL, D3DCMP_GREATEREQUAL, D3DCMP_NEVER};
// Engine stencil actions in their order, read for the fail, z-fail and pass actions alike.
const uint32_t s_auiStencilOp[SgStencilProperty::ACTION_MAX] = {D3DSTENCILOP_KEEP,    D3DSTENCILOP_ZERO,
                                                                 D3DSTENCILOP_REPLACE, D3DSTENCILOP_INCRSAT,
                                                                 D3DSTENCILOP_DECRSAT, D3DSTENCILOP_INVERT};
// Indexed by mirrored + 2 x draw mode.
const uint32_t s_auiCull[2 * SgStencilProperty::DRAW_MAX] = {D3DCULL_CW,  D3DCULL_CCW, D3DCULL_CW,   D3DCULL_CCW,
                                                             D3DCULL_CCW, D3DCULL_CW,  D3DCULL_NONE, D3DCULL_NONE};

// Values stored in files reach these tables unchecked: one past a table gives its fallback.
template <size_t N>
uint32_t Lookup(const uint32_t (&auiTable)[N], unsigned int uiIndex, uint32_t uiFallback) {
    // The bound comes from the array type, so each table is checked against its own size without a
    // separate count.
    return uiIndex < N ? auiTable[uiIndex] : uiFallback;
}

// Float-valued states such as fog start and end travel as the float's bit pattern in the 32-bit
// value SetRenderState takes; memcpy copies the bits without a numeric conversion.
uint32_t FloatBits(float fValue) {
    uint32_t uiBits;
    std::memcpy(&uiBits, &fValue, sizeof(uiBits));
    return uiBits;
}

// The material's single alpha value is attached to every one of its colours.
D3DCOLORVALUE ColorValue(const SgColor& kColor, float fAlpha) {
    return D3DCOLORVALUE{kColor.r, kColor.g, kColor.b, fAlpha};
}

}  // namespace

// Refills only when the property's revision differs from the one last copied, and returns whether
// it did; ApplyMaterial uses that to decide whether to resend. The material alpha goes into all
// four colours and the shineness becomes the specular power.
bool SgDX7MaterialState::MaterialObj::Update(const SgMaterialProperty& kMaterial) {
    if (kMaterial.GetRevisionID() == m_uiRevision) return false;
    m_uiRevision = kMaterial.GetRevisionID();
    const float fAlpha = kMaterial.GetAlpha();
    m_kMaterial.dcvDiffuse = ColorValue(kMaterial.GetDiffuseColor(), fAlpha);
    m_kMaterial.dcvAmbient = ColorValue(kMaterial.GetAmbientColor(), fAlpha);
    m_kMaterial.dcvSpecular = ColorValue(kMaterial.GetSpecularColor(), fAlpha);
    m_kMaterial.dcvEmissive = ColorValue(kMaterial.GetEmittance(), fAlpha);
    m_kMaterial.dvPower = kMaterial.GetShineness();
    return true;
}

// When a default material property exists, its record is made and filled now. m_bMaterialChanged
// then makes the first ApplyMaterial send it even if nothing changed. The device reference taken
// here is released in the destructor.
SgDX7RenderState::SgDX7RenderState(IDirect3DDevice7* pkDevice, const D3DDEVICEDESC7& kCaps)
    : m_pkDevice(pkDevice), m_kCaps(kCaps) {
    if (auto* pkDefault = static_cast<SgMaterialProperty*>(SgPropertyState::GetDefaultProperty(SgProperty::MATERIAL))) {
        m_pkCurrentMaterial = FindOrMakeMaterial(pkDefault->GetIndex());
        if (m_pkCurrentMaterial) m_pkCurrentMaterial->Update(*pkDefault);
        m_bMaterialChanged = true;
    }
    m_pkDevice->AddRef();
}

// Material records belong to this object: each is deleted before the map is emptied, and only then
// is the device reference dropped.
SgDX7RenderState::~SgDX7RenderState() {
    auto kPos = m_kMaterials.GetFirstPos();
    while (kPos) {
        int iIndex;
        SgDX7MaterialState::MaterialObj* pkRecord;
        m_kMaterials.GetNext(kPos, iIndex, pkRecord);
        delete pkRecord;
    }
    m_kMaterials.RemoveAll();
    m_pkDevice->Release();
}

// A null device gives no object. The destructor is private, so the object ends only through
// Release.
SgDX7RenderState* SgDX7RenderState::Create(IDirect3DDevice7* pkDevice, const D3DDEVICEDESC7& kCaps) {
    return pkDevice ? new SgDX7RenderState(pkDevice, kCaps) : nullptr;
}

void SgDX7RenderState::Release() {
    // Deletes on the release that brings the count from 1 to 0.
    if (m_uiRefCount && --m_uiRefCount == 0) delete this;
}

// Pixel fog needs both table fog and w-based fog in the raster caps. Blend caps become one bit per
// engine blend mode. Each Direct3D blend value n has its cap at bit n - 1, so D3DBLEND_ONE (2) is
// checked at 0x2 and, when the source caps have it, sets bit 0 of m_uiSrcBlends. Must run before
// SendInitialStates, which reads FLAG_PIXEL_FOG and FLAG_WBUFFER.
void SgDX7RenderState::ReadCaps() {
    const D3DPRIMCAPS& kTri = m_kCaps.dpcTriCaps;
    SetFlag(FLAG_PIXEL_FOG, (kTri.dwRasterCaps & D3DPRASTERCAPS_FOGTABLE) && (kTri.dwRasterCaps & D3DPRASTERCAPS_WFOG));
    m_uiSrcBlends = m_uiDestBlends = 0;
    for (unsigned int i = 0; i < SgAlphaProperty::ALPHA_MAX_MODES; ++i) {
        const uint32_t uiCap = 1u << (s_auiBlend[i] - 1);
        if (kTri.dwSrcBlendCaps & uiCap) m_uiSrcBlends |= 1u << i;
        if (kTri.dwDestBlendCaps & uiCap) m_uiDestBlends |= 1u << i;
    }
    SetFlag(FLAG_WBUFFER, (kTri.dwRasterCaps & D3DPRASTERCAPS_WBUFFER) != 0);
}

// Sends a fixed starting value for every state this class manages. Table fog starts linear only
// when pixel fog is possible, and depth starts w-based when the device has a w-buffer.
void SgDX7RenderState::SendInitialStates() {
    const bool bPixelFog = (m_uiFlags & FLAG_PIXEL_FOG) != 0;
    const struct {
        D3DRENDERSTATETYPE m_eState;
        uint32_t m_uiValue;
    } akStates[] = {
        {D3DRENDERSTATE_CULLMODE, D3DCULL_CW},
        {D3DRENDERSTATE_MONOENABLE, 0},
        {D3DRENDERSTATE_LASTPIXEL, 0},
        {D3DRENDERSTATE_STIPPLEENABLE, 0},
        {D3DRENDERSTATE_STIPPLEDALPHA, 0},
        {D3DRENDERSTATE_ANTIALIAS, 0},
        {D3DRENDERSTATE_FILLMODE, D3DFILL_SOLID},
        {D3DRENDERSTATE_TEXTUREPERSPECTIVE, 1},
        {D3DRENDERSTATE_SHADEMODE, D3DSHADE_GOURAUD},
        {D3DRENDERSTATE_COLORKEYENABLE, 0},
        {D3DRENDERSTATE_ALPHABLENDENABLE, 0},
        {D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA},
        {D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA},
        {D3DRENDERSTATE_ALPHATESTENABLE, 0},
        {D3DRENDERSTATE_ALPHAFUNC, D3DCMP_ALWAYS},
        {D3DRENDERSTATE_ALPHAREF, 0},
        // No depth test until a z-buffer property asks for one.
        {D3DRENDERSTATE_ZFUNC, D3DCMP_ALWAYS},
        {D3DRENDERSTATE_ZWRITEENABLE, 0},
        {D3DRENDERSTATE_DITHERENABLE, 0},
        {D3DRENDERSTATE_SPECULARENABLE, 0},
        {D3DRENDERSTATE_FOGENABLE, 0},
        {D3DRENDERSTATE_FOGTABLEMODE, bPixelFog ? D3DFOG_LINEAR : D3DFOG_NONE},
        {D3DRENDERSTATE_FOGVERTEXMODE, D3DFOG_LINEAR},
        {D3DRENDERSTATE_RANGEFOGENABLE, 0},
        {D3DRENDERSTATE_FOGCOLOR, 0},
        {D3DRENDERSTATE_NORMALIZENORMALS, 0},
        {D3DRENDERSTATE_ZENABLE, (m_uiFlags & FLAG_WBUFFER) ? D3DZB_USEW : D3DZB_TRUE},
    };
    for (const auto& kState : akStates) m_pkDevice->SetRenderState(kState.m_eState, kState.m_uiValue);
    // The other last-sent values start as these states are; only the depth function differs.
    m_uiDepthFunc = D3DCMP_ALWAYS;
}

// Clears the pointers ApplyAlpha and ApplyFog compare, so the next properties are sent even if
// they are the same objects as last frame.
void SgDX7RenderState::ForgetFrameProperties() {
    m_pkLastAlpha = nullptr;
    m_pkLastFog = nullptr;
}

// Stored for ApplyFog, which places fog start and end relative to the far plane.
void SgDX7RenderState::SetCameraRange(float fNear, float fFar) {
    m_fNear = fNear;
    m_fFar = fFar;
    m_fDepthRange = fFar - fNear;
}

// m_fFogFactor makes fog reach this amount at the far plane. Start is far - depth x range and end
// is far + depth x range x factor, so linear fog at the far plane is 1 / (1 + factor), which is
// the value itself. With near 1, far 101 and depth 0.5: value 1 gives factor 0, start 51, end 101;
// value 0.5 gives factor 1, end 151 and fog 0.5 at far. Takes effect with the next fog property
// ApplyFog sends.
void SgDX7RenderState::SetMaxFogValue(float fValue) {
    if (!(fValue > 0.0f)) fValue = 0.00001f;
    m_fMaxFogValue = fValue;
    m_fFogFactor = 1.0f / fValue - 1.0f;
}

void SgDX7RenderState::SetNormalizeNormals(bool bOn) {
    SendChanged(D3DRENDERSTATE_NORMALIZENORMALS, m_bNormalizeNormals, bOn);
}

// The cast carries a bool to the device as 0 or 1 and a uint32_t unchanged.
template <class T>
void SgDX7RenderState::SendChanged(D3DRENDERSTATETYPE eState, T& rLast, T value) {
    if (rLast == value) return;
    rLast = value;
    m_pkDevice->SetRenderState(eState, static_cast<uint32_t>(value));
}

// Compared as floats, so -0.0 and 0.0 count as equal and a NaN is resent every time.
void SgDX7RenderState::SendFloatChanged(D3DRENDERSTATETYPE eState, float& rfLast, float fValue) {
    if (rfLast == fValue) return;
    rfLast = fValue;
    m_pkDevice->SetRenderState(eState, FloatBits(fValue));
}

// A null state sends nothing. The fade check runs before ApplyAlpha so that a partial fade can
// force the alpha states to resend in this same call.
void SgDX7RenderState::ApplyProperties(const SgPropertyState* pkState) {
    if (!pkState) return;
    if (const SgFadeProperty* pkFade = pkState->GetFade()) {
        const unsigned int uiValue = pkFade->GetFadeValue();
        // An active fade strictly between 0 and 255 clears the last alpha pointer, so ApplyAlpha
        // below resends this draw's alpha property even if it is the same object.
        if (pkFade->GetFadeActive() && uiValue >= 1 && uiValue <= 254) m_pkLastAlpha = nullptr;
    }
    if (const SgWireframeProperty* pkWireframe = pkState->GetWireframe()) {
        const bool bWireframe = pkWireframe->GetWireframe();
        if (bWireframe != m_bWireframe) {
            m_bWireframe = bWireframe;
            m_pkDevice->SetRenderState(D3DRENDERSTATE_FILLMODE, bWireframe ? D3DFILL_WIREFRAME : D3DFILL_SOLID);
        }
    }
    if (const SgShadeProperty* pkShade = pkState->GetShade()) {
        const bool bSmooth = pkShade->GetSmooth();
        if (bSmooth != m_bSmooth) {
            m_bSmooth = bSmooth;
            m_pkDevice->SetRenderState(D3DRENDERSTATE_SHADEMODE, bSmooth ? D3DSHADE_GOURAUD : D3DSHADE_FLAT);
        }
    }
    ApplyAlpha(pkState->GetAlpha());
    ApplyZBuffer(pkState->GetZBuffer());
    const SgFogProperty* pkFog = pkState->GetFog();
    ApplyFog(pkFog);
    // The fog colour is compared and sent on every draw with a fog property, outside ApplyFog's
    // pointer check, packed as 0x00RRGGBB.
    if (pkFog) {
        const SgColor& kColor = pkFog->GetFogColor();
        if (kColor.r != m_afFogColor[0] || kColor.g != m_afFogColor[1] || kColor.b != m_afFogColor[2]) {
            m_afFogColor[0] = kColor.r;
            m_afFogColor[1] = kColor.g;
            m_afFogColor[2] = kColor.b;
            m_pkDevice->SetRenderState(D3DRENDERSTATE_FOGCOLOR, (SgDX7RoundedChannel(kColor.r) << 16) |
                                                                    (SgDX7RoundedChannel(kColor.g) << 8) |
                                                                    SgDX7RoundedChannel(kColor.b));
        }
    }
    if (const SgDitherProperty* pkDither = pkState->GetDither())
        SendChanged(D3DRENDERSTATE_DITHERENABLE, m_bDither, pkDither->GetBit(0));
    if (const SgSpecularProperty* pkSpecular = pkState->GetSpecular())
        SendChanged(D3DRENDERSTATE_SPECULARENABLE, m_bSpecular, pkSpecular->GetBit(0));
    ApplyStencil(pkState->GetStencil());
    ApplyMaterial(pkState->GetMaterial());
}

// Skips a null property and the one applied last. Otherwise blending and testing are each either
// turned on with their modes or just turned off, which leaves the modes as last sent. Out-of-range
// modes fall back to ONE and ZERO for blending and ALWAYS for the test.
void SgDX7RenderState::ApplyAlpha(const SgAlphaProperty* pkAlpha) {
    if (!pkAlpha || pkAlpha == m_pkLastAlpha) return;
    m_pkLastAlpha = pkAlpha;
    if (pkAlpha->GetAlphaBlending()) {
        SendChanged(D3DRENDERSTATE_ALPHABLENDENABLE, m_bAlphaBlend, true);
        SendChanged(D3DRENDERSTATE_SRCBLEND, m_uiSrcBlend, Lookup(s_auiBlend, pkAlpha->GetSrcBlendMode(), D3DBLEND_ONE));
        SendChanged(D3DRENDERSTATE_DESTBLEND, m_uiDestBlend,
                    Lookup(s_auiBlend, pkAlpha->GetDestBlendMode(), D3DBLEND_ZERO));
    } else {
        SendChanged(D3DRENDERSTATE_ALPHABLENDENABLE, m_bAlphaBlend, false);
    }
    if (pkAlpha->GetAlphaTesting()) {
        SendChanged(D3DRENDERSTATE_ALPHATESTENABLE, m_bAlphaTest, true);
        SendChanged(D3DRENDERSTATE_ALPHAFUNC, m_uiAlphaFunc, Lookup(s_auiTest, pkAlpha->GetTestMode(), D3DCMP_ALWAYS));
        SendChanged(D3DRENDERSTATE_ALPHAREF, m_uiAlphaRef, static_cast<uint32_t>(pkAlpha->GetTestRef()));
    } else {
        SendChanged(D3DRENDERSTATE_ALPHATESTENABLE, m_bAlphaTest, false);
    }
}

// No pointer check here: every draw with a z-buffer property compares write and function. A
// disabled test is sent as the ALWAYS function rather than by turning the z-buffer off. An unknown
// test function falls back to LESSEQUAL.
void SgDX7RenderState::ApplyZBuffer(const SgZBufferProperty* pkZBuffer) {
    if (!pkZBuffer) return;
    SendChanged(D3DRENDERSTATE_ZWRITEENABLE, m_bZWrite, pkZBuffer->GetZBufferWrite());
    m_bZTest = pkZBuffer->GetZBufferTest();
    const uint32_t uiFunc = m_bZTest ? Lookup(s_auiTest, pkZBuffer->GetTestFunction(), D3DCMP_LESSEQUAL) : D3DCMP_ALWAYS;
    SendChanged(D3DRENDERSTATE_ZFUNC, m_uiDepthFunc, uiFunc);
}

// Sends the fog of a new property. Fog is turned off when the property disables it. Otherwise fog
// is turned on, start and end are derived from the camera range (see SetMaxFogValue), and then the
// fog function is applied.
void SgDX7RenderState::ApplyFog(const SgFogProperty* pkFog) {
    if (!pkFog || pkFog == m_pkLastFog) return;
    m_pkLastFog = pkFog;
    if (!pkFog->GetFog()) {
        SendChanged(D3DRENDERSTATE_FOGENABLE, m_bFog, false);
        return;
    }
    SendChanged(D3DRENDERSTATE_FOGENABLE, m_bFog, true);
    const float fDepth = pkFog->GetDepth();
    SendFloatChanged(D3DRENDERSTATE_FOGSTART, m_fFogStart, m_fFar - fDepth * m_fDepthRange);
    SendFloatChanged(D3DRENDERSTATE_FOGEND, m_fFogEnd, m_fFar + fDepth * m_fDepthRange * m_fFogFactor);
    const bool bPixelFog = (m_uiFlags & FLAG_PIXEL_FOG) != 0;
    // The table and vertex fog modes are switched only when the range flag must change, so
    // repeating the same function sends nothing here. With pixel fog, z-linear uses table fog and
    // range fog uses vertex fog with RANGEFOGENABLE. Any other function turns fog off again after
    // start and end were sent.
    switch (pkFog->GetFogFunction()) {
        case SgFogProperty::FOG_Z_LINEAR:
            if (m_bRangeFog) {
                if (bPixelFog) {
                    m_pkDevice->SetRenderState(D3DRENDERSTATE_FOGTABLEMODE, D3DFOG_LINEAR);
                    m_pkDevice->SetRenderState(D3DRENDERSTATE_FOGVERTEXMODE, D3DFOG_NONE);
                } else {
                    m_pkDevice->SetRenderState(D3DRENDERSTATE_FOGVERTEXMODE, D3DFOG_LINEAR);
                }
                SendChanged(D3DRENDERSTATE_RANGEFOGENABLE, m_bRangeFog, false);
            }
            break;
        case SgFogProperty::FOG_RANGE_SQ:
            if (!m_bRangeFog) {
                if (bPixelFog) {
                    m_pkDevice->SetRenderState(D3DRENDERSTATE_FOGTABLEMODE, D3DFOG_NONE);
                    m_pkDevice->SetRenderState(D3DRENDERSTATE_FOGVERTEXMODE, D3DFOG_LINEAR);
                }
                SendChanged(D3DRENDERSTATE_RANGEFOGENABLE, m_bRangeFog, true);
            }
            break;
        default:
            SendChanged(D3DRENDERSTATE_FOGENABLE, m_bFog, false);
            break;
    }
}

// While stencil is on, every stencil state is sent on each call. The function index goes to the
// device one higher, and an index of TEST_MAX or more becomes ALWAYS. The cull mode is chosen even
// without a stencil property, using draw mode 0.
void SgDX7RenderState::ApplyStencil(const SgStencilProperty* pkStencil) {
    unsigned int uiDrawMode = 0;
    if (pkStencil) {
        uiDrawMode = pkStencil->GetDrawMode();
        if (pkStencil->GetStencilOn()) {
            m_bStencil = true;
            m_pkDevice->SetRenderState(D3DRENDERSTATE_STENCILENABLE, 1);
            const unsigned int uiFunc = pkStencil->GetStencilFunction();
            m_pkDevice->SetRenderState(D3DRENDERSTATE_STENCILFUNC,
                                       uiFunc < SgStencilProperty::TEST_MAX ? uiFunc + 1 : D3DCMP_ALWAYS);
            m_pkDevice->SetRenderState(D3DRENDERSTATE_STENCILREF, pkStencil->GetStencilReference());
            m_pkDevice->SetRenderState(D3DRENDERSTATE_STENCILMASK, pkStencil->GetStencilMask());
            m_pkDevice->SetRenderState(D3DRENDERSTATE_STENCILFAIL,
                                       Lookup(s_auiStencilOp, pkStencil->GetStencilFailAction(), D3DSTENCILOP_KEEP));
            m_pkDevice->SetRenderState(
                D3DRENDERSTATE_STENCILZFAIL,
                Lookup(s_auiStencilOp, pkStencil->GetStencilPassZFailAction(), D3DSTENCILOP_KEEP));
            m_pkDevice->SetRenderState(D3DRENDERSTATE_STENCILPASS,
                                       Lookup(s_auiStencilOp, pkStencil->GetStencilPassAction(), D3DSTENCILOP_KEEP));
        } else {
            SendChanged(D3DRENDERSTATE_STENCILENABLE, m_bStencil, false);
        }
    }
    // Draw mode 1 mirrored gives index 3, D3DCULL_CCW. Draw mode 3 gives D3DCULL_NONE whether
    // mirrored or not. An index past the table falls back to D3DCULL_CW.
    const unsigned int uiIndex = (m_bMirrored ? 1u : 0u) + 2u * uiDrawMode;
    SendChanged(D3DRENDERSTATE_CULLMODE, m_uiCullMode, Lookup(s_auiCull, uiIndex, D3DCULL_CW));
}

// Returns the record for a material index, making and storing an empty one on first use; a stored
// null counts as missing.
SgDX7MaterialState::MaterialObj* SgDX7RenderState::FindOrMakeMaterial(int iIndex) {
    SgDX7MaterialState::MaterialObj* pkRecord = nullptr;
    if (m_kMaterials.GetAt(iIndex, pkRecord) && pkRecord) return pkRecord;
    pkRecord = new SgDX7MaterialState::MaterialObj;
    if (pkRecord) m_kMaterials.SetAt(iIndex, pkRecord);
    return pkRecord;
}

// Sends the material when its record was just refilled, when a different record becomes current,
// or once after construction; otherwise it sends nothing.
void SgDX7RenderState::ApplyMaterial(const SgMaterialProperty* pkMaterial) {
    if (!pkMaterial) return;
    SgDX7MaterialState::MaterialObj* pkRecord = FindOrMakeMaterial(pkMaterial->GetIndex());
    if (!pkRecord) return;
    const bool bFilled = pkRecord->Update(*pkMaterial);
    if (!bFilled && pkRecord == m_pkCurrentMaterial && !m_bMaterialChanged) return;
    m_pkCurrentMaterial = pkRecord;
    m_bMaterialChanged = false;
    m_pkDevice->SetMaterial(&pkRecord->m_kMaterial);
}

// Reports what the device's caps or flags cannot draw. Blend modes are checked against the masks
// ReadCaps built, and modes of 32 or more count as unsupported so the shift stays in range. Apply
// mode 2 needs the modulate-alpha blend cap, and modes 3 and 4 are always reported. Stencil is
// reported when it is on but FLAG_STENCIL is clear.
unsigned int SgDX7RenderState::ValidateProperties(const SgPropertyState* pkState) const {
    if (!pkState) return 0;
    unsigned int uiBits = 0;
    if (const SgAlphaProperty* pkAlpha = pkState->GetAlpha()) {
        const unsigned int uiSrc = pkAlpha->GetSrcBlendMode();
        const unsigned int uiDest = pkAlpha->GetDestBlendMode();
        if (pkAlpha->GetAlphaBlending() &&
            (uiSrc >= 32 || !(m_uiSrcBlends & (1u << uiSrc)) || uiDest >= 32 || !(m_uiDestBlends & (1u << uiDest))))
            uiBits |= UNSUPPORTED_BLEND;
    }
    if (const SgTexturingProperty* pkTexturing = pkState->GetTexturing()) {
        const unsigned int uiMode = pkTexturing->GetApplyMode();
        if ((uiMode == 2 && !(m_kCaps.dpcTriCaps.dwTextureBlendCaps & D3DPTBLENDCAPS_MODULATEALPHA)) || uiMode == 3 ||
            uiMode == 4)
            uiBits |= UNSUPPORTED_APPLY_MODE;
    }
    if (const SgStencilProperty* pkStencil = pkState->GetStencil()) {
        if (pkStencil->GetStencilOn() && !(m_uiFlags & FLAG_STENCIL)) uiBits |= UNSUPPORTED_STENCIL;
    }
    return uiBits;
}
