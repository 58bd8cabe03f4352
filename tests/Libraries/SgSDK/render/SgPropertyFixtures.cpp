/*
 * Supplies the property fixtures declared in the header. Each fixture pairs a render-property
 * class name with a factory that builds an instance with non-default settings and the bytes those
 * settings are expected to stream as. The expected bytes follow the setter order: a 16-bit flags
 * word first, then any further fields as single bytes, 32-bit words or floats.
 * SgUnnamedRecordBytes gives the class-name string followed by three fixed words.
 */
#include "tests/Libraries/SgSDK/render/SgPropertyFixtures.h"

#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgDitherProperty.h"
#include "Libraries/SgSDK/render/SgFogProperty.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgRendererSpecificProperty.h"
#include "Libraries/SgSDK/render/SgShadeProperty.h"
#include "Libraries/SgSDK/render/SgSpecularProperty.h"
#include "Libraries/SgSDK/render/SgStencilProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "Libraries/SgSDK/render/SgWireframeProperty.h"
#include "Libraries/SgSDK/render/SgZBufferProperty.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace {
// Three floats for red, green and blue, with no alpha.
std::string Color(float fR, float fG, float fB) { return SgBytesF32(fR) + SgBytesF32(fG) + SgBytesF32(fB); }
}  // namespace

std::string SgUnnamedRecordBytes(const char* pcClass) {
    // The class-name string followed by a zero word and two all-ones words.
    return SgBytesString(pcClass) + SgBytesU32(0) + SgBytesU32(~0u) + SgBytesU32(~0u);
}
std::vector<SgPropertyFixture> SgPropertyFixtures() {
    // Each factory returns a raw new object, and ownership passes to its caller.
    return {
        {"SgAlphaProperty",
         [] {
             // Only the test reference gets a byte of its own (0x80) after the flags word; the
             // blend and test settings add no other bytes.
             auto* pk = new SgAlphaProperty;
             pk->SetAlphaBlending(true);
             pk->SetSrcBlendMode(SgAlphaProperty::ALPHA_ONE);
             pk->SetDestBlendMode(SgAlphaProperty::ALPHA_ONE);
             pk->SetAlphaTesting(true);
             pk->SetTestMode(SgAlphaProperty::TEST_GREATER);
             pk->SetTestRef(0x80);
             return pk;
         },
         SgBytesU16(0x1201) + std::string(1, '\x80')},
        {"SgDitherProperty",
         [] {
             auto* pk = new SgDitherProperty;
             pk->SetDithering(true);
             return pk;
         },
         SgBytesU16(1)},
        {"SgFogProperty",
         [] {
             // The flags word comes first, then the depth and the three color floats.
             auto* pk = new SgFogProperty;
             pk->SetFog(true);
             pk->SetFogFunction(SgFogProperty::FOG_VERTEX_ALPHA);
             pk->SetDepth(0.25f);
             pk->SetFogColor(SgColor(0.5f, 0.75f, 1.0f));
             return pk;
         },
         SgBytesU16(0x0012) + SgBytesF32(0.25f) + Color(0.5f, 0.75f, 1.0f)},
        {"SgMaterialProperty",
         [] {
             // A zero flags word, then the ambient, diffuse, specular and emittance colors, the
             // shininess and the alpha, all as floats.
             auto* pk = new SgMaterialProperty;
             pk->SetAmbientColor(SgColor(0.1f, 0.2f, 0.3f));
             pk->SetDiffuseColor(SgColor(0.4f, 0.5f, 0.6f));
             pk->SetSpecularColor(SgColor(0.7f, 0.8f, 0.9f));
             pk->SetEmittance(SgColor(1.0f, 0.0f, 0.5f));
             pk->SetShineness(12.5f);
             pk->SetAlpha(0.75f);
             return pk;
         },
         SgBytesU16(0) + Color(0.1f, 0.2f, 0.3f) + Color(0.4f, 0.5f, 0.6f) + Color(0.7f, 0.8f, 0.9f) +
             Color(1.0f, 0.0f, 0.5f) + SgBytesF32(12.5f) + SgBytesF32(0.75f)},
        {"SgRendererSpecificProperty",
         [] {
             // All of the renderer-specific flags fit in the 16-bit word.
             auto* pk = new SgRendererSpecificProperty;
             pk->SetFlags(0xBEEF);
             return pk;
         },
         SgBytesU16(0xBEEF)},
        {"SgShadeProperty",
         [] {
             auto* pk = new SgShadeProperty;
             // Turning smoothing off leaves a zero flags word and nothing more.
             pk->SetSmooth(false);
             return pk;
         },
         SgBytesU16(0)},
        {"SgSpecularProperty",
         [] {
             auto* pk = new SgSpecularProperty;
             pk->SetSpecular(true);
             return pk;
         },
         SgBytesU16(1)},
        {"SgStencilProperty",
         [] {
             // A zero flags word, the on switch as one byte, then the function, reference, mask,
             // fail, pass-z-fail and pass actions and the draw mode as 32-bit words.
             auto* pk = new SgStencilProperty;
             pk->SetStencilOn(true);
             pk->SetStencilFunction(SgStencilProperty::TEST_NOTEQUAL);
             pk->SetStencilReference(7);
             pk->SetStencilMask(0x00FF00FF);
             pk->SetStencilFailAction(SgStencilProperty::ACTION_ZERO);
             pk->SetStencilPassZFailAction(SgStencilProperty::ACTION_INVERT);
             pk->SetStencilPassAction(SgStencilProperty::ACTION_REPLACE);
             pk->SetDrawMode(SgStencilProperty::DRAW_BOTH);
             return pk;
         },
         SgBytesU16(0) + std::string(1, '\x01') + SgBytesU32(5) + SgBytesU32(7) + SgBytesU32(0x00FF00FF) +
             SgBytesU32(1) + SgBytesU32(5) + SgBytesU32(2) + SgBytesU32(3)},
        {"SgVertexColorProperty",
         [] {
             auto* pk = new SgVertexColorProperty;
             // The source mode and then the lighting mode follow a zero flags word as 32-bit
             // words.
             pk->SetSourceMode(SgVertexColorProperty::SOURCE_AMB_DIFF);
             pk->SetLightingMode(SgVertexColorProperty::LIGHTING_E);
             return pk;
         },
         SgBytesU16(0) + SgBytesU32(2) + SgBytesU32(0)},
        {"SgWireframeProperty",
         [] {
             auto* pk = new SgWireframeProperty;
             pk->SetWireframe(true);
             return pk;
         },
         SgBytesU16(1)},
        {"SgZBufferProperty",
         [] {
             // Turning writes off shows in the flags word, and the test function follows as a
             // 32-bit word.
             auto* pk = new SgZBufferProperty;
             pk->SetZBufferWrite(false);
             pk->SetTestFunction(SgZBufferProperty::TEST_GREATER);
             return pk;
         },
         SgBytesU16(1) + SgBytesU32(4)},
    };
}
