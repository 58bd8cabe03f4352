/*
 * Tests a game object's lighting property. Its [Lighting] keys give the shadow type, mode, maximum
 * number of shadows and runtime lighting, it sizes the fixed shadow it makes, and each frame it
 * fills its shadow slots. Load builds a fresh property on the shared caster scene and runs its
 * load step, and Frame runs the property's update and then the shadow renderer's frame. A slot
 * holds a shadow and, for maps, the light the shadow comes from. A shadow fades in while claimed
 * and fades out when not, and it leaves its slot once its fade has reached 0.
 */
#include <gtest/gtest.h>

#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/shadows/CVeskSgDynamicProjectedShadowQuad.h"
#include "game/shadows/CVeskSgDynamicShadowVolume.h"
#include "game/shadows/CVeskSgRealDynamicShadowMap.h"
#include "game/world/CVeskGameObjectLightingProperty.h"
#include "tests/game/shadows/ShadowTestSupport.h"

namespace {

class LightingPropertyTest : public ::testing::Test {
protected:
    CVeskGameObjectLightingProperty& Load(const char* pcIni) {
        // Each call replaces the previous property, which the RC pointer releases, so the returned
        // reference is valid only until the next Load.
        m_spProperty = new CVeskGameObjectLightingProperty(m_kScene.m_spCasterNode, &m_kScene.m_kRenderer, m_kScene.Caster());
        CVeskRCPtr<CVeskIniFile> spIni = new CVeskIniFakeFile("car", pcIni);
        CVeskGameObjectProperty::InvokeLoad(m_spProperty.Get(), spIni.Get());
        return *m_spProperty;
    }
    // One frame of the level: the property's update, then the shadow renderer's camera pass.
    void Frame(float fStep) {
        CVeskGameFrameInfo kInfo;
        kInfo.m_fFrameStep = fStep;
        CVeskGameObjectProperty::InvokeUpdate(m_spProperty.Get(), kInfo);
        m_kScene.m_kRenderer.NextFrame();
        m_kScene.m_kRenderer.EndFrame();
    }

    ShadowCasterScene m_kScene;
    CVeskRCPtr<CVeskGameObjectLightingProperty> m_spProperty;
};

TEST_F(LightingPropertyTest, KeysAreReadWithTheirDefaultsAndLimits) {
    // One row: the INI text and the type, mode, shadow count, runtime-lighting flag and
    // fixed-shadow presence it should load to.
    struct Case {
        const char* pcIni;
        int32_t iType;
        int32_t iMode;
        int32_t iMaxShadows;
        bool bReceive;
        bool bFixedShadow;
    };
    // By these rows the default type is 3, Map gives 1, Quad gives 2 and Planar gives 0.
    // MaxNumShadows=5 comes back as 2 and -3 as 0. Only the value 1 turns runtime lighting on, and
    // an unknown mode such as Stripes leaves mode 0.
    const Case akCases[] = {
        // Without the section the defaults apply but no shadow is made.
        {"", 3, 0, 0, false, false},
        {"[Lighting]\n", 3, 0, 0, false, true},
        {"[Lighting]\nMaxNumShadows=5\nShadowType=Map\n", 1, 0, 2, false, false},
        {"[Lighting]\nMaxNumShadows=-3\n", 3, 0, 0, false, true},
        {"[Lighting]\nShadowType=Planar\n", 0, 0, 0, false, false},
        {"[Lighting]\nShadowType=Quad\nShadowMode=Quad\n", 2, 1, 0, false, true},
        {"[Lighting]\nShadowMode=Stripes\nReceiveRuntimeVantrelLighting=1\n", 3, 0, 0, true, true},
        {"[Lighting]\nReceiveRuntimeVantrelLighting=2\n", 3, 0, 0, false, true},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcIni);
        CVeskGameObjectLightingProperty& kProperty = Load(kCase.pcIni);
        EXPECT_EQ(kProperty.GetShadowType(), kCase.iType);
        EXPECT_EQ(kProperty.GetShadowMode(), kCase.iMode);
        EXPECT_EQ(kProperty.GetMaxNumShadows(), kCase.iMaxShadows);
        EXPECT_EQ(kProperty.ReceivesRuntimeLighting(), kCase.bReceive);
        // Map, Planar and a missing section give no fixed shadow.
        EXPECT_EQ(kProperty.GetFixedShadow() != nullptr, kCase.bFixedShadow);
        EXPECT_EQ(kProperty.IsNotShadowMap(), kCase.iType != 1);
    }
    // Loaded again with unknown words, the property keeps its type and mode (and makes its
    // shadow afresh).
    CVeskGameObjectLightingProperty& kProperty = Load("[Lighting]\nShadowType=Quad\nShadowMode=Quad\n");
    CVeskRCPtr<CVeskIniFile> spAgain = new CVeskIniFakeFile("car", "[Lighting]\nShadowType=Planar\nShadowMode=Stripes\n");
    CVeskGameObjectProperty::InvokeLoad(&kProperty, spAgain.Get());
    EXPECT_EQ(kProperty.GetShadowType(), 2);
    EXPECT_EQ(kProperty.GetShadowMode(), 1);
    EXPECT_NE(dynamic_cast<CVeskSgDynamicProjectedShadowQuad*>(kProperty.GetFixedShadow()), nullptr);
}

TEST_F(LightingPropertyTest, TheFixedShadowTakesTheCastersSize) {
    // FakeShadowMapCasterWidth sets the quad's width directly.
    CVeskGameObjectLightingProperty& kQuad = Load("[Lighting]\nShadowType=Quad\nFakeShadowMapCasterWidth=30\n");
    auto* pkQuad = dynamic_cast<CVeskSgDynamicProjectedShadowQuad*>(kQuad.GetFixedShadow());
    ASSERT_NE(pkQuad, nullptr);
    EXPECT_EQ(pkQuad->m_fWidth, 30.0f);
    EXPECT_EQ(pkQuad->m_fLength, 53.0f);
    CVeskGameObjectLightingProperty& kVolume =
        Load("[Lighting]\nShadowMinHeight=10\nShadowMaxHeight=20\nFakeShadowMapCasterHeight=60\n");
    auto* pkVolume = dynamic_cast<CVeskSgDynamicShadowVolume*>(kVolume.GetFixedShadow());
    ASSERT_NE(pkVolume, nullptr);
    EXPECT_EQ(pkVolume->m_fMinHeight, 10.0f);
    EXPECT_EQ(pkVolume->m_fMaxHeight, 20.0f);
    EXPECT_EQ(pkVolume->m_fWidth, 25.0f);
    EXPECT_EQ(pkVolume->m_fLength, 60.0f);
}

TEST_F(LightingPropertyTest, TheFixedShadowFadesInWhileClaimedAndIsLetGoOnceFadedOut) {
    CVeskGameObjectLightingProperty& kProperty = Load("[Lighting]\nShadowType=Quad\n");
    CVeskSgDynamicShadow* pkShadow = kProperty.GetFixedShadow();
    // Shadows must be enabled for the update to claim the fixed shadow.
    kProperty.SetShadowsEnabled(true);
    Frame(0.5f);
    ASSERT_EQ(kProperty.GetSlot(0).m_pkShadow, pkShadow);
    // A fixed shadow has no light and fills only the first slot.
    EXPECT_EQ(kProperty.GetSlot(0).m_pkLight, nullptr);
    EXPECT_EQ(kProperty.GetSlot(1).m_pkShadow, nullptr);
    // Fading in at 1.2 per second from 0, half a second gives 0.6. The next half second reaches
    // full fade and the Shown state.
    EXPECT_NEAR(pkShadow->m_fFade, 0.6f, 1e-5f);
    EXPECT_EQ(pkShadow->m_pkRenderer, &m_kScene.m_kRenderer);
    Frame(0.5f);
    EXPECT_EQ(pkShadow->m_iState, CVeskSgDynamicShadow::STATE_SHOWN);
    // Shadows off: not claimed, it fades out at 1.2 per second and leaves its slot at 0.
    kProperty.SetShadowsEnabled(false);
    // From 1.0, half a second fades to 0.4. The next half second takes it to 0 while it still
    // holds slot 0, and the frame after that frees it.
    Frame(0.5f);
    EXPECT_EQ(pkShadow->m_iState, CVeskSgDynamicShadow::STATE_FADING_OUT);
    EXPECT_NEAR(pkShadow->m_fFade, 0.4f, 1e-5f);
    Frame(0.5f);
    EXPECT_EQ(kProperty.GetSlot(0).m_pkShadow, pkShadow);
    Frame(0.5f);
    EXPECT_EQ(kProperty.GetSlot(0).m_pkShadow, nullptr);
    EXPECT_EQ(pkShadow->m_iState, CVeskSgDynamicShadow::STATE_FREE);
    // Claimed again, it comes back in the first slot.
    kProperty.SetShadowsEnabled(true);
    Frame(0.1f);
    EXPECT_EQ(kProperty.GetSlot(0).m_pkShadow, pkShadow);
}

TEST_F(LightingPropertyTest, TheSunCastsAMapOnlyAboveLightLevelPointThree) {
    struct Case {
        float fLevel;
        bool bMap;
    };
    // 0.3 itself gives no map and 0.31 does, so the limit is strict.
    for (const Case& kCase : {Case{0.3f, false}, Case{0.31f, true}}) {
        SCOPED_TRACE(kCase.fLevel);
        CVeskGameObjectLightingProperty& kProperty = Load("[Lighting]\nShadowType=Map\nMaxNumShadows=2\n");
        kProperty.SetShadowsEnabled(true);
        kProperty.SetLightLevel(kCase.fLevel);
        Frame(0.1f);
        const CVeskGameObjectLightingProperty::Slot& kSlot = kProperty.GetSlot(0);
        EXPECT_EQ(kSlot.m_pkShadow != nullptr, kCase.bMap);
        if (kCase.bMap) {
            EXPECT_EQ(kSlot.m_pkLight, m_kScene.m_spSun.Get());
            EXPECT_EQ(kSlot.m_pkShadow, m_kScene.m_kRenderer.GetShadowMap(0));
            EXPECT_EQ(kSlot.m_pkShadow->m_kLightPosition, m_kScene.m_spSun->GetWorldTranslate());
            EXPECT_EQ(kSlot.m_pkShadow->m_kGroundPlane.m_fConstant, 0.1f);
        }
    }
}

TEST_F(LightingPropertyTest, AMapWhoseLightNoLongerReachesFadesOutAndFreesItsSlot) {
    // A lamp reaching 10 units beyond the caster's bound, and the sun too dim for a map.
    SgPointer<SgPointLight> spLamp = new SgPointLight;
    // The entry is a stack local whose address the renderer's list keeps, so the list must be
    // cleared before the test ends.
    spLamp->SetTranslate(SgPoint3(5, 0, 0));
    m_kScene.m_spRoot->AttachChild(spLamp);
    m_kScene.m_spRoot->Update(0.0f);
    CVeskSgShadowLightEntry kEntry;
    kEntry.m_fRange = 10.0f;
    kEntry.m_pkLight = spLamp;
    kEntry.m_bCastsShadowMaps = true;
    m_kScene.m_kRenderer.m_kShadowLightList.push_back(&kEntry);

    CVeskGameObjectLightingProperty& kProperty = Load("[Lighting]\nShadowType=Map\nMaxNumShadows=1\n");
    kProperty.SetShadowsEnabled(true);
    // 0.2 is under the sun's 0.3 limit, so the only map comes from the lamp.
    kProperty.SetLightLevel(0.2f);
    Frame(1.0f);
    CVeskSgDynamicShadow* pkMap = kProperty.GetSlot(0).m_pkShadow;
    ASSERT_NE(pkMap, nullptr);
    EXPECT_EQ(kProperty.GetSlot(0).m_pkLight, spLamp.Get());
    EXPECT_EQ(pkMap->m_iState, CVeskSgDynamicShadow::STATE_SHOWN);

    // The caster drives away: the map fades out over 1/1.2 s and goes back to the pool.
    m_kScene.MoveCaster({100, 0, 0});
    Frame(0.5f);
    EXPECT_EQ(pkMap->m_iState, CVeskSgDynamicShadow::STATE_FADING_OUT);
    EXPECT_EQ(kProperty.GetSlot(0).m_pkShadow, pkMap);
    Frame(0.5f);
    Frame(0.1f);
    EXPECT_EQ(kProperty.GetSlot(0).m_pkShadow, nullptr);
    EXPECT_EQ(pkMap->m_iState, CVeskSgDynamicShadow::STATE_FREE);
    EXPECT_EQ(m_kScene.m_kRenderer.GetShadowMapCount(), 1);

    // The freed map serves the next object that asks, with that object as its caster.
    CVeskObjectRef kOther = new CVeskGameObject("Other", nullptr);
    // A second property on the same caster node and renderer, but with another object as its
    // caster.
    CVeskRCPtr<CVeskGameObjectLightingProperty> spOther =
        new CVeskGameObjectLightingProperty(m_kScene.m_spCasterNode, &m_kScene.m_kRenderer, static_cast<CVeskGameObject*>(kOther.Get()));
    CVeskRCPtr<CVeskIniFile> spIni = new CVeskIniFakeFile("other", "[Lighting]\nShadowType=Map\nMaxNumShadows=1\n");
    CVeskGameObjectProperty::InvokeLoad(spOther.Get(), spIni.Get());
    spOther->SetShadowsEnabled(true);
    CVeskGameFrameInfo kInfo;
    // The freed map is reused for this claim instead of a second map being made, and its caster
    // becomes the other object.
    CVeskGameObjectProperty::InvokeUpdate(spOther.Get(), kInfo);
    EXPECT_EQ(spOther->GetSlot(0).m_pkShadow, pkMap);
    EXPECT_EQ(pkMap->GetCaster(), kOther.Get());
    EXPECT_EQ(m_kScene.m_kRenderer.GetShadowMapCount(), 1);
    // The other property is released and the list cleared while kEntry is still alive.
    spOther = nullptr;
    m_kScene.m_kRenderer.m_kShadowLightList.clear();
}

TEST_F(LightingPropertyTest, ALitObjectIsAttachedToTheSunAndTheLightsThatReachIt) {
    SgPointer<SgPointLight> spLamp = new SgPointLight;
    m_kScene.m_spRoot->AttachChild(spLamp);
    CVeskSgShadowLightEntry kEntry;
    kEntry.m_pkLight = spLamp;
    kEntry.m_bLightsObjects = true;
    m_kScene.m_kRenderer.m_kLightList.push_back(&kEntry);
    m_kScene.m_kRenderer.SetSun(m_kScene.m_spSun, CVeskSgShadowRenderer::SUN_LIGHTS_DYNAMIC);

    CVeskGameObjectLightingProperty& kProperty = Load("[Lighting]\nReceiveRuntimeVantrelLighting=1\nShadowType=Planar\n");
    kProperty.SetLightLevel(0.5f);
    // Not lit this frame: nothing is attached.
    CVeskGameFrameInfo kInfo;
    // With the lit flag unset, the update attaches nothing.
    CVeskGameObjectProperty::InvokeUpdate(&kProperty, kInfo);
    EXPECT_EQ(spLamp->GetAffectedNodeList().GetSize(), 0u);
    kProperty.SetLitThisFrame(true);
    // Once lit, the object joins the affected nodes of the lamp and of the sun light.
    CVeskGameObjectProperty::InvokeUpdate(&kProperty, kInfo);
    EXPECT_EQ(spLamp->GetAffectedNodeList().GetSize(), 1u);
    EXPECT_EQ(m_kScene.m_kRenderer.GetSunLight(3)->GetAffectedNodeList().GetSize(), 1u);
    // Disabled, the property forgets that the object was lit.
    kProperty.SetEnabled(false);
    // Apply on a disabled property clears the lit flag.
    kProperty.Apply();
    EXPECT_FALSE(kProperty.IsLitThisFrame());
    m_kScene.m_kRenderer.EndFrame();
    m_kScene.m_kRenderer.m_kLightList.clear();
    spLamp->DetachAllAffectedNodes();
}

}  // namespace
