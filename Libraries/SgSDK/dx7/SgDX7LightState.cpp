#include "Libraries/SgSDK/dx7/SgDX7LightState.h"

#include "platform/d3d7/IDirect3DDevice7.h"

SgDX7LightState::SgDX7LightState(IDirect3DDevice7* pkDevice, const D3DDEVICEDESC7& kCaps)
    : m_pkDevice(pkDevice),
      m_iMaxActiveLights(kCaps.dwMaxActiveLights ? static_cast<int>(kCaps.dwMaxActiveLights) : -1) {
    m_pkDevice->AddRef();
}

SgDX7LightState::~SgDX7LightState() {
    m_pkDevice->Release();
}

void SgDX7LightState::NewFrame() {
    for (uint32_t uiIndex : m_kEnabledLights) m_pkDevice->LightEnable(uiIndex, false);
    m_kEnabledLights.clear();
    m_pvLastEffectState = nullptr;
}
