// The trail following a node of its own: when rings are placed and shown, how the strips run
// through the ring buffer, where a ring's vertices stand, how the rings fade, the move under the
// scene root, the mended counts, and the band it draws on Mesa.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "Libraries/SgSDK/render/SgZBufferProperty.h"
#include "game/effects/CEffectTrail.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "tests/Libraries/SgSDK/dx7/DX7BackBufferPixel.h"
#include "tests/game/effects/EffectTestSupport.h"
#include "tests/game/objects/GameObjectTestKinds.h"
#include "tests/game/shadows/OffscreenGL.h"

namespace {

// A trail node and its target ("Ball") under a root; the trail is stepped without a level unless
// the test gives one.
class TrailTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_spRoot = MakeNode("root");
        m_spBall = MakeNode("ball", "[Effect]\r\nEffectName=Ball\r\n");
        m_spRoot->AttachChild(m_spBall);
    }

    CEffectTrail* Make(const std::string& kTrail, const char* pcTarget = "..\\Ball") {
        const std::string kText = std::string("[Effect]\r\nTargetName=") + pcTarget + "\r\n[TRAIL]\r\n" + kTrail;
        m_spNode = MakeNode("trail", kText.c_str());
        m_spRoot->AttachChild(m_spNode);
        m_spRoot->Update(0.0f, true);
        return m_kMaker.Make(m_spNode);
    }
    void MoveBall(const SgPoint3& kTo) {
        m_spBall->SetTranslate(kTo);
        m_spBall->Update(0.0f, false);
    }
    void Step(CEffectTrail* pkTrail, float fStep) {
        CVeskGameFrameInfo kInfo;
        kInfo.m_fTime = m_fTime += fStep;
        kInfo.m_fFrameStep = fStep;
        kInfo.m_pkLevel = m_pkLevel;
        pkTrail->Update(kInfo);
    }
    const SgTriStripsData* Tube(const CEffectTrail* pkTrail) const { return pkTrail->GetTube()->GetTriStripsData(); }

    EffectMaker<CEffectTrailType, CEffectTrail> m_kMaker;
    SgPointer<SgNode> m_spRoot;
    SgPointer<SgNode> m_spBall;
    SgPointer<SgNode> m_spNode;
    CVeskGameLevel* m_pkLevel = nullptr;
    float m_fTime = 0.0f;
};

TEST_F(TrailTest, AtTwentyFiveFramesASecondEachFrameAddsARingAndTheThirdShowsTheTube) {
    CEffectTrail* pkTrail = Make("NrRings=8\r\nNrSides=4\r\nInterval=0.04\r\n");
    ASSERT_NE(pkTrail, nullptr);
    EXPECT_TRUE(pkTrail->IsActive());
    EXPECT_EQ(pkTrail->GetTube(), nullptr);
    for (int i = 1; i <= 10; ++i) {
        MoveBall(SgPoint3(10.0f * static_cast<float>(i), 0.0f, 0.0f));
        Step(pkTrail, 0.04f);
        ASSERT_NE(pkTrail->GetTube(), nullptr);
        EXPECT_EQ(pkTrail->GetRingsInUse(), std::min(i, 8)) << i;
        EXPECT_EQ(pkTrail->GetTube()->GetAppCulled(), i < 3) << i;
    }
    EXPECT_EQ(pkTrail->GetTube()->GetParent(), m_spNode.Get());
    const SgTriStripsData* pkData = Tube(pkTrail);
    EXPECT_EQ(pkData->GetVertexCount(), 8 * 5);
    EXPECT_EQ(pkData->GetTriangleCount(), 2 * 8 * 4);
    // The vertex-colour look, blended, neither testing nor writing depth.
    const SgTriStrips* pkTube = pkTrail->GetTube();
    ASSERT_NE(pkTube->GetProperty(SgProperty::VERTEX_COLOR), nullptr);
    const auto* pkAlpha = static_cast<const SgAlphaProperty*>(pkTube->GetProperty(SgProperty::ALPHA));
    ASSERT_NE(pkAlpha, nullptr);
    EXPECT_TRUE(pkAlpha->GetAlphaBlending());
    EXPECT_EQ(pkAlpha->GetSrcBlendMode(), SgAlphaProperty::ALPHA_SRCALPHA);
    EXPECT_EQ(pkAlpha->GetDestBlendMode(), SgAlphaProperty::ALPHA_INVSRCALPHA);
    const auto* pkZ = static_cast<const SgZBufferProperty*>(pkTube->GetProperty(SgProperty::ZBUFFER));
    ASSERT_NE(pkZ, nullptr);
    EXPECT_FALSE(pkZ->GetZBufferTest());
    EXPECT_FALSE(pkZ->GetZBufferWrite());
    // A longer interval places rings less often.
    CEffectTrail* pkSlow = Make("NrRings=8\r\nNrSides=4\r\nInterval=0.1\r\n");
    for (int i = 0; i < 10; ++i) Step(pkSlow, 0.04f);
    EXPECT_EQ(pkSlow->GetRingsInUse(), 4);
}

TEST_F(TrailTest, OnceTheBufferIsFullTheNewestRingOverwritesTheOldestAndTheStripsSpanThemAll) {
    CEffectTrail* pkTrail = Make("NrRings=4\r\nNrSides=3\r\nInterval=0.04\r\n");
    for (int i = 1; i <= 6; ++i) {
        MoveBall(SgPoint3(5.0f * static_cast<float>(i), 0.0f, 0.0f));
        Step(pkTrail, 0.04f);
    }
    // Six rings in four slots: the newest in slot 1, then 0, 3 and 2; side i of slot s pairs the
    // vertices 4 s + i + 1 and 4 s + i.
    EXPECT_EQ(pkTrail->GetRingsInUse(), 4);
    EXPECT_EQ(pkTrail->GetNextRingSlot(), 2);
    const SgTriStripsData* pkData = Tube(pkTrail);
    ASSERT_EQ(pkData->GetStripCount(), 3);
    const std::vector<std::vector<unsigned short>> kStrips = {
        {5, 4, 1, 0, 13, 12, 9, 8}, {6, 5, 2, 1, 14, 13, 10, 9}, {7, 6, 3, 2, 15, 14, 11, 10}};
    const unsigned short* pusList = pkData->GetStripLists();
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(pkData->GetStripLengths()[i], 8);
        EXPECT_EQ(std::vector<unsigned short>(pusList + 8 * i, pusList + 8 * i + 8), kStrips[i]) << i;
    }
    EXPECT_EQ(pkData->GetStripListLength(), 24u);
    ExpectNear(pkTrail->GetRingCentres()[1], SgPoint3(30.0f, 0.0f, 0.0f));
    ExpectNear(pkTrail->GetRingCentres()[2], SgPoint3(15.0f, 0.0f, 0.0f));
    // The bound holds every ring in use.
    const SgBound& kBound = pkData->GetBound();
    EXPECT_LE((SgPoint3(15.0f, 0.0f, 0.0f) - kBound.m_kCenter).Length(), kBound.m_fRadius + 1e-3f);
    EXPECT_LE((SgPoint3(30.0f, 0.0f, 0.0f) - kBound.m_kCenter).Length(), kBound.m_fRadius + 1e-3f);
}

TEST_F(TrailTest, RingsStandAcrossTheDirectionOfTravelAndAStandingTargetGivesALineAlongUp) {
    CEffectTrail* pkTrail = Make("NrRings=8\r\nNrSides=4\r\nRadius=2\r\nInterval=0.04\r\n");
    MoveBall(SgPoint3(10.0f, 0.0f, 0.0f));
    Step(pkTrail, 0.04f);
    // The first ring has no direction: its vertices lie on the up vector through the centre,
    // at 2 sin of their angle.
    const SgPoint3* pkVertices = Tube(pkTrail)->GetVertices();
    const float afUp[5] = {0.0f, 2.0f, 0.0f, -2.0f, 0.0f};
    for (int j = 0; j < 5; ++j) ExpectNear(pkVertices[j], SgPoint3(10.0f, afUp[j], 0.0f));
    // Moving along +x: the direction back is -x, up stays +y and the side is -x cross +y = -z.
    MoveBall(SgPoint3(20.0f, 0.0f, 0.0f));
    Step(pkTrail, 0.04f);
    ExpectNear(pkTrail->GetUpVector(), SgPoint3(0.0f, 1.0f, 0.0f));
    const SgPoint3 kMoving[5] = {SgPoint3(20, 0, -2), SgPoint3(20, 2, 0), SgPoint3(20, 0, 2), SgPoint3(20, -2, 0), SgPoint3(20, 0, -2)};
    for (int j = 0; j < 5; ++j) ExpectNear(Tube(pkTrail)->GetVertices()[5 + j], kMoving[j]);
    // Texture coordinates: j / (sides + 1) across, the slot along; colours white.
    EXPECT_EQ(Tube(pkTrail)->GetTextures()[5 + 2], SgPoint2(0.4f, 1.0f));
    EXPECT_EQ(Tube(pkTrail)->GetColors()[5], SgColorA(1.0f, 1.0f, 1.0f, 1.0f));
    // Standing still again: no direction, up kept, the ring a line along it.
    Step(pkTrail, 0.04f);
    ExpectNear(pkTrail->GetUpVector(), SgPoint3(0.0f, 1.0f, 0.0f));
    for (int j = 0; j < 5; ++j) ExpectNear(Tube(pkTrail)->GetVertices()[10 + j], SgPoint3(20.0f, afUp[j], 0.0f));
}

TEST_F(TrailTest, AFadeSpeedOfOneHalfHalvesARingsRadiusInAboutOnePointFourSeconds) {
    // One ring only (the interval outlasts the test), stepped by hundredths.
    CEffectTrail* pkTrail = Make("NrRings=4\r\nNrSides=4\r\nRadius=50\r\nInterval=100\r\nFadeSpeed=0.5\r\n");
    MoveBall(SgPoint3(3.0f, 4.0f, 5.0f));
    Step(pkTrail, 0.01f);
    const SgPoint3 kCentre(3.0f, 4.0f, 5.0f);
    float fHalved = -1.0f;
    for (int i = 1; i <= 300 && fHalved < 0.0f; ++i) {
        Step(pkTrail, 0.01f);
        if ((Tube(pkTrail)->GetVertices()[1] - kCentre).Length() <= 25.0f) fHalved = 0.01f * static_cast<float>(i);
    }
    EXPECT_NEAR(fHalved, 1.386f, 0.07f);
    // The texture coordinate along the tube fell by the same 0.5 a second.
    EXPECT_NEAR(Tube(pkTrail)->GetTextures()[1].y, -0.5f * fHalved, 1e-3f);
    ExpectNear(pkTrail->GetRingCentres()[0], kCentre);
}

TEST_F(TrailTest, InALevelTheTrailMovesUnderTheSceneRootWithNoTransformOfItsOwn) {
    CVeskRCPtr<CVeskGameLevel> spLevel = new CVeskGameLevel(false, nullptr);
    SetSceneRoot(*spLevel, m_spRoot);
    m_pkLevel = spLevel.Get();
    SgPointer<SgNode> spHolder = MakeNode("holder");
    spHolder->SetTranslate(SgPoint3(100.0f, 0.0f, 0.0f));
    spHolder->SetScale(2.0f);
    m_spRoot->AttachChild(spHolder);
    CEffectTrail* pkTrail = Make("NrRings=4\r\nNrSides=4\r\n", "...\\Ball");
    spHolder->AttachChild(m_spNode);
    m_spNode->SetTranslate(SgPoint3(1.0f, 2.0f, 3.0f));
    m_spRoot->Update(0.0f, true);
    ASSERT_NE(pkTrail->GetTarget(), nullptr);
    MoveBall(SgPoint3(7.0f, 0.0f, 0.0f));
    Step(pkTrail, 0.04f);
    EXPECT_EQ(m_spNode->GetParent(), m_spRoot.Get());
    EXPECT_EQ(m_spNode->GetTranslate(), SgPoint3::ZERO);
    EXPECT_EQ(m_spNode->GetRotate(), SgMatrix3::IDENTITY);
    EXPECT_EQ(m_spNode->GetScale(), 1.0f);
    ExpectNear(m_spNode->GetWorldTranslate(), SgPoint3::ZERO);
    ExpectNear(pkTrail->GetRingCentres()[0], SgPoint3(7.0f, 0.0f, 0.0f));
    m_pkLevel = nullptr;
}

TEST_F(TrailTest, BadCountsAMissingTargetOrMaterialLeaveItIdleOrPlainAndAreLogged) {
    struct Case {
        const char* pcTrail;
        const char* pcTarget;
        const char* pcLogged;  // null: nothing logged
        bool bTube;
        int iRings;
        int iSides;
    };
    for (const Case& kCase : {Case{"NrRings=0\r\nNrSides=8\r\n", "..\\Ball", "NrRings 0", false, 0, 8},
                              Case{"NrRings=8\r\nNrSides=-1\r\n", "..\\Ball", "NrSides -1", false, 8, -1},
                              Case{"NrRings=100\r\nNrSides=1000\r\n", "..\\Ball", "capped", true, 32, 1000},
                              Case{"NrRings=2\r\nNrSides=100000\r\n", "..\\Ball", "capped", true, 1, 32767},
                              Case{"NrRings=4\r\nNrSides=4\r\n", "..\\Nobody", "Nobody", false, 4, 4},
                              Case{"NrRings=4\r\nNrSides=4\r\nCloneMaterialFrom=..\\Paint\r\n", "..\\Ball", "Paint", true, 4, 4}}) {
        SCOPED_TRACE(kCase.pcTrail);
        CEffectTrail* pkTrail = nullptr;
        const std::string kLog = ErrorLogOf([&] { pkTrail = Make(kCase.pcTrail, kCase.pcTarget); });
        ASSERT_NE(pkTrail, nullptr);
        EXPECT_NE(kLog.find(kCase.pcLogged), std::string::npos) << kLog;
        EXPECT_NE(kLog.find("trail"), std::string::npos) << kLog;
        EXPECT_EQ(pkTrail->GetNrRings(), kCase.iRings);
        EXPECT_EQ(pkTrail->GetNrSides(), kCase.iSides);
        for (int i = 0; i < 5; ++i) Step(pkTrail, 0.04f);
        EXPECT_EQ(pkTrail->GetTube() != nullptr, kCase.bTube);
        if (pkTrail->GetTube()) {
            EXPECT_LE(2LL * pkTrail->GetNrRings() * pkTrail->GetNrSides(), 65535);
            EXPECT_NE(pkTrail->GetTube()->GetProperty(SgProperty::VERTEX_COLOR), nullptr);
        }
        m_spRoot->DetachChild(m_spNode);
    }
}

TEST_F(TrailTest, AMaterialNodeLendsItsChildrensProperties) {
    SgPointer<SgNode> spLook = MakeNode("look");
    SgPointer<SgVertexColorProperty> spColours = new SgVertexColorProperty;
    spLook->AttachProperty(spColours);
    m_spRoot->AttachChild(MakeNode("paint", "[Effect]\r\nEffectName=Paint\r\n", {spLook}));
    CEffectTrail* pkTrail = Make("NrRings=4\r\nNrSides=4\r\nCloneMaterialFrom=..\\Paint\r\n");
    ASSERT_NE(pkTrail->GetMaterial(), nullptr);
    Step(pkTrail, 0.04f);
    EXPECT_EQ(pkTrail->GetTube()->GetProperty(SgProperty::VERTEX_COLOR), spColours.Get());
    EXPECT_EQ(pkTrail->GetTube()->GetProperty(SgProperty::ALPHA), nullptr);
}

// On Mesa: a target moving along x under a camera looking down leaves a white band behind it once
// three rings stand.
TEST(TrailPixels, ATubeColoursABandAfterThreeRings) {
    OffscreenGL kGL;
    ASSERT_NE(kGL.Start(), nullptr) << SgDX7Renderer::GetLastErrorText();
    {
        SgPointer<SgNode> spScene = MakeNode("scene");
        SgPointer<SgNode> spBall = MakeNode("ball", "[Effect]\r\nEffectName=Ball\r\n");
        SgPointer<SgNode> spTrail = MakeNode("trail", "[Effect]\r\nTargetName=..\\Ball\r\n"
                                                       "[TRAIL]\r\nNrRings=16\r\nNrSides=8\r\nRadius=3\r\nInterval=0.04\r\nFadeSpeed=0\r\n");
        spScene->AttachChild(spBall);
        spScene->AttachChild(spTrail);
        spScene->Update(0.0f, true);
        EffectMaker<CEffectTrailType, CEffectTrail> kMaker;
        CEffectTrail* pkTrail = kMaker.Make(spTrail);
        ASSERT_NE(pkTrail, nullptr);
        CVeskGameFrameInfo kInfo;
        kInfo.m_fFrameStep = 0.04f;
        const auto StepTo = [&](float fX) {
            spBall->SetTranslate(SgPoint3(fX, 0.0f, 0.0f));
            spBall->Update(0.0f, false);
            kInfo.m_fTime += kInfo.m_fFrameStep;
            pkTrail->Update(kInfo);
        };
        StepTo(-15.0f);
        StepTo(0.0f);
        ASSERT_TRUE(kGL.RenderFromAbove(spScene, 40.0f, 100.0f));
        EXPECT_TRUE(PixelNear(kGL.Pixel(32, 32), 0x0000FF)) << std::hex << kGL.Pixel(32, 32);
        StepTo(15.0f);
        ASSERT_TRUE(kGL.RenderFromAbove(spScene, 40.0f, 100.0f));
        // x from -15 to 15 is columns 8 to 56; the band is 6 units (about 10 rows) high.
        int iWhite = 0;
        for (int x = 12; x <= 52; ++x)
            if (PixelNear(kGL.Pixel(x, 32), 0xFFFFFF)) ++iWhite;
        EXPECT_GE(iWhite, 38);
        EXPECT_TRUE(PixelNear(kGL.Pixel(32, 30), 0xFFFFFF)) << std::hex << kGL.Pixel(32, 30);
        EXPECT_TRUE(PixelNear(kGL.Pixel(32, 16), 0x0000FF)) << std::hex << kGL.Pixel(32, 16);
        EXPECT_TRUE(PixelNear(kGL.Pixel(60, 32), 0x0000FF)) << std::hex << kGL.Pixel(60, 32);
    }
    kGL.Stop();
}

}  // namespace
