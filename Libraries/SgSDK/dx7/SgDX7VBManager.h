#pragma once
// The vertex-buffer manager: dynamic vertex buffers per vertex format and the buffers of
// geometry, screen polygons and screen textures. This first form holds the Direct3D object, the
// device and the caps its buffers get; the buffers come with the draw path.
#include "Libraries/vesksupport2/VeskMem.h"
#include "platform/d3d7/D3D7Types.h"

class IDirect3D7;
class IDirect3DDevice7;

class SgDX7VBManager : public CVeskHeapObject {
public:
    SgDX7VBManager(IDirect3D7* pkDirect3D, IDirect3DDevice7* pkDevice, uint32_t uiBufferCaps);
    ~SgDX7VBManager();
    SgDX7VBManager(const SgDX7VBManager&) = delete;
    SgDX7VBManager& operator=(const SgDX7VBManager&) = delete;

    uint32_t GetBufferCaps() const { return m_uiBufferCaps; }

private:
    IDirect3D7* m_pkDirect3D;
    IDirect3DDevice7* m_pkDevice;
    uint32_t m_uiBufferCaps;
};
