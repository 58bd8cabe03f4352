#pragma once
// The render properties both particle kinds (the props' and cars' systems and the effect
// particles) share among all their geometry: tested against the depth buffer without writing it,
// so overlapping quads never hide each other, vertex colours lighting them as emissive colour, and
// their blending by blend mode.
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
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

// Alpha-tested above 0; mode 2 draws opaque, 1 adds, 0 and 3 blend over. Modes 0 and 1 are sorted
// with the other transparent geometry, 2 and 3 are not.
inline SgAlphaProperty* NewParticleAlphaProperty(int iBlendMode) {
    auto* pkAlpha = new SgAlphaProperty;
    pkAlpha->SetAlphaTesting(true);
    pkAlpha->SetTestMode(SgAlphaProperty::TEST_GREATER);
    pkAlpha->SetTestRef(0);
    pkAlpha->SetAlphaBlending(iBlendMode != 2);
    if (iBlendMode != 2) {
        pkAlpha->SetSrcBlendMode(SgAlphaProperty::ALPHA_SRCALPHA);
        pkAlpha->SetDestBlendMode(iBlendMode == 1 ? SgAlphaProperty::ALPHA_ONE : SgAlphaProperty::ALPHA_INVSRCALPHA);
    }
    pkAlpha->SetNoSorter(iBlendMode >= 2);
    return pkAlpha;
}
