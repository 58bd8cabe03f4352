// Pass planning, stage states and the multitexture measurement on the recording device.
#include <string>
#include <vector>

#include "Libraries/SgSDK/dx7/SgDX7RenderState.h"
#include "Libraries/SgSDK/dx7/SgDX7TexturePipeline.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgPalette.h"
#include "Libraries/SgSDK/render/SgDynamicEffectState.h"
#include "Libraries/SgSDK/render/SgPropertyState.h"
#include "Libraries/SgSDK/render/SgRenderedTexture.h"
#include "Libraries/SgSDK/render/SgTextureEffect.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "platform/d3d7/IDirect3DDevice7.h"
#include "platform/d3d7/IDirectDrawPalette.h"
#include "platform/d3d7/IDirectDrawSurface7.h"
#include "tests/Libraries/SgSDK/dx7/DX7TextureFixture.h"

namespace {

using Pipe = SgDX7TexturePipeline;
using TP = SgTexturingProperty;

// The value starts at zero, so a stage state that the call leaves unwritten reads as zero.
uint32_t StageState(IDirect3DDevice7& rkDevice, uint32_t uiStage, D3DTEXTURESTAGESTATETYPE eState) {
    uint32_t uiValue = 0;
    rkDevice.GetTextureStageState(uiStage, eState, &uiValue);
    return uiValue;
}

// The value starts at a nonzero marker. If the call leaves it unwritten, an expectation of zero or
// one cannot pass by accident.
uint32_t RenderState(IDirect3DDevice7& rkDevice, D3DRENDERSTATETYPE eState) {
    uint32_t uiValue = 0xDEAD;
    rkDevice.GetRenderState(eState, &uiValue);
    return uiValue;
}

// A framebuffer blend as text: whether it is on, then (when on) the source and destination factors.
std::string BlendText(uint32_t uiOn, uint32_t uiSource, uint32_t uiDest) {
    // The factors are dropped when blending is off, so two opaque states compare equal whatever
    // stale factors remain. For example, BlendText(1, 5, 6) gives "1 5 6", while BlendText(0, 5,
    // 6) gives just "0".
    return std::to_string(uiOn) + (uiOn ? " " + std::to_string(uiSource) + " " + std::to_string(uiDest) : "");
}

// Reads the three blend render states back from the device and formats them like BlendText. The
// device's actual blend can then be compared with an expected BlendText string.
std::string DeviceBlend(IDirect3DDevice7& rkDevice) {
    return BlendText(RenderState(rkDevice, D3DRENDERSTATE_ALPHABLENDENABLE), RenderState(rkDevice, D3DRENDERSTATE_SRCBLEND),
                     RenderState(rkDevice, D3DRENDERSTATE_DESTBLEND));
}

}  // namespace

// Fixture that builds a renderer and takes its texture pipeline. It keeps seven named 64x64
// textures for building texturing properties and for reading a pass plan back as names.
class DX7PipelineTest : public DX7TextureTest {
public:
    // Each ASSERT here ends the test at once if the renderer or its pipeline cannot be made, so
    // test bodies may use m_pkPipeline without checks.
    void SetUp() override {
        DX7TextureTest::SetUp();
        ASSERT_TRUE(Make());
        m_pkPipeline = m_spRenderer->GetTexturePipeline();
        ASSERT_NE(m_pkPipeline, nullptr);
        // No mipmaps on the named textures, which is why the filter test expects no mip filter for
        // "base" even when trilinear is asked for.
        SgTexture::LoadOptions kNoMip{SgTexture::PIX_DEFAULT, SgTexture::MIP_NO, SgTexture::ALPHA_DEFAULT};
        // Names and textures are pushed in step, so m_kNames[i] always names m_kNamed[i]. Named
        // and NameOf depend on that pairing, and anything added later, such as the render target,
        // must be pushed to both.
        for (const char* pcName : {"base", "dark", "detail", "gloss", "glow", "decal", "light"}) {
            m_kNames.push_back(pcName);
            m_kNamed.push_back(MakeTexture(64, 64, SgPixelFormat::RGB24, kNoMip));
        }
    }
    // Linear search over the paired vectors; an unknown name yields nullptr, which then becomes a
    // map without a texture.
    SgTexture* Named(const std::string& kName) {
        for (size_t i = 0; i < m_kNames.size(); ++i) {
            if (m_kNames[i] == kName) return m_kNamed[i];
        }
        return nullptr;
    }
    // A property state with a texturing property holding the maps (slot, texture, clamp mode).
    SgPropertyState* State(std::initializer_list<std::tuple<unsigned int, SgTexture*, TP::ClampMode>> kMaps) {
        // Each call replaces m_spState, so the fixture keeps only the latest state. A test that
        // needs earlier states kept alive must hold them itself, as the alpha-blend test does with
        // kStates.
        m_spState = new SgPropertyState;
        // Defaults are set first so the state is complete before the texturing property is added
        // to it.
        m_spState->SetToDefaults();
        SgTexturingProperty* pkTexturing = new SgTexturingProperty;
        for (const auto& [uiSlot, pkTexture, eClamp] : kMaps) pkTexturing->SetMap(uiSlot, new TP::Map(pkTexture, 0, eClamp));
        m_spState->SetProperty(pkTexturing);
        return m_spState;
    }
    // The plan as text: stages by texture name, "+" inside a pass, "|" between passes.
    std::string Plan() const {
        // uiStage counts planned stages across all passes, while i counts within one pass. For
        // plan "dark|base+detail", pass 0 prints stage 0, and pass 1 prints stages 1 and 2 joined
        // by "+".
        std::string kText;
        unsigned int uiStage = 0;
        for (unsigned int uiPass = 0; uiPass < m_pkPipeline->GetPassCount(); ++uiPass) {
            if (uiPass) kText += "|";
            for (unsigned int i = 0; i < m_pkPipeline->GetStagesOfPass(uiPass); ++i, ++uiStage) {
                if (i) kText += "+";
                // The texture of each planned stage is turned into its fixture name, so the
                // expected plans read as names instead of pointers.
                kText += NameOf(m_pkPipeline->GetPlannedStage(uiStage)->m_spTexture);
            }
        }
        return kText;
    }
    // A stage without a texture prints "default", as in the "nothing textured" case, and a texture
    // not in the fixture's tables prints "other".
    std::string NameOf(const SgTexture* pkTexture) const {
        if (!pkTexture) return "default";
        for (size_t i = 0; i < m_kNames.size(); ++i) {
            if (m_kNamed[i] == pkTexture) return m_kNames[i];
        }
        return "other";
    }
    // Builds a switched-on texture effect, by default a projected light. It is kept in m_kEffects
    // so it stays referenced for the whole test, even when the caller discards the return value.
    SgTextureEffect* Light(SgTexture* pkTexture, SgTextureEffect::TextureMode eMode = SgTextureEffect::PROJECTED_LIGHT) {
        SgTextureEffect* pkEffect = new SgTextureEffect;
        pkEffect->SetEffectTexture(pkTexture);
        pkEffect->SetTextureType(eMode);
        pkEffect->SetSwitch(true);
        m_kEffects.push_back(pkEffect);
        return pkEffect;
    }
    // The renderer's device, dereferenced so the stage and render state helpers can read it back.
    IDirect3DDevice7& Device() { return *m_spRenderer->GetD3DDevice(); }

    // Borrowed from the renderer in SetUp; the fixture does not create it.
    Pipe* m_pkPipeline = nullptr;
    // Parallel to m_kNamed: entry i names texture i.
    std::vector<std::string> m_kNames;
    std::vector<SgTexture*> m_kNamed;
    SgPointer<SgPropertyState> m_spState;
    // Holds every effect made by Light so that an effect not yet added to an effect state is still
    // referenced.
    std::vector<SgPointer<SgTextureEffect>> m_kEffects;
};

// Each case builds a texturing property from names, edits the flags and at most one mode-table
// entry, and plans a single pass set. It then checks the plan text and the unsupported mask, and
// restores the flags and entry before the next case. In these cases every plan of more than one
// pass reports 1.
TEST_F(DX7PipelineTest, PassPlansFollowTheModeTableAddressingAndMemories) {
    // The cases edit only the XRGB8888-by-XRGB8888 entry of the mode table, indexed by blend mode
    // and the two formats.
    const unsigned int uiX = SgDX7TextureFormat::XRGB8888;
    // One planning scenario: the maps by slot and name, the table and flag edits, and the expected
    // plan and mask.
    struct Case {
        const char* m_pcName;
        std::vector<std::tuple<unsigned int, const char*, TP::ClampMode>> m_kMaps;
        // Mode-table entry to clear of its single-pass bit (blend mode), or -1.
        int m_iUnpair;
        // Flags removed from the saved pipeline flags for this case only.
        unsigned int m_uiClearFlags;
        // Flags added after the clear, also for this case only.
        unsigned int m_uiSetFlags;
        const char* m_pcPlan;
        // The mask QueryUnsupported must return after this case's planning.
        unsigned int m_uiUnsupported;
    };
    const Case akCases[] = {
        {"base alone", {{TP::BASE_INDEX, "base", TP::WRAP_S_WRAP_T}}, -1, 0, 0, "base", 0},
        {"nothing textured", {}, -1, 0, 0, "default", 0x80},
        {"base and dark paired", {{0, "base", TP::WRAP_S_WRAP_T}, {1, "dark", TP::WRAP_S_WRAP_T}}, -1, 0, 0,
         "base+dark", 0},
        {"base and dark without the single-pass bit", {{0, "base", TP::WRAP_S_WRAP_T}, {1, "dark", TP::WRAP_S_WRAP_T}},
         Pipe::BLEND_MODULATE, 0, 0, "base|dark", 1},
        {"unpairable detail left out", {{0, "base", TP::WRAP_S_WRAP_T}, {2, "detail", TP::WRAP_S_WRAP_T}},
         Pipe::BLEND_MODULATE_2X, 0, 0, "base", 0x4000},
        {"detail with dark", {{0, "base", TP::WRAP_S_WRAP_T}, {1, "dark", TP::WRAP_S_WRAP_T}, {2, "detail", TP::WRAP_S_WRAP_T}},
         -1, 0, 0, "dark|base+detail", 1},
        {"different addressing, independent addressing failed",
         {{0, "base", TP::WRAP_S_WRAP_T}, {1, "dark", TP::CLAMP_S_CLAMP_T}}, -1, Pipe::FLAG_MULTI_INDEPENDENT_ADDRESS, 0,
         "base|dark", 1},
        {"different addressing, independent addressing works",
         {{0, "base", TP::WRAP_S_WRAP_T}, {1, "dark", TP::CLAMP_S_CLAMP_T}}, -1, 0, 0, "base+dark", 0},
        {"U and V differ without independent UV", {{0, "base", TP::CLAMP_S_WRAP_T}}, -1, Pipe::FLAG_INDEPENDENT_UV, 0,
         "base", 0x20},
        {"clamp without the clamp cap", {{0, "base", TP::CLAMP_S_CLAMP_T}}, -1, Pipe::FLAG_CLAMP, 0, "base", 0x10},
        {"gloss without an environment map", {{0, "base", TP::WRAP_S_WRAP_T}, {3, "gloss", TP::WRAP_S_WRAP_T}}, -1, 0, 0,
         "base", 0x8000},
        {"glow alone after the base", {{0, "base", TP::WRAP_S_WRAP_T}, {4, "glow", TP::WRAP_S_WRAP_T}}, -1, 0, 0,
         "base|glow", 1},
        {"decal in a pass of its own", {{0, "base", TP::WRAP_S_WRAP_T}, {6, "decal", TP::WRAP_S_WRAP_T}}, -1, 0, 0,
         "base|decal", 1},
    };
    // Saved once, so each case starts from the measured flags rather than from the previous case's
    // edits.
    const unsigned int uiFlags = m_pkPipeline->GetFlags();
    for (const Case& kCase : akCases) {
        // Labels any failure with the case name, since all cases share one test body.
        SCOPED_TRACE(kCase.m_pcName);
        std::vector<std::tuple<unsigned int, SgTexture*, TP::ClampMode>> kMaps;
        SgPointer<SgPropertyState> spState = new SgPropertyState;
        spState->SetToDefaults();
        SgTexturingProperty* pkTexturing = new SgTexturingProperty;
        for (const auto& [uiSlot, pcName, eClamp] : kCase.m_kMaps)
            pkTexturing->SetMap(uiSlot, new TP::Map(Named(pcName), 0, eClamp));
        spState->SetProperty(pkTexturing);
        // For example, in "clamp without the clamp cap" this is uiFlags & ~FLAG_CLAMP. That case
        // expects the plan to stay "base" but to report 0x10.
        m_pkPipeline->SetFlags((uiFlags & ~kCase.m_uiClearFlags) | kCase.m_uiSetFlags);
        unsigned char ucSaved = 0;
        // The top bit is cleared with 0x7F and the other bits are kept, matching the measure test,
        // where a single-pass entry equals its multipass class | 0x80.
        if (kCase.m_iUnpair >= 0) {
            ucSaved = m_pkPipeline->GetMode(kCase.m_iUnpair, uiX, uiX);
            m_pkPipeline->SetMode(kCase.m_iUnpair, uiX, uiX, ucSaved & 0x7F);
        }
        // No dynamic effects are given here, so only the texturing maps feed the plan.
        m_pkPipeline->PlanPasses(spState, nullptr, true, 1);
        EXPECT_EQ(Plan(), kCase.m_pcPlan);
        EXPECT_EQ(m_pkPipeline->QueryUnsupported(spState, nullptr), kCase.m_uiUnsupported);
        // The original entry is written back before the flags, so the next case sees the table as
        // measured.
        if (kCase.m_iUnpair >= 0) m_pkPipeline->SetMode(kCase.m_iUnpair, uiX, uiX, ucSaved);
        m_pkPipeline->SetFlags(uiFlags);
    }
}

// Setting the entry to 2 removes the single-pass bit, so base and dark go to two passes. With
// alpha blending on, the expected mask is 9 rather than the 1 seen for two passes without alpha
// blending in the table test.
TEST_F(DX7PipelineTest, BlendedMultipassDrawsReportBitNine) {
    const unsigned int uiX = SgDX7TextureFormat::XRGB8888;
    m_pkPipeline->SetMode(Pipe::BLEND_MODULATE, uiX, uiX, 2);
    SgPropertyState* pkState = State({{0, Named("base"), TP::WRAP_S_WRAP_T}, {1, Named("dark"), TP::WRAP_S_WRAP_T}});
    SgAlphaProperty* pkAlpha = new SgAlphaProperty;
    pkAlpha->SetAlphaBlending(true);
    pkState->SetProperty(pkAlpha);
    EXPECT_EQ(m_pkPipeline->QueryUnsupported(pkState, nullptr), 9u);
}

// Shows that a render target pairs with the base by default, and is pushed into a pass of its own
// once FLAG_SEPARATE_MEMORIES is set.
TEST_F(DX7PipelineTest, RenderTargetsGetAPassOfTheirOwnOnSeparateMemories) {
    SgPointer<SgRenderedTexture> spTarget =
        SgRenderedTexture::Create(64, 64, m_spRenderer, SgTexture::LoadOptions{});
    ASSERT_NE(spTarget, nullptr);
    // The target joins the name tables so Plan prints it as "target" instead of "other".
    m_kNames.push_back("target");
    m_kNamed.push_back(spTarget);
    SgPropertyState* pkState = State({{0, Named("base"), TP::WRAP_S_WRAP_T}, {1, spTarget, TP::WRAP_S_WRAP_T}});
    // The measurement fills only ten format slots, and slot 10 reads zero everywhere. The slot
    // check keeps the pairing governed by measured entries.
    const unsigned int uiFormat = SgDX7TextureData::Find(spTarget, m_spRenderer)->GetFormatSlot();
    ASSERT_LT(uiFormat, 10u);
    m_pkPipeline->PlanPasses(pkState, nullptr, true, 1);
    EXPECT_EQ(Plan(), "base+target");
    // Only this flag changes between the two plans, so the split comes from it alone.
    m_pkPipeline->SetFlags(m_pkPipeline->GetFlags() | Pipe::FLAG_SEPARATE_MEMORIES);
    m_pkPipeline->PlanPasses(pkState, nullptr, true, 1);
    EXPECT_EQ(Plan(), "base|target");
}

// Nine lights on one base give seven planned lights and the base, eight stages in all. The two
// lights left over show up in the 0x300 bits of the unsupported mask.
TEST_F(DX7PipelineTest, NineProjectedLightsMakeEightStagesAndReportTheRest) {
    SgPointer<SgDynamicEffectState> spEffects = new SgDynamicEffectState;
    for (int i = 0; i < 9; ++i) spEffects->AddEffect(Light(Named("light")));
    SgPropertyState* pkState = State({{0, Named("base"), TP::WRAP_S_WRAP_T}});
    // As in the other tests, true comes with a plan of more than one pass.
    EXPECT_TRUE(m_pkPipeline->PlanPasses(pkState, spEffects, true, 1));
    // Limit 7 while the lights are planned: the first alone, then pairs; the base closes.
    EXPECT_EQ(Plan(), "light|light+light|light+light|light+light|base");
    EXPECT_EQ(m_pkPipeline->GetPlannedStageCount(), 8u);
    // Only the two bits are checked, so the multipass bit also present here does not matter.
    EXPECT_EQ(m_pkPipeline->QueryUnsupported(pkState, spEffects) & 0x300u, 0x300u);
    // Lights switched off or without a texture are not drawn and not missed.
    SgPointer<SgDynamicEffectState> spOne = new SgDynamicEffectState;
    spOne->AddEffect(Light(Named("light")));
    // The return value is dropped; the effect, which has no texture, is fetched back from
    // m_kEffects on the next line.
    Light(nullptr);
    spOne->AddEffect(m_kEffects.back());
    spOne->AddEffect(Light(Named("light")));
    // Switches off the third light after it has been added, so the state holds one usable light,
    // one without a texture and one switched off.
    m_kEffects.back()->SetSwitch(false);
    m_pkPipeline->PlanPasses(pkState, spOne, true, 1);
    EXPECT_EQ(Plan(), "light|base");
    // Just the multipass report: the two unusable lights add no bits.
    EXPECT_EQ(m_pkPipeline->QueryUnsupported(pkState, spOne), 1u);
}

// An environment map with sphere-mapped coordinates lets the gloss map be drawn in a second pass
// with the environment texture. Planned with false as the third argument, the same state gives
// only the base.
TEST_F(DX7PipelineTest, GlossNeedsAnEnvironmentMapAndNormals) {
    SgPointer<SgDynamicEffectState> spEffects = new SgDynamicEffectState;
    SgTextureEffect* pkEnvironment = Light(Named("light"), SgTextureEffect::ENVIRONMENT_MAP);
    pkEnvironment->SetTextureCoordGen(SgTextureEffect::SPHERE_MAP);
    spEffects->AddEffect(pkEnvironment);
    SgPropertyState* pkState = State({{0, Named("base"), TP::WRAP_S_WRAP_T}, {3, Named("gloss"), TP::WRAP_S_WRAP_T}});
    m_pkPipeline->PlanPasses(pkState, spEffects, true, 1);
    EXPECT_EQ(Plan(), "base|light+gloss");
    // Neither bit is reported once the environment map exists, unlike the 0x8000 for gloss alone
    // in the table test.
    EXPECT_EQ(m_pkPipeline->QueryUnsupported(pkState, spEffects) & 0x8800u, 0u);
    m_pkPipeline->PlanPasses(pkState, spEffects, false, 1);
    EXPECT_EQ(Plan(), "base");
}

// Applies a one-pass and a two-pass plan to the recording device and reads the results back. The
// test covers stage textures, colour ops, skipping of repeated states, and the framebuffer blend
// of the later pass.
TEST_F(DX7PipelineTest, ApplyingPassesSetsStagesTexturesAndLaterPassBlends) {
    const unsigned int uiX = SgDX7TextureFormat::XRGB8888;
    SgPropertyState* pkState = State({{0, Named("base"), TP::WRAP_S_WRAP_T}, {1, Named("dark"), TP::WRAP_S_WRAP_T}});
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    // One pass is planned, so both calls report that no further pass follows.
    EXPECT_FALSE(m_pkPipeline->PlanPasses(pkState, nullptr, true, 1));
    EXPECT_FALSE(m_pkPipeline->ApplyNextPass());
    IDirectDrawSurface7* pkStage0 = nullptr;
    IDirectDrawSurface7* pkStage1 = nullptr;
    // GetTexture adds a reference to the surface it returns, so both surfaces are released below.
    Device().GetTexture(0, &pkStage0);
    Device().GetTexture(1, &pkStage1);
    EXPECT_NE(pkStage0, nullptr);
    EXPECT_NE(pkStage1, nullptr);
    EXPECT_NE(pkStage0, pkStage1);
    D3D7SafeRelease(pkStage0);
    D3D7SafeRelease(pkStage1);
    // In one pass, stage 0 modulates and stage 1 multiplies its texture by the running result.
    EXPECT_EQ(StageState(Device(), 0, D3DTSS_COLOROP), D3DTOP_MODULATE);
    EXPECT_EQ(StageState(Device(), 1, D3DTSS_COLOROP), D3DTOP_MODULATE);
    EXPECT_EQ(StageState(Device(), 1, D3DTSS_COLORARG1), D3DTA_TEXTURE);
    EXPECT_EQ(StageState(Device(), 1, D3DTSS_COLORARG2), D3DTA_CURRENT);

    // Unchanged states are not sent again.
    m_kRecorder.ClearLog();
    m_pkPipeline->PlanPasses(pkState, nullptr, true, 1);
    m_pkPipeline->ApplyNextPass();
    EXPECT_TRUE(Lines("SetTextureStageState").empty());
    EXPECT_TRUE(Lines("SetTexture(").empty());

    // Two passes: the second blends with source zero and destination source colour, stage 1 off.
    m_pkPipeline->SetMode(Pipe::BLEND_MODULATE, uiX, uiX, 2);
    EXPECT_TRUE(m_pkPipeline->PlanPasses(pkState, nullptr, true, 1));
    EXPECT_TRUE(m_pkPipeline->ApplyNextPass());
    // The first pass holds only the base, so stage 1 is switched off.
    EXPECT_EQ(StageState(Device(), 1, D3DTSS_COLOROP), D3DTOP_DISABLE);
    EXPECT_FALSE(m_pkPipeline->ApplyNextPass());
    // ZERO and SRCCOLOR make the framebuffer colour equal to destination times incoming colour,
    // which multiplies the dark pass onto the base.
    EXPECT_EQ(DeviceBlend(Device()), BlendText(1, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR));
    m_spRenderer->EndFrame();
}

// A later pass blends through the render state's own records, so the next draw's alpha property
// (even the same one again) finds the device as the pass left it and sends what differs.
TEST_F(DX7PipelineTest, TheDrawAfterAMultipassDrawGetsItsOwnBlendBack) {
    // The forced two-pass mode leaves the device in the ZERO/SRCCOLOR blend after every draw. Each
    // ApplyProperties must therefore bring the draw's own blend back.
    const unsigned int uiX = SgDX7TextureFormat::XRGB8888;
    m_pkPipeline->SetMode(Pipe::BLEND_MODULATE, uiX, uiX, 2);
    SgDX7RenderState* pkStates = m_spRenderer->GetRenderState();
    const struct {
        const char* m_pcName;
        bool m_bBlend;
        bool m_bTest;
    } akCases[] = {{"opaque", false, false}, {"blended and tested", true, true}, {"opaque again", false, false}};
    // Every state stays alive, so that no property is made again at the address of one before.
    std::vector<SgPointer<SgPropertyState>> kStates;
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        // A fresh state and alpha property are made per case, and kStates keeps each one alive
        // after State replaces m_spState.
        SgPropertyState* pkState = State({{0, Named("base"), TP::WRAP_S_WRAP_T}, {1, Named("dark"), TP::WRAP_S_WRAP_T}});
        kStates.push_back(pkState);
        auto* pkAlpha = new SgAlphaProperty;
        pkAlpha->SetAlphaBlending(kCase.m_bBlend);
        pkAlpha->SetSrcBlendMode(SgAlphaProperty::ALPHA_SRCALPHA);
        pkAlpha->SetDestBlendMode(SgAlphaProperty::ALPHA_INVSRCALPHA);
        pkAlpha->SetAlphaTesting(kCase.m_bTest);
        pkAlpha->SetTestMode(SgAlphaProperty::TEST_GREATER);
        pkState->SetProperty(pkAlpha);

        // The draw's own state, then its passes; then the same object is drawn once more.
        for (int iDraw = 0; iDraw < 2; ++iDraw) {
            SCOPED_TRACE(iDraw);
            // On the second draw of a case, the device still holds the blend left by the first
            // draw's later pass.
            pkStates->ApplyProperties(pkState);
            // The opaque cases expect just "0", so their unused factors are not compared.
            EXPECT_EQ(DeviceBlend(Device()), BlendText(kCase.m_bBlend, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA));
            EXPECT_EQ(RenderState(Device(), D3DRENDERSTATE_ALPHATESTENABLE), kCase.m_bTest ? 1u : 0u);
            EXPECT_TRUE(m_pkPipeline->PlanPasses(pkState, nullptr, true, 1));
            // Applies every planned pass, ending with the blended one whose blend is checked next.
            while (m_pkPipeline->ApplyNextPass()) {
            }
            EXPECT_EQ(DeviceBlend(Device()), BlendText(1, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR));
        }
    }
    m_spRenderer->EndFrame();
}

// ---- The multitexture measurement.

class DX7MeasureTest : public DX7TextureTest {};

// With one blend stage every entry gets a multipass class without the single-pass bit, including
// slot 10. No device validation is run.
TEST_F(DX7MeasureTest, OneBlendStageGivesOnlyMultipassClasses) {
    // The device descriptions are edited before Make, so the measurement sees one blend stage.
    ForEachDevice([](D3D7DeviceEntry& rkDevice) { rkDevice.m_kDesc.wMaxTextureBlendStages = 1; });
    ASSERT_TRUE(Make());
    Pipe* pkPipeline = m_spRenderer->GetTexturePipeline();
    const unsigned char aucExpected[5] = {2, 2, 2, 0, 2};
    for (unsigned int uiBlend = 0; uiBlend < 5; ++uiBlend) {
        for (unsigned int uiFirst = 0; uiFirst < 11; ++uiFirst) {
            for (unsigned int uiSecond = 0; uiSecond < 11; ++uiSecond)
                ASSERT_EQ(pkPipeline->GetMode(uiBlend, uiFirst, uiSecond), aucExpected[uiBlend]);
        }
    }
    EXPECT_TRUE(Lines("ValidateDevice").empty());
}

// With default devices the measurement runs vertex-first only: FLAG_VERTEX_LAST stays clear and
// all three 0x32 bits are set. Every one of the 500 pairs passes as single-pass.
TEST_F(DX7MeasureTest, EqualStagesAndTexturesMeasureVertexFirstOnly) {
    ASSERT_TRUE(Make());
    Pipe* pkPipeline = m_spRenderer->GetTexturePipeline();
    EXPECT_EQ(pkPipeline->GetFlags() & (Pipe::FLAG_VERTEX_LAST | 0x32u), 0x32u);
    // Ten formats on each side, five blend modes, one validation each, plus the filter test and
    // the two single-pass loops over RGB565 pairs.
    EXPECT_EQ(Lines("ValidateDevice").size(), 5u * 10u * 10u + 1u + 5u + 5u);
    EXPECT_EQ(pkPipeline->GetSinglePassCount(), 500u);
    for (unsigned int uiBlend = 0; uiBlend < 5; ++uiBlend) {
        for (unsigned int uiSlot = 0; uiSlot < 11; ++uiSlot) {
            EXPECT_EQ(pkPipeline->GetMode(uiBlend, 10, uiSlot), 0u);
            EXPECT_EQ(pkPipeline->GetMode(uiBlend, uiSlot, 10), 0u);
        }
        // A measured single-pass entry keeps its multipass class in the low bits and adds 0x80.
        EXPECT_EQ(pkPipeline->GetMode(uiBlend, 1, 2), pkPipeline->GetMultipassClass(uiBlend) | 0x80u);
    }
    // Creation flag 0x40 keeps the multipass classes.
    m_spRenderer = nullptr;
    // The log is cleared after dropping the first renderer, so only the second creation's
    // validations are counted.
    m_kRecorder.ClearLog();
    ASSERT_TRUE(Make(SgDX7Renderer::CREATE_ZBUFFER_16 | SgDX7Renderer::CREATE_NO_MULTITEXTURE));
    EXPECT_EQ(m_spRenderer->GetTexturePipeline()->GetMode(Pipe::BLEND_ADD, 1, 2), 2u);
    EXPECT_TRUE(Lines("ValidateDevice").empty());
}

// While both orders pass, vertex-first is kept. When a validator refuses the vertex-first shape,
// the vertex-last order wins and still measures all 500 pairs as single-pass.
TEST_F(DX7MeasureTest, TiesChooseVertexFirstAndMoreVertexLastModesChooseVertexLast) {
    ForEachDevice([](D3D7DeviceEntry& rkDevice) { rkDevice.m_kDesc.wMaxSimultaneousTextures = 2; });
    ASSERT_TRUE(Make());
    EXPECT_EQ(m_spRenderer->GetTexturePipeline()->GetFlags() & Pipe::FLAG_VERTEX_LAST, 0u);
    m_spRenderer = nullptr;
    // Vertex-first keeps stage 2 off; refuse every two-texture set-up of that shape.
    ForEachDevice([](D3D7DeviceEntry& rkDevice) {
        // Returns 0, a refusal, whenever stage 1 is on and stage 2 is off; every other set-up gets
        // 1.
        rkDevice.m_fnValidate = [](IDirect3DDevice7& rkDevice) -> uint32_t {
            const bool bTwoTextures = StageState(rkDevice, 1, D3DTSS_COLOROP) != D3DTOP_DISABLE;
            return bTwoTextures && StageState(rkDevice, 2, D3DTSS_COLOROP) == D3DTOP_DISABLE ? 0 : 1;
        };
    });
    ASSERT_TRUE(Make());
    Pipe* pkPipeline = m_spRenderer->GetTexturePipeline();
    EXPECT_EQ(pkPipeline->GetFlags() & Pipe::FLAG_VERTEX_LAST, Pipe::FLAG_VERTEX_LAST);
    EXPECT_EQ(pkPipeline->GetSinglePassCount(), 500u);
}

// Each validator refuses exactly one of the three tests. The expected flags show which bit of 0x32
// each test controls: 0x02 for trilinear on both stages, 0x20 for independent addressing, and 0x10
// for the stage-1 filter.
TEST_F(DX7MeasureTest, FailedTestsClearOnlyTheirFlag) {
    struct Case {
        const char* m_pcName;
        uint32_t (*m_pfnValidate)(IDirect3DDevice7&);
        unsigned int m_uiFlags;
    };
    const Case akCases[] = {
        {"trilinear on both stages",
         [](IDirect3DDevice7& rkDevice) -> uint32_t {
             return StageState(rkDevice, 0, D3DTSS_MIPFILTER) == D3DTFP_LINEAR &&
                            StageState(rkDevice, 1, D3DTSS_MIPFILTER) == D3DTFP_LINEAR
                        ? 0
                        : 1;
         },
         0x30},
        {"independent addressing",
         [](IDirect3DDevice7& rkDevice) -> uint32_t {
             return StageState(rkDevice, 0, D3DTSS_ADDRESSU) != StageState(rkDevice, 1, D3DTSS_ADDRESSU) ? 0 : 1;
         },
         0x12},
        {"own filter on stage 1",
         [](IDirect3DDevice7& rkDevice) -> uint32_t {
             // Returns 2 rather than 0; the expected 0x22 shows that a value other than 1 also
             // counts as a failure.
             return StageState(rkDevice, 1, D3DTSS_MIPFILTER) == D3DTFP_LINEAR &&
                            StageState(rkDevice, 0, D3DTSS_MIPFILTER) != D3DTFP_LINEAR
                        ? 2
                        : 1;
         },
         0x22},
        {"everything passes", [](IDirect3DDevice7&) -> uint32_t { return 1; }, 0x32},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcName);
        const auto pfnValidate = kCase.m_pfnValidate;
        // The captureless function is stored directly in every device entry before Make measures.
        for (D3D7DeviceEntry& rkDevice : Adapter().m_kDevices) rkDevice.m_fnValidate = pfnValidate;
        ASSERT_TRUE(Make());
        EXPECT_EQ(m_spRenderer->GetTexturePipeline()->GetFlags() & 0x32u, kCase.m_uiFlags);
        // The renderer is dropped so the next Make measures again with the next validator.
        m_spRenderer = nullptr;
    }
}

// Without the SELECTARG2 cap and with every validation refused, creation fails with the capability
// error text.
TEST_F(DX7MeasureTest, ADeviceThatCannotSelectTheSecondArgumentIsRefused) {
    ForEachDevice([](D3D7DeviceEntry& rkDevice) {
        rkDevice.m_kDesc.dwTextureOpCaps &= ~D3DTEXOPCAPS_SELECTARG2;
        rkDevice.m_fnValidate = [](IDirect3DDevice7&) -> uint32_t { return 0; };
    });
    EXPECT_EQ(Create(), nullptr);
    EXPECT_STREQ(SgDX7Renderer::GetLastErrorText(), "Creation failed: 3D Device cannot support required capabilities");
}

// FLAG_VERTEX_LAST is set directly instead of being measured. Stage 0 then only selects its
// texture, and stage 2 multiplies the result by the diffuse vertex colour.
TEST_F(DX7PipelineTest, VertexLastPassesApplyTheVertexColourInStageTwo) {
    SgPropertyState* pkState = State({{0, Named("base"), TP::WRAP_S_WRAP_T}, {1, Named("dark"), TP::WRAP_S_WRAP_T}});
    m_pkPipeline->SetFlags(m_pkPipeline->GetFlags() | Pipe::FLAG_VERTEX_LAST);
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    m_pkPipeline->PlanPasses(pkState, nullptr, true, 1);
    EXPECT_EQ(Plan(), "base+dark");
    m_pkPipeline->ApplyNextPass();
    EXPECT_EQ(StageState(Device(), 0, D3DTSS_COLOROP), D3DTOP_SELECTARG1);
    EXPECT_EQ(StageState(Device(), 0, D3DTSS_COLORARG1), D3DTA_TEXTURE);
    EXPECT_EQ(StageState(Device(), 2, D3DTSS_COLOROP), D3DTOP_MODULATE);
    EXPECT_EQ(StageState(Device(), 2, D3DTSS_COLORARG1), D3DTA_CURRENT);
    EXPECT_EQ(StageState(Device(), 2, D3DTSS_COLORARG2), D3DTA_DIFFUSE);
    m_spRenderer->EndFrame();
}

// Trilinear becomes a linear mip filter only for a mipmapped texture and only when
// FLAG_MULTI_TRILINEAR allows it in a pair; otherwise the mip filter is point. The unmipmapped
// "base" gets no mip filter at all.
TEST_F(DX7PipelineTest, FiltersFollowMipmapsAndTrilinearPermission) {
    SgTexture::LoadOptions kMip{SgTexture::PIX_DEFAULT, SgTexture::MIP_YES, SgTexture::ALPHA_DEFAULT};
    SgTexture* pkMipmapped = MakeTexture(64, 64, SgPixelFormat::RGB24, kMip);
    struct Case {
        SgTexture* m_pkTexture;
        TP::FilterMode m_eFilter;
        bool m_bTrilinearInPairs;
        uint32_t m_uiMin, m_uiMag, m_uiMip;
    };
    const Case akCases[] = {
        {pkMipmapped, TP::FILTER_TRILERP, true, D3DTFN_LINEAR, D3DTFG_LINEAR, D3DTFP_LINEAR},
        {pkMipmapped, TP::FILTER_TRILERP, false, D3DTFN_LINEAR, D3DTFG_LINEAR, D3DTFP_POINT},
        {pkMipmapped, TP::FILTER_NEAREST_MIPLERP, false, D3DTFN_POINT, D3DTFG_POINT, D3DTFP_POINT},
        {Named("base"), TP::FILTER_TRILERP, true, D3DTFN_LINEAR, D3DTFG_LINEAR, D3DTFP_NONE},
        {Named("base"), TP::FILTER_NEAREST_MIPNEAREST, true, D3DTFN_POINT, D3DTFG_POINT, D3DTFP_NONE},
    };
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    const unsigned int uiFlags = m_pkPipeline->GetFlags();
    for (const Case& kCase : akCases) {
        // Paired with a dark map, so trilinear filtering needs the pair permission.
        SgPointer<SgPropertyState> spState = new SgPropertyState;
        spState->SetToDefaults();
        SgTexturingProperty* pkTexturing = new SgTexturingProperty;
        pkTexturing->SetMap(0, new TP::Map(kCase.m_pkTexture, 0, TP::WRAP_S_WRAP_T, kCase.m_eFilter));
        // The dark map makes the state a pair, so FLAG_MULTI_TRILINEAR governs the stage-0 mip
        // filter.
        pkTexturing->SetMap(1, new TP::Map(Named("dark"), 0));
        spState->SetProperty(pkTexturing);
        m_pkPipeline->SetFlags(kCase.m_bTrilinearInPairs ? uiFlags : uiFlags & ~Pipe::FLAG_MULTI_TRILINEAR);
        m_pkPipeline->PlanPasses(spState, nullptr, true, 1);
        m_pkPipeline->ApplyNextPass();
        EXPECT_EQ(StageState(Device(), 0, D3DTSS_MINFILTER), kCase.m_uiMin);
        EXPECT_EQ(StageState(Device(), 0, D3DTSS_MAGFILTER), kCase.m_uiMag);
        EXPECT_EQ(StageState(Device(), 0, D3DTSS_MIPFILTER), kCase.m_uiMip);
    }
    m_spRenderer->EndFrame();
}

// Builds a 16x16 PAL8 texture whose palette has one nonzero byte, binds it, and reads the palette
// attached to the device surface.
TEST_F(DX7TextureTest, PalettizedTexturesCarryTheirPaletteToTheDeviceSurface) {
    ASSERT_TRUE(Make());
    // A new texture-manager frame is started before the texture is bound.
    Manager()->NewFrame();
    unsigned char aucEntries[SgPalette::ENTRY_BYTES] = {};
    // The one nonzero byte, at index 4, is expected to show up as the red of device entry 1.
    aucEntries[4] = 200;
    SgPointer<SgPalette> spPalette = new SgPalette(false, aucEntries);
    SgPointer<SgPixelData> spPixels = new SgPixelData(16, 16, SgPixelFormat::PAL8, 1);
    spPixels->SetPalette(spPalette);
    SgTexture::LoadOptions kNoMip{SgTexture::PIX_DEFAULT, SgTexture::MIP_NO, SgTexture::ALPHA_DEFAULT};
    SgPointer<SgSourceTexture> spTexture = SgSourceTexture::CreateFromPixelData(spPixels, kNoMip);
    // Binding must go through the PAL8 slot for a device palette to be attached.
    ASSERT_EQ(Data(spTexture)->GetFormatSlot(), SgDX7TextureFormat::PAL8);
    ASSERT_NE(Bind(spTexture), nullptr);
    // The palette is read from residency 0, the one made by Bind.
    IDirectDrawPalette* pkPalette = Data(spTexture)->GetResidency(0).m_pkPalette;
    ASSERT_NE(pkPalette, nullptr);
    PALETTEENTRY akEntries[256];
    pkPalette->GetEntries(0, 0, 256, akEntries);
    EXPECT_EQ(akEntries[1].peRed, 200);
    EXPECT_EQ(akEntries[1].peFlags, 255) << "a palette without alpha is opaque";
}
