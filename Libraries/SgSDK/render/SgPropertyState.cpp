/*
 * Keeps the thirteen slots of a render state and the process-wide table of default properties that
 * fresh states point at. The table lives in SgRenderStateGlobals and is filled either lazily by
 * GetDefaultProperty or at once by CreateDefaultProperties, with one AddRef per entry;
 * ReleaseDefaultProperties empties it. The typed getters rely on slot i holding a property whose
 * Type is i. SetProperty keeps that rule by storing each property at its own Type index.
 */
#include "Libraries/SgSDK/render/SgPropertyState.h"

#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgDitherProperty.h"
#include "Libraries/SgSDK/render/SgFadeProperty.h"
#include "Libraries/SgSDK/render/SgFogProperty.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgRenderStateGlobals.h"
#include "Libraries/SgSDK/render/SgRendererSpecificProperty.h"
#include "Libraries/SgSDK/render/SgShadeProperty.h"
#include "Libraries/SgSDK/render/SgSpecularProperty.h"
#include "Libraries/SgSDK/render/SgStencilProperty.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "Libraries/SgSDK/render/SgWireframeProperty.h"
#include "Libraries/SgSDK/render/SgZBufferProperty.h"

// The globals' default table is indexed by property type, so its length must equal the type count.
static_assert(SgRenderStateGlobals::PROPERTY_TYPES == SgProperty::MAX_TYPES);

namespace {

// Makes one fresh property of the kind for the given type index; null for any other index.
SgProperty* NewDefaultProperty(int iType) {
    switch (iType) {
        case SgProperty::ALPHA:
            return new SgAlphaProperty;
        case SgProperty::DITHER:
            return new SgDitherProperty;
        case SgProperty::FOG:
            return new SgFogProperty;
        case SgProperty::MATERIAL:
            return new SgMaterialProperty;
        case SgProperty::RENDERER_SPECIFIC:
            return new SgRendererSpecificProperty;
        case SgProperty::SHADE:
            return new SgShadeProperty;
        case SgProperty::SPECULAR:
            return new SgSpecularProperty;
        case SgProperty::STENCIL:
            return new SgStencilProperty;
        case SgProperty::TEXTURING:
            return new SgTexturingProperty;
        case SgProperty::VERTEX_COLOR:
            return new SgVertexColorProperty;
        case SgProperty::WIREFRAME:
            return new SgWireframeProperty;
        case SgProperty::ZBUFFER:
            return new SgZBufferProperty;
        case SgProperty::FADE:
            return new SgFadeProperty;
        default:
            return nullptr;
    }
}

}  // namespace

SgPropertyState::SgPropertyState() { SetToDefaults(); }

// The base is default-constructed, not copied, so the new state starts with its own reference
// count, while each SgPointer copy adds a reference to the shared property.
SgPropertyState::SgPropertyState(const SgPropertyState& kState) : SgRefObject() {
    for (int i = 0; i < MAX_TYPES; ++i) m_aspProps[i] = kState.m_aspProps[i];
}

SgPropertyState::~SgPropertyState() {
    // Assigning null drops the reference each slot holds.
    for (int i = MAX_TYPES - 1; i >= 0; --i) m_aspProps[i] = nullptr;
}

void SgPropertyState::SetToDefaults() {
    // The first call may build the whole default table.
    for (int i = 0; i < MAX_TYPES; ++i) m_aspProps[i] = GetDefaultProperty(i);
}

void SgPropertyState::SetProperty(SgProperty* pkProperty) {
    if (!pkProperty) return;
    const int iType = pkProperty->Type();
    // A kind always answers a type in range; anything else would write outside the slots.
    if (iType < 0 || iType >= MAX_TYPES) return;
    m_aspProps[iType] = pkProperty;
}

SgAlphaProperty* SgPropertyState::GetAlpha() const {
    // The static_cast holds only because the ALPHA slot always contains an SgAlphaProperty; every
    // getter below relies on the same rule for its own type.
    return static_cast<SgAlphaProperty*>(m_aspProps[SgProperty::ALPHA].Get());
}
SgDitherProperty* SgPropertyState::GetDither() const {
    return static_cast<SgDitherProperty*>(m_aspProps[SgProperty::DITHER].Get());
}
SgFogProperty* SgPropertyState::GetFog() const {
    return static_cast<SgFogProperty*>(m_aspProps[SgProperty::FOG].Get());
}
SgMaterialProperty* SgPropertyState::GetMaterial() const {
    return static_cast<SgMaterialProperty*>(m_aspProps[SgProperty::MATERIAL].Get());
}
SgRendererSpecificProperty* SgPropertyState::GetRendererSpecific() const {
    return static_cast<SgRendererSpecificProperty*>(m_aspProps[SgProperty::RENDERER_SPECIFIC].Get());
}
SgShadeProperty* SgPropertyState::GetShade() const {
    return static_cast<SgShadeProperty*>(m_aspProps[SgProperty::SHADE].Get());
}
SgSpecularProperty* SgPropertyState::GetSpecular() const {
    return static_cast<SgSpecularProperty*>(m_aspProps[SgProperty::SPECULAR].Get());
}
SgStencilProperty* SgPropertyState::GetStencil() const {
    return static_cast<SgStencilProperty*>(m_aspProps[SgProperty::STENCIL].Get());
}
SgTexturingProperty* SgPropertyState::GetTexturing() const {
    return static_cast<SgTexturingProperty*>(m_aspProps[SgProperty::TEXTURING].Get());
}
SgVertexColorProperty* SgPropertyState::GetVertexColor() const {
    return static_cast<SgVertexColorProperty*>(m_aspProps[SgProperty::VERTEX_COLOR].Get());
}
SgWireframeProperty* SgPropertyState::GetWireframe() const {
    return static_cast<SgWireframeProperty*>(m_aspProps[SgProperty::WIREFRAME].Get());
}
SgZBufferProperty* SgPropertyState::GetZBuffer() const {
    return static_cast<SgZBufferProperty*>(m_aspProps[SgProperty::ZBUFFER].Get());
}
SgFadeProperty* SgPropertyState::GetFade() const {
    return static_cast<SgFadeProperty*>(m_aspProps[SgProperty::FADE].Get());
}

SgProperty* SgPropertyState::GetDefaultProperty(int iType) {
    if (iType < 0 || iType >= MAX_TYPES) return nullptr;
    SgRenderStateGlobals& kGlobals = SgRenderStateGlobals::Get();
    // One missing entry triggers CreateDefaultProperties, which fills every empty entry. After
    // ReleaseDefaultProperties, a later call builds new defaults that are distinct from those
    // older states still hold.
    if (!kGlobals.m_apkDefaultProperties[iType]) CreateDefaultProperties();
    return kGlobals.m_apkDefaultProperties[iType];
}

void SgPropertyState::CreateDefaultProperties() {
    SgProperty** apkDefaults = SgRenderStateGlobals::Get().m_apkDefaultProperties;
    for (int i = 0; i < MAX_TYPES; ++i) {
        // Filled entries are kept, so repeated calls neither replace nor leak defaults.
        if (apkDefaults[i]) continue;
        SgProperty* pkMade = NewDefaultProperty(i);
        // The table's own reference, given back in ReleaseDefaultProperties.
        if (pkMade) pkMade->AddRef();
        apkDefaults[i] = pkMade;
    }
}

void SgPropertyState::ReleaseDefaultProperties() {
    SgProperty** apkDefaults = SgRenderStateGlobals::Get().m_apkDefaultProperties;
    // Last type first, matching the state destructor.
    for (int i = MAX_TYPES - 1; i >= 0; --i) {
        SgProperty* pkDefault = apkDefaults[i];
        // The entry is cleared before Release, so the table never points at a property that
        // Release may have destroyed.
        apkDefaults[i] = nullptr;
        if (pkDefault) pkDefault->Release();
    }
}
