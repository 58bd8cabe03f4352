#pragma once
// The light state: lighting on or off, material colour sources, the lights set and enabled on
// the device and the ambient colour. This first form keeps the device and the light limit and
// turns off, at frame start, the lights it enabled; lights come with the draw path.
#include <vector>

#include "Libraries/vesksupport2/VeskMem.h"
#include "platform/d3d7/D3D7Types.h"

class IDirect3DDevice7;

class SgDX7LightState : public CVeskHeapObject {
public:
    SgDX7LightState(IDirect3DDevice7* pkDevice, const D3DDEVICEDESC7& kCaps);
    ~SgDX7LightState();
    SgDX7LightState(const SgDX7LightState&) = delete;
    SgDX7LightState& operator=(const SgDX7LightState&) = delete;

    // Disables every light it enabled and forgets the last effect state.
    void NewFrame();
    // -1: no limit.
    int GetMaxActiveLights() const { return m_iMaxActiveLights; }

private:
    IDirect3DDevice7* m_pkDevice;
    std::vector<uint32_t> m_kEnabledLights;
    const void* m_pvLastEffectState = nullptr;
    int m_iMaxActiveLights;
};
