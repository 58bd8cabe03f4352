/*
 * Keeps a vertex buffer's bytes in an ordinary vector whose size comes from the description's
 * format stride and vertex count. Lock and Unlock toggle one flag that allows a single lock at a
 * time. Tests read the bytes and the flag through the two accessors.
 */
#pragma once
// A vertex buffer of the recording device: vertices in memory.
#include <string>
#include <vector>

#include "platform/d3d7/D3D7RecordingContext.h"
#include "platform/d3d7/IDirect3DVertexBuffer7.h"

class D3D7RecordingVertexBuffer : public D3D7RecordedObject<IDirect3DVertexBuffer7> {
public:
    D3D7RecordingVertexBuffer(const D3D7RecordingContextPtr& spContext, const D3DVERTEXBUFFERDESC& kDesc);

    HRESULT Lock(uint32_t dwFlags, void** ppData, uint32_t* pdwSize) override;
    HRESULT Unlock() override;
    HRESULT GetVertexBufferDesc(D3DVERTEXBUFFERDESC* pDesc) override;

    const std::vector<uint8_t>& GetVertices() const { return m_kVertices; }
    bool IsLocked() const { return m_bLocked; }

protected:
    ~D3D7RecordingVertexBuffer() override = default;

private:
    D3DVERTEXBUFFERDESC m_kDesc;
    std::vector<uint8_t> m_kVertices;
    bool m_bLocked = false;
};
