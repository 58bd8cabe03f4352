#pragma once
// A Direct3D vertex buffer of one flexible vertex format.
#include "platform/d3d7/D3D7Types.h"
#include "platform/d3d7/D3D7Unknown.h"

class IDirect3DVertexBuffer7 : public D3D7Unknown {
public:
    // Gives the vertex memory; pdwSize (may be null) gets its byte size.
    virtual HRESULT Lock(uint32_t dwFlags, void** ppData, uint32_t* pdwSize) = 0;
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetVertexBufferDesc(D3DVERTEXBUFFERDESC* pDesc) = 0;
};
