#pragma once
// The render properties both particle kinds (the props' and cars' systems and the effect
// particles) share among all their geometry: tested against the depth buffer without writing it,
// so overlapping quads never hide each other, and vertex colours lighting them as emissive colour.
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "Libraries/SgSDK/render/SgZBufferProperty.h"

inline SgZBufferProperty* NewParticleDepthProperty() {
    auto* pkZBuffer = new SgZBufferProperty;
    pkZBuffer->SetZBufferTest(true);
    pkZBuffer->SetZBufferWrite(false);
    return pkZBuffer;
}

inline SgVertexColorProperty* NewParticleVertexColorProperty() {
    auto* pkVertexColor = new SgVertexColorProperty;
    pkVertexColor->SetSourceMode(SgVertexColorProperty::SOURCE_EMISSIVE);
    pkVertexColor->SetLightingMode(SgVertexColorProperty::LIGHTING_E);
    return pkVertexColor;
}
