/*
 * Checks how the DX7 renderer turns property and effect state into device calls, read from the
 * call log the fixtures record. Render-state tests apply one property state after another with
 * ApplyProperties and compare the SetRenderState lines logged since a ClearLog, so most
 * expectations depend on the state applied just before. Light tests build an effect state of
 * point, spot and ambient lights, send it through the light state with SetState, and check which
 * lights are set, enabled, skipped or forgotten. Other tests follow CheckRenderStates against
 * trimmed device caps, and a palette's device data from creation through Update, including a
 * failed creation.
 */
#include <cmath>

#include "Libraries/SgSDK/dx7/SgDX7LightState.h"
#include "Libraries/SgSDK/dx7/SgDX7PaletteData.h"
#include "platform/d3d7/IDirectDrawPalette.h"
#include "Libraries/SgSDK/dx7/SgDX7RenderState.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgAmbientLight.h"
#include "Libraries/SgSDK/render/SgDitherProperty.h"
#include "Libraries/SgSDK/render/SgFogProperty.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgShadeProperty.h"
#include "Libraries/SgSDK/render/SgSpecularProperty.h"
#include "Libraries/SgSDK/render/SgSpotLight.h"
#include "Libraries/SgSDK/render/SgPixelData.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "Libraries/SgSDK/render/SgStencilProperty.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "Libraries/SgSDK/render/SgWireframeProperty.h"
#include "Libraries/SgSDK/render/SgZBufferProperty.h"
#include "platform/d3d7/IDirect3DDevice7.h"
#include "tests/Libraries/SgSDK/dx7/DX7DrawFixture.h"

namespace {

// Builds a fresh property state holding the given properties, set in order; callers take it into
// an SgPointer.
SgPropertyState* StateWith(std::initializer_list<SgProperty*> kProperties) {
    auto* pkState = new SgPropertyState;
    for (SgProperty* pkProperty : kProperties) pkState->SetProperty(pkProperty);
    return pkState;
}

}  // namespace

// Right after Create, finds the first logged SetRenderState(22, 2) and collects it and the next 26
// SetRenderState lines, which must match the expected order exactly.
TEST_F(DX7Test, InitialRenderStatesAreSentInTheirOrder) {
    m_spRenderer = Create();
    ASSERT_NE(m_spRenderer, nullptr);
    const int iFirst = m_kRecorder.IndexOf("SetRenderState(22, 2)");
    ASSERT_NE(iFirst, -1);
    std::vector<std::string> kSent;
    // The loop stops at 27, so states sent afterwards do not count; fewer than 27 fails the
    // comparison.
    for (size_t i = static_cast<size_t>(iFirst); i < m_kRecorder.GetLog().size() && kSent.size() < 27; ++i) {
        const std::string& kLine = m_kRecorder.GetLog()[i];
        // Cuts each line up to its first '.', leaving the call in the form the expectations use. A
        // line without '.' stays whole, since npos + 1 wraps to 0.
        if (kLine.find("SetRenderState(") != std::string::npos) kSent.push_back(kLine.substr(kLine.find('.') + 1));
    }
    // Two expected values depend on the flags the render state chose for the device: 3 or 0 with
    // FLAG_PIXEL_FOG, and 2 or 1 with FLAG_WBUFFER.
    const uint32_t uiPixelFog = (m_spRenderer->GetRenderState()->GetFlags() & SgDX7RenderState::FLAG_PIXEL_FOG) ? 3 : 0;
    const uint32_t uiZEnable = (m_spRenderer->GetRenderState()->GetFlags() & SgDX7RenderState::FLAG_WBUFFER) ? 2 : 1;
    const std::vector<std::string> kExpected = {
        "SetRenderState(22, 2)",   "SetRenderState(11, 0)",  "SetRenderState(16, 0)",  "SetRenderState(39, 0)",
        "SetRenderState(33, 0)",   "SetRenderState(2, 0)",   "SetRenderState(8, 3)",   "SetRenderState(4, 1)",
        "SetRenderState(9, 2)",    "SetRenderState(41, 0)",  "SetRenderState(27, 0)",  "SetRenderState(19, 5)",
        "SetRenderState(20, 6)",   "SetRenderState(15, 0)",  "SetRenderState(25, 8)",  "SetRenderState(24, 0)",
        "SetRenderState(23, 8)",   "SetRenderState(14, 0)",  "SetRenderState(26, 0)",  "SetRenderState(29, 0)",
        "SetRenderState(28, 0)",   "SetRenderState(35, " + std::to_string(uiPixelFog) + ")",
        "SetRenderState(140, 3)",  "SetRenderState(48, 0)",  "SetRenderState(34, 0)", "SetRenderState(143, 0)",
        "SetRenderState(7, " + std::to_string(uiZEnable) + ")",
    };
    EXPECT_EQ(kSent, kExpected);
}

TEST_F(DX7DrawTest, EachPropertyKindIsSentOnlyWhenItChanges) {
    SgDX7RenderState* pkStates = m_spRenderer->GetRenderState();
    // Applies the fixture's default properties first, so each case below is a single change from a
    // known state.
    pkStates->ApplyProperties(m_spProperties);
    struct Case {
        const char* m_pcName;
        SgProperty* (*m_pfnMake)();
        std::vector<std::string> m_kSent;
    };
    // Each case names one property set away from its default and the calls it must send. For
    // example, fog colour (1, 0.5, 0) goes out as 0xFF8000, with 0.5 × 255 = 127.5 becoming 0x80.
    // Drawing clockwise faces culls the counter-clockwise ones.
    const Case akCases[] = {
        {"wireframe", [] () -> SgProperty* { auto* p = new SgWireframeProperty; p->SetWireframe(true); return p; },
         {State(D3DRENDERSTATE_FILLMODE, D3DFILL_WIREFRAME)}},
        {"flat shading", [] () -> SgProperty* { auto* p = new SgShadeProperty; p->SetSmooth(false); return p; },
         {State(D3DRENDERSTATE_SHADEMODE, D3DSHADE_FLAT)}},
        {"blending", [] () -> SgProperty* {
             auto* p = new SgAlphaProperty;
             p->SetAlphaBlending(true);
             p->SetSrcBlendMode(SgAlphaProperty::ALPHA_ONE);
             p->SetDestBlendMode(SgAlphaProperty::ALPHA_ONE);
             return p; },
         {State(D3DRENDERSTATE_ALPHABLENDENABLE, 1), State(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE),
          State(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE)}},
        {"alpha test", [] () -> SgProperty* {
             auto* p = new SgAlphaProperty;
             p->SetAlphaTesting(true);
             p->SetTestMode(SgAlphaProperty::TEST_GREATER);
             p->SetTestRef(128);
             return p; },
         {State(D3DRENDERSTATE_ALPHATESTENABLE, 1), State(D3DRENDERSTATE_ALPHAFUNC, D3DCMP_GREATER),
          State(D3DRENDERSTATE_ALPHAREF, 128)}},
        {"depth", [] () -> SgProperty* {
             auto* p = new SgZBufferProperty;
             p->SetTestFunction(SgZBufferProperty::TEST_LESS);
             return p; },
         {State(D3DRENDERSTATE_ZFUNC, D3DCMP_LESS)}},
        {"no depth write", [] () -> SgProperty* { auto* p = new SgZBufferProperty; p->SetZBufferWrite(false); return p; },
         {State(D3DRENDERSTATE_ZWRITEENABLE, 0)}},
        {"fog colour", [] () -> SgProperty* { auto* p = new SgFogProperty; p->SetFogColor(SgColor(1.0f, 0.5f, 0.0f)); return p; },
         {State(D3DRENDERSTATE_FOGCOLOR, 0xFF8000)}},
        {"dither", [] () -> SgProperty* { auto* p = new SgDitherProperty; p->SetBit(true, 0); return p; },
         {State(D3DRENDERSTATE_DITHERENABLE, 1)}},
        {"specular", [] () -> SgProperty* { auto* p = new SgSpecularProperty; p->SetBit(true, 0); return p; },
         {State(D3DRENDERSTATE_SPECULARENABLE, 1)}},
        {"clockwise drawing", [] () -> SgProperty* { auto* p = new SgStencilProperty; p->SetDrawMode(SgStencilProperty::DRAW_CW); return p; },
         {State(D3DRENDERSTATE_CULLMODE, D3DCULL_CCW)}},
        {"material", [] () -> SgProperty* { auto* p = new SgMaterialProperty; p->SetDiffuseColor(SgColor(1, 0, 0)); return p; },
         {"SetMaterial((1 0 0 1) (0.5 0.5 0.5 1) (0 0 0 1) (0 0 0 1) 4)"}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        // The property comes from the case's maker, so a second call below yields an equal
        // property in a separate object.
        SgPointer<SgPropertyState> spChanged = StateWith({kCase.m_pfnMake()});
        m_kRecorder.ClearLog();
        pkStates->ApplyProperties(spChanged);
        std::vector<std::string> kSent;
        for (const std::string& kLine : m_kRecorder.GetLog()) kSent.push_back(kLine.substr(kLine.find('.') + 1));
        ASSERT_EQ(kSent.size(), kCase.m_kSent.size());
        // rfind(expected, 0) == 0 is a prefix test, so each sent line need only start with the
        // expected text. ASSERT_EQ on the sizes stops the whole test at the first case that sends
        // a different number of calls.
        for (size_t i = 0; i < kSent.size(); ++i) EXPECT_EQ(kSent[i].rfind(kCase.m_kSent[i], 0), 0u) << kSent[i];
        // An equal property in another object sends nothing (the material is its own record).
        if (std::string(kCase.m_pcName) != "material") {
            SgPointer<SgPropertyState> spEqual = StateWith({kCase.m_pfnMake()});
            m_kRecorder.ClearLog();
            pkStates->ApplyProperties(spEqual);
            EXPECT_TRUE(m_kRecorder.GetLog().empty());
        }
        // The same state again sends nothing either.
        m_kRecorder.ClearLog();
        pkStates->ApplyProperties(spChanged);
        EXPECT_TRUE(m_kRecorder.GetLog().empty());
        // Puts the defaults back so the next case again sends only its own change; the log this
        // makes is cleared when that case starts.
        pkStates->ApplyProperties(m_spProperties);
    }
}

TEST_F(DX7DrawTest, StencilStatesGoOnEveryDrawWhileStencilIsOn) {
    auto* pkStencil = new SgStencilProperty;
    pkStencil->SetStencilOn(true);
    pkStencil->SetStencilFunction(SgStencilProperty::TEST_EQUAL);
    pkStencil->SetStencilPassAction(SgStencilProperty::ACTION_REPLACE);
    SgPointer<SgPropertyState> spState = StateWith({pkStencil});
    // The same stencil-on state is applied twice, and enable, function and pass action are still
    // sent each time, unlike the cached properties above.
    for (int i = 0; i < 2; ++i) m_spRenderer->GetRenderState()->ApplyProperties(spState);
    EXPECT_EQ(States(D3DRENDERSTATE_STENCILENABLE), (std::vector<uint32_t>{1, 1}));
    EXPECT_EQ(States(D3DRENDERSTATE_STENCILFUNC), (std::vector<uint32_t>{D3DCMP_EQUAL, D3DCMP_EQUAL}));
    EXPECT_EQ(States(D3DRENDERSTATE_STENCILPASS), (std::vector<uint32_t>{D3DSTENCILOP_REPLACE, D3DSTENCILOP_REPLACE}));
    EXPECT_EQ(Count("SetRenderState(59,"), 0u);
    // Back to the defaults twice: the first call sends stencil off once and the second sends
    // nothing, giving {1, 1, 0}.
    m_spRenderer->GetRenderState()->ApplyProperties(m_spProperties);
    m_spRenderer->GetRenderState()->ApplyProperties(m_spProperties);
    EXPECT_EQ(States(D3DRENDERSTATE_STENCILENABLE), (std::vector<uint32_t>{1, 1, 0}));
}

TEST_F(DX7DrawTest, FogRunsFromTheDepthToTheMaximumFogValue) {
    // Near plane 1 and far plane 101, a range of 100 that the fog figures below follow.
    m_spRenderer->SetCameraData(SgPoint3::ZERO, SgPoint3(1, 0, 0), SgPoint3(0, 1, 0), SgPoint3(0, 0, 1),
                                SgFrustum(-1, 1, 1, -1, 1.0f, 101.0f), SgRect<float>(0, 1, 1, 0));
    auto* pkFog = new SgFogProperty;
    pkFog->SetFog(true);
    pkFog->SetDepth(0.5f);
    SgPointer<SgPropertyState> spState = StateWith({pkFog});
    m_spRenderer->GetRenderState()->ApplyProperties(spState);
    EXPECT_EQ(States(D3DRENDERSTATE_FOGENABLE), std::vector<uint32_t>{1});
    // Fog depth 0.5 starts the fog halfway along the range, at 1 + 0.5 × 100 = 51, and before any
    // SetMaxFogValue the fog ends at the far plane, 101.
    EXPECT_EQ(States(D3DRENDERSTATE_FOGSTART), std::vector<uint32_t>{Bits(51.0f)});
    EXPECT_EQ(States(D3DRENDERSTATE_FOGEND), std::vector<uint32_t>{Bits(101.0f)});
    // Half the fog at the far plane: the fog ends as far beyond it as it starts before it.
    m_spRenderer->SetMaxFogValue(0.5f);
    // Makes the render state apply spState again instead of taking it as the state already
    // current, which would send nothing.
    m_spRenderer->GetRenderState()->ForgetFrameProperties();
    m_kRecorder.ClearLog();
    m_spRenderer->GetRenderState()->ApplyProperties(spState);
    // The fog start is still 51, so it is not sent again. For the fog to reach only half strength
    // at the far plane, 50 past the start, it must end 100 past the start, at 151.
    EXPECT_TRUE(States(D3DRENDERSTATE_FOGSTART).empty());
    EXPECT_EQ(States(D3DRENDERSTATE_FOGEND), std::vector<uint32_t>{Bits(151.0f)});
    m_spRenderer->SetMaxFogValue(0.0f);
    // A zero maximum is clamped to 0.00001, and both the renderer and its render state report the
    // clamped value.
    EXPECT_FLOAT_EQ(m_spRenderer->GetMaxFogValue(), 0.00001f);
    EXPECT_FLOAT_EQ(m_spRenderer->GetRenderState()->GetMaxFogValue(), 0.00001f);
}

TEST_F(DX7DrawTest, DisabledDepthTestComparesAlways) {
    auto* pkTest = new SgZBufferProperty;
    pkTest->SetTestFunction(SgZBufferProperty::TEST_LESS);
    auto* pkOff = new SgZBufferProperty;
    pkOff->SetZBufferTest(false);
    pkOff->SetTestFunction(SgZBufferProperty::TEST_LESS);
    SgPointer<SgPropertyState> spOn = StateWith({pkTest});
    SgPointer<SgPropertyState> spOff = StateWith({pkOff});
    m_spRenderer->GetRenderState()->ApplyProperties(spOn);
    m_spRenderer->GetRenderState()->ApplyProperties(spOff);
    // With the depth test off, the function goes out as ALWAYS even though the property asks for
    // LESS, right after the LESS that spOn sent.
    EXPECT_EQ(States(D3DRENDERSTATE_ZFUNC), (std::vector<uint32_t>{D3DCMP_LESS, D3DCMP_ALWAYS}));
}

TEST_F(DX7Test, UnsupportedDestinationBlendIsReported) {
    // Takes SRCALPHASAT out of the destination blend caps of every device on the adapter before
    // Create, so the renderer is made with those caps.
    for (D3D7DeviceEntry& rkDevice : Adapter().m_kDevices)
        rkDevice.m_kDesc.dpcTriCaps.dwDestBlendCaps &= ~D3DPBLENDCAPS_SRCALPHASAT;
    m_spRenderer = Create();
    ASSERT_NE(m_spRenderer, nullptr);
    auto* pkAlpha = new SgAlphaProperty;
    pkAlpha->SetAlphaBlending(true);
    SgPointer<SgPropertyState> spState = StateWith({pkAlpha});
    // Nothing is textured: the texture pipeline reports its stage without owner (0x80).
    const unsigned int uiUntextured = 0x80;
    // CheckRenderStates returns a set of bits; with plain blending only the untextured bit is
    // present.
    EXPECT_EQ(m_spRenderer->CheckRenderStates(spState, nullptr), uiUntextured);
    pkAlpha->SetDestBlendMode(SgAlphaProperty::ALPHA_SRCALPHASAT);
    // The unsupported destination factor sets the 2 bit; the mask ignores the untextured bit and
    // any other.
    EXPECT_EQ(m_spRenderer->CheckRenderStates(spState, nullptr) & 2u, 2u);
    // As a source it is still supported.
    pkAlpha->SetDestBlendMode(SgAlphaProperty::ALPHA_ONE);
    // SRCALPHASAT as the source still passes, since only the destination caps lost it.
    pkAlpha->SetSrcBlendMode(SgAlphaProperty::ALPHA_SRCALPHASAT);
    EXPECT_EQ(m_spRenderer->CheckRenderStates(spState, nullptr), uiUntextured);
    // Stencil without a stencil buffer.
    auto* pkStencil = new SgStencilProperty;
    pkStencil->SetStencilOn(true);
    spState->SetProperty(pkStencil);
    // Turning stencil on adds 0x200000 alongside the untextured bit.
    EXPECT_EQ(m_spRenderer->CheckRenderStates(spState, nullptr), 0x200000u | uiUntextured);
}

// ---- Lights.

class DX7LightTest : public DX7DrawTest {
public:
    // A point light of the given colour at x = index.
    SgPointLight* AddPoint(float fDimmer = 1.0f) {
        auto* pkLight = new SgPointLight;
        pkLight->SetDimmer(fDimmer);
        // Each point light sits at x equal to the number of lights held so far, ambient ones
        // included, so no two point lights share a position.
        pkLight->SetTranslate(SgPoint3(static_cast<float>(m_kLights.size()), 0.0f, 0.0f));
        pkLight->UpdateWorldData();
        // m_kLights keeps a reference to each light, so a test can decide when a light dies by
        // dropping it from this vector.
        m_kLights.push_back(pkLight);
        m_spEffects->AddEffect(pkLight);
        return pkLight;
    }
    SgAmbientLight* AddAmbient(const SgColor& kColor) {
        auto* pkLight = new SgAmbientLight;
        pkLight->SetAmbientColor(kColor);
        m_kLights.push_back(pkLight);
        m_spEffects->AddEffect(pkLight);
        return pkLight;
    }
    void SetLights() {
        // Sends the lights through the light state with no texturing and with the vertex colour
        // property of the default properties.
        m_spRenderer->GetLightState()->SetState(m_spEffects, nullptr, m_spProperties->GetVertexColor());
    }
    // Releases the effect state and then the lights before the base fixture's teardown runs.
    void TearDown() override {
        m_spEffects = nullptr;
        m_kLights.clear();
        DX7DrawTest::TearDown();
    }
    std::vector<SgPointer<SgLight>> m_kLights;
};

TEST_F(DX7LightTest, LightsBeyondTheMaximumAreSetButNotEnabled) {
    for (int i = 0; i < 9; ++i) AddPoint();
    SetLights();
    // All nine lights are set on the device. Only the first eight in m_kLights are enabled, in the
    // order they were added, and lighting is switched on once.
    EXPECT_EQ(Count("SetLight("), 9u);
    std::vector<std::string> kEnabled = Lines("LightEnable(", ", 1)");
    ASSERT_EQ(kEnabled.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        const std::string kIndex = "LightEnable(" + std::to_string(m_kLights[static_cast<size_t>(i)]->GetIndex()) + ", 1)";
        EXPECT_NE(kEnabled[static_cast<size_t>(i)].find(kIndex), std::string::npos) << kEnabled[static_cast<size_t>(i)];
    }
    EXPECT_EQ(States(D3DRENDERSTATE_LIGHTING), std::vector<uint32_t>{1});
    // The same state again changes nothing.
    m_kRecorder.ClearLog();
    SetLights();
    // Sending the same effect state again makes no device call at all, not even a repeated
    // SetLight.
    EXPECT_TRUE(m_kRecorder.GetLog().empty());
}

TEST_F(DX7LightTest, AmbientLightsAreSummedAndClamped) {
    AddAmbient(SgColor(0.6f, 0.6f, 0.6f));
    AddAmbient(SgColor(0.6f, 0.6f, 0.6f));
    SetLights();
    // 0.6 + 0.6 = 1.2 per channel is clamped to 1, giving 0xFFFFFFFF with alpha at 0xFF; ambient
    // lights take no device light slot.
    EXPECT_EQ(States(D3DRENDERSTATE_AMBIENT), std::vector<uint32_t>{0xFFFFFFFFu});
    EXPECT_EQ(Count("SetLight("), 0u);
    // A new effect state replaces the old one; the earlier ambient lights now remain only in
    // m_kLights.
    m_spEffects = new SgDynamicEffectState;
    AddAmbient(SgColor(0.5f, 0.25f, 0.0f));
    SetLights();
    // (0.5, 0.25, 0) goes out as 0xFF804000: 0.5 × 255 becomes 0x80 and 0.25 × 255 = 63.75 becomes
    // 0x40.
    EXPECT_EQ(States(D3DRENDERSTATE_AMBIENT), (std::vector<uint32_t>{0xFFFFFFFFu, 0xFF804000u}));
}

TEST_F(DX7LightTest, DimLightsAreIgnoredAndSpotConesDoubled) {
    // A dimmer of 0.005 makes the point light be skipped, so the only SetLight is the spot's.
    AddPoint(0.005f);
    auto* pkSpot = new SgSpotLight;
    pkSpot->SetSpotAngle(30.0f);
    pkSpot->SetSpotExponent(2.0f);
    pkSpot->UpdateWorldData();
    m_kLights.push_back(pkSpot);
    m_spEffects->AddEffect(pkSpot);
    SetLights();
    EXPECT_EQ(Count("SetLight("), 1u);
    D3DLIGHT7 kLight;
    ASSERT_EQ(m_spRenderer->GetD3DDevice()->GetLight(static_cast<uint32_t>(pkSpot->GetIndex()), &kLight), D3D_OK);
    EXPECT_EQ(kLight.dltType, D3DLIGHT_SPOT);
    // A 30° spot angle becomes a 60° cone, π / 3 radians, for both the inner and outer angle. The
    // exponent goes out as the falloff, and the range as D3DLIGHT_RANGE_MAX.
    EXPECT_NEAR(kLight.dvTheta, 3.14159265f / 3.0f, 1e-6f);
    EXPECT_NEAR(kLight.dvPhi, 3.14159265f / 3.0f, 1e-6f);
    EXPECT_FLOAT_EQ(kLight.dvFalloff, 2.0f);
    EXPECT_FLOAT_EQ(kLight.dvRange, D3DLIGHT_RANGE_MAX);
}

TEST_F(DX7LightTest, VertexColourSourcesChooseMaterialSourcesAndLighting) {
    AddPoint();
    SetLights();
    auto* pkColors = new SgVertexColorProperty;
    m_spProperties->SetProperty(pkColors);
    struct Case {
        unsigned int m_uiSource;
        unsigned int m_uiLighting;
        std::vector<std::string> m_kSent;
    };
    const Case akCases[] = {
        // Ambient and diffuse from the vertex colours, emissive from the material.
        {SgVertexColorProperty::SOURCE_AMB_DIFF, SgVertexColorProperty::LIGHTING_E_A_D,
         {State(D3DRENDERSTATE_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL),
          State(D3DRENDERSTATE_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1),
          State(D3DRENDERSTATE_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1)}},
        // Vertex colours unlit.
        {SgVertexColorProperty::SOURCE_EMISSIVE, SgVertexColorProperty::LIGHTING_E,
         {State(D3DRENDERSTATE_LIGHTING, 0)}},
        {SgVertexColorProperty::SOURCE_EMISSIVE, SgVertexColorProperty::LIGHTING_E_A_D,
         {State(D3DRENDERSTATE_EMISSIVEMATERIALSOURCE, D3DMCS_COLOR1),
          State(D3DRENDERSTATE_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL),
          State(D3DRENDERSTATE_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL), State(D3DRENDERSTATE_LIGHTING, 1)}},
        // Emissive only: lights take no part, the emissive source goes back to the material.
        {SgVertexColorProperty::SOURCE_IGNORE, SgVertexColorProperty::LIGHTING_E,
         {State(D3DRENDERSTATE_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL)}},
    };
    // Each case changes the same property and sees only the calls sent since the case before, so
    // every expectation holds only after the previous case has run. Lines starting
    // SetRenderState(139, are left out of the comparison.
    for (const Case& kCase : akCases) {
        pkColors->SetSourceMode(kCase.m_uiSource);
        pkColors->SetLightingMode(kCase.m_uiLighting);
        m_kRecorder.ClearLog();
        SetLights();
        std::vector<std::string> kStates;
        for (const std::string& kLine : m_kRecorder.Find("SetRenderState(")) {
            const std::string kState = kLine.substr(kLine.find('.') + 1);
            if (kState.rfind("SetRenderState(139,", 0) != 0) kStates.push_back(kState);
        }
        EXPECT_EQ(kStates, kCase.m_kSent) << kCase.m_uiSource << " " << kCase.m_uiLighting;
    }
    // The lights went off with the last case, which takes no part in lighting.
    EXPECT_EQ(m_spRenderer->GetLightState()->GetEnabledCount(), 0u);
    // A texture replacing the colour switches lighting off whatever the vertex colours say.
    pkColors->SetSourceMode(SgVertexColorProperty::SOURCE_AMB_DIFF);
    pkColors->SetLightingMode(SgVertexColorProperty::LIGHTING_E_A_D);
    SgPointer<SgPixelData> spPixels = new SgPixelData(4, 4, SgPixelFormat::RGBA32, 1);
    // Preloading is off while the texturing property is made from the pixel data, then set back to
    // true.
    SgSourceTexture::SetPreloadTextures(false);
    SgPointer<SgTexturingProperty> spTexturing = new SgTexturingProperty(spPixels);
    SgSourceTexture::SetPreloadTextures(true);
    spTexturing->SetApplyMode(0);
    m_kRecorder.ClearLog();
    // With apply mode 0 and this texturing passed to SetState, exactly one render state goes out,
    // lighting off, although the vertex colour property asks for lit ambient and diffuse.
    m_spRenderer->GetLightState()->SetState(m_spEffects, spTexturing, pkColors);
    EXPECT_EQ(m_kRecorder.Find("SetRenderState(").size(), 1u);
    EXPECT_EQ(States(D3DRENDERSTATE_LIGHTING), std::vector<uint32_t>{0});
}

TEST_F(DX7LightTest, ADestroyedLightIsForgottenAndDisabled) {
    AddPoint();
    SgPointLight* pkDoomed = AddPoint();
    // The index is read now, because after pop_back below pkDoomed no longer points at a live
    // light.
    const int iIndex = pkDoomed->GetIndex();
    SetLights();
    EXPECT_EQ(m_spRenderer->GetLightState()->GetEnabledCount(), 2u);
    // Ends the frame so the light dies between frames, before the next BeginFrame.
    m_spRenderer->EndFrame();
    // The light leaves the scene and dies between frames.
    m_spEffects->RemoveEffect(pkDoomed);
    m_kRecorder.ClearLog();
    // With the light already out of the effect state, dropping this reference is expected to
    // destroy it. Its destruction alone, with no SetLights call, sends LightEnable(index, 0) and
    // removes it from the light state's records.
    m_kLights.pop_back();
    EXPECT_EQ(Count("LightEnable(" + std::to_string(iIndex) + ", 0)"), 1u);
    EXPECT_EQ(m_spRenderer->GetLightState()->GetEnabledCount(), 1u);
    EXPECT_EQ(m_spRenderer->GetLightState()->GetRecordCount(), 1u);
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    SetLights();
    EXPECT_EQ(m_spRenderer->GetLightState()->GetEnabledCount(), 1u);
    // The next frame's SetLights keeps one light enabled and never re-enables the dead light's
    // index.
    EXPECT_EQ(Count("LightEnable(" + std::to_string(iIndex) + ", 1)"), 0u);
}

TEST_F(DX7DrawTest, PalettesAreMadeOnceAndSentAgainWhenChanged) {
    unsigned char aucEntries[SgPalette::ENTRY_BYTES] = {};
    // Bytes 4 and 7 fall in entry 1: its red is expected as 200, and the 10 at byte 7 never shows,
    // since a palette without alpha sends 255 as the flags.
    aucEntries[4] = 200;
    aucEntries[7] = 10;
    SgPointer<SgPalette> spPalette = new SgPalette(false, aucEntries);
    m_spRenderer->PreparePalette(spPalette);
    // Preparing the same palette twice makes one DirectDraw palette; the second call finds the
    // existing data.
    m_spRenderer->PreparePalette(spPalette);
    EXPECT_EQ(Count("CreatePalette("), 1u);
    SgDX7PaletteData* pkData = SgDX7PaletteData::Find(spPalette, m_spRenderer);
    ASSERT_NE(pkData, nullptr);
    ASSERT_NE(pkData->GetDirectDrawPalette(), nullptr);
    PALETTEENTRY akSent[SgPalette::NUM_ENTRIES];
    pkData->GetDirectDrawPalette()->GetEntries(0, 0, SgPalette::NUM_ENTRIES, akSent);
    // Without alpha every entry is sent opaque.
    EXPECT_EQ(akSent[1].peRed, 200);
    EXPECT_EQ(akSent[1].peFlags, 255);
    // Update sends entries only after MarkAsChanged: it returns true then and false while nothing
    // changed, with one SetEntries in all.
    EXPECT_FALSE(pkData->Update());
    spPalette->MarkAsChanged();
    EXPECT_TRUE(pkData->Update());
    EXPECT_EQ(Count("SetEntries("), 1u);
    EXPECT_FALSE(pkData->Update());
    // A palette whose DirectDraw palette cannot be made has none, and Update does nothing.
    SgPointer<SgPalette> spOther = new SgPalette(true, aucEntries);
    // With CreatePalette failing, PreparePalette still leaves a data record, only without a
    // DirectDraw palette.
    m_kRecorder.FailCall("CreatePalette");
    m_spRenderer->PreparePalette(spOther);
    SgDX7PaletteData* pkOther = SgDX7PaletteData::Find(spOther, m_spRenderer);
    ASSERT_NE(pkOther, nullptr);
    EXPECT_EQ(pkOther->GetDirectDrawPalette(), nullptr);
    spOther->MarkAsChanged();
    // Update on such a record returns false even after the palette has changed.
    EXPECT_FALSE(pkOther->Update());
}
