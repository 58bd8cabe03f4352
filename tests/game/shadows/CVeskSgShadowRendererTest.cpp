// The level's shadow renderer: shadow fades driven as the lighting property drives them, the sun
// and its dimmed copies, the camera pass and the shadow-map pool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgDirectionalLight.h"
#include "game/shadows/CVeskSgCoronaProbe.h"
#include "game/shadows/CVeskSgDynamicShadow.h"
#include "game/shadows/CVeskSgEffectsState.h"
#include "game/shadows/CVeskSgRealDynamicShadowMap.h"
#include "game/shadows/CVeskSgShadowRenderer.h"

namespace {

// Counts how often the shadow base calls Update and Hide, so the tests can check how many ticks
// and releases went through them.
class TestShadow : public CVeskSgDynamicShadow {
public:
    void Update(float) override { ++m_iUpdates; }
    void Hide() override { ++m_iHides; }
    int m_iUpdates = 0;
    int m_iHides = 0;
};

// The owner's per-frame drive of one slot: claimed this frame or not, then the tick. Returns
// whether the slot still holds the shadow.
bool DriveSlot(TestShadow& kShadow, bool bClaimed, float fDt) {
    // A claimed slot is refreshed before its tick, which turns a fading-out shadow back to fading
    // in from its current fade.
    if (bClaimed) {
        kShadow.Refresh();
    } else if (kShadow.CheckStale()) {
        return false;
    }
    kShadow.Tick(fDt);
    return true;
}

class ShadowRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_spRoot = new SgNode;
        m_spSun = new SgDirectionalLight;
        m_spRoot->AttachChild(m_spSun);
        // Gives the sun a world transform before any test copies it.
        m_spRoot->Update(0.0f, true);
    }
    void TearDown() override {
        m_pkRenderer->RemoveSun();
        delete m_pkRenderer;
    }

    // Built by the member initializer, so every test starts with a renderer that TearDown removes
    // the sun from and deletes.
    CVeskSgShadowRenderer* m_pkRenderer = new CVeskSgShadowRenderer(nullptr, nullptr);
    SgPointer<SgNode> m_spRoot;
    SgPointer<SgDirectionalLight> m_spSun;
};

}  // namespace

TEST(CVeskSgDynamicShadow, AnUnclaimedShadowFadesOutAndFadesBackInWhenClaimedAgain) {
    CVeskSgShadowRenderer kRenderer(nullptr, nullptr);
    SgPointer<SgNode> spCaster = new SgNode;
    TestShadow kShadow;
    kShadow.Attach(spCaster, &kRenderer);
    EXPECT_EQ(kShadow.GetState(), CVeskSgDynamicShadow::STATE_FADING_IN);

    // Fading in at 1.2 per second from 0: 0.5 s gives 0.6, and the next 0.5 s reaches 1.2, which
    // is held at 1 and turns the shadow to shown.
    ASSERT_TRUE(DriveSlot(kShadow, true, 0.5f));
    EXPECT_FLOAT_EQ(kShadow.GetFade(), 0.6f);
    ASSERT_TRUE(DriveSlot(kShadow, true, 0.5f));
    EXPECT_EQ(kShadow.GetState(), CVeskSgDynamicShadow::STATE_SHOWN);
    EXPECT_FLOAT_EQ(kShadow.GetFade(), 1.0f);

    // One frame unclaimed: fading out at 1.2 per second, not released.
    ASSERT_TRUE(DriveSlot(kShadow, false, 0.25f));
    EXPECT_EQ(kShadow.GetState(), CVeskSgDynamicShadow::STATE_FADING_OUT);
    // 1 − 0.25 × 1.2 = 0.7.
    EXPECT_FLOAT_EQ(kShadow.GetFade(), 0.7f);
    // Claimed again: back in from where it was.
    ASSERT_TRUE(DriveSlot(kShadow, true, 0.125f));
    EXPECT_EQ(kShadow.GetState(), CVeskSgDynamicShadow::STATE_FADING_IN);
    // 0.7 + 0.125 × 1.2 = 0.85.
    EXPECT_FLOAT_EQ(kShadow.GetFade(), 0.85f);

    // Unclaimed until faded: released only on the first check after the fade reached 0.
    int iFrames = 0;
    while (DriveSlot(kShadow, false, 0.25f)) ++iFrames;
    // Each frame takes 0.3 off the fade: 0.85 → 0.55 → 0.25 → 0 (held at 0). Those three frames
    // still hold the shadow; the fourth call finds it stale and stops the loop.
    EXPECT_EQ(iFrames, 3);
    EXPECT_EQ(kShadow.GetState(), CVeskSgDynamicShadow::STATE_FREE);
    EXPECT_EQ(kShadow.m_pkRenderer, nullptr);
    EXPECT_EQ(kShadow.m_pkCasterNode, nullptr);
    EXPECT_EQ(kShadow.m_iHides, 1);
    // Seven ticks in all (2 shown-in, 1 fading out, 1 reclaimed, 3 unclaimed), and one Hide on
    // release.
    EXPECT_EQ(kShadow.m_iUpdates, 7);
}

TEST_F(ShadowRendererTest, SetSunDimsTheSunToAnEighthAndAddsSevenBrighterCopiesBesideIt) {
    const unsigned int uiRevision = m_spSun->GetRevision();
    m_pkRenderer->SetSun(m_spSun, CVeskSgShadowRenderer::SUN_LIGHTS_DYNAMIC);
    EXPECT_EQ(m_pkRenderer->GetSunLight(0), m_spSun.Get());
    // The sun itself becomes copy 0 at one eighth; copy k gets (k + 1) eighths, so copy 7 is at
    // full strength.
    EXPECT_FLOAT_EQ(m_spSun->GetDimmer(), 0.125f);
    EXPECT_GT(m_spSun->GetRevision(), uiRevision);
    for (int k = 1; k < CVeskSgShadowRenderer::SUN_LIGHT_COUNT; ++k) {
        SgLight* pkCopy = m_pkRenderer->GetSunLight(k);
        ASSERT_NE(pkCopy, nullptr);
        EXPECT_NE(pkCopy, m_spSun.Get());
        EXPECT_FLOAT_EQ(pkCopy->GetDimmer(), static_cast<float>(k + 1) * 0.125f);
        EXPECT_EQ(pkCopy->GetParent(), m_spRoot.Get());
    }
    // The sun plus its seven copies, all children of the sun's parent.
    EXPECT_EQ(m_spRoot->GetChildCount(), 8u);

    m_pkRenderer->RemoveSun();
    // RemoveSun detaches the sun as well as its copies, leaving the parent empty.
    EXPECT_EQ(m_spRoot->GetChildCount(), 0u);
    EXPECT_EQ(m_pkRenderer->GetSunLight(0), nullptr);
}

TEST_F(ShadowRendererTest, LightBySunPicksTheCopyOfTheAmountInEighthsAndStopsAtTheFullStrengthCopy) {
    m_pkRenderer->SetSun(m_spSun, CVeskSgShadowRenderer::SUN_LIGHTS_DYNAMIC);
    struct Case {
        float fAmount;
        int iCopy;  // -1: no copy
    };
    // 1.5 would name a ninth copy; it takes the full-strength one.
    for (const Case& kCase : {Case{0.1f, -1}, Case{0.5f, 3}, Case{1.0f, 7}, Case{1.5f, 7}}) {
        SCOPED_TRACE(kCase.fAmount);
        SgPointer<SgNode> spNode = new SgNode;
        // The copy index is the amount in eighths less one: 0.5 is four eighths, so copy 3 (dimmer
        // 0.5); 1.0 gives copy 7; 0.1 is under one eighth, so no copy. 1.5 would be copy 11 and is
        // held at copy 7.
        m_pkRenderer->LightBySun(spNode, kCase.fAmount);
        for (int k = 0; k < CVeskSgShadowRenderer::SUN_LIGHT_COUNT; ++k) {
            EXPECT_EQ(m_pkRenderer->GetSunLight(k)->GetAffectedNodeList().Contains(spNode.Get()), k == kCase.iCopy) << k;
        }
        // The end of the pass lets every copy go of its nodes.
        m_pkRenderer->EndFrame();
        for (int k = 0; k < CVeskSgShadowRenderer::SUN_LIGHT_COUNT; ++k) {
            EXPECT_TRUE(m_pkRenderer->GetSunLight(k)->GetAffectedNodeList().IsEmpty());
        }
    }
}

TEST_F(ShadowRendererTest, LightBySunLightsNothingWithoutTheSunsDynamicLightingFlag) {
    SgPointer<SgNode> spNode = new SgNode;
    // This call comes before any sun is set, so no copy exists to take the node.
    m_pkRenderer->LightBySun(spNode, 1.0f);
    m_pkRenderer->SetSun(m_spSun, 0x40000);
    m_pkRenderer->LightBySun(spNode, 1.0f);
    for (int k = 0; k < CVeskSgShadowRenderer::SUN_LIGHT_COUNT; ++k) {
        EXPECT_TRUE(m_pkRenderer->GetSunLight(k)->GetAffectedNodeList().IsEmpty());
    }
}

TEST_F(ShadowRendererTest, EndFrameEmptiesTheLightsOfTheClearListOnly) {
    SgPointer<SgDirectionalLight> spCleared = new SgDirectionalLight;
    SgPointer<SgDirectionalLight> spKept = new SgDirectionalLight;
    CVeskSgShadowLightEntry kCleared{0.0f, spCleared, true, false};
    CVeskSgShadowLightEntry kKept{0.0f, spKept, true, false};
    m_pkRenderer->m_kClearList.push_back(&kCleared);
    m_pkRenderer->m_kLightList.push_back(&kKept);
    SgPointer<SgNode> spNode = new SgNode;
    spCleared->AttachAffectedNode(spNode);
    spKept->AttachAffectedNode(spNode);
    // Only the entries on the clear list lose their nodes; the light list's entries keep theirs.
    m_pkRenderer->EndFrame();
    EXPECT_TRUE(spCleared->GetAffectedNodeList().IsEmpty());
    EXPECT_FALSE(spKept->GetAffectedNodeList().IsEmpty());
    // EndFrame left this light holding the node, so it is detached by hand.
    spKept->DetachAllAffectedNodes();
}

TEST(CVeskSgShadowLightEntry, ReachesANodeWhoseBoundGrownByTheRangeStrictlyReachesTheLight) {
    SgPointer<SgDirectionalLight> spLight = new SgDirectionalLight;
    spLight->Update(0.0f, true);
    SgPointer<SgNode> spNode = new SgNode;
    spNode->SetTranslate(SgPoint3(10.0f, 0.0f, 0.0f));
    spNode->Update(0.0f, true);
    spNode->SetWorldBound(SgBound(SgPoint3(10.0f, 0.0f, 0.0f), 2.0f));
    CVeskSgShadowLightEntry kEntry{0.0f, spLight, true, true};
    EXPECT_TRUE(kEntry.IsInRange(spNode));
    kEntry.m_fRange = 8.0f;
    // The light sits at the origin and the node's bound reaches 2 from a centre 10 away. A range
    // of 8 grows it to exactly 10, not beyond the light, so it is out; 8.5 grows it to 10.5, so it
    // is in. As built, with range 0, the entry reaches the node.
    EXPECT_FALSE(kEntry.IsInRange(spNode));
    kEntry.m_fRange = 8.5f;
    EXPECT_TRUE(kEntry.IsInRange(spNode));
}

TEST_F(ShadowRendererTest, ThePoolHandsOutAFreeMapAgainAndAddsOneWhileAllAreTaken) {
    CVeskSgRealDynamicShadowMap* pkFirst = m_pkRenderer->GetFreeShadowMap(nullptr, nullptr);
    ASSERT_NE(pkFirst, nullptr);
    EXPECT_FALSE(pkFirst->UsesRenderTarget());
    // An unattached map stays free, so asking again returns the same one instead of growing the
    // pool.
    EXPECT_EQ(m_pkRenderer->GetFreeShadowMap(nullptr, nullptr), pkFirst);
    pkFirst->Attach(m_spRoot, m_pkRenderer);
    CVeskSgRealDynamicShadowMap* pkSecond = m_pkRenderer->GetFreeShadowMap(nullptr, nullptr);
    // Once the only map is attached, the pool adds a second map at the full shadow-map size.
    EXPECT_NE(pkSecond, pkFirst);
    EXPECT_EQ(m_pkRenderer->GetShadowMapCount(), 2);
    EXPECT_EQ(pkSecond->GetPixels()->GetWidth(), CVeskSgShadowRenderer::SHADOW_MAP_SIZE);
}

TEST(CVeskSgShadowRenderer, RenderersShareOneProbeThatTheLastOneDeletes) {
    auto* pkFirst = new CVeskSgShadowRenderer(nullptr, nullptr);
    CVeskSgCoronaProbe* pkProbe = GetCoronaProbe();
    ASSERT_NE(pkProbe, nullptr);
    auto* pkSecond = new CVeskSgShadowRenderer(nullptr, nullptr);
    EXPECT_EQ(GetCoronaProbe(), pkProbe);
    // The probe is created once and counted per renderer in the shared effects state.
    EXPECT_EQ(CVeskSgEffectsState::Get().m_iCoronaProbeUsers, 2);
    delete pkFirst;
    EXPECT_EQ(GetCoronaProbe(), pkProbe);
    delete pkSecond;
    // Deleting the second renderer drops the user count to zero, which deletes the probe.
    EXPECT_EQ(GetCoronaProbe(), nullptr);
}
