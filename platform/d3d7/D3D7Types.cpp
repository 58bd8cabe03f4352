/*
 * Gives the three device-kind identifiers their values and computes a vertex's byte size from its
 * flexible-format bits.
 */
#include "platform/d3d7/D3D7Types.h"

// The device kinds are this layer's own identifiers.
const GUID IID_IDirect3DTnLHalDevice = {0x7a0d1e01, 0x5e1b, 0x4c7f, {0x9d, 0x31, 0x54, 0x4e, 0x4c, 0x48, 0x41, 0x4c}};
const GUID IID_IDirect3DHALDevice = {0x7a0d1e02, 0x5e1b, 0x4c7f, {0x9d, 0x31, 0x48, 0x41, 0x4c, 0x00, 0x00, 0x00}};
const GUID IID_IDirect3DRGBDevice = {0x7a0d1e03, 0x5e1b, 0x4c7f, {0x9d, 0x31, 0x52, 0x47, 0x42, 0x00, 0x00, 0x00}};

// Sums 12 for XYZ or 16 for XYZRHW (other position codes add 0), 12 for a normal, 4 each for
// diffuse and specular, and 8 per texture set; e.g. XYZRHW | DIFFUSE | TEX1 = 16 + 4 + 8 = 28.
uint32_t D3D7VertexStride(uint32_t dwFVF) {
    uint32_t uiStride = 0;
    switch (dwFVF & D3DFVF_POSITION_MASK) {
        case D3DFVF_XYZ: uiStride += 12; break;
        case D3DFVF_XYZRHW: uiStride += 16; break;
        default: break;
    }
    if (dwFVF & D3DFVF_NORMAL) uiStride += 12;
    if (dwFVF & D3DFVF_DIFFUSE) uiStride += 4;
    if (dwFVF & D3DFVF_SPECULAR) uiStride += 4;
    uiStride += ((dwFVF & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT) * 8;
    return uiStride;
}
