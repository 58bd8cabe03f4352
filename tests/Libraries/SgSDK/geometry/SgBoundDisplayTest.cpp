/*
 * Checks two things. First, SgBound::Display draws a bound as three coloured, unlit rings with a
 * single tri-strips call scaled to the bound. Second, SgNode::Cull shows the bound only when
 * SHOW_BOUND_BIT is set. StripCapture copies everything the strips call received, including the
 * renderer's current property and effect states at that moment, so the test can inspect the draw
 * afterwards. The fixture links a fresh camera to the capture before each test and unlinks it
 * after.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Libraries/SgSDK/core/SgBound.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/geometry/SgTriStripsData.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgPropertyState.h"
#include "Libraries/SgSDK/render/SgStencilProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"

namespace SgBoundDisplayTestFile {

namespace {

// Keeps what the strips draw call received, beyond the log line.
class StripCapture : public RecordingRenderer {
public:
    // The base call still runs first, so the usual log line is written. The copies are then taken
    // during the call, so later checks see exactly this draw's data.
    void RenderTriStrips(SgTriStripsData* pkData, SgSkinInstance* pkSkin, const SgTransform& kWorld,
                         const SgBound& kWorldBound) override {
        RecordingRenderer::RenderTriStrips(pkData, pkSkin, kWorld, kWorldBound);
        ++m_iDraws;
        m_kVertices.assign(pkData->GetVertices(), pkData->GetVertices() + pkData->GetVertexCount());
        m_kColors.assign(pkData->GetColors(), pkData->GetColors() + pkData->GetVertexCount());
        m_bNormals = pkData->GetNormals() != nullptr;
        m_bTextures = pkData->GetTextures() != nullptr;
        m_usTriangles = pkData->GetTriangleCount();
        m_kLengths.assign(pkData->GetStripLengths(), pkData->GetStripLengths() + pkData->GetStripCount());
        m_kList.assign(pkData->GetStripLists(), pkData->GetStripLists() + pkData->GetStripListLength());
        m_kWorld = kWorld;
        m_kBound = kWorldBound;
        m_spState = GetCurrentPropertyState();
        m_bEffects = GetCurrentEffectState() != nullptr;
    }

    int m_iDraws = 0;
    std::vector<SgPoint3> m_kVertices;
    std::vector<SgColorA> m_kColors;
    // These flags start true, so an EXPECT_FALSE on them passes only after a draw has actually
    // cleared them.
    bool m_bNormals = true;
    bool m_bTextures = true;
    unsigned short m_usTriangles = 0;
    std::vector<unsigned short> m_kLengths;
    std::vector<unsigned short> m_kList;
    SgTransform m_kWorld;
    SgBound m_kBound;
    SgPointer<SgPropertyState> m_spState;
    // This also starts true, so only a draw without an effect state makes it false.
    bool m_bEffects = true;
};

void ExpectNear(const SgPoint3& kActual, const SgPoint3& kExpected, const char* pcWhat) {
    EXPECT_NEAR(kActual.x, kExpected.x, 1e-6f) << pcWhat;
    EXPECT_NEAR(kActual.y, kExpected.y, 1e-6f) << pcWhat;
    EXPECT_NEAR(kActual.z, kExpected.z, 1e-6f) << pcWhat;
}

class SgBoundDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_spRenderer = new StripCapture;
        m_spCamera = new SgCamera;
        m_spCamera->SetRenderer(m_spRenderer);
    }
    // Unhooks the renderer from the camera before the fixture's pointers release both.
    void TearDown() override { m_spCamera->SetRenderer(nullptr); }

    SgPointer<StripCapture> m_spRenderer;
    SgPointer<SgCamera> m_spCamera;
};

}  // namespace

TEST_F(SgBoundDisplayTest, ThreeColouredRingsScaledToTheBound) {
    // Plane bits 0x05 are marked as passed. The expected mask 0x3A is the low six bits 0x3F with
    // those two bits cleared.
    const unsigned int auiState[4] = {0x05, 0, 0, 0};
    m_spCamera->SetPlaneState(auiState);
    const SgBound kBound(SgPoint3(1.0f, 2.0f, 3.0f), 4.0f);
    SgBound::Display(kBound, m_spCamera, nullptr);

    ASSERT_EQ(m_spRenderer->m_iDraws, 1);
    const auto& kLog = m_spRenderer->Log();
    ASSERT_FALSE(kLog.empty());
    EXPECT_EQ(kLog.front(), "SetCullPlaneMask(0, 0, 0, 0x3A)") << "the planes the camera has not passed yet";

    // There are 3 rings of 66 vertices. Each ring has 33 points stored twice, and each 66-vertex
    // strip gives 64 triangles, so 3 * 64 = 192.
    ASSERT_EQ(m_spRenderer->m_kVertices.size(), 198u);
    EXPECT_FALSE(m_spRenderer->m_bNormals);
    EXPECT_FALSE(m_spRenderer->m_bTextures);
    EXPECT_EQ(m_spRenderer->m_usTriangles, 192);
    EXPECT_EQ(m_spRenderer->m_kLengths, std::vector<unsigned short>(3, 66));
    // The strip list is simply 0..197 in order.
    for (unsigned short i = 0; i < 198; ++i) EXPECT_EQ(m_spRenderer->m_kList[i], i);

    const auto& v = m_spRenderer->m_kVertices;
    // Each ring point twice, either side of the ring's plane; the last point closes the ring.
    ExpectNear(v[0], SgPoint3(1, 0, 0.02f), "xy ring, first point, upper copy");
    ExpectNear(v[1], SgPoint3(1, 0, -0.02f), "xy ring, first point, lower copy");
    ExpectNear(v[16], SgPoint3(std::cos(8 * 0.19634955f), std::sin(8 * 0.19634955f), 0.02f), "quarter way");
    EXPECT_NEAR(v[64].x, 1.0f, 1e-5f);
    EXPECT_NEAR(v[64].y, 0.0f, 1e-5f);
    // v[66] starts the second ring, whose copies are offset along y. v[133] is the lower copy of
    // the third ring's first point, offset along -x.
    ExpectNear(v[66], SgPoint3(1, 0.02f, 0), "xz ring");
    ExpectNear(v[133], SgPoint3(-0.02f, 1, 0), "yz ring");
    // The first ring is blue, the second green and the third red. Index 197 is the last vertex of
    // the red ring.
    EXPECT_EQ(m_spRenderer->m_kColors[0], SgColorA(0, 0, 1, 1));
    EXPECT_EQ(m_spRenderer->m_kColors[66], SgColorA(0, 1, 0, 1));
    EXPECT_EQ(m_spRenderer->m_kColors[197], SgColorA(1, 0, 0, 1));

    // The unit rings are placed by a transform that translates to the bound's centre and scales by
    // its radius, 4.
    EXPECT_EQ(m_spRenderer->m_kWorld, SgTransform(SgMatrix3::IDENTITY, kBound.m_kCenter, 4.0f));
    EXPECT_EQ(m_spRenderer->m_kBound.m_kCenter, kBound.m_kCenter);
    EXPECT_EQ(m_spRenderer->m_kBound.m_fRadius, kBound.m_fRadius);
    EXPECT_FALSE(m_spRenderer->m_bEffects);

    // The state built for the call: unlit vertex colours, white material, both sides.
    SgPropertyState* pkState = m_spRenderer->m_spState;
    ASSERT_NE(pkState, nullptr);
    auto* pkVertexColor = static_cast<SgVertexColorProperty*>(pkState->GetProperty(SgProperty::VERTEX_COLOR));
    ASSERT_NE(pkVertexColor, nullptr);
    EXPECT_EQ(pkVertexColor->GetSourceMode(), SgVertexColorProperty::SOURCE_EMISSIVE);
    EXPECT_EQ(pkVertexColor->GetLightingMode(), SgVertexColorProperty::LIGHTING_E);
    auto* pkMaterial = static_cast<SgMaterialProperty*>(pkState->GetProperty(SgProperty::MATERIAL));
    ASSERT_NE(pkMaterial, nullptr);
    EXPECT_EQ(pkMaterial->GetDiffuseColor(), SgColor(1, 1, 1));
    EXPECT_EQ(pkMaterial->GetAlpha(), 1.0f);
    auto* pkStencil = static_cast<SgStencilProperty*>(pkState->GetProperty(SgProperty::STENCIL));
    ASSERT_NE(pkStencil, nullptr);
    EXPECT_EQ(pkStencil->GetDrawMode(), SgStencilProperty::DRAW_BOTH);

    // A given state is used as it is.
    const SgPointer<SgPropertyState> spGiven = new SgPropertyState;
    SgBound::Display(kBound, m_spCamera, spGiven);
    EXPECT_EQ(m_spRenderer->m_spState.Get(), spGiven.Get());
}

TEST_F(SgBoundDisplayTest, CullingShowsTheBoundOnlyWhenAsked) {
    // The node's world bound is set directly, and with no active planes the outcome here turns on
    // SHOW_BOUND_BIT.
    SgPointer<SgNode> spNode = new SgNode;
    spNode->SetWorldBound(SgBound(SgPoint3(0, 0, 5), 2.0f));
    m_spCamera->SetActivePlaneCount(0);
    spNode->Cull(m_spCamera);
    EXPECT_EQ(m_spRenderer->m_iDraws, 0);

    spNode->SetExtraFlagBit(true, SgAVObject::SHOW_BOUND_BIT);
    spNode->Cull(m_spCamera);
    ASSERT_EQ(m_spRenderer->m_iDraws, 1);
    // The drawn transform comes from the node's bound: centre (0,0,5) and radius 2 as scale.
    EXPECT_EQ(m_spRenderer->m_kWorld.m_Translate, SgPoint3(0, 0, 5));
    EXPECT_EQ(m_spRenderer->m_kWorld.m_fScale, 2.0f);
}

}  // namespace SgBoundDisplayTestFile
