/*
 * Keeps a vertex buffer's bytes in a zero-filled vector sized from the description; Lock hands
 * that memory out once until Unlock, and GetVertexBufferDesc returns the stored copy.
 */
#include "platform/d3d7/GLVertexBuffer.h"

// The byte size is D3D7VertexStride(dwFVF) times dwNumVertices; casting the stride to size_t first
// makes the multiplication happen in size_t.
GLVertexBuffer::GLVertexBuffer(const D3DVERTEXBUFFERDESC& kDesc)
    : m_kDesc(kDesc), m_kData(static_cast<size_t>(D3D7VertexStride(kDesc.dwFVF)) * kDesc.dwNumVertices, 0) {
    // dwSize is overwritten so later descriptions report this struct's own size.
    m_kDesc.dwSize = sizeof(D3DVERTEXBUFFERDESC);
}

HRESULT GLVertexBuffer::Lock(uint32_t, void** ppData, uint32_t* pdwSize) {
    if (!ppData)
        return DDERR_INVALIDPARAMS;
    // A second Lock before Unlock fails instead of handing out the pointer again.
    if (m_bLocked)
        return DDERR_SURFACEBUSY;
    m_bLocked = true;
    *ppData = m_kData.data();
    if (pdwSize)
        *pdwSize = static_cast<uint32_t>(m_kData.size());
    return D3D_OK;
}

HRESULT GLVertexBuffer::Unlock() {
    if (!m_bLocked)
        return DDERR_NOTLOCKED;
    m_bLocked = false;
    return D3D_OK;
}

HRESULT GLVertexBuffer::GetVertexBufferDesc(D3DVERTEXBUFFERDESC* pDesc) {
    if (!pDesc)
        return DDERR_INVALIDPARAMS;
    *pDesc = m_kDesc;
    return D3D_OK;
}
