/*
 * Tests how the corona object type turns a scene node and its INI text into a corona object.
 * Colour, place and scale come from a light child when there is one, and the [CORONA] section
 * gives the direction and the other settings; override keys let the section win over the light.
 * Each test builds nodes under the level root with Node. Create then parses the node's INI, asks
 * the type for a corona and adds the result to the level. Further tests cover an external file
 * named by IniFile, visibility-test names, switching by events, and the corona taking the place of
 * a node.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Libraries/SgSDK/render/SgPointLight.h"
#include "Libraries/SgSDK/render/SgSpotLight.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "game/shadows/CVeskSgCorona.h"
#include "game/world/CVeskGameObjectCoronaType.h"
#include "tests/game/objects/GameSceneFileTest.h"

namespace {

class CoronaTypeTest : public GameSceneFileTest {
protected:
    void SetUp() override {
        GameSceneFileTest::SetUp();
        m_pkType = new CVeskGameObjectCoronaType;
        ASSERT_TRUE(m_spLevel->RegisterObjectType(m_pkType));
    }
    // A node under the level's root with the INI text and the children.
    SgNode* Node(const char* pcName, const std::string& kIni, std::initializer_list<SgAVObject*> kChildren = {}) {
        // Each node declares Type=Corona in [General] ahead of the test's own sections.
        SgPointer<SgNode> spNode = MakeNode(pcName, ("[General]\nType=Corona\n" + kIni).c_str());
        for (SgAVObject* pkChild : kChildren) spNode->AttachChild(pkChild);
        // The raw pointer returned stays valid because the root holds the node after this attach.
        m_spRoot->AttachChild(spNode);
        return spNode;
    }
    // A null result is not added to the level and is returned as null.
    CVeskGameObjectCorona* Create(SgNode* pkNode, bool bReplaceLightNode = false) {
        CVeskRCPtr<CVeskIniFile> spIni = CVeskGameLevel::ParseNodeIni(pkNode);
        CVeskGameObjectCorona* pkObject =
            m_pkType->CreateCorona(pkNode, spIni.Get(), m_spLevel.Get(), m_pkApplication, bReplaceLightNode);
        if (pkObject) m_spLevel->AddObject(pkObject);
        return pkObject;
    }
    // The light sits at (1,2,3) with a scale of -2 and a diffuse colour of (0.5, 0.25, 0.125), so
    // tests can tell which values came from it.
    static SgPointer<SgPointLight> PointLight() {
        SgPointer<SgPointLight> spLight = new SgPointLight;
        spLight->SetTranslate(SgPoint3(1.0f, 2.0f, 3.0f));
        spLight->SetScale(-2.0f);
        spLight->SetDiffuseColor(SgColor(0.5f, 0.25f, 0.125f));
        return spLight;
    }

    CVeskGameObjectCoronaType* m_pkType = nullptr;
};

}  // namespace

TEST_F(CoronaTypeTest, APointLightChildGivesColourAndPlaceAndTheDirectionComesFromTheSettings) {
    SgPointer<SgPointLight> spLight = PointLight();
    SgNode* pkLamp = Node("Lamp", "[CORONA]\nColor.R=10\n", {spLight});
    spLight->AttachAffectedNode(m_spRoot);
    CVeskGameObjectCorona* pkObject = Create(pkLamp);
    ASSERT_NE(pkObject, nullptr);
    EXPECT_EQ(pkObject->GetName(), "Lamp_0");
    EXPECT_FALSE(pkObject->IsActive());
    CVeskSgCorona* pkCorona = pkObject->GetCorona();
    ASSERT_NE(pkCorona, nullptr);
    EXPECT_EQ(pkCorona->GetParent(), pkLamp);
    // The colour comes from the light's diffuse colour. Without an override, Color.R=10 in the
    // section is ignored, and the light's scale of -2 arrives as 2.
    EXPECT_EQ(pkCorona->m_afColor[0], 0.5f);
    EXPECT_EQ(pkCorona->m_afColor[2], 0.125f);
    EXPECT_EQ(pkCorona->GetTranslate(), SgPoint3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(pkCorona->GetScale(), 2.0f);
    // With a point light the direction stays at the section's default of zero.
    EXPECT_EQ(pkCorona->m_kDirection, SgPoint3(0.0f, 0.0f, 0.0f));
    // The light node's light goes: it lights nothing and hangs nowhere.
    EXPECT_EQ(spLight->GetParent(), nullptr);
    EXPECT_EQ(spLight->GetAffectedNodeList().GetSize(), 0u);
    // Defaults of the section.
    EXPECT_TRUE(pkCorona->m_bEnabled);
    EXPECT_FLOAT_EQ(pkCorona->m_fFadeInRate, 2.1f);
    EXPECT_EQ(pkCorona->m_iVisibilityTest, CVeskSgCorona::TEST_ALWAYS);
    EXPECT_EQ(pkCorona->m_fProbeDepthBias, 0.0f);
    EXPECT_EQ(pkCorona->m_kSizeByDistance, SgPoint3(0.0f, 0.0f, 0.09f));
    EXPECT_EQ(pkCorona->m_kRotationByDistance, SgPoint3(0.0f, 0.001f, 0.0f));
    EXPECT_EQ(pkCorona->m_kOpacityByDistance, SgPoint3(0.0f, 0.0f, 0.8f));
    EXPECT_EQ(pkCorona->m_kSizeByAngle, SgPoint3(0.0f, 0.0f, 0.0f));
}

TEST_F(CoronaTypeTest, OverridesAndAnAimedLightsAxis) {
    SgPointer<SgSpotLight> spSpot = new SgSpotLight;
    // For a spot light without OverrideLightDirection, the direction comes from the light and not
    // from Direction.Y, giving (1,0,0).
    CVeskGameObjectCorona* pkAimed = Create(Node("Spot", "[CORONA]\nDirection.Y=1\n", {spSpot}));
    EXPECT_EQ(pkAimed->GetCorona()->m_kDirection, SgPoint3(1.0f, 0.0f, 0.0f));

    SgPointer<SgSpotLight> spOther = new SgSpotLight;
    // With the Override keys set, the section wins: Color.R=51 becomes 0.2, Color.G=0 stays 0 and
    // blue keeps its default of 1. Translate.Z=9 replaces the light's place, and the Quadratic
    // term goes into the first component of the opacity-by-angle curve.
    CVeskGameObjectCorona* pkOverridden = Create(Node(
        "Spot2",
        "[CORONA]\nOverrideLightDirection=1\nDirection.Y=1\nOverrideLightColor=1\nColor.R=51\nColor.G=0\n"
        "OverrideLightTranslate=1\nTranslate.Z=9\nInfluenceViewAngleOnOpacity.Quadratic=2\nMinSize=0.5\n",
        {spOther}));
    CVeskSgCorona* pkCorona = pkOverridden->GetCorona();
    EXPECT_EQ(pkCorona->m_kDirection, SgPoint3(0.0f, 1.0f, 0.0f));
    EXPECT_NEAR(pkCorona->m_afColor[0], 0.2f, 1e-6f);
    EXPECT_EQ(pkCorona->m_afColor[1], 0.0f);
    EXPECT_NEAR(pkCorona->m_afColor[2], 1.0f, 1e-6f);
    EXPECT_EQ(pkCorona->GetTranslate(), SgPoint3(0.0f, 0.0f, 9.0f));
    EXPECT_EQ(pkCorona->m_kOpacityByAngle, SgPoint3(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(pkCorona->m_fMinSize, 0.5f);

    // Without a light the settings give everything.
    CVeskGameObjectCorona* pkBare = Create(Node("Bare", "[CORONA]\nTranslate.X=4\nDirection.Z=-1\n"));
    EXPECT_EQ(pkBare->GetCorona()->GetTranslate(), SgPoint3(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(pkBare->GetCorona()->m_kDirection, SgPoint3(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(pkBare->GetCorona()->m_afColor[1], 1.0f);
}

TEST_F(CoronaTypeTest, OnlyIniFileNoneExactlyKeepsTheNodesOwnSettings) {
    std::filesystem::create_directories(m_kRoots.Game() + "/data/ini");
    std::ofstream(m_kRoots.Game() + "/data/ini/none") << "[CORONA]\nFadeInSpeed=7\nVisibilityTest=ZBuffer\n";
    // Only the exact text None keeps the node's own FadeInSpeed of 3. Lower-case "none" is taken
    // as a file name, and that file's FadeInSpeed=7 and VisibilityTest=ZBuffer replace the node's
    // values.
    CVeskGameObjectCorona* pkOwn = Create(Node("Own", "[CORONA]\nIniFile=None\nFadeInSpeed=3\n"));
    EXPECT_EQ(pkOwn->GetCorona()->m_fFadeInRate, 3.0f);
    CVeskGameObjectCorona* pkFile = Create(Node("File", "[CORONA]\nIniFile=none\nFadeInSpeed=3\n"));
    EXPECT_EQ(pkFile->GetCorona()->m_fFadeInRate, 7.0f);
    EXPECT_EQ(pkFile->GetCorona()->m_iVisibilityTest, CVeskSgCorona::TEST_ZBUFFER);
}

TEST_F(CoronaTypeTest, VisibilityTestNamesInAnyCase) {
    // Names match in any case: raycast gives 2 and zbuffer gives 1, while Depth and Always both
    // give 0. RayCastZBias is read into the probe depth bias in every row.
    for (const auto& [pcName, iMode] :
         {std::pair{"raycast", 2}, std::pair{"RAYCAST", 2}, std::pair{"RayCast", 2}, std::pair{"zbuffer", 1},
          std::pair{"Depth", 0}, std::pair{"Always", 0}}) {
        CVeskGameObjectCorona* pkObject =
            Create(Node("Test", std::string("[CORONA]\nVisibilityTest=") + pcName + "\nRayCastZBias=0.5\n"));
        EXPECT_EQ(pkObject->GetCorona()->m_iVisibilityTest, iMode) << pcName;
        EXPECT_EQ(pkObject->GetCorona()->m_fProbeDepthBias, 0.5f);
    }
}

TEST_F(CoronaTypeTest, EventsSwitchTheCoronaAndGoOnToTheListeners) {
    CVeskGameObjectCorona* pkObject = Create(Node("Off", "[CORONA]\nEnable=0\n"));
    TestGameObject* pkListener = new TestGameObject("listener", m_pkType, &m_kLog);
    m_spLevel->AddObject(pkListener);
    pkObject->AddListener(pkListener);
    CVeskSgCorona* pkCorona = pkObject->GetCorona();
    EXPECT_FALSE(pkCorona->m_bEnabled);
    // The test expects Collide to leave an off corona off, toggle to switch it on, on to keep it
    // on, and Collide to switch an on corona off. All four events reach the logging listener.
    pkObject->HandleEvent(1, "Collide");
    EXPECT_FALSE(pkCorona->m_bEnabled);
    pkObject->HandleEvent(2, "toggle");
    EXPECT_TRUE(pkCorona->m_bEnabled);
    pkObject->HandleEvent(3, "on");
    EXPECT_TRUE(pkCorona->m_bEnabled);
    pkObject->HandleEvent(4, "Collide");
    EXPECT_FALSE(pkCorona->m_bEnabled);
    EXPECT_EQ(m_kLog.size(), 4u);
}

TEST_F(CoronaTypeTest, RemoveChildrenPutsTheCoronaInTheNodesPlace) {
    SgPointer<SgPointLight> spLight = PointLight();
    SgPointer<SgNode> spLamp = Node("Lamp", "[CORONA]\nRemoveChildren=1\n", {spLight, MakeNode("Shade")});
    spLamp->SetTranslate(SgPoint3(10.0f, 0.0f, 0.0f));
    spLamp->SetScale(2.0f);
    CVeskGameObjectCorona* pkObject = Create(spLamp);
    CVeskSgCorona* pkCorona = pkObject->GetCorona();
    // Beside another child the light still gives its colour and place, and goes.
    EXPECT_EQ(pkCorona->m_afColor[1], 0.25f);
    EXPECT_EQ(spLight->GetParent(), nullptr);
    EXPECT_EQ(spLamp->GetParent(), nullptr);
    EXPECT_EQ(pkCorona->GetParent(), m_spRoot.Get());
    EXPECT_STREQ(pkCorona->GetName(), "Lamp");
    // The lamp's placement is composed with the light's: 10 + 2·1 = 12, 2·2 = 4 and 2·3 = 6, and
    // the scale is 2·2 = 4.
    EXPECT_EQ(pkCorona->GetTranslate(), SgPoint3(12.0f, 4.0f, 6.0f));
    EXPECT_EQ(pkCorona->GetScale(), 4.0f);
    EXPECT_EQ(pkObject->GetNode(), pkCorona);
}

TEST_F(CoronaTypeTest, VehiclesReplaceALightNodeByItsCorona) {
    SgPointer<SgPointLight> spLight = PointLight();
    SgPointer<SgNode> spLamp = Node("HeadLight", "", {spLight});
    spLamp->SetTranslate(SgPoint3(0.0f, 5.0f, 0.0f));
    CVeskGameObjectCorona* pkObject = Create(spLamp, true);
    CVeskSgCorona* pkCorona = pkObject->GetCorona();
    EXPECT_EQ(pkCorona->GetParent(), m_spRoot.Get());
    EXPECT_EQ(spLight->GetParent(), nullptr);
    // The node's placement composed with the light's.
    EXPECT_EQ(pkCorona->GetTranslate(), SgPoint3(1.0f, 7.0f, 3.0f));
    EXPECT_STREQ(pkCorona->GetName(), "HeadLight");
}
