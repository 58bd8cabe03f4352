#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "Libraries/SgSDK/geometry/SgTriShapeDynamicData.h"
#include "Libraries/SgSDK/render/SgPixelData.h"
#include "Libraries/SgSDK/render/SgPixelFormat.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "game/shadows/CVeskSgDynamicShadowVolume.h"
#include "shell/CVeskSgPolygon.h"
#include "shell/CVeskSgShadowVolumeState.h"
#include "tests/game/shadows/ShadowTestSupport.h"
#include "tests/shell/SceneTestSupport.h"

namespace {

// Twice the signed area of the mesh's triangles seen from above.
float MeshAreaFromAbove(CVeskSgShadowMesh& kMesh) {
    float fArea = 0.0f;
    const SgPoint3* p = kMesh.GetVertices();
    for (unsigned short i = 0; i + 2 < kMesh.GetVertexCount(); i += 3) {
        fArea += std::fabs((p[i + 1] - p[i]).Cross(p[i + 2] - p[i]).z) * 0.5f;
    }
    return fArea;
}

float PolygonAreaFromAbove(const CVeskSgPolygon* pkPolygon) {
    const SgPoint3* p = pkPolygon->GetVertices();
    float fArea = 0.0f;
    for (unsigned short i = 1; i + 1 < pkPolygon->GetVertexCount(); ++i) {
        fArea += (p[i] - p[0]).Cross(p[i + 1] - p[0]).z * 0.5f;
    }
    return std::fabs(fArea);
}

class ShadowVolumeTest : public ::testing::Test {
protected:
    // The fallback box stands in: no scene file exists.
    CVeskSgDynamicShadowVolume& MakeVolume(float fMinHeight = 40.0f, float fMaxHeight = 100.0f) {
        m_pkVolume = std::make_unique<CVeskSgDynamicShadowVolume>("shadow.vrf", "ShadowNode", fMinHeight, fMaxHeight,
                                                                  nullptr, m_kScene.Caster());
        m_pkVolume->Attach(m_kScene.m_spCasterNode, &m_kScene.m_kRenderer);
        return *m_pkVolume;
    }

    ShadowCasterScene m_kScene;
    std::unique_ptr<CVeskSgDynamicShadowVolume> m_pkVolume;
};

TEST_F(ShadowVolumeTest, WithoutASceneFileTheCasterIsTheFallbackBox) {
    CVeskSgDynamicShadowVolume& kVolume = MakeVolume();
    SgTriShape* pkCaster = kVolume.GetCasterShape();
    ASSERT_NE(pkCaster, nullptr);
    EXPECT_STREQ(pkCaster->GetName(), "caster");
    EXPECT_TRUE(pkCaster->GetAppCulled());
    EXPECT_EQ(pkCaster->GetTriangleCount(), 12);
    const SgBound& kBound = pkCaster->GetModelData()->GetBound();
    EXPECT_NEAR(kBound.m_kCenter.z, 10.0f, 1e-4f);
    // A closed shape: every edge has a neighbour.
    const CVeskSgSilhouette* pkSilhouette = kVolume.GetSilhouette();
    for (int t = 0; t < pkSilhouette->GetTriangleCount(); ++t) {
        for (int k = 0; k < 3; ++k) EXPECT_GE(pkSilhouette->GetNeighbour(t, k), 0) << t << " " << k;
    }
    EXPECT_STREQ(kVolume.GetMesh().GetShape()->GetName(), "shadowquad");
    EXPECT_EQ(kVolume.GetMesh().GetShape()->GetModelData()->GetVertexCount(), 4096);
    EXPECT_EQ(kVolume.GetMesh().GetShape()->GetTriangleCount(), 1365);
}

TEST_F(ShadowVolumeTest, AlphaFollowsTheCastersHeightAboveTheShadow) {
    // One receiver triangle under the caster, its first corner straight below it; lifted by one
    // unit, that corner is the shadow's nearest vertex at height - 1.
    CShadowSkinTriangles* pkList = m_kScene.m_spVizMgr->AddList();
    m_kScene.m_spVizMgr->AddTriangle(pkList, {0, 0, 0}, {10, 0, 0}, {0, 10, 0});
    struct Case {
        float fHeight;
        float fAlpha;
        bool bShown;
    };
    const Case akCases[] = {
        {41.0f, 1.0f, true},     // at ShadowMinHeight
        {71.0f, 0.5f, true},     // halfway
        {101.0f, 0.0f, false},   // at ShadowMaxHeight
        {150.0f, 0.0f, false},   // above it
        {20.0f, 1.0f, true},     // closer than ShadowMinHeight
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(testing::Message() << "height " << kCase.fHeight);
        CVeskSgDynamicShadowVolume& kVolume = MakeVolume();
        m_kScene.MoveCaster({0, 0, kCase.fHeight});
        // A step of 0.2 s moves the alpha all the way to its target (0.2 x 5).
        kVolume.Tick(0.2f);
        EXPECT_NEAR(kVolume.m_fAlpha, kCase.fAlpha, 1e-4f);
        EXPECT_EQ(kVolume.GetMesh().GetShape()->GetAppCulled(), !kCase.bShown);
        EXPECT_EQ(kVolume.GetMesh().GetVertexCount(), 3);
    }
}

TEST_F(ShadowVolumeTest, AlphaRisesAtRateFiveAndTheMeshCarriesIt) {
    CShadowSkinTriangles* pkList = m_kScene.m_spVizMgr->AddList();
    m_kScene.m_spVizMgr->AddTriangle(pkList, {0, 0, 0}, {10, 0, 0}, {0, 10, 0});
    CVeskSgDynamicShadowVolume& kVolume = MakeVolume();
    m_kScene.MoveCaster({0, 0, 30});
    kVolume.Tick(1.0f / 60.0f);
    EXPECT_NEAR(kVolume.m_fAlpha, 5.0f / 60.0f, 1e-5f);
    SgTriShape* pkMesh = kVolume.GetMesh().GetShape();
    EXPECT_FALSE(pkMesh->GetAppCulled());
    EXPECT_FLOAT_EQ(pkMesh->GetColors()[2].a, kVolume.m_fAlpha);
    EXPECT_EQ(pkMesh->GetTriShapeData()->GetActiveTriangleCount(), 1);
    // World coordinates, one unit above the receiver, whatever the parent's place.
    EXPECT_EQ(pkMesh->GetVertices()[0], SgPoint3(0, 0, 1));
    EXPECT_EQ(pkMesh->GetParent(), m_kScene.m_spCasterParent.Get());
    EXPECT_NEAR(pkMesh->GetWorldTranslate().z, 0.0f, 1e-4f);
    // The next query looks from the caster along the sun's direction, 50 units around the axis.
    kVolume.Tick(1.0f / 60.0f);
    EXPECT_EQ(m_kScene.m_spVizMgr->m_kQueryPoint, SgPoint3(0, 0, 30));
    EXPECT_EQ(m_kScene.m_spVizMgr->m_kQueryOffset, SgPoint3(0, 0, -1));
    EXPECT_EQ(m_kScene.m_spVizMgr->m_fQueryRadius, 2500.0f);
}

TEST_F(ShadowVolumeTest, NoReceiversHideTheMeshAtTheCaster) {
    CVeskSgDynamicShadowVolume& kVolume = MakeVolume();
    m_kScene.MoveCaster({5, 6, 30});
    kVolume.Tick(0.1f);
    SgTriShape* pkMesh = kVolume.GetMesh().GetShape();
    EXPECT_TRUE(pkMesh->GetAppCulled());
    EXPECT_EQ(pkMesh->GetModelData()->GetBound().m_kCenter, SgPoint3(5, 6, 30));
    EXPECT_EQ(pkMesh->GetModelData()->GetBound().m_fRadius, 50.0f);
    EXPECT_EQ(pkMesh->GetTriShapeData()->GetActiveTriangleCount(), 0);
    // Without a visibility record the shadow does nothing at all.
    m_kScene.Caster()->SetVizInfo(nullptr);
    const int iQueries = m_kScene.m_spVizMgr->m_iReceiverQueries;
    kVolume.Tick(0.1f);
    EXPECT_EQ(m_kScene.m_spVizMgr->m_iReceiverQueries, iQueries);
}

TEST_F(ShadowVolumeTest, OnlyReceiversWithin50UnitsOfTheAxisAreClipped) {
    // A sun 40 units above the caster spreads the box's shadow well past 50 units on the ground.
    m_kScene.SetSunOffset({0, 0, 40});
    struct Case {
        float fNearY;
        unsigned short usVertices;
    };
    const Case akCases[] = {{50.0f, 3}, {50.5f, 0}, {30.0f, 3}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(testing::Message() << "nearest y " << kCase.fNearY);
        m_kScene.m_spVizMgr->m_kLists.clear();
        CShadowSkinTriangles* pkList = m_kScene.m_spVizMgr->AddList();
        m_kScene.m_spVizMgr->AddTriangle(pkList, {-5, kCase.fNearY, 0}, {5, kCase.fNearY, 0}, {0, kCase.fNearY + 10, 0});
        CVeskSgDynamicShadowVolume& kVolume = MakeVolume();
        m_kScene.MoveCaster({0, 0, 40});
        // The sun is placed relative to the mesh's parent from the second update on.
        kVolume.Tick(0.2f);
        kVolume.Tick(0.2f);
        EXPECT_EQ(kVolume.GetMesh().GetVertexCount(), kCase.usVertices);
    }
}

TEST_F(ShadowVolumeTest, TheCapCutsAwayShadowOnTheSunsSideOfTheCaster) {
    // Receivers inside the box's column: one far below the caster, one between it and the sun.
    struct Case {
        float fHeight;
        unsigned short usVertices;
    };
    const Case akCases[] = {{-30.0f, 3}, {200.0f, 0}};
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(testing::Message() << "receiver at " << kCase.fHeight);
        m_kScene.m_spVizMgr->m_kLists.clear();
        CShadowSkinTriangles* pkList = m_kScene.m_spVizMgr->AddList();
        m_kScene.m_spVizMgr->AddTriangle(pkList, {0, 0, kCase.fHeight}, {10, 0, kCase.fHeight}, {0, 10, kCase.fHeight});
        CVeskSgDynamicShadowVolume& kVolume = MakeVolume();
        m_kScene.MoveCaster({0, 0, 0});
        kVolume.Tick(0.2f);
        EXPECT_EQ(kVolume.GetMesh().GetVertexCount(), kCase.usVertices);
    }
    // A wall through the column is cut at the cap point, half the parent's bound radius above
    // the caster.
    m_kScene.m_spVizMgr->m_kLists.clear();
    CShadowSkinTriangles* pkList = m_kScene.m_spVizMgr->AddList();
    m_kScene.m_spVizMgr->AddTriangle(pkList, {0, 0, -50}, {10, 0, -50}, {0, 0, 400});
    CVeskSgDynamicShadowVolume& kVolume = MakeVolume();
    const float fCap = m_kScene.m_spCasterParent->GetWorldBound().m_fRadius * 0.5f;
    ASSERT_GT(fCap, 0.0f);
    kVolume.Tick(0.2f);
    ASSERT_GT(kVolume.GetMesh().GetVertexCount(), 0);
    float fHighest = -1e9f;
    for (unsigned short i = 0; i < kVolume.GetMesh().GetVertexCount(); ++i) {
        fHighest = std::max(fHighest, kVolume.GetMesh().GetVertices()[i].z);
    }
    EXPECT_NEAR(fHighest, fCap + 1.0f, 1e-3f);
}

TEST_F(ShadowVolumeTest, TheSunTurnsWithTheLightAngle) {
    m_kScene.SetSunOffset({100, 0, 100});
    CVeskSgDynamicShadowVolume& kVolume = MakeVolume();
    m_kScene.MoveCaster({0, 0, 5});
    kVolume.m_fLightAngle = 1.5707964f;
    // Before the mesh has a parent the sun's own translation is the position.
    kVolume.Tick(0.1f);
    EXPECT_NEAR(kVolume.m_kSunPosition.x, 0.0f, 1e-3f);
    EXPECT_NEAR(kVolume.m_kSunPosition.y, -100.0f, 1e-3f);
    EXPECT_NEAR(kVolume.m_kSunPosition.z, 100.0f, 1e-3f);
    kVolume.Tick(0.1f);
    EXPECT_NEAR(kVolume.m_kSunPosition.y, -100.0f, 1e-3f);
    EXPECT_NEAR(kVolume.m_kSunPosition.z, 105.0f, 1e-3f);
}

TEST_F(ShadowVolumeTest, TextureCoordinatesRunAcrossAndAlongTheSunsDirection) {
    SgPointer<SgPixelData> spPixels = new SgPixelData(4, 4, SgPixelFormat::RGBA32);
    SgPointer<SgTexture> spTexture = SgSourceTexture::CreateFromPixelData(spPixels, SgTexture::GetDefaultLoadOptions());
    // The sun far off towards -x: a = (1, 0, 0) away from it, b = (0, -1, 0) across.
    m_kScene.SetSunOffset({-1000, 0, 50000});
    m_kScene.m_spVizMgr->AddTriangle(m_kScene.m_spVizMgr->AddList(), {0, 0, 0}, {10, 0, 0}, {0, 10, 0});
    m_pkVolume = std::make_unique<CVeskSgDynamicShadowVolume>("shadow.vrf", "ShadowNode", 40.0f, 100.0f, spTexture,
                                                              m_kScene.Caster());
    m_pkVolume->m_fWidth = 25.0f;
    m_pkVolume->m_fLength = 53.0f;
    m_pkVolume->Attach(m_kScene.m_spCasterNode, &m_kScene.m_kRenderer);
    m_kScene.MoveCaster({0, 0, 20});
    m_pkVolume->Tick(0.2f);
    m_pkVolume->Tick(0.2f);
    CVeskSgShadowMesh& kMesh = m_pkVolume->GetMesh();
    ASSERT_EQ(kMesh.GetVertexCount(), 3);
    // Vertex (10, 0, 0): u = 0.5 (on the axis), v = 1 - (10 / 106 + 0.5); vertex (0, 10, 0):
    // u = -10 / 50 + 0.5, v = 0.5.
    EXPECT_NEAR(kMesh.GetTextures()[1].x, 0.5f, 1e-5f);
    EXPECT_NEAR(kMesh.GetTextures()[1].y, 0.5f - 10.0f / 106.0f, 1e-5f);
    EXPECT_NEAR(kMesh.GetTextures()[2].x, 0.3f, 1e-5f);
    EXPECT_NEAR(kMesh.GetTextures()[2].y, 0.5f, 1e-5f);
}

// A caster file whose node holds the shapes, written into the game folder.
class ShadowVolumeFileTest : public ShadowVolumeTest {
protected:
    void WriteCaster(std::initializer_list<SgAVObject*> kShapes) {
        std::filesystem::create_directories(m_kRoots.Game() + "/data/vrf");
        SgPointer<SgNode> spScene = MakeNode("Scene", nullptr, {MakeNode("ShadowNode", nullptr, kShapes)});
        WriteSceneFile(m_kRoots, "data/vrf/shadow.vrf", {spScene});
    }

    SceneDataRoots m_kRoots;
};

TEST_F(ShadowVolumeFileTest, TwoOverlappingLoopsShadowTheirUnionOnce) {
    // Two flat boxes, the second higher and shifted by half its width: seen from straight above
    // their silhouettes overlap by a 10 x 20 strip.
    WriteCaster({CVeskSgDynamicShadowVolume::MakeBoxShape({10, 10, 1}, {0, 0, 20}),
                 CVeskSgDynamicShadowVolume::MakeBoxShape({10, 10, 1}, {10, 0, 30})});
    CShadowSkinTriangles* pkList = m_kScene.m_spVizMgr->AddList();
    m_kScene.m_spVizMgr->AddGrid(pkList, -50, -50, 50, 50, -20, 1);
    CVeskSgDynamicShadowVolume& kVolume = MakeVolume();
    EXPECT_EQ(kVolume.GetCasterShape()->GetTriangleCount(), 24);
    kVolume.Tick(0.2f);

    const CVeskSgShadowVolumeState& kState = CVeskSgShadowVolumeState::Get();
    ASSERT_GE(kState.GetCurrentCount(), 2u);
    // The first loop whole, the second only where it leaves the first one's volume.
    const CVeskSgPolygon* pkFirst = kState.GetCurrent(0)->m_pkPolygon;
    EXPECT_EQ(pkFirst->GetVertexCount(), 4);
    EXPECT_NEAR(PolygonAreaFromAbove(pkFirst), 400.0f, 1.0f);
    float fRest = 0.0f;
    for (unsigned int i = 1; i < kState.GetCurrentCount(); ++i) fRest += PolygonAreaFromAbove(kState.GetCurrent(i)->m_pkPolygon);
    EXPECT_NEAR(fRest, 200.0f, 1.0f);
    // The ground is darkened over the union, not twice over the overlap.
    EXPECT_NEAR(MeshAreaFromAbove(kVolume.GetMesh()), 600.0f, 6.0f);
}

// A prism of the sides around the centre, as points only: the caster takes every shape's hull.
SgPointer<SgTriShape> MakePrism(int iSides, const SgPoint3& kCenter, float fRadius, float fHalfHeight) {
    SgPoint3* pkVertex = static_cast<SgPoint3*>(VeskMem::AllocObject(sizeof(SgPoint3) * iSides * 2));
    unsigned short* pusList = static_cast<unsigned short*>(VeskMem::AllocObject(sizeof(unsigned short) * 3));
    for (int i = 0; i < iSides; ++i) {
        const float fAngle = 6.2831853f * static_cast<float>(i) / static_cast<float>(iSides);
        const SgPoint3 kRim(kCenter.x + fRadius * std::cos(fAngle), kCenter.y + fRadius * std::sin(fAngle), kCenter.z);
        pkVertex[i] = kRim - SgPoint3(0, 0, fHalfHeight);
        pkVertex[i + iSides] = kRim + SgPoint3(0, 0, fHalfHeight);
    }
    pusList[0] = 0;
    pusList[1] = 1;
    pusList[2] = 2;
    return new SgTriShape(static_cast<unsigned short>(iSides * 2), pkVertex, nullptr, nullptr, nullptr, 1, pusList);
}

TEST_F(ShadowVolumeFileTest, ACasterBeyondEveryCapacityStaysWithinThem) {
    // 300 small 16-sided prisms under an oblique sun: more loops than shadow polygon records, and
    // loops long enough to need more side planes and pool vertices than there are; and one
    // 48-sided prism whose loop has more sides than can be clipped with.
    std::filesystem::create_directories(m_kRoots.Game() + "/data/vrf");
    SgPointer<SgNode> spNode = MakeNode("ShadowNode");
    for (int i = 0; i < 300; ++i) {
        const SgPoint3 kCenter(static_cast<float>(i % 20) * 1.5f - 15.0f, static_cast<float>(i / 20) * 1.5f - 11.0f, 10.0f);
        spNode->AttachChild(MakePrism(16, kCenter, 0.5f, 0.4f));
    }
    spNode->AttachChild(MakePrism(48, {30, 0, 13}, 5.0f, 1.0f));
    WriteSceneFile(m_kRoots, "data/vrf/shadow.vrf", {MakeNode("Scene", nullptr, {spNode})});
    // A dense ground under all of it: more shadow pieces than the mesh holds.
    CShadowSkinTriangles* pkList = m_kScene.m_spVizMgr->AddList();
    m_kScene.m_spVizMgr->AddGrid(pkList, -40, -40, 40, 40, -5, 60);
    m_kScene.SetSunOffset({30000, 20000, 40000});
    CVeskSgDynamicShadowVolume& kVolume = MakeVolume();
    kVolume.Tick(0.2f);

    const CVeskSgShadowVolumeState& kState = CVeskSgShadowVolumeState::Get();
    EXPECT_EQ(kState.GetShadowPolygonRecordCount(), CVeskSgShadowVolumeState::SHADOW_POLYGON_POOL_SIZE);
    EXPECT_LE(kState.GetSidePlaneCount(), CVeskSgShadowVolumeState::SIDE_PLANE_POOL_SIZE);
    EXPECT_GT(kState.GetSidePlaneCount(), CVeskSgShadowVolumeState::SIDE_PLANE_POOL_SIZE - 35);
    EXPECT_LE(kState.GetVertexCount(), CVeskSgShadowVolumeState::VERTEX_POOL_SIZE);
    EXPECT_GT(kState.GetVertexCount(), CVeskSgShadowVolumeState::VERTEX_POOL_SIZE - 70);
    ASSERT_GT(kState.GetCurrentCount(), 50u);
    for (unsigned int i = 0; i < kState.GetCurrentCount(); ++i) {
        EXPECT_LE(kState.GetCurrent(i)->m_pkPolygon->GetVertexCount(), 35);
    }
    EXPECT_GT(kVolume.GetMesh().GetVertexCount(), 4000);
    EXPECT_LE(kVolume.GetMesh().GetVertexCount(), 4095);
}

// A box with its top face left out: the walk meets edges without neighbours.
TEST(CVeskSgSilhouette, AnOpenShapeEndsTheSearchWithoutHanging) {
    SgPointer<SgTriShape> spBox = CVeskSgDynamicShadowVolume::MakeBoxShape({1, 1, 1}, {0, 0, 0});
    SgTriShapeData* pkData = spBox->GetTriShapeData();
    // The top is the ninth and tenth triangle; drop them by moving the last two into their place.
    unsigned short* pusList = pkData->GetTriList();
    std::copy(pusList + 30, pusList + 36, pusList + 24);
    pkData->SetTriangles(10, pusList);
    spBox->Update(0.0f);
    CVeskSgSilhouette kSilhouette(spBox);
    int iOpenEdges = 0;
    for (int t = 0; t < kSilhouette.GetTriangleCount(); ++t) {
        for (int k = 0; k < 3; ++k) iOpenEdges += kSilhouette.GetNeighbour(t, k) < 0;
    }
    EXPECT_EQ(iOpenEdges, 4);
    // Lit from the side, the loop runs over the open rim and is abandoned.
    const std::vector<const SgPoint3*>& kSide = kSilhouette.FindLoops({100, 30, 20});
    ASSERT_FALSE(kSide.empty());
    EXPECT_EQ(kSide.back(), nullptr);
    EXPECT_LE(kSide.size(), kSilhouette.GetLoopCapacity());
    // Lit from below, the bottom's loop is whole.
    const std::vector<const SgPoint3*>& kBelow = kSilhouette.FindLoops({0, 0, -100});
    EXPECT_EQ(kBelow.size(), 4u + 1u + 1u + 1u);
}

TEST(CVeskSgSilhouette, ClosestPointOnTriangleCoversEveryRegion) {
    // Triangle (0,0,0), (1,0,0), (0,1,0) against points around it at height 1.
    struct Case {
        SgPoint3 kPoint;
        float s, t;
    };
    const Case akCases[] = {
        {{0.2f, 0.3f, 1}, 0.2f, 0.3f},  // inside
        {{-1, -1, 1}, 0.0f, 0.0f},      // beyond the first corner
        {{0.5f, -1, 1}, 0.5f, 0.0f},    // below the first edge
        {{-1, 0.5f, 1}, 0.0f, 0.5f},    // left of the second edge
        {{2, -1, 1}, 1.0f, 0.0f},       // beyond the second corner
        {{-1, 2, 1}, 0.0f, 1.0f},       // beyond the third corner
        {{1, 1, 1}, 0.5f, 0.5f},        // beyond the hypotenuse
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(testing::Message() << kCase.kPoint.x << ", " << kCase.kPoint.y);
        float s = -1.0f;
        float t = -1.0f;
        CVeskSgDynamicShadowVolume::ClosestPointOnTriangle(SgPoint3(0, 0, 0) - kCase.kPoint, {1, 0, 0}, {0, 1, 0}, s, t);
        EXPECT_NEAR(s, kCase.s, 1e-5f);
        EXPECT_NEAR(t, kCase.t, 1e-5f);
    }
}

}  // namespace
