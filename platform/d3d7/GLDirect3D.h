#pragma once
// Direct3D of the OpenGL device's DirectDraw object: one hardware transform-and-lighting device,
// its z-buffer formats, device creation and vertex buffers.
#include "platform/d3d7/IDirect3D7.h"

class GLDirectDraw;

class GLDirect3D : public IDirect3D7 {
public:
    explicit GLDirect3D(GLDirectDraw* pkDirectDraw);

    HRESULT EnumDevices(LPD3DENUMDEVICESCALLBACK7 pCallback, void* pContext) override;
    HRESULT EnumZBufferFormats(const GUID& kDeviceGuid, LPD3DENUMPIXELFORMATSCALLBACK pCallback,
                               void* pContext) override;
    HRESULT CreateDevice(const GUID& kDeviceGuid, IDirectDrawSurface7* pRenderTarget,
                         IDirect3DDevice7** ppDevice) override;
    HRESULT CreateVertexBuffer(const D3DVERTEXBUFFERDESC* pDesc, IDirect3DVertexBuffer7** ppBuffer,
                               uint32_t dwFlags) override;

protected:
    ~GLDirect3D() override;

private:
    GLDirectDraw* m_pkDirectDraw;
};
