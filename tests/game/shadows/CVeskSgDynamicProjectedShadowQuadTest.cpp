/*
 * Tests of the projected shadow quad. A box under the caster, 25 wide and 53 long, clips receiver
 * triangles into a mesh lifted one unit, with an alpha that fades in and texture coordinates that
 * span the box. The receivers come from the visibility manager's skin lists, or from its road
 * nodes when no list is near. MakeQuad builds a fresh quad on the shared caster scene and lifts
 * the caster to height 10, and each Tick queries receivers and rebuilds the mesh. MeshArea
 * measures the clipped coverage, so that cut triangles can be checked against areas worked out by
 * hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Libraries/SgSDK/geometry/SgTriShapeDynamicData.h"
#include "Libraries/SgSDK/render/SgPixelData.h"
#include "Libraries/SgSDK/render/SgPixelFormat.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "game/shadows/CVeskSgDynamicProjectedShadowQuad.h"
#include "game/shadows/CVeskSgDynamicShadowVolume.h"
#include "tests/game/shadows/ShadowTestSupport.h"

namespace {

// Adds the area of each vertex triple as a separate triangle, half the length of its cross
// product. Leftover vertices that do not make a triple are skipped.
float MeshArea(CVeskSgShadowMesh& kMesh) {
    float fArea = 0.0f;
    const SgPoint3* p = kMesh.GetVertices();
    for (unsigned short i = 0; i + 2 < kMesh.GetVertexCount(); i += 3) {
        fArea += (p[i + 1] - p[i]).Cross(p[i + 2] - p[i]).Length() * 0.5f;
    }
    return fArea;
}

// The caster 10 units up, unturned: its box spans x within 12.5 and y within 26.5 of the origin.
class ShadowQuadTest : public ::testing::Test {
protected:
    CVeskSgDynamicProjectedShadowQuad& MakeQuad(SgTexture* pkTexture = nullptr) {
        // Each call replaces the previous quad, so every case in a loop starts with alpha 0 and an
        // empty mesh.
        m_pkQuad = std::make_unique<CVeskSgDynamicProjectedShadowQuad>(pkTexture, m_kScene.Caster());
        // These give half-extents of 12.5 and 26.5, the box the cases below are clipped against;
        // they are set before Attach.
        m_pkQuad->m_fWidth = 25.0f;
        m_pkQuad->m_fLength = 53.0f;
        m_pkQuad->Attach(m_kScene.m_spCasterNode, &m_kScene.m_kRenderer);
        m_kScene.MoveCaster({0, 0, 10});
        return *m_pkQuad;
    }

    ShadowCasterScene m_kScene;
    std::unique_ptr<CVeskSgDynamicProjectedShadowQuad> m_pkQuad;
};

TEST_F(ShadowQuadTest, ReceiverTrianglesAreClippedToTheBox) {
    struct Case {
        const char* pcName;
        SgPoint3 a0, a1, a2;
        unsigned short usVertices;
        float fArea;
    };
    // One vertex outside: the plane x = 12.5 cuts the hypotenuse y = 10 - x / 2 at y = 3.75. That
    // removes a corner of 0.5 x 7.5 x 3.75 = 14.06 from 100 and leaves a quad of two triangles, 6
    // vertices. Two vertices outside: the edge y = x / 2 meets the plane at 6.25, which keeps one
    // triangle of 39.06. A triangle lying in the plane covers nothing.
    const Case akCases[] = {
        {"inside", {0, 0, 0}, {10, 0, 0}, {0, 10, 0}, 3, 50.0f},
        {"lying in a box plane", {12.5f, 0, 0}, {12.5f, 5, 0}, {12.5f, 0, 5}, 0, 0.0f},
        {"one vertex outside", {0, 0, 0}, {20, 0, 0}, {0, 10, 0}, 6, 100.0f - 0.5f * 7.5f * 3.75f},
        {"two vertices outside", {0, 0, 0}, {20, 0, 0}, {20, 10, 0}, 3, 0.5f * 12.5f * 6.25f},
        {"outside", {20, 0, 0}, {30, 0, 0}, {20, 10, 0}, 0, 0.0f},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        // Only this case's triangle is a receiver.
        m_kScene.m_spVizMgr->m_kLists.clear();
        m_kScene.m_spVizMgr->AddTriangle(m_kScene.m_spVizMgr->AddList(), kCase.a0, kCase.a1, kCase.a2);
        CVeskSgDynamicProjectedShadowQuad& kQuad = MakeQuad();
        kQuad.Tick(1.0f / 60.0f);
        EXPECT_EQ(kQuad.GetMesh().GetVertexCount(), kCase.usVertices);
        EXPECT_NEAR(MeshArea(kQuad.GetMesh()), kCase.fArea, 1e-3f);
        // A mesh with no vertices is culled.
        EXPECT_EQ(kQuad.GetMesh().GetShape()->GetAppCulled(), kCase.usVertices == 0);
    }
}

TEST_F(ShadowQuadTest, AlphaRisesAtRateFiveAndTheShadowFloatsAUnitAbove) {
    m_kScene.m_spVizMgr->AddTriangle(m_kScene.m_spVizMgr->AddList(), {0, 0, 0}, {10, 0, 0}, {0, 10, 0});
    CVeskSgDynamicProjectedShadowQuad& kQuad = MakeQuad();
    kQuad.Tick(1.0f / 60.0f);
    // Rate 5 over 1/60 s gives 5/60, about 0.0833.
    EXPECT_NEAR(kQuad.m_fAlpha, 0.0833f, 1e-4f);
    SgTriShape* pkMesh = kQuad.GetMesh().GetShape();
    EXPECT_FALSE(pkMesh->GetAppCulled());
    EXPECT_FLOAT_EQ(pkMesh->GetColors()[0].a, kQuad.m_fAlpha);
    // The receiver at z 0, lifted one unit.
    EXPECT_EQ(pkMesh->GetVertices()[0].z, 1.0f);
    EXPECT_EQ(pkMesh->GetTriShapeData()->GetActiveTriangleCount(), 1);
    EXPECT_EQ(pkMesh->GetTriShapeData()->GetActiveVertexCount(), 3);
    // Receivers are asked for from 1000 below the caster, downwards, within the caster's bound.
    EXPECT_EQ(m_kScene.m_spVizMgr->m_kQueryPoint, SgPoint3(0, 0, -990));
    EXPECT_EQ(m_kScene.m_spVizMgr->m_kQueryOffset, SgPoint3(0, 0, -1000));
    // Switched off, the alpha starts from 0 again.
    kQuad.SetEnabled(false);
    EXPECT_TRUE(pkMesh->GetAppCulled());
    EXPECT_EQ(kQuad.m_fAlpha, 0.0f);
}

TEST_F(ShadowQuadTest, TextureCoordinatesRunFromZeroToOneBetweenTheBoxSides) {
    // A 4 x 4 texture is enough for the quad to produce texture coordinates.
    SgPointer<SgPixelData> spPixels = new SgPixelData(4, 4, SgPixelFormat::RGBA32);
    SgPointer<SgTexture> spTexture = SgSourceTexture::CreateFromPixelData(spPixels, SgTexture::GetDefaultLoadOptions());
    CShadowSkinTriangles* pkList = m_kScene.m_spVizMgr->AddList();
    // The grid covers the whole box, so the clipped mesh fills it: 25 x 53 = 1325.
    m_kScene.m_spVizMgr->AddGrid(pkList, -100, -100, 100, 100, 0, 1);
    CVeskSgDynamicProjectedShadowQuad& kQuad = MakeQuad(spTexture);
    kQuad.Tick(0.1f);
    CVeskSgShadowMesh& kMesh = kQuad.GetMesh();
    ASSERT_GT(kMesh.GetVertexCount(), 0);
    EXPECT_NEAR(MeshArea(kMesh), 25.0f * 53.0f, 0.1f);
    float afMin[2] = {1e9f, 1e9f};
    float afMax[2] = {-1e9f, -1e9f};
    for (unsigned short i = 0; i < kMesh.GetVertexCount(); ++i) {
        const SgPoint2& kUV = kMesh.GetTextures()[i];
        const SgPoint3& p = kMesh.GetVertices()[i];
        // u = x / 25 + 0.5 runs from 0 at x = -12.5 to 1 at x = 12.5; v does the same over y with
        // 53.
        EXPECT_NEAR(kUV.x, p.x / 25.0f + 0.5f, 1e-5f) << i;
        EXPECT_NEAR(kUV.y, p.y / 53.0f + 0.5f, 1e-5f) << i;
        afMin[0] = std::min(afMin[0], kUV.x);
        afMin[1] = std::min(afMin[1], kUV.y);
        afMax[0] = std::max(afMax[0], kUV.x);
        afMax[1] = std::max(afMax[1], kUV.y);
    }
    EXPECT_NEAR(afMin[0], 0.0f, 1e-5f);
    EXPECT_NEAR(afMin[1], 0.0f, 1e-5f);
    EXPECT_NEAR(afMax[0], 1.0f, 1e-5f);
    EXPECT_NEAR(afMax[1], 1.0f, 1e-5f);
}

TEST_F(ShadowQuadTest, ATurnedCasterTurnsTheBoxAndARolledOneKeepsAFootprint) {
    m_kScene.m_spVizMgr->AddGrid(m_kScene.m_spVizMgr->AddList(), -100, -100, 100, 100, 0, 1);
    CVeskSgDynamicProjectedShadowQuad& kQuad = MakeQuad();
    // A quarter turn about the vertical: the length now runs along x.
    SgMatrix3 kTurn;
    // A quarter turn, pi / 2, about z.
    kTurn.MakeZRotation(1.5707964f);
    m_kScene.m_spCasterParent->SetRotate(kTurn);
    m_kScene.MoveCaster({0, 0, 10});
    kQuad.Tick(0.1f);
    float fMaxX = 0.0f;
    for (unsigned short i = 0; i < kQuad.GetMesh().GetVertexCount(); ++i) fMaxX = std::max(fMaxX, std::fabs(kQuad.GetMesh().GetVertices()[i].x));
    // The length of 53 now runs along x, so the largest |x| is half of it, 26.5.
    EXPECT_NEAR(fMaxX, 26.5f, 1e-3f);
    // Rolled onto its side (its x axis pointing up): the width shrinks to 0.75 of itself.
    SgMatrix3 kRoll;
    kRoll.MakeRotation(1.5707964f, 0.0f, 1.0f, 0.0f);
    m_kScene.m_spCasterParent->SetRotate(kRoll);
    m_kScene.MoveCaster({0, 0, 10});
    kQuad.Tick(0.1f);
    // 25 x 0.75 x 53 = 993.75, with a tolerance of 0.5.
    EXPECT_NEAR(MeshArea(kQuad.GetMesh()), 25.0f * 0.75f * 53.0f, 0.5f);
}

TEST_F(ShadowQuadTest, RoadNodesStandInWhenNoSkinIsNear) {
    // A road node whose geometry, one level down, holds a triangle under the caster.
    SgPointer<SgNode> spRoad = new SgNode;
    SgPointer<SgNode> spInner = new SgNode;
    SgPointer<SgTriShape> spGround = CVeskSgDynamicShadowVolume::MakeBoxShape({5, 5, 1}, {0, 0, -1});
    spInner->AttachChild(spGround);
    spRoad->AttachChild(spInner);
    m_kScene.m_spVizMgr->m_kRoadNodes.push_back(spRoad);
    CVeskSgDynamicProjectedShadowQuad& kQuad = MakeQuad();
    kQuad.Tick(0.1f);
    // The road is asked once, since the skin lists are empty.
    EXPECT_EQ(m_kScene.m_spVizMgr->m_iRoadQueries, 1);
    // The box's twelve triangles lie inside the shadow's box; the two in its side planes too.
    EXPECT_EQ(kQuad.GetMesh().GetVertexCount(), 36);
    EXPECT_FALSE(kQuad.GetMesh().GetShape()->GetAppCulled());

    // With skin lists near, the road is not asked.
    m_kScene.m_spVizMgr->AddTriangle(m_kScene.m_spVizMgr->AddList(), {0, 0, 0}, {10, 0, 0}, {0, 10, 0});
    kQuad.Tick(0.1f);
    EXPECT_EQ(m_kScene.m_spVizMgr->m_iRoadQueries, 1);
    // Only the skin triangle is clipped now; the road nodes are still present but are not queried.
    EXPECT_EQ(kQuad.GetMesh().GetVertexCount(), 3);

    // With neither, the shadow is hidden at the caster.
    m_kScene.m_spVizMgr->m_kLists.clear();
    m_kScene.m_spVizMgr->m_kRoadNodes.clear();
    kQuad.Tick(0.1f);
    EXPECT_TRUE(kQuad.GetMesh().GetShape()->GetAppCulled());
    // While hidden, the mesh's bound is centred on the caster at height 10.
    EXPECT_EQ(kQuad.GetMesh().GetShape()->GetModelData()->GetBound().m_kCenter, SgPoint3(0, 0, 10));
}

TEST_F(ShadowQuadTest, ADenseReceiverMeshNeverWritesPastTheMesh) {
    // One small triangle, then large ones that the four planes cut into ten pieces (30 vertices)
    // each: after sixteen of them 483 vertices are written, still below the guard's 488, and the
    // next one no longer fits whole.
    CShadowSkinTriangles* pkList = m_kScene.m_spVizMgr->AddList();
    // The small triangle adds 3 vertices, and 3 + 16 x 30 = 483.
    m_kScene.m_spVizMgr->AddTriangle(pkList, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    for (int i = 0; i < 40; ++i) m_kScene.m_spVizMgr->AddTriangle(pkList, {-30, 0, 0}, {0, -60, 0}, {20, 40, 0});
    CVeskSgDynamicProjectedShadowQuad& kQuad = MakeQuad();
    kQuad.Tick(0.1f);
    const unsigned short usCount = kQuad.GetMesh().GetVertexCount();
    // The count lies above 483 and at most at 510, near the guard instead of growing with all 40
    // triangles. The active triangles are the vertices / 3.
    EXPECT_GT(usCount, 483);
    EXPECT_LE(usCount, 510);
    EXPECT_EQ(kQuad.GetMesh().GetShape()->GetTriShapeData()->GetActiveTriangleCount(), usCount / 3);
}

}  // namespace
