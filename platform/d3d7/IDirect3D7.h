#pragma once
// Direct3D 7 of one DirectDraw driver: its devices, their z-buffer formats, device creation on a
// render-target surface, and vertex buffers.
#include "platform/d3d7/D3D7Types.h"
#include "platform/d3d7/D3D7Unknown.h"

class IDirectDrawSurface7;
class IDirect3DDevice7;
class IDirect3DVertexBuffer7;

class IDirect3D7 : public D3D7Unknown {
public:
    virtual HRESULT EnumDevices(LPD3DENUMDEVICESCALLBACK7 pCallback, void* pContext) = 0;
    virtual HRESULT EnumZBufferFormats(const GUID& kDeviceGuid, LPD3DENUMPIXELFORMATSCALLBACK pCallback,
                                       void* pContext) = 0;
    // A device of the given kind rendering into the surface (which may carry a z-buffer).
    virtual HRESULT CreateDevice(const GUID& kDeviceGuid, IDirectDrawSurface7* pRenderTarget,
                                 IDirect3DDevice7** ppDevice) = 0;
    virtual HRESULT CreateVertexBuffer(const D3DVERTEXBUFFERDESC* pDesc, IDirect3DVertexBuffer7** ppBuffer,
                                       uint32_t dwFlags) = 0;
};
