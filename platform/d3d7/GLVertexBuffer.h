#pragma once
// A vertex buffer of the OpenGL device: vertices in system memory that a draw streams to OpenGL.
#include <vector>

#include "platform/d3d7/IDirect3DVertexBuffer7.h"

class GLVertexBuffer : public IDirect3DVertexBuffer7 {
public:
    explicit GLVertexBuffer(const D3DVERTEXBUFFERDESC& kDesc);

    HRESULT Lock(uint32_t dwFlags, void** ppData, uint32_t* pdwSize) override;
    HRESULT Unlock() override;
    HRESULT GetVertexBufferDesc(D3DVERTEXBUFFERDESC* pDesc) override;

    const uint8_t* GetData() const { return m_kData.data(); }
    uint32_t GetFVF() const { return m_kDesc.dwFVF; }
    uint32_t GetVertexCount() const { return m_kDesc.dwNumVertices; }

private:
    D3DVERTEXBUFFERDESC m_kDesc;
    std::vector<uint8_t> m_kData;
    bool m_bLocked = false;
};
