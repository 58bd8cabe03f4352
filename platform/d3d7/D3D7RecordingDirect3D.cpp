/*
 * Stands in for a Direct3D object bound to one adapter, answering every query from that adapter's
 * entry in the shared context table instead of from hardware. Each public call first logs itself
 * through Record and returns the recorder's failure code if Record fails. Device and z-buffer
 * enumeration walk copies of the table rows. CreateDevice and CreateVertexBuffer check their
 * requests against the table and hand back new recording objects that share the same context and
 * adapter index.
 */
#include "platform/d3d7/D3D7RecordingDirect3D.h"

#include "platform/d3d7/D3D7RecordingDevice.h"
#include "platform/d3d7/D3D7RecordingSurface.h"
#include "platform/d3d7/D3D7RecordingVertexBuffer.h"

using Ctx = D3D7RecordingContext;

// The adapter index is kept as given and used as a direct index into the table's adapter list by
// every later call.
D3D7RecordingDirect3D::D3D7RecordingDirect3D(const D3D7RecordingContextPtr& spContext, size_t uiAdapter)
    : D3D7RecordedObject(spContext, "d3d"), m_uiAdapter(uiAdapter) {}

// Only the three listed device GUIDs get a name; any other GUID logs as "unknown" but is still
// passed on to FindDevice.
const char* D3D7RecordingDirect3D::DeviceKindName(const GUID& kGuid) {
    if (kGuid == IID_IDirect3DTnLHalDevice) return "T&L HAL";
    if (kGuid == IID_IDirect3DHALDevice) return "HAL";
    if (kGuid == IID_IDirect3DRGBDevice) return "RGB";
    return "unknown";
}

// Searches the adapter's devices in table order and returns the first whose deviceGUID matches.
// The int result lets -1 mean "not found" to EnumZBufferFormats and CreateDevice.
int D3D7RecordingDirect3D::FindDevice(const GUID& kGuid) const {
    const auto& kDevices = m_spContext->m_kTable.m_kAdapters[m_uiAdapter].m_kDevices;
    for (size_t i = 0; i < kDevices.size(); ++i) {
        if (kDevices[i].m_kDesc.deviceGUID == kGuid) return static_cast<int>(i);
    }
    return -1;
}

HRESULT D3D7RecordingDirect3D::EnumDevices(LPD3DENUMDEVICESCALLBACK7 pCallback, void* pContext) {
    // The call is logged before the callback is checked, so a null callback still leaves a log
    // line, and a failed Record wins over DDERR_INVALIDPARAMS.
    HRESULT hr = Record("EnumDevices", "");
    if (FAILED(hr)) return hr;
    if (!pCallback) return DDERR_INVALIDPARAMS;
    // The device list is copied so a callback that changes the table cannot disturb the loop.
    const std::vector<D3D7DeviceEntry> kDevices = m_spContext->m_kTable.m_kAdapters[m_uiAdapter].m_kDevices;
    for (const D3D7DeviceEntry& kDevice : kDevices) {
        // Description and name are copied into local strings because the callback takes writable
        // char pointers, so any edits it makes stay out of the table.
        std::string kDescription = kDevice.m_kDescription;
        std::string kName = kDevice.m_kName;
        D3DDEVICEDESC7 kDesc = kDevice.m_kDesc;
        // Enumeration stops early only on D3DENUMRET_CANCEL; any other return value goes on to the
        // next device.
        if (pCallback(kDescription.data(), kName.data(), &kDesc, pContext) == D3DENUMRET_CANCEL) break;
    }
    return D3D_OK;
}

HRESULT D3D7RecordingDirect3D::EnumZBufferFormats(const GUID& kDeviceGuid, LPD3DENUMPIXELFORMATSCALLBACK pCallback,
                                                  void* pContext) {
    HRESULT hr = Record("EnumZBufferFormats", DeviceKindName(kDeviceGuid));
    if (FAILED(hr)) return hr;
    // An unknown device GUID gives -1 here and the call fails with DDERR_INVALIDPARAMS after being
    // logged.
    const int iDevice = FindDevice(kDeviceGuid);
    if (!pCallback || iDevice < 0) return DDERR_INVALIDPARAMS;
    const std::vector<DDPIXELFORMAT> kFormats =
        m_spContext->m_kTable.m_kAdapters[m_uiAdapter].m_kDevices[static_cast<size_t>(iDevice)].m_kZBufferFormats;
    // Each format is taken by value, so the pointer the callback gets refers to a local copy, not
    // to the table.
    for (DDPIXELFORMAT kFormat : kFormats) {
        if (pCallback(&kFormat, pContext) == D3DENUMRET_CANCEL) break;
    }
    return D3D_OK;
}

HRESULT D3D7RecordingDirect3D::CreateDevice(const GUID& kDeviceGuid, IDirectDrawSurface7* pRenderTarget,
                                            IDirect3DDevice7** ppDevice) {
    // The render target is assumed to be a recording surface; its name goes into the log, or
    // "null" when none is given.
    auto* pkTarget = static_cast<D3D7RecordingSurface*>(pRenderTarget);
    HRESULT hr = Record("CreateDevice",
                                     std::string(DeviceKindName(kDeviceGuid)) + ", " +
                                         (pkTarget ? pkTarget->GetName() : std::string("null")));
    // The out pointer is checked and cleared before the Record result is examined, so on any later
    // failure the caller sees null.
    if (!ppDevice) return DDERR_INVALIDPARAMS;
    *ppDevice = nullptr;
    if (FAILED(hr)) return hr;
    const int iDevice = FindDevice(kDeviceGuid);
    // The target must carry DDSCAPS_3DDEVICE, as set by CreateSurface for 3D targets, and the
    // device GUID must be known for this adapter.
    if (iDevice < 0 || !pkTarget || !(pkTarget->GetSurfaceCaps().dwCaps & DDSCAPS_3DDEVICE)) return DDERR_INVALIDPARAMS;
    const D3D7DeviceEntry& kDevice =
        m_spContext->m_kTable.m_kAdapters[m_uiAdapter].m_kDevices[static_cast<size_t>(iDevice)];
    const uint32_t uiBits = pkTarget->GetFormat().dwRGBBitCount;
    // The target's bit count picks one DDBD flag: 16, 24 and 32 map to their own flags and any
    // other count, such as 8, falls to DDBD_8. For example, a 16-bit back buffer needs DDBD_16 in
    // the device's render depths.
    const uint32_t uiDepthBit = uiBits == 16 ? DDBD_16 : uiBits == 32 ? DDBD_32 : uiBits == 24 ? DDBD_24 : DDBD_8;
    if (!(kDevice.m_kDesc.dwDeviceRenderBitDepth & uiDepthBit)) return DDERR_INVALIDPARAMS;
    *ppDevice = new D3D7RecordingDevice(m_spContext, m_uiAdapter, static_cast<size_t>(iDevice), pkTarget);
    return D3D_OK;
}

HRESULT D3D7RecordingDirect3D::CreateVertexBuffer(const D3DVERTEXBUFFERDESC* pDesc, IDirect3DVertexBuffer7** ppBuffer,
                                                  uint32_t dwFlags) {
    // The description fields and dwFlags are logged in hex, except the vertex count in decimal; a
    // null description logs as "null".
    HRESULT hr = m_spContext->Record(
        m_kName, "CreateVertexBuffer",
        pDesc ? Ctx::Format("caps 0x%x, fvf 0x%x, %u, 0x%x", pDesc->dwCaps, pDesc->dwFVF, pDesc->dwNumVertices, dwFlags)
              : std::string("null"));
    if (!ppBuffer) return DDERR_INVALIDPARAMS;
    *ppBuffer = nullptr;
    if (FAILED(hr)) return hr;
    // The vertex count must be from 1 to 65535, and the FVF must give a nonzero stride through
    // D3D7VertexStride. Any other description is refused before a buffer is made.
    if (!pDesc || pDesc->dwNumVertices == 0 || pDesc->dwNumVertices > 0xFFFF ||
        D3D7VertexStride(pDesc->dwFVF) == 0)
        return DDERR_INVALIDPARAMS;
    *ppBuffer = new D3D7RecordingVertexBuffer(m_spContext, *pDesc);
    return D3D_OK;
}
