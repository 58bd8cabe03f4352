#include "Libraries/SgSDK/dx7/SgDX7RenderState.h"

#include "platform/d3d7/IDirect3DDevice7.h"

SgDX7RenderState::SgDX7RenderState(IDirect3DDevice7* pkDevice, const D3DDEVICEDESC7& kCaps)
    : m_pkDevice(pkDevice), m_kCaps(kCaps) {
    m_pkDevice->AddRef();
}

SgDX7RenderState::~SgDX7RenderState() {
    m_pkDevice->Release();
}

SgDX7RenderState* SgDX7RenderState::Create(IDirect3DDevice7* pkDevice, const D3DDEVICEDESC7& kCaps) {
    return pkDevice ? new SgDX7RenderState(pkDevice, kCaps) : nullptr;
}

void SgDX7RenderState::Release() {
    if (m_uiRefCount && --m_uiRefCount == 0) delete this;
}

void SgDX7RenderState::ReadCaps() {
    const uint32_t uiRaster = m_kCaps.dpcTriCaps.dwRasterCaps;
    SetFlag(FLAG_PIXEL_FOG, (uiRaster & D3DPRASTERCAPS_FOGTABLE) && (uiRaster & D3DPRASTERCAPS_WFOG));
    SetFlag(FLAG_WBUFFER, (uiRaster & D3DPRASTERCAPS_WBUFFER) != 0);
}

void SgDX7RenderState::ForgetFrameProperties() {
    m_pvLastAlpha = nullptr;
    m_pvLastFog = nullptr;
}

void SgDX7RenderState::SetCameraRange(float fNear, float fFar) {
    m_fNear = fNear;
    m_fFar = fFar;
    m_fDepthRange = fFar - fNear;
}
