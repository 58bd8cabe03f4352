// The glowable-texture effect on scenes of its own: the geometry it takes, the glow by switch
// words and by its animation.
#include <gtest/gtest.h>

#include <memory>

#include "Libraries/SgSDK/core/SgNode.h"
#include "game/effects/CEffectGlowableTexture.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameObjectDescription.h"
#include "tests/game/objects/GameObjectTestKinds.h"
#include "tests/game/objects/PhysicsFixtures.h"

namespace {

class GlowableTextureTest : public ::testing::Test {
protected:
    // The sign: a shape of its own, a plain child node with a shape and a typed child (another
    // object) with a shape.
    SgPointer<SgNode> Sign(const char* pcIni) {
        SgPointer<SgNode> spPlain = MakeShapeNode("plain", nullptr, MakeCubeData(0.5f));
        SgPointer<SgNode> spTyped = MakeShapeNode("typed", "[General]\r\nType=Entity\r\n", MakeCubeData(0.5f));
        return MakeShapeNode("sign", pcIni, MakeCubeData(1.0f), {spPlain.Get(), spTyped.Get()});
    }
    CEffectGlowableTexture* Make(SgNode* pkNode) {
        m_spNode = pkNode;
        CVeskGameObjectDescription kDescription;
        kDescription.m_spNode = pkNode;
        m_spIni = CVeskGameLevel::ParseNodeIni(pkNode);
        kDescription.m_pkIni = m_spIni.Get();
        m_spEffect.reset(m_kType.CreateObject(kDescription));
        return dynamic_cast<CEffectGlowableTexture*>(m_spEffect.get());
    }
    void Update(float fStep) {
        CVeskGameFrameInfo kInfo;
        kInfo.m_fFrameStep = fStep;
        m_spEffect->Update(kInfo);
    }
    // -1 when the glowables disagree.
    static int Glowing(const CEffectGlowableTexture& kGlow) {
        int iGlowing = -1;
        for (int i = 0; i < kGlow.GetGlowableCount(); ++i) {
            const int iThis = kGlow.GetGlowable(i)->IsGlowing() ? 1 : 0;
            if (iGlowing >= 0 && iThis != iGlowing) return -1;
            iGlowing = iThis;
        }
        return iGlowing;
    }

    CEffectGlowableTextureType m_kType;
    SgPointer<SgNode> m_spNode;
    CVeskRCPtr<CVeskIniFile> m_spIni;
    std::unique_ptr<CVeskGameObject> m_spEffect;
};

TEST_F(GlowableTextureTest, WithoutAnAnimationItStartsNormalAndFollowsTheSwitchWords) {
    CEffectGlowableTexture* pkGlow = Make(Sign("[Effect]\r\nEffectName=Sign\r\n"));
    ASSERT_NE(pkGlow, nullptr);
    // Its own shape and the plain child's; the typed child keeps its own textures.
    ASSERT_EQ(pkGlow->GetGlowableCount(), 2);
    EXPECT_EQ(Glowing(*pkGlow), 0);
    EXPECT_FALSE(pkGlow->WantsUpdate());
    pkGlow->HandleEvent(0, VeskString("on"));
    EXPECT_EQ(Glowing(*pkGlow), 1);
    Update(0.1f);
    EXPECT_EQ(Glowing(*pkGlow), 1);
    pkGlow->HandleEvent(0, VeskString("toggle"));
    EXPECT_EQ(Glowing(*pkGlow), 0);
}

TEST_F(GlowableTextureTest, WithAnAnimationAnOnLightsAtOnceAndTheUpdatesFollowTheAnimation) {
    // Keys 0 and 1 over a second: dark, then lit.
    CEffectGlowableTexture* pkGlow =
        Make(Sign("[GlowAnimation]\r\nValues=0,1\r\nDuration=1\r\nInterpolate=0\r\n"));
    ASSERT_NE(pkGlow, nullptr);
    ASSERT_NE(pkGlow->GetGlowAnimation(), nullptr);
    EXPECT_TRUE(pkGlow->WantsUpdate());
    EXPECT_TRUE(pkGlow->IsActive());
    EXPECT_EQ(Glowing(*pkGlow), 0);
    // Switched off, updates leave the glow alone.
    Update(0.7f);
    EXPECT_EQ(Glowing(*pkGlow), 0);
    pkGlow->HandleEvent(0, VeskString("on"));
    EXPECT_EQ(Glowing(*pkGlow), 1);
    // The next update sets it from the animation again, which then blinks.
    int iSwitches = 0;
    int iLast = 1;
    for (int i = 0; i < 40; ++i) {
        Update(0.1f);
        const int iNow = Glowing(*pkGlow);
        ASSERT_NE(iNow, -1);
        if (i == 0) {
            EXPECT_EQ(iNow, pkGlow->GetGlowAnimation()->GetValue() > 0.45f ? 1 : 0);
        }
        iSwitches += iNow != iLast;
        iLast = iNow;
    }
    EXPECT_GE(iSwitches, 4);
}

TEST_F(GlowableTextureTest, ATargetThatIsNotThereLeavesNothingToGlowAndATargetFoundIsCollected) {
    CEffectGlowableTexture* pkGlow = Make(Sign("[Effect]\r\nTargetName=Nowhere\r\n[GlowAnimation]\r\nValues=0,1\r\n"));
    ASSERT_NE(pkGlow, nullptr);
    EXPECT_EQ(pkGlow->GetGlowableCount(), 0);
    EXPECT_FALSE(pkGlow->WantsUpdate());
    pkGlow->HandleEvent(0, VeskString("on"));
    Update(0.1f);

    // A target found below the effect's node: only its geometry.
    SgPointer<SgNode> spLamp = MakeShapeNode("lamp", "[Effect]\r\nEffectName=Lamp\r\n", MakeCubeData(0.5f));
    pkGlow = Make(MakeShapeNode("sign", "[Effect]\r\nTargetName=Lamp\r\n", MakeCubeData(1.0f), {spLamp.Get()}));
    ASSERT_NE(pkGlow, nullptr);
    ASSERT_EQ(pkGlow->GetGlowableCount(), 1);
    EXPECT_EQ(pkGlow->GetGlowable(0)->GetGeometry(), spLamp->GetAt(0));
}

}  // namespace
