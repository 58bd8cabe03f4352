// Particle systems drawn as quads into pooled geometry: what the geometry holds for a camera, when
// nothing is drawn, how the type's pool hands geometry out and takes it back, and the visible
// range that freezes a system.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Libraries/SgSDK/render/SgCamera.h"
#include "game/effects/particles/CParticle.h"
#include "game/effects/particles/CParticleSystem.h"
#include "game/effects/particles/CParticleSystemType.h"
#include "game/effects/particles/CSgDirectedTriangles.h"
#include "game/effects/particles/SgParticleSystemNode.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"
#include "tests/game/effects/particles/ParticleTypeTest.h"

namespace {

constexpr float kHalfPi = 1.5707963f;

// Systems made by the type from node text at the origin, drawn for a camera 100 units down -y
// looking at the origin with +z up, into a recording renderer.
class ParticleRenderingTest : public ParticleTypeTest {
protected:
    void SetUp() override {
        ParticleTypeTest::SetUp();
        m_spCamera->SetRenderer(m_spRenderer);
        m_spCamera->SetFrustum(SgFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 1000.0f));
        PlaceCamera(SgPoint3(0, -100, 0));
    }
    void TearDown() override {
        m_spCamera = nullptr;
        ParticleTypeTest::TearDown();
    }
    void PlaceCamera(const SgPoint3& kAt) {
        m_spCamera->SetTranslate(kAt);
        m_spCamera->Update(SgAVObject::NO_CONTROLLER_TIME);
        ASSERT_TRUE(m_spCamera->LookAtWorldPoint(SgPoint3(0, 0, 0), SgPoint3(0, 0, 1)));
        m_spCamera->Update(SgAVObject::NO_CONTROLLER_TIME);
    }
    // The first system of the node's chain, in the level, with no particle of its own yet.
    CParticleSystem* Make(const std::string& kIni, const char* pcName = "Vent") {
        return MakeSystem(pcName, ("[General]\nType=ParticleSystem\n" + kIni).c_str());
    }
    static CParticle* Put(CParticleSystem* pkSystem, const SgPoint3& kAt, float fSize, const SgColorA& kColor = SgColorA(1, 1, 1, 1)) {
        CParticle* p = pkSystem->AddParticleForTests();
        p->m_kPosition = p->m_kTailPosition = kAt;
        p->m_fSize = fSize;
        p->m_afColor[0] = kColor.r;
        p->m_afColor[1] = kColor.g;
        p->m_afColor[2] = kColor.b;
        p->m_afColor[3] = kColor.a;
        return p;
    }
    // The draw request of the engine's culling; the number of tri-shapes the renderer drew.
    int Draw(CParticleSystem* pkSystem) {
        m_spRenderer->ClearLog();
        EXPECT_FALSE(pkSystem->IsInViewRange(pkSystem->GetNode(), m_spCamera));
        int iDraws = 0;
        for (const std::string& kLine : m_spRenderer->Log()) iDraws += kLine.rfind("RenderTriShape", 0) == 0 ? 1 : 0;
        return iDraws;
    }
    // One frame of the level (systems, then the type) and its render passes, which commit what
    // was seen.
    void Frame(float fStep) {
        m_fTime += fStep;
        const CVeskGameFrameInfo kInfo = FrameInfo(m_spLevel.Get(), m_fTime, fStep);
        m_spLevel->Update(kInfo);
        m_spLevel->Render(kInfo, 0);
        m_spLevel->Render(kInfo, 1);
    }
    static SgTriShapeDynamicData* Data(CParticleSystem* pkSystem) {
        return pkSystem->GetGeometryCount() > 0 ? pkSystem->GetGeometry(0)->GetDynamicData() : nullptr;
    }

    SgPointer<SgCamera> m_spCamera = new SgCamera;
    SgPointer<RecordingRenderer> m_spRenderer = new RecordingRenderer;
    float m_fTime = 0.0f;
};

void ExpectPoint(const SgPoint3& kActual, const SgPoint3& kExpected, const std::string& kWhat) {
    EXPECT_NEAR(kActual.x, kExpected.x, 1e-4f) << kWhat;
    EXPECT_NEAR(kActual.y, kExpected.y, 1e-4f) << kWhat;
    EXPECT_NEAR(kActual.z, kExpected.z, 1e-4f) << kWhat;
}

// The quad's half extents as the corners give them: R from corner 1 to 0, U from corner 0 to 2.
SgPoint3 HalfR(const SgPoint3* q) { return (q[0] - q[1]) * 0.5f; }
SgPoint3 HalfU(const SgPoint3* q) { return (q[2] - q[0]) * 0.5f; }

}  // namespace

TEST_F(ParticleRenderingTest, CameraFacingQuadsCarryTheParticleColoursAndTheDescribedUVs) {
    CParticleSystem* pkSystem = Make("[ParticleSystem]\nTopLeftUV=0.25,0.5\nBottomRightUV=0.75,1\n");
    ASSERT_NE(pkSystem, nullptr);
    EXPECT_EQ(pkSystem->GetGeometryCount(), 0);
    const SgColorA kRed(1, 0, 0, 0.5f);
    const SgColorA kGreen(0, 1, 0, 1);
    Put(pkSystem, SgPoint3(0, 0, 0), 2.0f, kRed);
    Put(pkSystem, SgPoint3(10, 0, 5), 1.0f, kGreen);
    const unsigned int uiActivePlanes = m_spCamera->GetActivePlaneCount();

    EXPECT_EQ(Draw(pkSystem), 1);
    EXPECT_EQ(m_spCamera->GetActivePlaneCount(), uiActivePlanes);
    ASSERT_EQ(pkSystem->GetGeometryCount(), 1);
    CSgDirectedTriangles* pkGeometry = pkSystem->GetGeometry(0);
    EXPECT_STREQ(pkGeometry->GetRuntimeType()->GetName(), "CSgDirectedTriangles");
    EXPECT_EQ(pkGeometry->GetParent(), nullptr);
    SgTriShapeDynamicData* pkData = pkGeometry->GetDynamicData();
    // Maximum 10: 60 vertices rounded to 64, a list of 21 triangles in vertex order.
    EXPECT_EQ(pkData->GetVertexCount(), 64);
    EXPECT_EQ(pkData->GetTriangleCount(), 21);
    for (unsigned short t = 0; t < 21; ++t) {
        unsigned short i0 = 0, i1 = 0, i2 = 0;
        pkData->GetTriangleIndices(t, i0, i1, i2);
        EXPECT_EQ(i0, 3 * t);
        EXPECT_EQ(i2, 3 * t + 2);
    }
    EXPECT_EQ(pkData->GetActiveVertexCount(), 12);
    EXPECT_EQ(pkData->GetActiveTriangleCount(), 4);

    // Right and up of the camera, scaled by the size: corners S-U+R, E-U-R, S+U+R, S+U+R, E-U-R, E+U-R.
    const SgPoint3 kRight = m_spCamera->GetWorldRightVector();
    const SgPoint3 kUp = m_spCamera->GetWorldUpVector();
    const float afSigns[6][2] = {{-1, 1}, {-1, -1}, {1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    const SgPoint2 akUV[6] = {SgPoint2(0.25f, 0.5f), SgPoint2(0.25f, 1), SgPoint2(0.75f, 0.5f),
                              SgPoint2(0.75f, 0.5f), SgPoint2(0.25f, 1), SgPoint2(0.75f, 1)};
    const SgPoint3 akAt[2] = {SgPoint3(0, 0, 0), SgPoint3(10, 0, 5)};
    const float afSize[2] = {2.0f, 1.0f};
    const SgColorA akColor[2] = {kRed, kGreen};
    for (int q = 0; q < 2; ++q) {
        for (int k = 0; k < 6; ++k) {
            const int i = q * 6 + k;
            const std::string kWhat = "quad " + std::to_string(q) + " corner " + std::to_string(k);
            ExpectPoint(pkData->GetVertices()[i], akAt[q] + kRight * (afSigns[k][0] * afSize[q]) + kUp * (afSigns[k][1] * afSize[q]), kWhat);
            EXPECT_EQ(pkData->GetColors()[i], akColor[q]) << kWhat;
            EXPECT_EQ(pkData->GetTextures()[i], akUV[k]) << kWhat;
        }
    }
    // The bound: the emitter and 10 beyond the farthest corner.
    const float fFarthest = (SgPoint3(11, 0, 6)).Length();
    EXPECT_NEAR(pkData->GetBound().m_fRadius, 10.0f + fFarthest, 1e-4f);
    EXPECT_EQ(pkGeometry->GetWorldBound().m_kCenter, SgPoint3(0, 0, 0));
    EXPECT_NEAR(pkSystem->GetBoundingRadius(), 10.0f + fFarthest, 1e-4f);
    EXPECT_EQ(m_pkType->GetDrawnQuadCount(), 2);
}

TEST_F(ParticleRenderingTest, StretchRotationAndFaceNormalShapeTheQuads) {
    const SgPoint3 kRight = m_spCamera->GetWorldRightVector();
    const SgPoint3 kUp = m_spCamera->GetWorldUpVector();
    {
        SCOPED_TRACE("stretched from the tail below");
        CParticleSystem* pkSystem = Make("[ParticleSystem]\nStretchTime=0.5\n", "Stretch");
        ASSERT_NE(pkSystem, nullptr);
        Put(pkSystem, SgPoint3(0, 0, 5), 1.0f)->m_kTailPosition = SgPoint3(0, 0, 3);
        Put(pkSystem, SgPoint3(0, 0, 3), 1.0f)->m_kTailPosition = SgPoint3(0, 0, 5);
        ASSERT_EQ(Draw(pkSystem), 1);
        const SgPoint3* v = Data(pkSystem)->GetVertices();
        for (int q = 0; q < 2; ++q) {
            float fTop = -1e9f;
            float fBottom = 1e9f;
            for (int k = 0; k < 6; ++k) {
                fTop = std::max(fTop, v[q * 6 + k].z);
                fBottom = std::min(fBottom, v[q * 6 + k].z);
            }
            // Either way round, from 5 + size down to 3 - size.
            EXPECT_NEAR(fTop, 6.0f, 1e-5f) << q;
            EXPECT_NEAR(fBottom, 2.0f, 1e-5f) << q;
        }
        // The particle above its tail starts its quad there.
        ExpectPoint(v[0], SgPoint3(0, 0, 6) - kRight, "corner 0");
        ExpectPoint(v[1], SgPoint3(0, 0, 2) - kRight, "corner 1");
    }
    {
        SCOPED_TRACE("turned by a right angle");
        CParticleSystem* pkSystem = Make("[ParticleSystem]\n", "Turn");
        ASSERT_NE(pkSystem, nullptr);
        Put(pkSystem, SgPoint3(0, 0, 0), 2.0f);
        Put(pkSystem, SgPoint3(0, 0, 0), 2.0f)->m_fAngle = kHalfPi;
        ASSERT_EQ(Draw(pkSystem), 1);
        const SgPoint3* v = Data(pkSystem)->GetVertices();
        ExpectPoint(HalfR(v), kUp * 2.0f, "unturned R");
        ExpectPoint(HalfU(v), kRight * 2.0f, "unturned U");
        // R and U swap places (one of them turned round).
        EXPECT_NEAR(std::fabs(HalfR(v + 6).Dot(kRight)), 2.0f, 1e-4f);
        EXPECT_NEAR(HalfR(v + 6).Dot(kUp), 0.0f, 1e-4f);
        EXPECT_NEAR(std::fabs(HalfU(v + 6).Dot(kUp)), 2.0f, 1e-4f);
        EXPECT_NEAR(HalfU(v + 6).Dot(kRight), 0.0f, 1e-4f);
    }
    {
        SCOPED_TRACE("a fixed face normal");
        CParticleSystem* pkSystem = Make("[ParticleSystem]\nFaceNormal=0,0,1\n", "Flat");
        ASSERT_NE(pkSystem, nullptr);
        Put(pkSystem, SgPoint3(0, 0, 0), 1.0f);
        // Behind the camera: a fixed face draws without the near test.
        Put(pkSystem, SgPoint3(0, -101, 0), 1.0f);
        ASSERT_EQ(Draw(pkSystem), 1);
        SgTriShapeDynamicData* pkData = Data(pkSystem);
        EXPECT_EQ(pkData->GetActiveVertexCount(), 12);
        // Basis columns N = z, T1 = x, T2 = y: flat on the ground, R along y and U along x.
        ExpectPoint(HalfR(pkData->GetVertices()), SgPoint3(0, 1, 0), "R");
        ExpectPoint(HalfU(pkData->GetVertices()), SgPoint3(1, 0, 0), "U");
        for (int k = 0; k < 12; ++k) EXPECT_EQ(pkData->GetVertices()[k].z, 0.0f) << k;
    }
}

TEST_F(ParticleRenderingTest, NearTheEmitterParticlesCloseToTheNearPlaneAreLeftOut) {
    CParticleSystem* pkSystem = Make("[ParticleSystem]\n");
    ASSERT_NE(pkSystem, nullptr);
    CParticle* pkNear = Put(pkSystem, SgPoint3(0, -3.5f, 0), 0.5f);
    Put(pkSystem, SgPoint3(0, -2.5f, 0), 0.5f);
    Put(pkSystem, SgPoint3(0, -2.0f, 0), 0.5f);
    Put(pkSystem, SgPoint3(0, 0, 0), 0.5f);
    // Far from the near plane every particle is drawn (and the bounding radius grows past 10).
    ASSERT_EQ(Draw(pkSystem), 1);
    EXPECT_EQ(Data(pkSystem)->GetActiveVertexCount(), 24);

    // The camera 5 in front of the emitter, its near plane at 1: the plane lies 4 from the
    // emitter, within twice the bounding radius. Particles 0.5 and 1.5 in front of it are out,
    // the one 2 in front is kept.
    PlaceCamera(SgPoint3(0, -5, 0));
    ASSERT_EQ(Draw(pkSystem), 1);
    const SgPoint3* v = Data(pkSystem)->GetVertices();
    EXPECT_EQ(Data(pkSystem)->GetActiveVertexCount(), 12);
    ExpectPoint((v[0] + v[5]) * 0.5f, SgPoint3(0, -2, 0), "first kept");
    ExpectPoint((v[6] + v[11]) * 0.5f, SgPoint3(0, 0, 0), "second kept");

    // With every particle that close nothing is drawn, and the planes are as they were.
    for (int i = 0; i < pkSystem->GetParticleCount(); ++i) pkSystem->GetParticle(i)->m_kPosition = pkNear->m_kPosition;
    const unsigned int uiActivePlanes = m_spCamera->GetActivePlaneCount();
    const unsigned int uiPlaneState = m_spCamera->GetPlaneState()[0];
    EXPECT_EQ(Draw(pkSystem), 0);
    EXPECT_EQ(m_spCamera->GetActivePlaneCount(), uiActivePlanes);
    EXPECT_EQ(m_spCamera->GetPlaneState()[0], uiPlaneState);
}

TEST_F(ParticleRenderingTest, NothingIsDrawnBelowTwoParticlesOrWhenTheSystemMayNotDraw) {
    struct Case {
        const char* m_pcWhat;
        const char* m_pcIni;
        int m_iParticles;
        std::function<void(CParticleSystem*)> m_fnSet;
    };
    const auto Nothing = [](CParticleSystem*) {};
    const std::vector<Case> kCases = {
        {"one particle", "[ParticleSystem]\n", 1, Nothing},
        {"disabled", "[ParticleSystem]\n", 2, [](CParticleSystem* s) { s->SetEnabled(false); }},
        {"drawing not allowed", "[ParticleSystem]\n", 2, [](CParticleSystem* s) { s->SetDrawingAllowed(false); }},
        {"camera detail under the minimum", "[ParticleSystem]\nMinCameraLODAdjust=0.6\n", 2,
         [this](CParticleSystem*) { m_spCamera->SetLODAdjust(0.5f); }},
        {"camera beyond the cull range", "[ParticleSystem]\nCullRangeMeters=5\n", 2, Nothing},
    };
    int iIndex = 0;
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        m_spCamera->SetLODAdjust(1.0f);
        CParticleSystem* pkSystem = Make(kCase.m_pcIni, ("Case" + std::to_string(iIndex++)).c_str());
        ASSERT_NE(pkSystem, nullptr);
        for (int i = 0; i < kCase.m_iParticles; ++i) Put(pkSystem, SgPoint3(static_cast<float>(i), 0, 0), 1.0f);
        kCase.m_fnSet(pkSystem);
        EXPECT_EQ(Draw(pkSystem), 0);
        EXPECT_EQ(pkSystem->GetGeometryCount(), 0);
        EXPECT_EQ(pkSystem->GetLastDrawTime(), -1.0f);
    }
    // The same camera draws a system that may, at the minimum detail exactly.
    m_spCamera->SetLODAdjust(0.6f);
    CParticleSystem* pkSystem = Make("[ParticleSystem]\nMinCameraLODAdjust=0.6\nCullRangeMeters=20\n", "Drawn");
    ASSERT_NE(pkSystem, nullptr);
    Put(pkSystem, SgPoint3(0, 0, 0), 1.0f);
    Put(pkSystem, SgPoint3(1, 0, 0), 1.0f);
    EXPECT_EQ(Draw(pkSystem), 1);
}

TEST_F(ParticleRenderingTest, TheTypeLendsGeometryByExactRoundedCountAndTakesItBackAfterAQuarterSecond) {
    // Free geometries of 48 and 80 vertices do not serve a maximum of 10 (64); a free 64 does.
    CSgDirectedTriangles* apkMade[3] = {m_pkType->GetGeometry(48), m_pkType->GetGeometry(80), m_pkType->GetGeometry(61)};
    EXPECT_EQ(apkMade[0]->GetVertexCount(), 48);
    EXPECT_EQ(apkMade[1]->GetVertexCount(), 80);
    EXPECT_EQ(apkMade[2]->GetVertexCount(), 64);
    EXPECT_EQ(m_pkType->GetLiveGeometryCount(), 3);
    // Given back 64 first: free in the order 64, 48, 80.
    for (int i : {2, 0, 1}) m_pkType->RecycleGeometry(apkMade[i]);
    EXPECT_EQ(m_pkType->GetFreeGeometryCount(), 0);
    Frame(0.02f);
    EXPECT_EQ(m_pkType->GetFreeGeometryCount(), 3);
    EXPECT_EQ(m_pkType->GetLiveGeometryCount(), 0);

    // Stopped, with two particles that outlive the test: the particles stay as they are.
    const char* pcLongLife = "[Particle]\nMinimumLifeTime=100\nMaximumLifeTime=100\n";
    CParticleSystem* pkSystem = Make(std::string("[ParticleSystem]\nMaximumNumber=10\n") + pcLongLife, "Ten");
    ASSERT_NE(pkSystem, nullptr);
    pkSystem->SetStopped(true);
    // A frame for the level to see the new system.
    Frame(0.02f);
    Put(pkSystem, SgPoint3(0, 0, 0), 1.0f);
    Put(pkSystem, SgPoint3(1, 0, 0), 1.0f);
    ASSERT_EQ(Draw(pkSystem), 1);
    EXPECT_EQ(pkSystem->GetGeometry(0), apkMade[2]);
    EXPECT_EQ(m_pkType->GetGeometryCount(), 3);
    // The last free one took the place of the one lent.
    ASSERT_EQ(m_pkType->GetFreeGeometryCount(), 2);
    EXPECT_EQ(m_pkType->GetFreeGeometry(0), apkMade[1]);
    EXPECT_EQ(m_pkType->GetFreeGeometry(1), apkMade[0]);

    // Drawn every frame, the system keeps it and nothing new is made.
    const SgPoint3* pkVertices = Data(pkSystem)->GetVertices();
    const int32_t iRecords = m_pkType->GetAllocatedParticleCount();
    for (int i = 0; i < 20; ++i) {
        Frame(0.05f);
        ASSERT_EQ(pkSystem->GetGeometryCount(), 1) << i;
        ASSERT_EQ(Draw(pkSystem), 1) << i;
    }
    EXPECT_EQ(pkSystem->GetGeometry(0), apkMade[2]);
    EXPECT_EQ(Data(pkSystem)->GetVertices(), pkVertices);
    EXPECT_EQ(m_pkType->GetGeometryCount(), 3);
    EXPECT_EQ(m_pkType->GetAllocatedParticleCount(), iRecords);

    // Not drawn for more than a quarter of a second: back to the type, free after its update.
    while (m_fTime - pkSystem->GetLastDrawTime() <= CParticleSystem::KEEP_GEOMETRY_TIME) Frame(0.05f);
    EXPECT_EQ(pkSystem->GetGeometryCount(), 0);
    EXPECT_EQ(m_pkType->GetFreeGeometryCount(), 3);
    EXPECT_EQ(m_pkType->GetLiveGeometryCount(), 0);

    // Another maximum of the same rounded count is served by it.
    CParticleSystem* pkNine = Make(std::string("[ParticleSystem]\nMaximumNumber=9\n") + pcLongLife, "Nine");
    ASSERT_NE(pkNine, nullptr);
    pkNine->SetStopped(true);
    Put(pkNine, SgPoint3(0, 0, 0), 1.0f);
    Put(pkNine, SgPoint3(1, 0, 0), 1.0f);
    ASSERT_EQ(Draw(pkNine), 1);
    EXPECT_EQ(pkNine->GetGeometry(0), apkMade[2]);
    EXPECT_EQ(m_pkType->GetGeometryCount(), 3);

    // Switching off gives it back at once.
    pkNine->SetEnabled(false);
    EXPECT_EQ(pkNine->GetGeometryCount(), 0);
    Frame(0.02f);
    EXPECT_EQ(m_pkType->GetFreeGeometryCount(), 3);
}

TEST_F(ParticleRenderingTest, ACameraBeyondTheVisibleRangeFreezesTheSystemUntilItComesBack) {
    // 10 metres: 100 units beyond the node's bound.
    CParticleSystem* pkSystem = Make("[ParticleSystem]\nMaxVisibleRangeMeters=10\n[Particle]\nMinimumSpeed=10\nMaximumSpeed=10\n");
    ASSERT_NE(pkSystem, nullptr);
    for (int i = 0; i < 40 && pkSystem->GetParticleCount() < 2; ++i) Frame(0.1f);
    ASSERT_GE(pkSystem->GetParticleCount(), 2);
    ASSERT_TRUE(pkSystem->IsInRange());
    EXPECT_EQ(Draw(pkSystem), 1);

    const float fRadius = pkSystem->GetNode()->GetWorldBound().m_fRadius;
    PlaceCamera(SgPoint3(0, -(fRadius + 101.0f), 0));
    EXPECT_EQ(Draw(pkSystem), 0);
    EXPECT_FALSE(pkSystem->IsInRange());
    const float fTime = pkSystem->GetTime();
    const SgPoint3 kFirst = pkSystem->GetParticle(0)->m_kPosition;
    const int iBorn = pkSystem->GetBornCount();
    for (int i = 0; i < 10; ++i) Frame(0.1f);
    EXPECT_EQ(pkSystem->GetTime(), fTime);
    EXPECT_EQ(pkSystem->GetParticle(0)->m_kPosition, kFirst);
    EXPECT_EQ(pkSystem->GetBornCount(), iBorn);

    // The first request back inside only lets the system run on.
    PlaceCamera(SgPoint3(0, -(fRadius + 99.0f), 0));
    EXPECT_EQ(Draw(pkSystem), 0);
    EXPECT_TRUE(pkSystem->IsInRange());
    Frame(0.1f);
    EXPECT_GT(pkSystem->GetTime(), fTime);
    EXPECT_EQ(Draw(pkSystem), 1);
}

TEST(CSgDirectedTriangles, CountsRoundUpToSixteenWithinSixteenBits) {
    const int aiCases[][2] = {{0, 0}, {1, 16}, {60, 64}, {64, 64}, {65, 80}, {10920 * 6, 65520}, {70000, 65520}};
    for (const auto& aiCase : aiCases) EXPECT_EQ(CSgDirectedTriangles::RoundedVertexCount(aiCase[0]), aiCase[1]) << aiCase[0];
    SgPointer<CSgDirectedTriangles> spLargest = new CSgDirectedTriangles(10920 * 6);
    EXPECT_EQ(spLargest->GetVertexCount(), 65520);
    EXPECT_EQ(spLargest->GetQuadCapacity(), 10920);
    spLargest->SetActiveQuads(20000);
    EXPECT_EQ(spLargest->GetDynamicData()->GetActiveVertexCount(), 65520);
    EXPECT_EQ(spLargest->GetTriShapeData()->GetTriList()[65519], 65519);
}
