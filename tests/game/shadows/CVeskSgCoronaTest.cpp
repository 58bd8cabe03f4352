// Light coronas: which cameras claim records, the visibility tests and fades of the records, the
// influence of angle and distance, the quad, and the fade through the level's camera pass.
#include <gtest/gtest.h>

#include <cmath>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskRandom.h"
#include "game/objects/CVeskGameObjectsState.h"
#include "game/shadows/CVeskSgCorona.h"
#include "game/shadows/CVeskSgCoronaVisibility.h"
#include "game/shadows/CVeskSgEffectsState.h"
#include "game/shadows/CVeskSgShadowRenderer.h"
#include "tests/Libraries/vesksupport2/IniDiskTest.h"
#include "tests/game/objects/GameObjectTestKinds.h"

namespace {

// Single-precision pi, close enough for the 1e-5 tolerances on the expected angles and rotations
// below.
constexpr float kPi = 3.14159265f;

// A camera at the point looking at the target, with a frustum deep enough for the tests.
SgPointer<SgCamera> CameraAt(const SgPoint3& kPosition, const SgPoint3& kTarget) {
    SgPointer<SgCamera> spCamera = new SgCamera;
    // Near plane 1 and far plane 1000. The depth test below expects a lamp 100 units ahead at (100
    // - 1) / 999, and a corona straight ahead projects to the screen's middle, 0.5 on each axis.
    spCamera->SetFrustum(SgFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 1000.0f));
    spCamera->SgAVObject::SetTranslate(kPosition);
    // The camera is updated once after it is placed and again after it is turned, so its world
    // transform carries both before any cull uses it.
    spCamera->Update(0.0f, true);
    spCamera->LookAtWorldPoint(kTarget, SgPoint3(0.0f, 0.0f, 1.0f));
    spCamera->Update(0.0f, true);
    return spCamera;
}

void SetOptions(bool bRayCastAllowed, float fPercentage) {
    CVeskSgEffectsState& kState = CVeskSgEffectsState::Get();
    // Marks the options as read, so the two values set here are the ones the passes see.
    kState.m_iCoronaOptionsRead = 1;
    kState.m_bCoronaRayCastAllowed = bRayCastAllowed;
    kState.m_fCoronaVisibilityPercentage = fPercentage;
}

class CoronaTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_spRoot = new SgNode;
        // The root holds the corona and the fixture keeps only a raw pointer, so detaching it from
        // the root or dropping the root destroys it.
        m_pkCorona = new CVeskSgCorona(m_spRoot, nullptr, m_pkRenderer);
        // The corona sits 100 units along x and the camera at the origin looks straight at it; the
        // default-polynomial test relies on this distance.
        m_pkCorona->SetTranslate(SgPoint3(100.0f, 0.0f, 0.0f));
        m_spCamera = CameraAt(SgPoint3(0.0f, 0.0f, 0.0f), SgPoint3(100.0f, 0.0f, 0.0f));
    }
    void TearDown() override {
        // The coronas go before the renderer whose records they hold.
        m_spRoot = nullptr;
        delete m_pkRenderer;
    }
    // One camera pass as the visibility manager runs it: the scene culled, then the coronas.
    void Pass(SgCamera* pkCamera, float fDt = 0.02f) {
        // Culling is where a camera that sees the corona claims one of its records. UpdateCoronas
        // then moves the fades on by fDt, and each pass raises the renderer's frame count by one.
        // With the default 0.02 s and a fade-in rate of 10, one pass moves the fade by 0.2.
        m_spRoot->Cull(pkCamera);
        m_pkRenderer->UpdateCoronas(fDt, pkCamera);
        m_pkRenderer->DrawCoronas(pkCamera);
        m_pkRenderer->NextFrame();
        m_pkRenderer->EndFrame();
    }
    // The corona's i-th record slot, null while no camera holds it.
    CVeskSgCoronaVisibility* Record(int i = 0) const { return m_pkCorona->GetRecord(i); }

    // Deleted in TearDown after the root, since the coronas' records live in it.
    CVeskSgShadowRenderer* m_pkRenderer = new CVeskSgShadowRenderer(nullptr, nullptr);
    SgPointer<SgNode> m_spRoot;
    CVeskSgCorona* m_pkCorona = nullptr;
    SgPointer<SgCamera> m_spCamera;
};

}  // namespace

TEST_F(CoronaTest, ACameraThatSeesTheCoronaClaimsARecordThatFadesInAndIsDrawnAsAQuad) {
    m_pkCorona->m_fFadeInRate = 10.0f;
    Pass(m_spCamera);
    ASSERT_NE(Record(), nullptr);
    // The first claim takes the renderer's first record.
    EXPECT_EQ(Record(), m_pkRenderer->GetCoronaRecord(0));
    EXPECT_EQ(Record()->GetViewCamera(), m_spCamera.Get());
    EXPECT_EQ(Record()->m_iState, CVeskSgCoronaVisibility::STATE_FADING_IN);
    // A rate of 10 per second over the 0.02 s pass gives 0.2.
    EXPECT_FLOAT_EQ(Record()->m_fFade, 0.2f);
    EXPECT_EQ(m_pkRenderer->GetFrame(), 1u);

    // The quad is centred on the lamp's projection, the screen's middle.
    const SgPoint3* pkCorners = Record()->GetQuad()->GetVertices();
    // Quad corners are in screen fractions: corners 0 and 2 average to 0.5 in x, and corners 1 and
    // 3 average to 0.5 in y, the middle.
    EXPECT_NEAR((pkCorners[0].x + pkCorners[2].x) * 0.5f, 0.5f, 1e-5f);
    EXPECT_NEAR((pkCorners[1].y + pkCorners[3].y) * 0.5f, 0.5f, 1e-5f);
    // The alpha is the fade times the opacity, which is 0.8 at distance 100 with the default
    // polynomials.
    EXPECT_FLOAT_EQ(Record()->GetQuad()->GetColors()[0].a, 0.2f * 0.8f);
}

TEST_F(CoronaTest, ALampBehindTheCameraIsNotStampedAndItsRecordGoesWithoutAFadeOut) {
    Pass(m_spCamera);
    CVeskSgCoronaVisibility* pkRecord = Record();
    ASSERT_NE(pkRecord, nullptr);

    // Moved 100 units behind the camera at the origin, opposite the way it looks.
    m_pkCorona->SetTranslate(SgPoint3(-100.0f, 0.0f, 0.0f));
    // Even when culling lets it through, the lamp behind the camera's plane claims nothing.
    m_pkCorona->OnVisible(m_spCamera);
    Pass(m_spCamera);
    // The record is released at once, with state free and fade 0 rather than fading out, and it is
    // unlinked from both camera and corona.
    EXPECT_EQ(pkRecord->m_iState, CVeskSgCoronaVisibility::STATE_FREE);
    EXPECT_EQ(pkRecord->m_fFade, 0.0f);
    EXPECT_EQ(pkRecord->GetViewCamera(), nullptr);
    EXPECT_EQ(pkRecord->GetCorona(), nullptr);
    EXPECT_EQ(Record(), nullptr);
}

TEST_F(CoronaTest, AFadeOfAThousandPerSecondJumpsToTwentyAndOutAgainInOnePass) {
    SetOptions(false, 0.0f);
    Pass(m_spCamera);
    // With the default rate of 1000 per second, per the test's name, 0.02 s gives 20, far past 1,
    // and the record counts as shown.
    EXPECT_FLOAT_EQ(Record()->m_fFade, 20.0f);
    EXPECT_EQ(Record()->m_iState, CVeskSgCoronaVisibility::STATE_SHOWN);
    // The drawn alpha is 20 x 0.8, clamped.
    EXPECT_EQ(Record()->GetQuad()->GetColors()[0].a, 1.0f);

    CVeskSgCoronaVisibility* pkRecord = Record();
    // With the probe off and the percentage at 0 the ray-cast test fails. A fade-out of 1000 per
    // second takes 20 to 0 in this one pass, which frees the record.
    m_pkCorona->SetVisibilityTest(CVeskSgCorona::TEST_RAYCAST);
    Pass(m_spCamera);
    EXPECT_FALSE(pkRecord->m_bVisible);
    EXPECT_EQ(pkRecord->m_iState, CVeskSgCoronaVisibility::STATE_FREE);
    EXPECT_EQ(Record(), nullptr);
}

TEST_F(CoronaTest, WithoutTheProbeTheVisibilityPercentageDecidesEachPassFromTheSeededGenerator) {
    m_pkCorona->SetVisibilityTest(CVeskSgCorona::TEST_RAYCAST);
    m_pkCorona->m_fFadeInRate = 1.0f;
    m_pkCorona->m_fFadeOutRate = 1.0f;
    for (float fPercentage : {0.0f, 50.0f, 100.0f}) {
        SCOPED_TRACE(fPercentage);
        SetOptions(false, fPercentage);
        // Both generators are seeded alike, so kExpected replays the shared generator's draws, one
        // per pass.
        CVeskRandom::Shared().Seed(7);
        CVeskRandom kExpected(7);
        int iVisible = 0;
        for (int i = 0; i < 40; ++i) {
            Pass(m_spCamera);
            // A released record is claimed again by the next cull: each pass draws once.
            const bool bVisible = m_pkRenderer->GetCoronaRecord(0)->m_bVisible;
            iVisible += bVisible ? 1 : 0;
            if (fPercentage == 50.0f) {
                // A draw passes when its value mod 10000, scaled to 0 to 99.99, is below the
                // percentage. For example, a draw of 123456 gives 34.56, which is visible at 50.
                EXPECT_EQ(bVisible, static_cast<float>(kExpected.Next() % 10000) * 0.01f < 50.0f) << i;
            }
        }
        if (fPercentage == 0.0f) {
            EXPECT_EQ(iVisible, 0);
        } else if (fPercentage == 50.0f) {
            // About 20 of the 40 passes are expected to be visible; the bounds leave room for the
            // seeded sequence.
            EXPECT_TRUE(iVisible > 10 && iVisible < 30) << iVisible;
        } else {
            EXPECT_EQ(iVisible, 40);
        }
    }
}

TEST_F(CoronaTest, ADepthTestedCoronaAlwaysPassesAndItsQuadLiesAtTheLampsDepth) {
    SetOptions(false, 0.0f);
    m_pkCorona->SetVisibilityTest(CVeskSgCorona::TEST_ZBUFFER);
    m_pkCorona->m_fFadeInRate = 10.0f;
    Pass(m_spCamera);
    Pass(m_spCamera);
    EXPECT_TRUE(Record()->m_bVisible);
    // Two passes at rate 10 give 0.4.
    EXPECT_FLOAT_EQ(Record()->m_fFade, 0.4f);
    // 99 / 999, about 0.0991, is the lamp's distance of 100 placed between the near plane 1 and
    // the far plane 1000.
    EXPECT_NEAR(Record()->GetQuad()->GetVertices()[0].z, (100.0f - 1.0f) / 999.0f, 1e-5f);

    // Always-visible coronas lie in front of everything while the probe is allowed.
    SetOptions(true, 100.0f);
    m_pkCorona->SetVisibilityTest(CVeskSgCorona::TEST_ALWAYS);
    Pass(m_spCamera);
    EXPECT_EQ(Record()->GetQuad()->GetVertices()[0].z, 0.0f);
}

TEST_F(CoronaTest, DefaultPolynomialsAtDistanceHundredGiveSizeOpacityAndRotation) {
    Pass(m_spCamera);
    // Size, opacity and rotation come from the corona's default polynomials evaluated at distance
    // 100.
    EXPECT_FLOAT_EQ(Record()->m_fSize, 0.09f);
    EXPECT_FLOAT_EQ(Record()->m_fOpacity, 0.8f);
    EXPECT_NEAR(Record()->m_fRotation, kPi / 4.0f + 0.5f, 1e-5f);
    // The minimums hold the values up.
    m_pkCorona->m_fMinSize = 0.2f;
    m_pkCorona->m_fMinOpacity = 0.9f;
    // ComputeInfluence recomputes the record's values directly, without a pass, and the minimums
    // raise any result below them.
    Record()->ComputeInfluence();
    EXPECT_FLOAT_EQ(Record()->m_fSize, 0.2f);
    EXPECT_FLOAT_EQ(Record()->m_fOpacity, 0.9f);
}

TEST_F(CoronaTest, AZeroDirectionGivesARightAngleFromEverySideAndADirectionFacingTheCameraNone) {
    // Angle maps to size with coefficients (0, 1, 0) and distance adds nothing, so the size equals
    // the viewing angle in radians. Source 7 names no source, and its coefficients leave the size
    // unchanged.
    m_pkCorona->SetInfluence(CVeskSgCorona::SOURCE_ANGLE, CVeskSgCorona::TARGET_SIZE, SgPoint3(0.0f, 1.0f, 0.0f));
    m_pkCorona->SetInfluence(CVeskSgCorona::SOURCE_DISTANCE, CVeskSgCorona::TARGET_SIZE, SgPoint3(0.0f, 0.0f, 0.0f));
    m_pkCorona->SetInfluence(7, CVeskSgCorona::TARGET_SIZE, SgPoint3(5.0f, 5.0f, 5.0f));
    // The side camera looks at the corona from the -y side and from above.
    SgPointer<SgCamera> spSide = CameraAt(SgPoint3(100.0f, -60.0f, 30.0f), SgPoint3(100.0f, 0.0f, 0.0f));
    Pass(m_spCamera);
    Pass(spSide);
    ASSERT_NE(Record(0), nullptr);
    ASSERT_NE(Record(1), nullptr);
    // With no direction set, both cameras see pi / 2.
    EXPECT_NEAR(Record(0)->m_fSize, kPi / 2.0f, 1e-5f);
    EXPECT_NEAR(Record(1)->m_fSize, kPi / 2.0f, 1e-5f);

    // A lamp shining at the camera is seen at angle 0.
    m_pkCorona->m_kDirection = SgPoint3(-1.0f, 0.0f, 0.0f);
    // Recomputed without a pass; the first camera at the origin lies along the new direction.
    Record(0)->ComputeInfluence();
    EXPECT_NEAR(Record(0)->m_fSize, 0.0f, 1e-5f);
}

TEST_F(CoronaTest, TwoCamerasHoldTwoRecordsWithFadesOfTheirOwn) {
    m_pkCorona->m_fFadeInRate = 10.0f;
    // The second camera is 50 units along y and is also aimed at the corona.
    SgPointer<SgCamera> spSecond = CameraAt(SgPoint3(0.0f, 50.0f, 0.0f), SgPoint3(100.0f, 0.0f, 0.0f));
    // One frame of two cameras: each runs a full pass with the whole frame time.
    Pass(m_spCamera);
    Pass(spSecond);
    EXPECT_EQ(m_pkRenderer->GetFrame(), 2u);
    ASSERT_NE(Record(1), nullptr);
    EXPECT_EQ(Record(0)->GetViewCamera(), m_spCamera.Get());
    EXPECT_EQ(Record(1)->GetViewCamera(), spSecond.Get());
    EXPECT_FLOAT_EQ(Record(0)->m_fFade, 0.2f);
    EXPECT_FLOAT_EQ(Record(1)->m_fFade, 0.2f);
    // Only the first camera passes again, so only its record's fade moves on.
    Pass(m_spCamera);
    EXPECT_FLOAT_EQ(Record(0)->m_fFade, 0.4f);
    EXPECT_FLOAT_EQ(Record(1)->m_fFade, 0.2f);

    // Destroying the corona frees both records at once.
    CVeskSgCoronaVisibility* pkFirst = Record(0);
    // The root held the only reference, so detaching destroys the corona, which releases each
    // record it held.
    m_spRoot->DetachChild(m_pkCorona);
    EXPECT_EQ(pkFirst->m_iState, CVeskSgCoronaVisibility::STATE_FREE);
    EXPECT_EQ(m_pkRenderer->GetCoronaRecord(1)->GetCorona(), nullptr);
}

TEST_F(CoronaTest, AFifthCameraAndAFullSetOfRecordsClaimNothing) {
    SgPointer<SgCamera> aspCameras[5];
    for (int i = 0; i < 5; ++i) {
        // Each camera is 10 units further along y and aimed at the corona. Culling alone is enough
        // to claim records.
        aspCameras[i] = CameraAt(SgPoint3(0.0f, static_cast<float>(i) * 10.0f, 0.0f), SgPoint3(100.0f, 0.0f, 0.0f));
        m_spRoot->Cull(aspCameras[i]);
    }
    // Slots fill in camera order.
    for (int i = 0; i < CVeskSgCorona::MAX_RECORDS; ++i) EXPECT_EQ(Record(i)->GetViewCamera(), aspCameras[i].Get());
    // The fifth camera claims nothing, so the renderer's record 4 stays free.
    EXPECT_EQ(m_pkRenderer->GetCoronaRecord(4)->m_iState, CVeskSgCoronaVisibility::STATE_FREE);
}

TEST(CoronaLevelPass, TheLevelsCameraPassFadesByTheFrameStepNotByTheGameTime) {
    TestLog kLog;
    // The level owns the shadow renderer that the corona registers with, and TestVizMgr runs the
    // level's camera pass.
    CVeskRCPtr<CVeskGameLevel> spLevel = new CVeskGameLevel(false, nullptr);
    CVeskRCPtr<TestVizMgr> spMgr = new TestVizMgr("mgr", kLog);
    CVeskSgShadowRenderer* pkShadows = spLevel->GetShadowRenderer();
    SgPointer<SgNode> spRoot = new SgNode;
    auto* pkCorona = new CVeskSgCorona(spRoot, nullptr, pkShadows);
    pkCorona->SetTranslate(SgPoint3(100.0f, 0.0f, 0.0f));
    pkCorona->m_fFadeInRate = 10.0f;
    SgPointer<SgCamera> spCamera = CameraAt(SgPoint3(0.0f, 0.0f, 0.0f), SgPoint3(100.0f, 0.0f, 0.0f));

    spRoot->Cull(spCamera);
    // Game time 100 and step 0.02. A fade of 0.2 is 10 x 0.02; using the game time would have
    // given 10 x 100.
    CVeskGameFrameInfo kFrame = FrameInfo(spLevel.Get(), 100.0f, 0.02f);
    spMgr->RenderForCamera(spCamera, &kFrame);
    ASSERT_NE(pkCorona->GetRecord(0), nullptr);
    EXPECT_FLOAT_EQ(pkCorona->GetRecord(0)->m_fFade, 0.2f);
    EXPECT_EQ(pkShadows->GetFrame(), 1u);
    // Released here, so the corona goes before the level that owns its records.
    spRoot = nullptr;
}

class CoronaOptionsTest : public IniDiskTest {};

TEST_F(CoronaOptionsTest, AreReadOnceFromTheApplicationIniWithMissingKeysAdded) {
    // Only the percentage is in the file; the ray-cast key is missing.
    Put(game + "/Pelvor.ini", "[Optimize]\r\nCoronaVisibilityPercentage=25\r\n");
    CVeskSgCoronaOptions kOptions = ReadCoronaOptions();
    // The missing key reads as allowed and is added to the application INI held in memory.
    EXPECT_TRUE(kOptions.m_bRayCastAllowed);
    EXPECT_FLOAT_EQ(kOptions.m_fVisibilityPercentage, 25.0f);
    CVeskIniFile* pkIni = CVeskGameObjectsState::GetApplicationIni();
    ASSERT_NE(pkIni, nullptr);
    EXPECT_NE(pkIni->FindSection("Optimize")->FindEntry("CoronaRayCastAllowed"), nullptr);

    // Edits during the run have no effect.
    Restart();
    Put(game + "/Pelvor.ini", "[Optimize]\r\nCoronaRayCastAllowed=0\r\nCoronaVisibilityPercentage=75\r\n");
    // The second read returns the values from the first, because the options are read once.
    kOptions = ReadCoronaOptions();
    EXPECT_TRUE(kOptions.m_bRayCastAllowed);
    EXPECT_FLOAT_EQ(kOptions.m_fVisibilityPercentage, 25.0f);
}
