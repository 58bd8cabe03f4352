/*
 * Computes a 0–255 fade value from the camera's distance to an object's world bound. While a fade
 * is partway, it also supplies a shared faded property state for drawing. UpdateFade stores the
 * value, UsesFadedState says whether the faded state is needed, and GetFadedState fills that state
 * from a source state scaled by the value. The distance factors, the minimum radius and the faded
 * state all live in SgRenderStateGlobals and are shared by every fade property. ReleaseFadedState
 * returns the lent maps and drops the state.
 */
#include "Libraries/SgSDK/render/SgFadeProperty.h"

#include <cstring>

#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgPropertyState.h"
#include "Libraries/SgSDK/render/SgRenderStateGlobals.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"

SG_IMPLEMENT_RTTI(SgFadeProperty, SgProperty);

namespace {

// The fade value as a fraction, as the faded alpha and material scale by it.
constexpr float ONE_OVER_255 = 0.003921569f;
// The faded texturing property never grows beyond the slots a new one has.
constexpr unsigned int FADED_TEXTURING_SLOTS = SgTexturingProperty::DEFAULT_SLOTS;

// Compares the radius's bytes with the marker's bytes, so only that exact bit pattern selects the
// bound radius, however == would treat the marker's value.
bool IsUseBoundRadius(float fRadius) {
    const float fMarker = SgFadeProperty::USE_BOUND_RADIUS;
    return std::memcmp(&fRadius, &fMarker, sizeof(float)) == 0;
}

// The faded state with its own alpha, material, texturing and vertex-colour properties; the other
// slots are taken from each source state.
SgPropertyState* MakeFadedState() {
    // This AddRef is the state's one reference, which ReleaseFadedState later drops.
    SgPropertyState* pkState = new SgPropertyState;
    if (!pkState) return nullptr;
    pkState->AddRef();

    // Sets up source-alpha over inverse-source-alpha blending; GetFadedState later changes only
    // the destination mode and the test settings.
    SgAlphaProperty* pkAlpha = new SgAlphaProperty;
    if (pkAlpha) {
        pkAlpha->SetAlphaBlending(true);
        pkAlpha->SetSrcBlendMode(SgAlphaProperty::ALPHA_SRCALPHA);
        pkAlpha->SetDestBlendMode(SgAlphaProperty::ALPHA_INVSRCALPHA);
        pkState->SetProperty(pkAlpha);
    }
    SgMaterialProperty* pkMaterial = new SgMaterialProperty;
    if (pkMaterial) {
        pkMaterial->SetShineness(10.0f);
        pkMaterial->SetAlpha(1.0f);
        pkState->SetProperty(pkMaterial);
    }
    // A texturing property with the default slots, which GetFadedState fills with maps lent from
    // the source.
    pkState->SetProperty(new SgTexturingProperty);
    SgVertexColorProperty* pkVertexColor = new SgVertexColorProperty;
    if (pkVertexColor) {
        // GetFadedState overwrites the source mode from each source state but keeps this lighting
        // mode.
        pkVertexColor->SetSourceMode(SgVertexColorProperty::SOURCE_EMISSIVE);
        pkVertexColor->SetLightingMode(SgVertexColorProperty::LIGHTING_E_A_D);
        pkState->SetProperty(pkVertexColor);
    }
    return pkState;
}

}  // namespace

SgFadeProperty::SgFadeProperty() { m_usFlags = DEFAULT_FLAGS; }

SgObject* SgFadeProperty::CreateObject() { return new SgFadeProperty; }

SgObject* SgFadeProperty::CreateClone() {
    SgFadeProperty* pkClone = new SgFadeProperty;
    if (!pkClone) return nullptr;
    CopyMembers(pkClone);
    pkClone->m_fSpecialRadius = m_fSpecialRadius;
    return pkClone;
}

// The record is the property record followed by one float, the special radius.
void SgFadeProperty::LoadBinary(SgStream& kStream) {
    SgProperty::LoadBinary(kStream);
    m_fSpecialRadius = kStream.ReadF32();
}

void SgFadeProperty::SaveBinary(SgStream& kStream) {
    SgProperty::SaveBinary(kStream);
    kStream.WriteF32(m_fSpecialRadius);
}

bool SgFadeProperty::IsEqual(const SgObject* pkObject) const {
    if (!SgProperty::IsEqual(pkObject)) return false;
    const SgFadeProperty* pkOther = SgDynamicCast<SgFadeProperty>(pkObject);
    return pkOther && m_fSpecialRadius == pkOther->m_fSpecialRadius;
}

void SgFadeProperty::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgProperty::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(SgViewerString("m_SpecialRadius", m_fSpecialRadius));
}

// Turning fading off also clears the blend bit, so the blend bit is never left set without fading;
// turning fading on leaves the blend bit as it was.
void SgFadeProperty::SetFading(bool bOn) {
    if (bOn) {
        SetBit(true, FADING_BIT);
    } else {
        SetBit(false, FADING_BIT);
        SetBit(false, FADE_BLEND_BIT);
    }
}

// Activating the fade also sets the fading bit, which keeps the same pairing from the other side.
void SgFadeProperty::SetFadeActive(bool bOn) {
    if (bOn) SetBit(true, FADING_BIT);
    SetBit(bOn, FADE_BLEND_BIT);
}

// These globals are shared by all fade properties; the near and far distances are these factors
// multiplied by the chosen radius.
void SgFadeProperty::SetDistanceFactors(float fNearFactor, float fFarFactor) {
    SgRenderStateGlobals::Get().m_fFadeNearFactor = fNearFactor;
    SgRenderStateGlobals::Get().m_fFadeFarFactor = fFarFactor;
}

void SgFadeProperty::SetMinimumRadius(float fRadius) { SgRenderStateGlobals::Get().m_fFadeMinimumRadius = fRadius; }
float SgFadeProperty::GetNearFactor() { return SgRenderStateGlobals::Get().m_fFadeNearFactor; }
float SgFadeProperty::GetFarFactor() { return SgRenderStateGlobals::Get().m_fFadeFarFactor; }
float SgFadeProperty::GetMinimumRadius() { return SgRenderStateGlobals::Get().m_fFadeMinimumRadius; }

// Works with squared distances, so no square root is needed. For example, radius 10 with factors 2
// and 4 gives near² 400 and far² 1600; at distance 30, d² is 900, so the value is
// (1600−900)/(1200)·255 = 148.75, truncated to 148.
unsigned char SgFadeProperty::UpdateFade(const SgAVObject* pkObject, const SgAVObject* pkCamera) {
    const SgBound& kBound = pkObject->GetWorldBound();
    const SgPoint3 kOffset = pkCamera->GetWorldTranslate() - kBound.m_kCenter;
    const float fDist2 = kOffset.Dot(kOffset);

    float fRadius = m_fSpecialRadius;
    // The bound radius is raised to the global minimum, so a tiny bound does not shrink the fade
    // range to almost nothing.
    if (IsUseBoundRadius(fRadius)) {
        fRadius = kBound.m_fRadius;
        if (fRadius < GetMinimumRadius()) fRadius = GetMinimumRadius();
    }
    const float fNear = fRadius * GetNearFactor();
    const float fFar = fRadius * GetFarFactor();
    const float fNear2 = fNear * fNear;
    const float fFar2 = fFar * fFar;

    unsigned char ucValue;
    // The far test comes first, so when near is at or beyond far, the value is 0 from the far
    // distance outward and 255 inside it.
    if (fDist2 >= fFar2) {
        ucValue = 0;
    } else if (fDist2 <= fNear2) {
        ucValue = 255;
    } else {
        // Here near2 < d2 < far2, so the divisor is positive.
        const float fValue = (fFar2 - fDist2) / (fFar2 - fNear2) * 255.0f;
        const int iValue = static_cast<int>(fValue);
        // The clamp keeps rounding in the float product from leaving the 0–255 range.
        ucValue = static_cast<unsigned char>(iValue < 0 ? 0 : (iValue > 255 ? 255 : iValue));
    }
    SetFadeValue(ucValue);
    return ucValue;
}

bool SgFadeProperty::UsesFadedState() const {
    const unsigned char ucValue = GetFadeValue();
    // A value of 0 or 255 means fully faded out or fully shown, and neither needs the blended
    // state.
    return GetFadeActive() && ucValue != 0 && ucValue != 255;
}

SgPropertyState* SgFadeProperty::GetFadedState(const SgPropertyState* pkSource) {
    SgRenderStateGlobals& kGlobals = SgRenderStateGlobals::Get();
    // The state is built on the first call and reused by every fade property until
    // ReleaseFadedState.
    if (!kGlobals.m_pkFadedState) kGlobals.m_pkFadedState = MakeFadedState();
    SgPropertyState* pkFaded = kGlobals.m_pkFadedState;
    // Without a source, the shared state is returned as it was last filled.
    if (!pkFaded || !pkSource) return pkFaded;

    // For example, a fade value of 128 gives a factor of about 0.502.
    const float fFactor = static_cast<float>(GetFadeValue()) * ONE_OVER_255;
    for (int i = 0; i < SgPropertyState::MAX_TYPES; ++i) {
        // These four slots keep the faded state's own properties; every other slot points at the
        // source's property.
        if (i == ALPHA || i == MATERIAL || i == TEXTURING || i == VERTEX_COLOR) continue;
        pkFaded->SetProperty(pkSource->GetProperty(i));
    }

    SgAlphaProperty* pkAlpha = pkFaded->GetAlpha();
    const SgAlphaProperty* pkSourceAlpha = pkSource->GetAlpha();
    if (pkAlpha && pkSourceAlpha) {
        // A source that blends one-plus-one keeps an additive destination; any other source gets
        // inverse source alpha.
        const bool bAdditive = pkSourceAlpha->GetAlphaBlending() &&
                               pkSourceAlpha->GetSrcBlendMode() == SgAlphaProperty::ALPHA_ONE &&
                               pkSourceAlpha->GetDestBlendMode() == SgAlphaProperty::ALPHA_ONE;
        pkAlpha->SetDestBlendMode(bAdditive ? SgAlphaProperty::ALPHA_ONE : SgAlphaProperty::ALPHA_INVSRCALPHA);
        pkAlpha->SetAlphaTesting(pkSourceAlpha->GetAlphaTesting());
        if (pkSourceAlpha->GetAlphaTesting()) {
            pkAlpha->SetTestMode(pkSourceAlpha->GetTestMode());
            // The test reference is scaled by the fade, so a reference of 200 at factor 0.5
            // becomes 100.
            pkAlpha->SetTestRef(static_cast<unsigned char>(static_cast<unsigned int>(pkSourceAlpha->GetTestRef() * fFactor)));
        }
    }

    SgMaterialProperty* pkMaterial = pkFaded->GetMaterial();
    const SgMaterialProperty* pkSourceMaterial = pkSource->GetMaterial();
    if (pkMaterial && pkSourceMaterial) {
        pkMaterial->SetAmbientColor(pkSourceMaterial->GetAmbientColor());
        pkMaterial->SetDiffuseColor(pkSourceMaterial->GetDiffuseColor());
        pkMaterial->SetSpecularColor(pkSourceMaterial->GetSpecularColor());
        pkMaterial->SetEmittance(pkSourceMaterial->GetEmittance());
        pkMaterial->SetShineness(pkSourceMaterial->GetShineness());
        // Only the alpha is scaled; the colours, emittance and shine are copied unchanged.
        pkMaterial->SetAlpha(pkSourceMaterial->GetAlpha() * fFactor);
    }

    // The maps are lent, not copied: the faded property keeps its seven slots, so decal maps
    // beyond them are not drawn while fading, and it never deletes what it holds.
    SgTexturingProperty* pkTexturing = pkFaded->GetTexturing();
    if (pkTexturing) {
        const SgTexturingProperty* pkSourceTexturing = pkSource->GetTexturing();
        const unsigned int uiSourceSlots = pkSourceTexturing ? pkSourceTexturing->GetMapCount() : 0;
        for (unsigned int i = 0; i < FADED_TEXTURING_SLOTS; ++i) {
            SgTexturingProperty::Map* pkMap = i < uiSourceSlots ? pkSourceTexturing->GetMap(i) : nullptr;
            // If a slot refuses the source map, it is cleared, so no map from an earlier source
            // stays in it.
            if (!pkTexturing->SetMap(i, pkMap)) pkTexturing->SetMap(i, nullptr);
        }
        // The apply mode is reset to the default rather than taken from the source.
        pkTexturing->SetApplyMode(SgTexturingProperty::DEFAULT_APPLY_MODE);
    }

    SgVertexColorProperty* pkVertexColor = pkFaded->GetVertexColor();
    const SgVertexColorProperty* pkSourceVertexColor = pkSource->GetVertexColor();
    if (pkVertexColor && pkSourceVertexColor) pkVertexColor->SetSourceMode(pkSourceVertexColor->GetSourceMode());

    return pkFaded;
}

void SgFadeProperty::ReleaseFadedState() {
    SgRenderStateGlobals& kGlobals = SgRenderStateGlobals::Get();
    SgPropertyState* pkFaded = kGlobals.m_pkFadedState;
    // The global is cleared first, so the next GetFadedState builds a fresh state.
    kGlobals.m_pkFadedState = nullptr;
    if (!pkFaded) return;
    // The lent maps belong to other texturing properties, which delete them themselves.
    if (SgTexturingProperty* pkTexturing = pkFaded->GetTexturing()) {
        // Emptying every slot before Release means the texturing property holds none of the lent
        // maps when the state goes away.
        for (unsigned int i = 0; i < pkTexturing->GetMapCount(); ++i) pkTexturing->SetMap(i, nullptr);
    }
    // Drops the single reference taken when the state was built.
    pkFaded->Release();
}
