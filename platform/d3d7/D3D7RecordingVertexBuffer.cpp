/*
 * Gives the recording device's vertex buffer a byte vector sized once at creation, and lets Lock
 * hand out its address to one holder at a time until Unlock. Each call goes through Record before
 * its own checks, and a failed Record ends the call with that code.
 */
#include "platform/d3d7/D3D7RecordingVertexBuffer.h"

D3D7RecordingVertexBuffer::D3D7RecordingVertexBuffer(const D3D7RecordingContextPtr& spContext,
                                                     const D3DVERTEXBUFFERDESC& kDesc)
    : D3D7RecordedObject(spContext, "vb"), m_kDesc(kDesc) {
    m_kDesc.dwSize = sizeof(D3DVERTEXBUFFERDESC);
    // Stride times count is taken in size_t, so 1000 vertices of 24 bytes give 24000 zeroed bytes;
    // nothing here resizes the vector later, so the pointer Lock returns stays valid.
    m_kVertices.assign(static_cast<size_t>(D3D7VertexStride(kDesc.dwFVF)) * kDesc.dwNumVertices, 0);
}

HRESULT D3D7RecordingVertexBuffer::Lock(uint32_t dwFlags, void** ppData, uint32_t* pdwSize) {
    HRESULT hr = Record("Lock", D3D7RecordingContext::Format("0x%x", dwFlags));
    if (FAILED(hr)) return hr;
    if (!ppData) return DDERR_INVALIDPARAMS;
    if (m_bLocked) return DDERR_SURFACEBUSY;
    m_bLocked = true;
    *ppData = m_kVertices.data();
    if (pdwSize) *pdwSize = static_cast<uint32_t>(m_kVertices.size());
    return D3D_OK;
}

HRESULT D3D7RecordingVertexBuffer::Unlock() {
    HRESULT hr = Record("Unlock", "");
    if (FAILED(hr)) return hr;
    if (!m_bLocked) return DDERR_NOTLOCKED;
    m_bLocked = false;
    return D3D_OK;
}

HRESULT D3D7RecordingVertexBuffer::GetVertexBufferDesc(D3DVERTEXBUFFERDESC* pDesc) {
    HRESULT hr = Record("GetVertexBufferDesc", "");
    if (FAILED(hr)) return hr;
    if (!pDesc) return DDERR_INVALIDPARAMS;
    *pDesc = m_kDesc;
    return D3D_OK;
}
