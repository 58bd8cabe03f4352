/*
 * Tests the pooled skid marks. A level with a scene registers the skid-mark type, which builds a
 * fixed pool of marks under one root node that carries the shared render properties. Tests take
 * marks with GetMark or GetMarkForSurface and feed wheel positions through AddSegment. They then
 * advance level frames and check the strip's vertices, colours and texture coordinates. A mark
 * goes back to the pool through Release, or by fading out once segments stop arriving. The
 * vehicle-effect tests drive the same path through UpdateSkidRecord, which decides when a wheel
 * starts, keeps or ends a mark.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgPixelData.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "Libraries/SgSDK/render/SgZBufferProperty.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/vehicles/graphics/CVehicleEffect.h"
#include "game/vehicles/graphics/CVehicleTireSettings.h"
#include "game/vehicles/graphics/CVeskGameObjectSkidMark.h"
#include "game/vehicles/graphics/CVeskGameObjectSkidMarkType.h"
#include "shell/CVeskSgScene.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"
#include "tests/game/objects/GameObjectTestKinds.h"
#include "tests/game/vehicles/ScriptedWheel.h"
#include "tools/demodata/TgaImageBytes.h"

namespace {

// The full alpha of a mark's colours; the fade-in ramp and the fade-out checks are measured
// against it.
constexpr float kAlpha = CVeskGameObjectSkidMarkType::kMarkAlpha;

// A level with a scene and the skid-mark type, its pool made; the skid texture is 256 texels wide.
class SkidMarkTest : public GameIniDiskTest {
protected:
    void SetUp() override {
        GameIniDiskTest::SetUp();
        // Writes a 256 x 2 texture of 512 identical texels before Restart, so the skid type can
        // find the file when it loads.
        Put(game + "/data/bitmaps/skidtexture.tga", TgaImageBytes(256, 2, 32, std::vector<uint32_t>(512, 0x808080FFu)));
        Restart();
        ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
        CVeskRCPtr<CVeskSgScene> spScene = new CVeskSgScene;
        spScene->SetRoot(new SgNode);
        // The scene is set before the type is initialized; the first test expects the pool root
        // directly under this scene's root.
        m_spLevel->SetScene(spScene.Get());
        m_pkType = new CVeskGameObjectSkidMarkType;
        // Registration must succeed; the fixture keeps only a raw pointer for direct calls on the
        // type.
        ASSERT_TRUE(m_spLevel->RegisterObjectType(m_pkType));
        // Initialize and then OnObjectsCreated build the pool of 20 inactive marks that the first
        // test checks.
        m_pkType->Initialize(FrameInfo(m_spLevel.Get()));
        m_pkType->OnObjectsCreated(FrameInfo(m_spLevel.Get()));
    }
    // One level frame at the time.
    void Frame(float fStep) {
        // Time only accumulates, so each update gets a growing time together with the step that
        // produced it.
        m_fTime += fStep;
        m_spLevel->Update(FrameInfo(m_spLevel.Get(), m_fTime, fStep));
    }
    // Takes a free mark at the wheel's current position; it returns null once all 20 are in use.
    CVeskGameObjectSkidMark* NewMark() { return m_pkType->GetMark(m_kWheel.m_kPosition, m_spLevel.Get()); }
    static const SgTriStripData* Data(const CVeskGameObjectSkidMark* pkMark) {
        // The strip stores vertices, colours and texture coordinates in pairs: vertices 2k and
        // 2k+1 are the two edges of the track at pair k.
        return pkMark->GetStrip()->GetTriStripData();
    }

    CVeskRCPtr<CVeskGameLevel> m_spLevel = new CVeskGameLevel(false, nullptr);
    CVeskGameObjectSkidMarkType* m_pkType = nullptr;
    // A wheel whose position, rotation and ground contact the tests set by hand before each call.
    ScriptedWheel m_kWheel;
    float m_fTime = 0.0f;
};

}  // namespace

TEST_F(SkidMarkTest, ThePoolSharesOneRenderStateAndATemplateThatFadesIn) {
    // 20 marks, all free, each a child of the SkidRoot node.
    EXPECT_EQ(m_pkType->GetMarkCount(), 20);
    EXPECT_EQ(m_pkType->GetFreeCount(), 20);
    SgNode* pkRoot = m_pkType->GetRoot();
    ASSERT_NE(pkRoot, nullptr);
    EXPECT_STREQ(pkRoot->GetName(), "SkidRoot");
    EXPECT_EQ(pkRoot->GetParent(), m_spLevel->GetScene()->GetRoot());
    EXPECT_EQ(pkRoot->GetChildCount(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(m_pkType->GetMarkAt(i)->IsActive());

    // The render state sits once on the pool root, so every mark beneath it shares it; the modes
    // are compared with the values the type sets.
    auto* pkColors = static_cast<SgVertexColorProperty*>(pkRoot->GetProperty(SgProperty::VERTEX_COLOR));
    ASSERT_NE(pkColors, nullptr);
    EXPECT_EQ(pkColors->GetSourceMode(), 1u);
    EXPECT_EQ(pkColors->GetLightingMode(), 0u);
    auto* pkAlpha = static_cast<SgAlphaProperty*>(pkRoot->GetProperty(SgProperty::ALPHA));
    ASSERT_NE(pkAlpha, nullptr);
    EXPECT_TRUE(pkAlpha->GetAlphaBlending());
    EXPECT_EQ(pkAlpha->GetSrcBlendMode(), 6);
    EXPECT_EQ(pkAlpha->GetDestBlendMode(), 7);
    EXPECT_FALSE(pkAlpha->GetNoSorter());
    auto* pkZ = static_cast<SgZBufferProperty*>(pkRoot->GetProperty(SgProperty::ZBUFFER));
    ASSERT_NE(pkZ, nullptr);
    EXPECT_TRUE(pkZ->GetZBufferTest());
    EXPECT_FALSE(pkZ->GetZBufferWrite());
    EXPECT_EQ(pkZ->GetTestFunction(), 3u);
    auto* pkTexturing = static_cast<SgTexturingProperty*>(pkRoot->GetProperty(SgProperty::TEXTURING));
    ASSERT_NE(pkTexturing, nullptr);
    EXPECT_NE(pkTexturing->GetBaseTexture(), nullptr);
    // The file's pixels are read when a renderer prepares it; until then the width stays 1.
    EXPECT_EQ(m_pkType->GetTextureWidth(), 1.0f);
    EXPECT_NE(pkRoot->GetProperty(SgProperty::FADE), nullptr);

    // A fresh mark's first 16 pairs ramp up to the mark's alpha.
    CVeskGameObjectSkidMark* pkMark = NewMark();
    ASSERT_NE(pkMark, nullptr);
    const SgTriStripData* pkData = Data(pkMark);
    // 128 vertices make 64 pairs: 16 ramp pairs followed by 48 at full alpha.
    ASSERT_EQ(pkData->GetVertexCount(), 128);
    for (int k : {0, 1, 8, 15, 16, 40, 63}) {
        SCOPED_TRACE(k);
        // Worked example: pair 8 expects 8/16, half of kAlpha; pair 15 expects 15/16; pair 16 and
        // later expect the full kAlpha.
        const float fExpected = k < 16 ? static_cast<float>(k) / 16.0f * kAlpha : kAlpha;
        EXPECT_FLOAT_EQ(pkData->GetColors()[2 * k].a, fExpected);
        EXPECT_FLOAT_EQ(pkData->GetColors()[2 * k + 1].a, fExpected);
        // v is 0 on one edge and 1 on the other, so the texture spans the track's width.
        EXPECT_EQ(pkData->GetTextures()[2 * k].y, 0.0f);
        EXPECT_EQ(pkData->GetTextures()[2 * k + 1].y, 1.0f);
    }
    EXPECT_TRUE(pkMark->IsActive());
    // Taking a mark lowers the free count by one.
    EXPECT_EQ(m_pkType->GetFreeCount(), 19);
}

TEST_F(SkidMarkTest, TheTwentyFirstSkidGetsNoMark) {
    std::vector<CVeskGameObjectSkidMark*> kMarks;
    for (int i = 0; i < 20; ++i) kMarks.push_back(NewMark());
    EXPECT_EQ(std::count(kMarks.begin(), kMarks.end(), nullptr), 0);
    // Sorting and then checking unique proves the 20 pointers are distinct marks.
    std::sort(kMarks.begin(), kMarks.end());
    EXPECT_EQ(std::unique(kMarks.begin(), kMarks.end()), kMarks.end());
    EXPECT_EQ(NewMark(), nullptr);
    // One back in the pool serves the next skid.
    kMarks[3]->Release();
    // The released mark is the only free one, so the next request must return it.
    EXPECT_EQ(NewMark(), kMarks[3]);
}

TEST_F(SkidMarkTest, AStraightSkidCommitsOncePerIntervalAndATurningOneWheneverItsEdgesDiverge) {
    struct Case {
        const char* m_pcName;
        bool m_bTurning;
        float m_fStep;
    };
    for (const Case& kCase : {Case{"straight", false, 0.01f}, Case{"turning", true, 0.001f}}) {
        SCOPED_TRACE(kCase.m_pcName);
        // The turning case starts on the circle at angle 0, where frame 0 places the wheel.
        m_kWheel.m_kPosition = SgPoint3(kCase.m_bTurning ? 12.0f : 0.0f, 0, 4);
        CVeskGameObjectSkidMark* pkMark = NewMark();
        ASSERT_NE(pkMark, nullptr);
        std::vector<int> kCommits;
        float t = 1.0f;
        // Worked example: straight frames are 0.01 s apart, so after the commit at frame 1 (t =
        // 1.01) frame 3 is 0.02 s later and waits, while frame 4 is 0.03 s later and commits.
        // Turning frames are only 0.001 s apart, so time alone never triggers a commit there.
        for (int i = 0; i < 12; ++i, t += kCase.m_fStep) {
            if (kCase.m_bTurning) {
                // 3 units of arc a frame round a circle of radius 12, the wheel's axle pointing out.
                const float fAngle = static_cast<float>(i) * 0.25f;
                m_kWheel.m_kPosition = SgPoint3(12.0f * std::cos(fAngle), 12.0f * std::sin(fAngle), 4);
                m_kWheel.m_kRotation.MakeZRotation(fAngle);
            } else {
                // 4 units a frame, more than the 2-unit minimum, so only the interval decides.
                m_kWheel.m_kPosition = SgPoint3(0, 4.0f * static_cast<float>(i), 4);
            }
            const int iBefore = pkMark->GetVertexCount();
            ASSERT_TRUE(pkMark->AddSegment(&m_kWheel, t));
            // A commit shows up as growth of the vertex count.
            if (pkMark->GetVertexCount() > iBefore) kCommits.push_back(i);
            // Each committed vertex is drawn at once.
            EXPECT_EQ(pkMark->GetDrawnCount(), pkMark->GetVertexCount());
        }
        if (kCase.m_bTurning) {
            // Every frame moves far enough and turns: every frame commits.
            EXPECT_EQ(kCommits.size(), 12u);
        } else {
            // The first two pairs at once; then the first frame past 0.025 s after each commit.
            EXPECT_EQ(kCommits, (std::vector<int>{0, 1, 4, 7, 10}));
        }
        // The track lies on the ground below the wheel, across its path, 3 units wide.
        const SgTriStripData* pkData = Data(pkMark);
        // Vertices 4 and 5 form the first pair after the opening two; its edges lie 3 units apart.
        const SgPoint3 kAcross = pkData->GetVertices()[5] - pkData->GetVertices()[4];
        EXPECT_NEAR(kAcross.Length(), 3.0f, 1e-3f);
        // The vertex's local z plus the mark node's z puts the track at height 0.1, although the
        // wheel sits at z = 4.
        EXPECT_NEAR(pkData->GetVertices()[4].z + pkMark->GetMarkNode()->GetTranslate().z, 0.1f, 1e-4f);
        // Released so that the second case takes a fresh mark.
        pkMark->Release();
    }
}

TEST_F(SkidMarkTest, MovesOfTwoUnitsOrLessAddNothing) {
    CVeskGameObjectSkidMark* pkMark = NewMark();
    ASSERT_TRUE(pkMark->AddSegment(&m_kWheel, 1.0f));
    m_kWheel.m_kPosition = SgPoint3(0, 4, 4);
    ASSERT_TRUE(pkMark->AddSegment(&m_kWheel, 1.1f));
    // Two segments 4 units apart commit the opening two pairs.
    ASSERT_EQ(pkMark->GetVertexCount(), 4);
    // From (0, 4) to (1.2, 5.6) is exactly 2 units in the plane (1.2² + 1.6² = 4); the test
    // expects the z change of 5 to count for nothing.
    m_kWheel.m_kPosition = SgPoint3(1.2f, 5.6f, 9);
    // A skipped move still returns true; only a refusal returns false.
    EXPECT_TRUE(pkMark->AddSegment(&m_kWheel, 2.0f));
    EXPECT_EQ(pkMark->GetVertexCount(), 4);
    // Vertex 4 keeps its unwritten zero value.
    EXPECT_EQ(Data(pkMark)->GetVertices()[4], SgPoint3(0, 0, 0));
}

TEST_F(SkidMarkTest, TheTextureRunsBackInsteadOfPassingItsLimitAndAFullMarkRefuses) {
    CVeskSkidMarkSurface kSurface;
    kSurface.m_bOwnTexture = true;
    kSurface.m_spTexture = SgSourceTexture::CreateFromPixelData(new SgPixelData(256, 2, SgPixelFormat::RGBA32, 1),
                                                                SgTexture::LoadOptions());
    // A surface with its own texture gives the mark its own properties; blend kind 1 is expected
    // to make the destination blend ALPHA_ONE.
    kSurface.m_iBlendKind = 1;
    CVeskGameObjectSkidMark* pkMark = m_pkType->GetMarkForSurface(m_kWheel.m_kPosition, m_spLevel.Get(), kSurface);
    ASSERT_NE(pkMark, nullptr);
    // The width is read from the pixel data at once, unlike the file texture, which stays at width
    // 1.
    ASSERT_EQ(pkMark->GetTextureWidth(), 256.0f);
    auto* pkOwnAlpha = static_cast<SgAlphaProperty*>(pkMark->GetMarkNode()->GetProperty(SgProperty::ALPHA));
    ASSERT_NE(pkOwnAlpha, nullptr);
    EXPECT_EQ(pkOwnAlpha->GetDestBlendMode(), SgAlphaProperty::ALPHA_ONE);
    // 10 units a pair add 1.0 to u; 256 texels a unit reach 2048 at u = 8.
    float fMaxU = 0.0f;
    float fMinU = 0.0f;
    int iFlips = 0;
    float fDirection = pkMark->GetTextureDirection();
    int i = 0;
    // Each pair is 10 units further on; the loop stops at the first refused segment.
    for (; i < 100; ++i) {
        m_kWheel.m_kPosition = SgPoint3(0, 10.0f * static_cast<float>(i), 4);
        if (!pkMark->AddSegment(&m_kWheel, static_cast<float>(i))) break;
        const int n = pkMark->GetVertexCount();
        fMaxU = std::max(fMaxU, Data(pkMark)->GetTextures()[n - 1].x);
        fMinU = std::min(fMinU, Data(pkMark)->GetTextures()[n - 1].x);
        // A change of direction means u has stopped climbing and now runs back toward 0.
        if (pkMark->GetTextureDirection() != fDirection) ++iFlips;
        fDirection = pkMark->GetTextureDirection();
    }
    // Worked example: u times 256 under 2048 means u stays below 8. At 1.0 per pair, 63 pairs
    // cover 63 units of u inside 0 to 8, so u must turn back more than once.
    EXPECT_LT(fMaxU * 256.0f, 2048.0f);
    EXPECT_GE(fMinU, 0.0f);
    EXPECT_GE(iFlips, 2);
    // 63 pairs fit: the 64th is refused.
    EXPECT_EQ(i, 63);
    EXPECT_EQ(pkMark->GetVertexCount(), 126);

    // Reused without its own texture, the mark drops its own properties.
    pkMark->Release();
    // An empty surface has no texture of its own, so the reused mark loses its alpha and texturing
    // properties and its width returns to 1.
    CVeskGameObjectSkidMark* pkPlain = m_pkType->GetMarkForSurface(m_kWheel.m_kPosition, m_spLevel.Get(), {});
    ASSERT_EQ(pkPlain, pkMark);
    EXPECT_EQ(pkPlain->GetMarkNode()->GetProperty(SgProperty::ALPHA), nullptr);
    EXPECT_EQ(pkPlain->GetMarkNode()->GetProperty(SgProperty::TEXTURING), nullptr);
    EXPECT_EQ(pkPlain->GetTextureWidth(), 1.0f);
}

TEST_F(SkidMarkTest, AStoppedMarkStaysWholeThenFadesToNothingAndReturnsToThePool) {
    CVeskGameObjectSkidMark* pkMark = NewMark();
    // 20 segments, 10 units and 0.05 s apart, each followed by a level frame.
    for (int i = 0; i < 20; ++i) {
        m_kWheel.m_kPosition = SgPoint3(0, 10.0f * static_cast<float>(i), 4);
        ASSERT_TRUE(pkMark->AddSegment(&m_kWheel, m_fTime));
        Frame(0.05f);
    }
    // The colours are copied before fading so that later alphas can be compared with them.
    const std::vector<SgColorA> kWhole(Data(pkMark)->GetColors(), Data(pkMark)->GetColors() + 128);
    const float fStopped = m_fTime;
    // No segment for 0.1 s: the mark fades by itself over 15 s, whole for its first 30 %.
    while (m_fTime < fStopped + 0.1f + 4.4f) {
        Frame(0.05f);
        ASSERT_FALSE(pkMark->IsFree());
    }
    EXPECT_TRUE(pkMark->IsFading());
    // Pair 10's colour, at index 20, is untouched during that period.
    EXPECT_EQ(Data(pkMark)->GetColors()[20].a, kWhole[20].a);
    // The track's end is closed.
    EXPECT_EQ(Data(pkMark)->GetColors()[pkMark->GetVertexCount()].a, 0.0f);
    // Halfway through the rest, the colours carry half of their alpha.
    while (m_fTime < fStopped + 0.1f + 4.5f + 5.25f) Frame(0.05f);
    // Worked example: the rest is 15 − 4.5 = 10.5 s, and halfway through it is 5.25 s, so alpha is
    // about half, within 0.005.
    EXPECT_NEAR(Data(pkMark)->GetColors()[20].a, kWhole[20].a * 0.5f, 0.005f);
    EXPECT_NEAR(Data(pkMark)->GetColors()[4].a, kWhole[4].a * 0.5f, 0.005f);
    while (m_fTime < fStopped + 16.0f && !pkMark->IsFree()) Frame(0.05f);
    EXPECT_TRUE(pkMark->IsFree());
    EXPECT_FALSE(pkMark->IsActive());
    EXPECT_LT(Data(pkMark)->GetColors()[20].a, 0.01f * kAlpha);
    EXPECT_EQ(m_pkType->GetFreeCount(), 20);

    // Reused, it starts over from the template.
    CVeskGameObjectSkidMark* pkAgain = NewMark();
    EXPECT_EQ(pkAgain, pkMark);
    EXPECT_EQ(pkAgain->GetVertexCount(), 0);
    // The colours are restored from the type's template instead of staying faded.
    EXPECT_FLOAT_EQ(Data(pkAgain)->GetColors()[20].a, m_pkType->GetTemplate()->GetColors()[20].a);
    EXPECT_FALSE(pkAgain->IsFading());
}

TEST_F(SkidMarkTest, EachVisibleMarkIsDrawnOnceWithTheCullingPlanesOff) {
    CVeskGameObjectSkidMark* pkLong = NewMark();
    // The second mark stays empty and must not be drawn.
    CVeskGameObjectSkidMark* pkEmpty = NewMark();
    ASSERT_NE(pkEmpty, nullptr);
    for (int i = 0; i < 6; ++i) {
        m_kWheel.m_kPosition = SgPoint3(0, 10.0f * static_cast<float>(i), 4);
        pkLong->AddSegment(&m_kWheel, static_cast<float>(i));
    }
    Frame(0.01f);
    SgPointer<SgCamera> spCamera = new SgCamera;
    SgPointer<RecordingRenderer> spRenderer = new RecordingRenderer;
    spCamera->SetRenderer(spRenderer);
    // Behind the marks, looking along them.
    spCamera->SetTranslate(SgPoint3(-200, 25, 4));
    spCamera->SetFrustum(SgFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 3000.0f));
    spCamera->Update(SgAVObject::NO_CONTROLLER_TIME);
    // Recorded before culling, so the check afterwards shows the plane count is unchanged once the
    // marks have been drawn.
    const unsigned int uiActive = spCamera->GetActivePlaneCount();
    m_spLevel->GetScene()->GetRoot()->Update(SgAVObject::NO_CONTROLLER_TIME);
    m_spLevel->GetScene()->GetRoot()->Cull(spCamera);
    int iDraws = 0;
    // Counts the log lines that begin with RenderTriStrip; only the mark with segments should
    // produce one.
    for (const std::string& kLine : spRenderer->Log()) iDraws += kLine.rfind("RenderTriStrip", 0) == 0 ? 1 : 0;
    EXPECT_EQ(iDraws, 1);
    EXPECT_EQ(spCamera->GetActivePlaneCount(), uiActive);
}

TEST_F(SkidMarkTest, AWheelLeavesAMarkAfterATenthOfASecondAndKeepsItThroughShortPauses) {
    CVehicleEffect kEffect;
    const CVehicleTireSettings kTires;
    // Frames of 1/64 s, which add up exactly.
    constexpr float kStep = 1.0f / 64.0f;
    // Each call moves the wheel 3 units ahead and feeds one frame of the given skid state to wheel
    // 0.
    const auto Skid = [&](bool bSkidding, int iFrames) {
        for (int i = 0; i < iFrames; ++i) {
            m_fTime += kStep;
            m_kWheel.m_kPosition = m_kWheel.m_kPosition + SgPoint3(0, 3, 0);
            kEffect.UpdateSkidRecord(0, bSkidding, &m_kWheel, kTires, FrameInfo(m_spLevel.Get(), m_fTime, kStep),
                                     m_spLevel.Get());
        }
    };
    Skid(true, 6);  // 0.094 s
    EXPECT_EQ(kEffect.GetMark(0), nullptr);
    // A pause forgets a skid shorter than the start delay.
    Skid(false, 1);
    Skid(true, 1);
    EXPECT_EQ(kEffect.GetMark(0), nullptr);
    // 1 + 6 = 7 frames, or 0.109 s, passes the 0.1 s start delay, and the new mark opens with one
    // committed pair.
    Skid(true, 6);
    CVeskGameObjectSkidMark* pkMark = kEffect.GetMark(0);
    ASSERT_NE(pkMark, nullptr);
    EXPECT_EQ(pkMark->GetVertexCount(), 2);

    // 0.05 s without skidding keeps the mark going, and so does a later pause under 0.08 s.
    Skid(false, 3);
    EXPECT_EQ(kEffect.GetMark(0), pkMark);
    // Skidding again commits a second pair, for 4 vertices.
    Skid(true, 1);
    EXPECT_EQ(pkMark->GetVertexCount(), 4);
    Skid(false, 5);  // 0.078 s
    EXPECT_EQ(kEffect.GetMark(0), pkMark);
    // A sixth frame makes 6/64 = 0.094 s, past 0.08 s, so the effect drops the mark, which starts
    // a 15 s fade.
    Skid(false, 1);
    EXPECT_EQ(kEffect.GetMark(0), nullptr);
    EXPECT_TRUE(pkMark->IsFading());
    EXPECT_FLOAT_EQ(pkMark->GetFadeTime(), 15.0f);

    // Leaving the ground ends a mark at once.
    Skid(true, 7);
    ASSERT_NE(kEffect.GetMark(0), nullptr);
    // Contact is cleared while the skid flag stays true.
    m_kWheel.m_bContact = false;
    Skid(true, 1);
    EXPECT_EQ(kEffect.GetMark(0), nullptr);
}

TEST_F(SkidMarkTest, WithoutTheLevelsSkidMarkTypeAWheelLeavesNothing) {
    // A level without the skid-mark type; the fixture's level and its pool are not involved.
    CVeskRCPtr<CVeskGameLevel> spBare = new CVeskGameLevel(false, nullptr);
    CVehicleEffect kEffect;
    for (int i = 0; i < 20; ++i)
        kEffect.UpdateSkidRecord(0, true, &m_kWheel, CVehicleTireSettings(), FrameInfo(spBare.Get(), 0.1f * i, 0.1f),
                                 spBare.Get());
    EXPECT_EQ(kEffect.GetMark(0), nullptr);
    // None of the fixture pool's marks were taken.
    EXPECT_EQ(m_pkType->GetFreeCount(), 20);
}
