/*
 * Implements the recording device. Each method formats its arguments into a log line, returns any
 * fail-rule result, then checks its arguments and stores or reads state. Caps, texture formats and
 * validation come from the device's table entry on every call, so edits to the table apply at
 * once. The device keeps a reference on its render target and on each bound texture. It releases a
 * reference when the target or texture is replaced and at destruction. Draw calls only check scene
 * and buffer state. Clear is the one call that writes pixels, through the render target's Fill.
 */
#include "platform/d3d7/D3D7RecordingDevice.h"

#include <algorithm>

#include "platform/d3d7/D3D7RecordingSurface.h"
#include "platform/d3d7/D3D7RecordingVertexBuffer.h"

using Ctx = D3D7RecordingContext;

// The render target must be non-null; the device takes its own reference. The viewport starts with
// the target's width and height and a maximum depth of 1.
D3D7RecordingDevice::D3D7RecordingDevice(const D3D7RecordingContextPtr& spContext, size_t uiAdapter, size_t uiDevice,
                                         D3D7RecordingSurface* pkRenderTarget)
    : D3D7RecordedObject(spContext, "device"),
      m_uiAdapter(uiAdapter),
      m_uiDevice(uiDevice),
      m_pkRenderTarget(pkRenderTarget) {
    m_pkRenderTarget->AddRef();
    m_kViewport.dwWidth = pkRenderTarget->GetWidth();
    m_kViewport.dwHeight = pkRenderTarget->GetHeight();
    m_kViewport.dvMaxZ = 1.0f;
}

// Releases each bound texture and then the render target, balancing the AddRefs taken in the
// constructor, SetRenderTarget and SetTexture.
D3D7RecordingDevice::~D3D7RecordingDevice() {
    for (D3D7RecordingSurface*& rpkTexture : m_apkTextures) D3D7SafeRelease(rpkTexture);
    m_pkRenderTarget->Release();
}

// Indexes the table afresh each time, so both indices must stay within the table's adapter and
// device lists even if a test edits it.
const D3D7DeviceEntry& D3D7RecordingDevice::Entry() const {
    return m_spContext->m_kTable.m_kAdapters[m_uiAdapter].m_kDevices[m_uiDevice];
}

HRESULT D3D7RecordingDevice::GetCaps(D3DDEVICEDESC7* pDesc) {
    HRESULT hr = Record("GetCaps", "");
    if (FAILED(hr)) return hr;
    if (!pDesc) return DDERR_INVALIDPARAMS;
    *pDesc = Entry().m_kDesc;
    return D3D_OK;
}

HRESULT D3D7RecordingDevice::EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK pCallback, void* pContext) {
    HRESULT hr = Record("EnumTextureFormats", "");
    if (FAILED(hr)) return hr;
    if (!pCallback) return DDERR_INVALIDPARAMS;
    // The list and each format are copied, so the callback may modify what it receives without
    // changing the table. Only D3DENUMRET_CANCEL ends the walk early.
    const std::vector<DDPIXELFORMAT> kFormats = Entry().m_kTextureFormats;
    for (DDPIXELFORMAT kFormat : kFormats) {
        if (pCallback(&kFormat, pContext) == D3DENUMRET_CANCEL) break;
    }
    return D3D_OK;
}

HRESULT D3D7RecordingDevice::BeginScene() {
    HRESULT hr = Record("BeginScene", "");
    if (FAILED(hr)) return hr;
    // A nested BeginScene fails and leaves the scene open. After LoseSurfaces it answers
    // DDERR_SURFACELOST until the target is restored.
    if (m_bInScene) return D3DERR_SCENE_IN_SCENE;
    if (m_pkRenderTarget->IsLostFlag()) return DDERR_SURFACELOST;
    m_bInScene = true;
    return D3D_OK;
}

HRESULT D3D7RecordingDevice::EndScene() {
    HRESULT hr = Record("EndScene", "");
    if (FAILED(hr)) return hr;
    // EndScene without BeginScene fails; EndScene itself does not check for a lost target.
    if (!m_bInScene) return D3DERR_SCENE_NOT_IN_SCENE;
    m_bInScene = false;
    return D3D_OK;
}

HRESULT D3D7RecordingDevice::SetRenderTarget(IDirectDrawSurface7* pSurface, uint32_t dwFlags) {
    // The cast requires a surface made by the recording device; the log names it or writes "null".
    auto* pkSurface = static_cast<D3D7RecordingSurface*>(pSurface);
    HRESULT hr = Record("SetRenderTarget", (pkSurface ? pkSurface->GetName() : std::string("null")) +
                                               Ctx::Format(", 0x%x", dwFlags));
    if (FAILED(hr)) return hr;
    // Only a surface created with DDSCAPS_3DDEVICE can become the target.
    if (!pkSurface || !(pkSurface->GetSurfaceCaps().dwCaps & DDSCAPS_3DDEVICE)) return DDERR_INVALIDPARAMS;
    // AddRef comes before Release, so setting the current target again cannot drop its count to
    // zero.
    pkSurface->AddRef();
    m_pkRenderTarget->Release();
    m_pkRenderTarget = pkSurface;
    // A new target resets the viewport to its full size at origin 0,0; the depth range is left as
    // it was.
    m_kViewport.dwX = m_kViewport.dwY = 0;
    m_kViewport.dwWidth = pkSurface->GetWidth();
    m_kViewport.dwHeight = pkSurface->GetHeight();
    return D3D_OK;
}

HRESULT D3D7RecordingDevice::GetRenderTarget(IDirectDrawSurface7** ppSurface) {
    HRESULT hr = Record("GetRenderTarget", "");
    if (FAILED(hr)) return hr;
    if (!ppSurface) return DDERR_INVALIDPARAMS;
    // The caller receives its own reference and must release it.
    m_pkRenderTarget->AddRef();
    *ppSurface = m_pkRenderTarget;
    return D3D_OK;
}

HRESULT D3D7RecordingDevice::Clear(uint32_t dwCount, const D3DRECT* pRects, uint32_t dwFlags, uint32_t dwColor,
                                   float dvZ, uint32_t dwStencil) {
    // Rectangles are logged only when pRects is non-null, each followed by a space: "1,
    // (0,0,10,10) 0x1, 0x00ff0000, 1, 0".
    std::string kRects;
    for (uint32_t i = 0; pRects && i < dwCount; ++i)
        kRects += Ctx::Format("(%d,%d,%d,%d) ", pRects[i].x1, pRects[i].y1, pRects[i].x2, pRects[i].y2);
    HRESULT hr = Record("Clear", Ctx::Format("%u, ", dwCount) + kRects +
                                     Ctx::Format("0x%x, 0x%08x, %g, %u", dwFlags, dwColor, static_cast<double>(dvZ),
                                                 dwStencil));
    if (FAILED(hr)) return hr;
    // A lost target fills nothing, but the call is still logged and rule-checked first.
    if (m_pkRenderTarget->IsLostFlag()) return DDERR_SURFACELOST;
    // Clears without the target flag, such as depth or stencil only, succeed without writing
    // memory.
    if (!(dwFlags & D3DCLEAR_TARGET)) return D3D_OK;
    // Inside the viewport only, as Direct3D clears.
    const RECT kViewport{static_cast<int32_t>(m_kViewport.dwX), static_cast<int32_t>(m_kViewport.dwY),
                         static_cast<int32_t>(m_kViewport.dwX + m_kViewport.dwWidth),
                         static_cast<int32_t>(m_kViewport.dwY + m_kViewport.dwHeight)};
    // The color is converted once to the raw value of the target's pixel format.
    const uint32_t uiRaw = D3D7RecordingSurface::ColorToRaw(dwColor, m_pkRenderTarget->GetFormat());
    // A count of zero or a null rectangle list clears the whole viewport.
    if (dwCount == 0 || !pRects) {
        m_pkRenderTarget->Fill(&kViewport, uiRaw);
        return D3D_OK;
    }
    for (uint32_t i = 0; i < dwCount; ++i) {
        // Each rectangle is clipped to the viewport: with a 640x480 viewport, (-10,100,700,200)
        // fills (0,100,640,200).
        RECT kRect{std::max(pRects[i].x1, kViewport.left), std::max(pRects[i].y1, kViewport.top),
                   std::min(pRects[i].x2, kViewport.right), std::min(pRects[i].y2, kViewport.bottom)};
        m_pkRenderTarget->Fill(&kRect, uiRaw);
    }
    return D3D_OK;
}

// Formats a matrix row by row; the identity prints as "[1 0 0 0; 0 1 0 0; 0 0 1 0; 0 0 0 1]".
static std::string FormatMatrix(const D3DMATRIX* pMatrix) {
    if (!pMatrix) return "null";
    std::string kText = "[";
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            kText += Ctx::Format(c == 0 && r > 0 ? "; %g" : (c == 0 ? "%g" : " %g"), static_cast<double>(pMatrix->m[r][c]));
    }
    return kText + "]";
}

HRESULT D3D7RecordingDevice::SetTransform(D3DTRANSFORMSTATETYPE eState, const D3DMATRIX* pMatrix) {
    HRESULT hr = Record("SetTransform", Ctx::Format("%u, ", static_cast<uint32_t>(eState)) + FormatMatrix(pMatrix));
    if (FAILED(hr)) return hr;
    if (!pMatrix) return DDERR_INVALIDPARAMS;
    // Stored per state in a map; any state value is accepted.
    m_kTransforms[eState] = *pMatrix;
    return D3D_OK;
}

HRESULT D3D7RecordingDevice::GetTransform(D3DTRANSFORMSTATETYPE eState, D3DMATRIX* pMatrix) {
    HRESULT hr = Record("GetTransform", Ctx::Format("%u", static_cast<uint32_t>(eState)));
    if (FAILED(hr)) return hr;
    if (!pMatrix) return DDERR_INVALIDPARAMS;
    auto kFound = m_kTransforms.find(eState);
    // A state never set reads back as the identity matrix.
    if (kFound != m_kTransforms.end()) {
        *pMatrix = kFound->second;
    } else {
        *pMatrix = D3DMATRIX();
        for (int i = 0; i < 4; ++i) pMatrix->m[i][i] = 1.0f;
    }
    return D3D_OK;
}

HRESULT D3D7RecordingDevice::SetViewport(const D3DVIEWPORT7* pViewport) {
    // Logged as x, y, width, height, minZ, maxZ.
    HRESULT hr = Record("SetViewport", pViewport ? Ctx::Format("%u, %u, %u, %u, %g, %g", pViewport->dwX, pViewport->dwY,
                                                               pViewport->dwWidth, pViewport->dwHeight,
                                                               static_cast<double>(pViewport->dvMinZ),
                                                               static_cast<double>(pViewport->dvMaxZ))
                                                 : std::string("null"));
    if (FAILED(hr)) return hr;
    if (!pViewport) return DDERR_INVALIDPARAMS;
    // The viewport is stored unchecked. Clear then uses it as given for clipping.
    m_kViewport = *pViewport;
    return D3D_OK;
}

HRESULT D3D7RecordingDevice::GetViewport(D3DVIEWPORT7* pViewport) {
    HRESULT hr = Record("GetViewport", "");
    if (FAILED(hr)) return hr;
    if (!pViewport) return DDERR_INVALIDPARAMS;
    *pViewport = m_kViewport;
    return D3D_OK;
}

// Prints a color as "(r g b a)".
static std::string FormatColor(const D3DCOLORVALUE& kColor) {
    return Ctx::Format("(%g %g %g %g)", static_cast<double>(kColor.r), static_cast<double>(kColor.g),
                       static_cast<double>(kColor.b), static_cast<double>(kColor.a));
}

HRESULT D3D7RecordingDevice::SetMaterial(const D3DMATERIAL7* pMaterial) {
    // Logs diffuse, ambient, specular and emissive colors, then the power.
    HRESULT hr = Record("SetMaterial", pMaterial ? FormatColor(pMaterial->dcvDiffuse) + " " +
                                                       FormatColor(pMaterial->dcvAmbient) + " " +
                                                       FormatColor(pMaterial->dcvSpecular) + " " +
                                                       FormatColor(pMaterial->dcvEmissive) +
                                                       Ctx::Format(" %g", static_cast<double>(pMaterial->dvPower))
                                                 : std::string("null"));
    if (FAILED(hr)) return hr;
    if (!pMaterial) return DDERR_INVALIDPARAMS;
    m_kMaterial = *pMaterial;
    return D3D_OK;
}

HRESULT D3D7RecordingDevice::GetMaterial(D3DMATERIAL7* pMaterial) {
    HRESULT hr = Record("GetMaterial", "");
    if (FAILED(hr)) return hr;
    if (!pMaterial) return DDERR_INVALIDPARAMS;
    *pMaterial = m_kMaterial;
    return D3D_OK;
}

HRESULT D3D7RecordingDevice::SetLight(uint32_t dwIndex, const D3DLIGHT7* pLight) {
    // Only the type and diffuse color are logged, though the whole light is stored.
    HRESULT hr = Record("SetLight", Ctx::Format("%u, ", dwIndex) +
                                        (pLight ? Ctx::Format("type %u ", pLight->dltType) + FormatColor(pLight->dcvDiffuse)
                                                : std::string("null")));
    if (FAILED(hr)) return hr;
    if (!pLight) return DDERR_INVALIDPARAMS;
    m_kLights[dwIndex] = *pLight;
    return D3D_OK;
}

HRESULT D3D7RecordingDevice::GetLight(uint32_t dwIndex, D3DLIGHT7* pLight) {
    HRESULT hr = Record("GetLight", Ctx::Format("%u", dwIndex));
    if (FAILED(hr)) return hr;
    auto kFound = m_kLights.find(dwIndex);
    // Reading an index that was never set or enabled answers DDERR_INVALIDPARAMS.
    if (!pLight || kFound == m_kLights.end()) return DDERR_INVALIDPARAMS;
    *pLight = kFound->second;
    return D3D_OK;
}

HRESULT D3D7RecordingDevice::LightEnable(uint32_t dwIndex, bool bEnable) {
    HRESULT hr = Record("LightEnable", Ctx::Format("%u, %d", dwIndex, bEnable ? 1 : 0));
    if (FAILED(hr)) return hr;
    // Enabling a light never set gives it the default light, as Direct3D does.
    if (bEnable && !m_kLights.count(dwIndex)) {
        // A white directional light pointing along +z.
        D3DLIGHT7 kDefault;
        kDefault.dltType = D3DLIGHT_DIRECTIONAL;
        kDefault.dcvDiffuse = {1.0f, 1.0f, 1.0f, 0.0f};
        kDefault.dvDirection = {0.0f, 0.0f, 1.0f};
        m_kLights[dwIndex] = kDefault;
    }
    // Disabling an unset index records false without creating a light.
    m_kLightEnabled[dwIndex] = bEnable;
    return D3D_OK;
}

HRESULT D3D7RecordingDevice::GetLightEnable(uint32_t dwIndex, bool* pbEnable) {
    HRESULT hr = Record("GetLightEnable", Ctx::Format("%u", dwIndex));
    if (FAILED(hr)) return hr;
    if (!pbEnable) return DDERR_INVALIDPARAMS;
    // An index never passed to LightEnable reads as disabled.
    auto kFound = m_kLightEnabled.find(dwIndex);
    *pbEnable = kFound != m_kLightEnabled.end() && kFound->second;
    return D3D_OK;
}

HRESULT D3D7RecordingDevice::SetRenderState(D3DRENDERSTATETYPE eState, uint32_t dwValue) {
    HRESULT hr = Record("SetRenderState", Ctx::Format("%u, %u", static_cast<uint32_t>(eState), dwValue));
    if (FAILED(hr)) return hr;
    // States beyond the array are logged and then rejected.
    if (eState >= D3D7_RENDERSTATE_COUNT) return DDERR_INVALIDPARAMS;
    m_auiRenderStates[eState] = dwValue;
    return D3D_OK;
}

HRESULT D3D7RecordingDevice::GetRenderState(D3DRENDERSTATETYPE eState, uint32_t* pdwValue) {
    HRESULT hr = Record("GetRenderState", Ctx::Format("%u", static_cast<uint32_t>(eState)));
    if (FAILED(hr)) return hr;
    if (!pdwValue || eState >= D3D7_RENDERSTATE_COUNT) return DDERR_INVALIDPARAMS;
    *pdwValue = m_auiRenderStates[eState];
    return D3D_OK;
}

HRESULT D3D7RecordingDevice::SetTexture(uint32_t dwStage, IDirectDrawSurface7* pTexture) {
    auto* pkTexture = static_cast<D3D7RecordingSurface*>(pTexture);
    // The cast requires a surface made by the recording device.
    HRESULT hr = Record("SetTexture", Ctx::Format("%u, ", dwStage) + (pkTexture ? pkTexture->GetName() : "null"));
    if (FAILED(hr)) return hr;
    if (dwStage >= D3D7_MAX_TEXTURE_STAGES) return DDERR_INVALIDPARAMS;
    // The new texture is referenced before the old one is released, so rebinding the same texture
    // keeps it alive. Null unbinds the stage.
    if (pkTexture) pkTexture->AddRef();
    D3D7SafeRelease(m_apkTextures[dwStage]);
    m_apkTextures[dwStage] = pkTexture;
    return D3D_OK;
}

HRESULT D3D7RecordingDevice::GetTexture(uint32_t dwStage, IDirectDrawSurface7** ppTexture) {
    HRESULT hr = Record("GetTexture", Ctx::Format("%u", dwStage));
    if (FAILED(hr)) return hr;
    if (!ppTexture || dwStage >= D3D7_MAX_TEXTURE_STAGES) return DDERR_INVALIDPARAMS;
    *ppTexture = m_apkTextures[dwStage];
    // An empty stage gives null with D3D_OK; otherwise the caller owns the added reference.
    if (*ppTexture) (*ppTexture)->AddRef();
    return D3D_OK;
}

HRESULT D3D7RecordingDevice::SetTextureStageState(uint32_t dwStage, D3DTEXTURESTAGESTATETYPE eState,
                                                  uint32_t dwValue) {
    HRESULT hr = Record("SetTextureStageState",
                        Ctx::Format("%u, %u, %u", dwStage, static_cast<uint32_t>(eState), dwValue));
    if (FAILED(hr)) return hr;
    // Both the stage and the state must fall inside the stored table.
    if (dwStage >= D3D7_MAX_TEXTURE_STAGES || eState >= D3D7_STAGESTATE_COUNT) return DDERR_INVALIDPARAMS;
    m_auiStageStates[dwStage][eState] = dwValue;
    return D3D_OK;
}

HRESULT D3D7RecordingDevice::GetTextureStageState(uint32_t dwStage, D3DTEXTURESTAGESTATETYPE eState,
                                                  uint32_t* pdwValue) {
    HRESULT hr = Record("GetTextureStageState", Ctx::Format("%u, %u", dwStage, static_cast<uint32_t>(eState)));
    if (FAILED(hr)) return hr;
    if (!pdwValue || dwStage >= D3D7_MAX_TEXTURE_STAGES || eState >= D3D7_STAGESTATE_COUNT)
        return DDERR_INVALIDPARAMS;
    *pdwValue = m_auiStageStates[dwStage][eState];
    return D3D_OK;
}

HRESULT D3D7RecordingDevice::ValidateDevice(uint32_t* pdwPasses) {
    HRESULT hr = Record("ValidateDevice", "");
    // A failed Record gives 0 passes and its error. Otherwise the table's fixed count is used:
    // with 1, the caller gets 1 and D3D_OK.
    uint32_t uiPasses = FAILED(hr) ? 0 : Entry().m_uiValidatePasses;
    // A validate function in the table overrides the fixed count and can inspect this device; a
    // result of 0 becomes D3DERR_UNSUPPORTEDCOLOROPERATION. The pass count is written even then.
    if (SUCCEEDED(hr) && Entry().m_fnValidate) {
        uiPasses = Entry().m_fnValidate(*this);
        if (!uiPasses) hr = D3DERR_UNSUPPORTEDCOLOROPERATION;
    }
    if (pdwPasses) *pdwPasses = uiPasses;
    return hr;
}

// Vertex data is ignored; only the arguments are logged. Outside a scene the call fails.
HRESULT D3D7RecordingDevice::DrawPrimitive(D3DPRIMITIVETYPE eType, uint32_t dwFVF, const void*, uint32_t dwVertexCount,
                                           uint32_t dwFlags) {
    HRESULT hr = Record("DrawPrimitive", Ctx::Format("%u, 0x%x, %u, 0x%x", static_cast<uint32_t>(eType), dwFVF,
                                                     dwVertexCount, dwFlags));
    if (FAILED(hr)) return hr;
    return m_bInScene ? D3D_OK : D3DERR_SCENE_NOT_IN_SCENE;
}

HRESULT D3D7RecordingDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE eType, uint32_t dwFVF, const void*,
                                                  uint32_t dwVertexCount, const uint16_t*, uint32_t dwIndexCount,
                                                  uint32_t dwFlags) {
    HRESULT hr = Record("DrawIndexedPrimitive", Ctx::Format("%u, 0x%x, %u, %u, 0x%x", static_cast<uint32_t>(eType),
                                                            dwFVF, dwVertexCount, dwIndexCount, dwFlags));
    // Vertex and index data are ignored; only their counts are logged.
    if (FAILED(hr)) return hr;
    return m_bInScene ? D3D_OK : D3DERR_SCENE_NOT_IN_SCENE;
}

HRESULT D3D7RecordingDevice::DrawPrimitiveVB(D3DPRIMITIVETYPE eType, IDirect3DVertexBuffer7* pBuffer,
                                             uint32_t dwStartVertex, uint32_t dwVertexCount, uint32_t dwFlags) {
    auto* pkBuffer = static_cast<D3D7RecordingVertexBuffer*>(pBuffer);
    HRESULT hr = Record("DrawPrimitiveVB", Ctx::Format("%u, ", static_cast<uint32_t>(eType)) +
                                               (pkBuffer ? pkBuffer->GetName() : "null") +
                                               Ctx::Format(", %u, %u, 0x%x", dwStartVertex, dwVertexCount, dwFlags));
    if (FAILED(hr)) return hr;
    // A missing or still-locked buffer is rejected before the scene check.
    if (!pkBuffer || pkBuffer->IsLocked()) return DDERR_INVALIDPARAMS;
    return m_bInScene ? D3D_OK : D3DERR_SCENE_NOT_IN_SCENE;
}

HRESULT D3D7RecordingDevice::DrawIndexedPrimitiveVB(D3DPRIMITIVETYPE eType, IDirect3DVertexBuffer7* pBuffer,
                                                    uint32_t dwStartVertex, uint32_t dwVertexCount,
                                                    const uint16_t* pIndices, uint32_t dwIndexCount, uint32_t dwFlags) {
    auto* pkBuffer = static_cast<D3D7RecordingVertexBuffer*>(pBuffer);
    HRESULT hr = Record("DrawIndexedPrimitiveVB",
                        Ctx::Format("%u, ", static_cast<uint32_t>(eType)) + (pkBuffer ? pkBuffer->GetName() : "null") +
                            Ctx::Format(", %u, %u, %u, 0x%x", dwStartVertex, dwVertexCount, dwIndexCount, dwFlags));
    if (FAILED(hr)) return hr;
    // Unlike DrawIndexedPrimitive, this also requires a non-null index pointer.
    if (!pkBuffer || pkBuffer->IsLocked() || !pIndices) return DDERR_INVALIDPARAMS;
    return m_bInScene ? D3D_OK : D3DERR_SCENE_NOT_IN_SCENE;
}
