/*
 * Turns the engine's lights and vertex-colour properties into Direct3D 7 device state for each
 * draw. SetState picks lighting on or off and the material colour sources, then calls UpdateLights
 * only when the effect state or the lights-active flag changed since the last call. UpdateLights
 * disables the previous set, sums ambient lights into one ambient colour, and sends each other
 * light through a LightObj record kept by effect index. NewFrame should run between frames so the
 * first draw rebuilds the lights, and RemoveLight must run before a light is destroyed.
 */
#include "Libraries/SgSDK/dx7/SgDX7LightState.h"

#include <cmath>

#include "Libraries/SgSDK/dx7/SgDX7Convert.h"
#include "Libraries/SgSDK/render/SgDirectionalLight.h"
#include "Libraries/SgSDK/render/SgDynamicEffectState.h"
#include "Libraries/SgSDK/render/SgSpotLight.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "platform/d3d7/IDirect3DDevice7.h"

namespace {

// Lights dimmer than this take no part.
constexpr float kMinimumDimmer = 0.01f;
constexpr float kPi = 3.14159265358979f;

// Scales only red, green and blue by the dimmer; alpha is always zero.
D3DCOLORVALUE Dimmed(const SgColor& kColor, float fDimmer) {
    return D3DCOLORVALUE{kColor.r * fDimmer, kColor.g * fDimmer, kColor.b * fDimmer, 0.0f};
}

D3DVECTOR Vector(const SgPoint3& kPoint) {
    return D3DVECTOR{kPoint.x, kPoint.y, kPoint.z};
}

}  // namespace

// Returns false without touching the record when the revision matches, so an unchanged light is
// not sent again. Otherwise it resets the whole D3DLIGHT7 first, so fields from an earlier light
// type never linger, and an unknown effect type keeps the value-initialised type.
bool SgDX7LightState::LightObj::Update(const SgLight& kLight) {
    if (kLight.GetRevision() == m_uiRevision) return false;
    m_uiRevision = kLight.GetRevision();
    m_kLight = D3DLIGHT7();
    switch (kLight.GetEffectType()) {
        case SgDynamicEffect::DIRECTIONAL_LIGHT:
            m_kLight.dltType = D3DLIGHT_DIRECTIONAL;
            m_kLight.dvDirection = Vector(static_cast<const SgDirectionalLight&>(kLight).GetWorldDirection());
            break;
        case SgDynamicEffect::POINT_LIGHT:
        // Point and spot lights share position, attenuation and maximum range; a spot then
        // overrides the type and adds direction, cone and falloff.
        case SgDynamicEffect::SPOT_LIGHT: {
            const auto& kPoint = static_cast<const SgPointLight&>(kLight);
            m_kLight.dltType = D3DLIGHT_POINT;
            m_kLight.dvPosition = Vector(kPoint.GetWorldTranslate());
            m_kLight.dvAttenuation0 = kPoint.GetConstantAttenuation();
            m_kLight.dvAttenuation1 = kPoint.GetLinearAttenuation();
            m_kLight.dvAttenuation2 = kPoint.GetQuadraticAttenuation();
            m_kLight.dvRange = D3DLIGHT_RANGE_MAX;
            if (kLight.GetEffectType() == SgDynamicEffect::SPOT_LIGHT) {
                const auto& kSpot = static_cast<const SgSpotLight&>(kLight);
                m_kLight.dltType = D3DLIGHT_SPOT;
                m_kLight.dvDirection = Vector(kSpot.GetWorldDirection());
                // The engine's angle is the half angle in degrees; Direct3D wants the whole cone.
                m_kLight.dvTheta = m_kLight.dvPhi = kSpot.GetSpotAngle() * kPi / 90.0f;
                // For example, a spot angle of 30 gives 30 * pi / 90, about 1.047, for both theta
                // and phi.
                m_kLight.dvFalloff = kSpot.GetSpotExponent();
            }
            break;
        }
        default:
            break;
    }
    const float fDimmer = kLight.GetDimmer();
    m_kLight.dcvDiffuse = Dimmed(kLight.GetDiffuseColor(), fDimmer);
    m_kLight.dcvSpecular = Dimmed(kLight.GetSpecularColor(), fDimmer);
    m_kLight.dcvAmbient = Dimmed(kLight.GetAmbientColor(), fDimmer);
    return true;
}

// A device reporting zero active lights is stored as -1, which UpdateLights reads as no limit. The
// render states sent here match the cached defaults: lighting off and every material source from
// the material.
SgDX7LightState::SgDX7LightState(IDirect3DDevice7* pkDevice, const D3DDEVICEDESC7& kCaps)
    : m_pkDevice(pkDevice),
      m_iMaxActiveLights(kCaps.dwMaxActiveLights ? static_cast<int>(kCaps.dwMaxActiveLights) : -1) {
    m_pkDevice->AddRef();
    m_pkDevice->SetRenderState(D3DRENDERSTATE_AMBIENT, 0);
    m_pkDevice->SetRenderState(D3DRENDERSTATE_LIGHTING, 0);
    m_pkDevice->SetRenderState(D3DRENDERSTATE_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL);
    m_pkDevice->SetRenderState(D3DRENDERSTATE_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL);
    m_pkDevice->SetRenderState(D3DRENDERSTATE_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
}

// Records are owned here and deleted one by one. The device reference taken in the constructor is
// dropped last.
SgDX7LightState::~SgDX7LightState() {
    auto kPos = m_kRecords.GetFirstPos();
    while (kPos) {
        int iIndex;
        LightObj* pkRecord;
        m_kRecords.GetNext(kPos, iIndex, pkRecord);
        delete pkRecord;
    }
    m_kRecords.RemoveAll();
    m_kEnabled.RemoveAll();
    m_pkDevice->Release();
}

// m_bLighting starts false to match the constructor's LIGHTING 0, so the first SetLighting(false)
// sends nothing.
void SgDX7LightState::SetLighting(bool bOn) {
    if (m_bLighting == bOn) return;
    m_bLighting = bOn;
    m_pkDevice->SetRenderState(D3DRENDERSTATE_LIGHTING, bOn ? 1 : 0);
}

// Disables each light by its effect index, then empties the list so later enables start from zero.
void SgDX7LightState::DisableAll() {
    auto kPos = m_kEnabled.GetHeadPos();
    while (kPos) m_pkDevice->LightEnable(static_cast<uint32_t>(m_kEnabled.GetNext(kPos)->GetIndex()), false);
    m_kEnabled.RemoveAll();
}

// Clearing the last effect state makes the next SetState with effects rebuild the lights.
void SgDX7LightState::NewFrame() {
    DisableAll();
    m_pkLastEffects = nullptr;
}

void SgDX7LightState::RemoveLight(const SgLight* pkLight) {
    if (!pkLight) return;
    LightObj* pkRecord = nullptr;
    // The record is deleted only if one exists, but the device light is disabled either way.
    if (m_kRecords.GetAt(pkLight->GetIndex(), pkRecord)) {
        m_kRecords.RemoveAt(pkLight->GetIndex());
        delete pkRecord;
    }
    m_pkDevice->LightEnable(static_cast<uint32_t>(pkLight->GetIndex()), false);
    // Walks the whole list and removes each entry that names this light, stepping forward only
    // past entries it keeps.
    auto kPos = m_kEnabled.GetHeadPos();
    while (kPos) {
        if (kPos->m_item == pkLight) {
            m_kEnabled.RemovePos(kPos);
        } else {
            m_kEnabled.GetNext(kPos);
        }
    }
}

void SgDX7LightState::SetState(const SgDynamicEffectState* pkEffects, const SgTexturingProperty* pkTexturing,
                               const SgVertexColorProperty* pkVertexColor) {
    // A base texture with apply mode 0 turns lighting off and returns at once, leaving the lights
    // and colour sources as they were.
    if (pkTexturing && pkTexturing->GetApplyMode() == 0 && pkTexturing->GetBaseTexture()) {
        SetLighting(false);
        return;
    }
    // With no vertex-colour property the draw uses the material alone, lit with emissive, ambient
    // and diffuse terms.
    const unsigned int uiSource = pkVertexColor ? pkVertexColor->GetSourceMode() : SgVertexColorProperty::SOURCE_IGNORE;
    const unsigned int uiLighting =
        pkVertexColor ? pkVertexColor->GetLightingMode() : SgVertexColorProperty::LIGHTING_E_A_D;
    if (uiLighting == SgVertexColorProperty::LIGHTING_E_A_D) {
        if (uiSource != m_uiLastColorSource) {
            static const uint32_t s_aauiSources[3][3] = {
                // Emissive, ambient, diffuse.
                {D3DMCS_MATERIAL, D3DMCS_MATERIAL, D3DMCS_MATERIAL},
                {D3DMCS_COLOR1, D3DMCS_MATERIAL, D3DMCS_MATERIAL},
                {D3DMCS_MATERIAL, D3DMCS_COLOR1, D3DMCS_COLOR1},
            };
            // Rows are indexed by source mode; a source of 3 or more is still recorded, so no
            // render state is sent for it until the source changes.
            if (uiSource < 3) {
                m_pkDevice->SetRenderState(D3DRENDERSTATE_EMISSIVEMATERIALSOURCE, s_aauiSources[uiSource][0]);
                m_pkDevice->SetRenderState(D3DRENDERSTATE_AMBIENTMATERIALSOURCE, s_aauiSources[uiSource][1]);
                m_pkDevice->SetRenderState(D3DRENDERSTATE_DIFFUSEMATERIALSOURCE, s_aauiSources[uiSource][2]);
            }
            m_uiLastColorSource = uiSource;
        }
        m_bLightsActive = true;
    } else if (uiLighting == SgVertexColorProperty::LIGHTING_E &&
               (uiSource == SgVertexColorProperty::SOURCE_IGNORE || uiSource == SgVertexColorProperty::SOURCE_AMB_DIFF)) {
        m_bLightsActive = false;
        // Emissive-only lighting keeps lighting on but with no lights; a leftover emissive colour
        // source goes back to the material.
        if (m_uiLastColorSource == SgVertexColorProperty::SOURCE_EMISSIVE) {
            m_pkDevice->SetRenderState(D3DRENDERSTATE_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL);
            m_uiLastColorSource = SgVertexColorProperty::SOURCE_IGNORE;
        }
    } else {
        // The vertex colours are drawn unlit.
        SetLighting(false);
        return;
    }
    SetLighting(true);
    // Compares pointers, so an effect state changed in place is not rebuilt until the pointer or
    // lights-active flag differs.
    if (pkEffects != m_pkLastEffects || m_bLightsActive != m_bLastLightsActive) {
        UpdateLights(pkEffects);
        m_pkLastEffects = pkEffects;
        m_bLastLightsActive = m_bLightsActive;
    }
}

void SgDX7LightState::UpdateLights(const SgDynamicEffectState* pkEffects) {
    DisableAll();
    bool bAmbient = false;
    float afAmbient[3] = {0.0f, 0.0f, 0.0f};
    if (m_bLightsActive && pkEffects) {
        for (const SgDynamicEffectState::ListItem* pkItem = pkEffects->GetLightList(); pkItem;
             pkItem = pkItem->m_pkNext) {
            const SgLight* pkLight = SgDynamicCast<SgLight>(pkItem->m_pkEffect);
            // Written as a negated comparison so a NaN dimmer is skipped as well as one below
            // 0.01.
            if (!pkLight || !pkLight->GetSwitch() || !(pkLight->GetDimmer() >= kMinimumDimmer)) continue;
            // Ambient lights never reach a device slot; their dimmed colours add into one ambient
            // colour.
            if (pkLight->GetEffectType() == SgDynamicEffect::AMBIENT_LIGHT) {
                const SgColor& kColor = pkLight->GetAmbientColor();
                afAmbient[0] += pkLight->GetDimmer() * kColor.r;
                afAmbient[1] += pkLight->GetDimmer() * kColor.g;
                afAmbient[2] += pkLight->GetDimmer() * kColor.b;
                bAmbient = true;
                continue;
            }
            LightObj* pkRecord = nullptr;
            bool bNew = false;
            // Records are made on first sight and kept by effect index for the life of this object
            // or until RemoveLight.
            if (!m_kRecords.GetAt(pkLight->GetIndex(), pkRecord) || !pkRecord) {
                pkRecord = new LightObj;
                if (!pkRecord) continue;
                pkRecord->m_iIndex = pkLight->GetIndex();
                m_kRecords.SetAt(pkLight->GetIndex(), pkRecord);
                bNew = true;
            }
            const uint32_t uiIndex = static_cast<uint32_t>(pkLight->GetIndex());
            // A new record is always sent, even when Update reports no change.
            if (pkRecord->Update(*pkLight) || bNew) m_pkDevice->SetLight(uiIndex, &pkRecord->m_kLight);
            // Every light is set, but only the first lights in list order are enabled up to the
            // device limit; with a limit of 8, the ninth and later stay disabled.
            if (m_iMaxActiveLights < 0 || static_cast<int>(m_kEnabled.GetSize()) < m_iMaxActiveLights) {
                m_pkDevice->LightEnable(uiIndex, true);
                m_kEnabled.AddTail(pkLight);
            }
        }
    }
    // Alpha is always 0xFF, so this never equals the initial cached 0 and the first call always
    // sends the ambient colour.
    uint32_t uiAmbient = 0xFF000000u;
    if (bAmbient) {
        // Two ambient lights with red 1.0 at dimmers 0.25 and 0.5 give a red sum of 0.75 before
        // rounding.
        uiAmbient |= (SgDX7RoundedChannel(afAmbient[0]) << 16) | (SgDX7RoundedChannel(afAmbient[1]) << 8) |
                     SgDX7RoundedChannel(afAmbient[2]);
    }
    if (uiAmbient != m_uiLastAmbient) {
        m_uiLastAmbient = uiAmbient;
        m_pkDevice->SetRenderState(D3DRENDERSTATE_AMBIENT, uiAmbient);
    }
}
