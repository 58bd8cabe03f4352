#include "Libraries/SgSDK/dx7/SgDX7VBManager.h"

#include "platform/d3d7/IDirect3D7.h"
#include "platform/d3d7/IDirect3DDevice7.h"

SgDX7VBManager::SgDX7VBManager(IDirect3D7* pkDirect3D, IDirect3DDevice7* pkDevice, uint32_t uiBufferCaps)
    : m_pkDirect3D(pkDirect3D), m_pkDevice(pkDevice), m_uiBufferCaps(uiBufferCaps) {
    m_pkDirect3D->AddRef();
    m_pkDevice->AddRef();
}

SgDX7VBManager::~SgDX7VBManager() {
    m_pkDirect3D->Release();
    m_pkDevice->Release();
}
