#pragma once
// The recording device's Direct3D: enumerates its adapter's devices and their z-buffer formats
// from the table and makes recording devices and vertex buffers.
#include <string>

#include "platform/d3d7/D3D7RecordingContext.h"
#include "platform/d3d7/IDirect3D7.h"

class D3D7RecordingDirect3D : public D3D7RecordedObject<IDirect3D7> {
public:
    D3D7RecordingDirect3D(const D3D7RecordingContextPtr& spContext, size_t uiAdapter);

    HRESULT EnumDevices(LPD3DENUMDEVICESCALLBACK7 pCallback, void* pContext) override;
    HRESULT EnumZBufferFormats(const GUID& kDeviceGuid, LPD3DENUMPIXELFORMATSCALLBACK pCallback,
                               void* pContext) override;
    HRESULT CreateDevice(const GUID& kDeviceGuid, IDirectDrawSurface7* pRenderTarget,
                         IDirect3DDevice7** ppDevice) override;
    HRESULT CreateVertexBuffer(const D3DVERTEXBUFFERDESC* pDesc, IDirect3DVertexBuffer7** ppBuffer,
                               uint32_t dwFlags) override;

    // "T&L HAL", "HAL", "RGB" or "unknown", for log lines.
    static const char* DeviceKindName(const GUID& kGuid);

protected:
    ~D3D7RecordingDirect3D() override = default;

private:
    // The index of the adapter's device of that kind, or -1.
    int FindDevice(const GUID& kGuid) const;

    size_t m_uiAdapter;
};
