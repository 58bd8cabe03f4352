/*
 * Tests the Sun object type against the level's shadow renderer. A node whose first child is a
 * directional light becomes a sun object. Its light fills sun slot 0, and [LIGHTING] keys set to 1
 * become sun flags; removing the object empties the slot. CreateSunForLight builds a sun from a
 * bare light with the flags given, and returns null when the frame info's level lacks the Sun
 * type.
 */
#include <gtest/gtest.h>

#include "Libraries/SgSDK/render/SgDirectionalLight.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "game/shadows/CVeskSgShadowRenderer.h"
#include "game/world/CVeskGameObjectSunType.h"
#include "tests/game/objects/GameSceneFileTest.h"

namespace {

class SunTypeTest : public GameSceneFileTest {
protected:
    void SetUp() override {
        GameSceneFileTest::SetUp();
        m_pkType = new CVeskGameObjectSunType;
        ASSERT_TRUE(m_spLevel->RegisterObjectType(m_pkType));
    }
    // Mirrors level loading: the node joins the scene, its ini is parsed from the node, and the
    // created object is added to the level only when non-null.
    CVeskGameObject* Create(SgNode* pkNode) {
        m_spRoot->AttachChild(pkNode);
        CVeskRCPtr<CVeskIniFile> spIni = CVeskGameLevel::ParseNodeIni(pkNode);
        CVeskGameObject* pkObject = m_pkType->CreateFromDescription(Description(pkNode, spIni.Get()));
        if (pkObject) m_spLevel->AddObject(pkObject);
        return pkObject;
    }
    CVeskSgShadowRenderer* Renderer() { return m_spLevel->GetShadowRenderer(); }

    CVeskGameObjectSunType* m_pkType = nullptr;
};

}  // namespace

TEST_F(SunTypeTest, ASunNodeWhoseFirstChildIsNoLightCreatesNothing) {
    // The light is only the second child, and a first child that is not a light is enough to
    // refuse, as is a node with no children.
    SgPointer<SgNode> spNode = MakeNode("Sun", "[General]\nType=Sun\n", {MakeNode("NotALight")});
    spNode->AttachChild(new SgDirectionalLight);
    EXPECT_EQ(Create(spNode), nullptr);
    EXPECT_EQ(Create(MakeNode("Empty", "[General]\nType=Sun\n")), nullptr);
    EXPECT_EQ(Renderer()->GetSunLight(0), nullptr);
}

TEST_F(SunTypeTest, TheLightBecomesTheSunWithTheFlagsOfLightingKeysSetToOne) {
    SgPointer<SgDirectionalLight> spLight = new SgDirectionalLight;
    SgPointer<SgNode> spNode = MakeNode(
        "Sun", "[General]\nType=Sun\n[LIGHTING]\nDynamic=1\nCastRuntimeShadowMaps=2\nCastRuntimeSgLightingOnDynamic=1\n");
    spNode->AttachChild(spLight);
    CVeskGameObject* pkSun = Create(spNode);
    ASSERT_NE(pkSun, nullptr);
    EXPECT_EQ(pkSun->GetName(), "Sun_0");
    EXPECT_EQ(Renderer()->GetSunLight(0), spLight.Get());
    // Only the two keys set to 1 add flags; CastRuntimeShadowMaps=2 adds none.
    EXPECT_EQ(Renderer()->GetSunFlags(), 0x2u | 0x80000u);

    CVeskObjectRef kHandle(pkSun);
    // Removing the object takes its light back out of sun slot 0.
    m_spLevel->RemoveObjectNow(kHandle);
    EXPECT_EQ(Renderer()->GetSunLight(0), nullptr);
}

TEST_F(SunTypeTest, ASunWithoutLightingSectionHasNoFlags) {
    SgPointer<SgNode> spNode = MakeNode("Sky", "[General]\nType=Sun\n");
    spNode->AttachChild(new SgDirectionalLight);
    ASSERT_NE(Create(spNode), nullptr);
    EXPECT_EQ(Renderer()->GetSunFlags(), 0u);
}

TEST_F(SunTypeTest, ASunForALightStopsItsOwnLighting) {
    SgPointer<SgDirectionalLight> spLight = new SgDirectionalLight;
    m_spRoot->AttachChild(spLight);
    SgPointer<SgNode> spLit = MakeNode("Lit");
    spLight->AttachAffectedNode(spLit);
    // A sun built straight from a light, with flags passed in; the light's affected-node list is
    // emptied.
    CVeskGameObjectSun* pkSun = CreateSunForLight(spLight, 0x40000, Info());
    ASSERT_NE(pkSun, nullptr);
    m_spLevel->AddObject(pkSun);
    EXPECT_EQ(pkSun->GetName(), "Sun0");
    EXPECT_EQ(Renderer()->GetSunLight(0), spLight.Get());
    EXPECT_EQ(Renderer()->GetSunFlags(), 0x40000u);
    EXPECT_EQ(spLight->GetAffectedNodeList().GetSize(), 0u);
}

TEST_F(SunTypeTest, ALevelWithoutTheSunTypeMakesNoSun) {
    // A fresh level with no types registered; the frame info is pointed at it.
    CVeskRCPtr<CVeskGameLevel> spOther = new CVeskGameLevel(false, nullptr);
    SgPointer<SgDirectionalLight> spLight = new SgDirectionalLight;
    CVeskGameFrameInfo kInfo = Info();
    kInfo.m_pkLevel = spOther.Get();
    EXPECT_EQ(CreateSunForLight(spLight, 0, kInfo), nullptr);
}
