/*
 * Direct3D over the shared DirectDraw object: it reports one hardware transform-and-lighting
 * device, lists three depth formats and builds devices and vertex buffers. Each device and vertex
 * buffer is made with new and handed straight to the caller. CreateDevice accepts only framebuffer
 * surfaces owned by the same DirectDraw object.
 */
#include "platform/d3d7/GLDirect3D.h"

#include <cstring>

#include "platform/d3d7/GLDevice.h"
#include "platform/d3d7/GLDirectDraw.h"
#include "platform/d3d7/GLPixelFormat.h"
#include "platform/d3d7/GLSurface.h"
#include "platform/d3d7/GLVertexBuffer.h"

GLDirect3D::GLDirect3D(GLDirectDraw* pkDirectDraw) : m_pkDirectDraw(pkDirectDraw) {
    // Holds a reference for this object's whole life, so the DirectDraw object stays alive while
    // this object can still use it; the destructor gives it back.
    m_pkDirectDraw->AddRef();
}

GLDirect3D::~GLDirect3D() {
    m_pkDirectDraw->Release();
}

HRESULT GLDirect3D::EnumDevices(LPD3DENUMDEVICESCALLBACK7 pCallback, void* pContext) {
    if (!pCallback)
        return DDERR_INVALIDPARAMS;
    D3DDEVICEDESC7 desc;
    GLDevice::FillCaps(*m_pkDirectDraw, &desc);
    char description[] = "OpenGL transform and lighting device";
    char name[] = "OpenGL T&L HAL";
    // Only one device is reported, and the callback's return value is ignored.
    pCallback(description, name, &desc, pContext);
    return D3D_OK;
}

HRESULT GLDirect3D::EnumZBufferFormats(const GUID& kDeviceGuid, LPD3DENUMPIXELFORMATSCALLBACK pCallback,
                                       void* pContext) {
    if (!pCallback)
        return DDERR_INVALIDPARAMS;
    if (kDeviceGuid != IID_IDirect3DTnLHalDevice)
        return DDERR_INVALIDPARAMS;
    // Listed from smallest to largest; a cancel from the callback stops the list and still returns
    // D3D_OK.
    for (GLFormat format : {GLFormat::Depth16, GLFormat::Depth24, GLFormat::Depth24Stencil8}) {
        DDPIXELFORMAT pixelFormat = GLFormatToDD(format);
        if (pCallback(&pixelFormat, pContext) == D3DENUMRET_CANCEL)
            break;
    }
    return D3D_OK;
}

HRESULT GLDirect3D::CreateDevice(const GUID& kDeviceGuid, IDirectDrawSurface7* pRenderTarget,
                                 IDirect3DDevice7** ppDevice) {
    if (!ppDevice)
        return DDERR_INVALIDPARAMS;
    *ppDevice = nullptr;
    // dynamic_cast gives null for a surface that is not a GLSurface, and that case is rejected
    // below.
    auto* target = dynamic_cast<GLSurface*>(pRenderTarget);
    if (kDeviceGuid != IID_IDirect3DTnLHalDevice || !target || target->GetKind() != GLSurface::Kind::Framebuffer ||
        target->GetDirectDraw() != m_pkDirectDraw)
        return DDERR_INVALIDPARAMS;
    *ppDevice = GLDevice::Create(m_pkDirectDraw, target);
    return *ppDevice ? D3D_OK : DDERR_GENERIC;
}

HRESULT GLDirect3D::CreateVertexBuffer(const D3DVERTEXBUFFERDESC* pDesc, IDirect3DVertexBuffer7** ppBuffer,
                                       uint32_t) {
    // A stride of 0 means the vertex format has no usable layout. The flags argument is ignored.
    if (!pDesc || !ppBuffer || pDesc->dwNumVertices == 0 || D3D7VertexStride(pDesc->dwFVF) == 0)
        return DDERR_INVALIDPARAMS;
    *ppBuffer = new GLVertexBuffer(*pDesc);
    return D3D_OK;
}
