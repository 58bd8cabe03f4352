#pragma once
// The light state: lighting on or off, where the material colours come from, the lights set and
// enabled on the device and the ambient colour, each sent only when it changes. Light records are
// kept by effect index and refilled only when the light's revision changes.
#include "Libraries/SgSDK/core/SgTMap.h"
#include "Libraries/SgSDK/core/SgTPointerList.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "platform/d3d7/D3D7Types.h"

class IDirect3DDevice7;
class SgDynamicEffectState;
class SgLight;
class SgTexturingProperty;
class SgVertexColorProperty;

class SgDX7LightState : public CVeskHeapObject {
public:
    // One light as last filled from an engine light.
    struct LightObj : public CVeskHeapObject {
        D3DLIGHT7 m_kLight;
        unsigned int m_uiRevision = 0;
        int m_iIndex = 0;

        // Fills the record when the light's revision differs from the stored one.
        bool Update(const SgLight& kLight);
    };

    SgDX7LightState(IDirect3DDevice7* pkDevice, const D3DDEVICEDESC7& kCaps);
    ~SgDX7LightState();
    SgDX7LightState(const SgDX7LightState&) = delete;
    SgDX7LightState& operator=(const SgDX7LightState&) = delete;

    // Lighting and lights for one draw.
    void SetState(const SgDynamicEffectState* pkEffects, const SgTexturingProperty* pkTexturing,
                  const SgVertexColorProperty* pkVertexColor);
    // Disables every light it enabled and forgets the last effect state.
    void NewFrame();
    // Forgets the light's record and disables it; the enabled list never names a dead light.
    void RemoveLight(const SgLight* pkLight);

    // -1: no limit.
    int GetMaxActiveLights() const { return m_iMaxActiveLights; }
    unsigned int GetEnabledCount() const { return m_kEnabled.GetSize(); }
    unsigned int GetRecordCount() const { return m_kRecords.GetCount(); }

private:
    void SetLighting(bool bOn);
    void DisableAll();
    void UpdateLights(const SgDynamicEffectState* pkEffects);

    SgTMap<int, LightObj*> m_kRecords{37};
    SgTPointerList<const SgLight*> m_kEnabled;
    IDirect3DDevice7* m_pkDevice;
    const SgDynamicEffectState* m_pkLastEffects = nullptr;
    bool m_bLastLightsActive = false;
    bool m_bLighting = false;
    bool m_bLightsActive = false;
    unsigned int m_uiLastColorSource = 0;
    uint32_t m_uiLastAmbient = 0;
    int m_iMaxActiveLights;
};
