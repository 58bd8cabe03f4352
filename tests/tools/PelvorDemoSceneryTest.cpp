// The demo track's sky, sun, lamp and placeholder prop: the generated files load into the types
// that use them, and the track's day turns the lamp's glow off.
#include <gtest/gtest.h>

#include "Libraries/SgSDK/render/SgLight.h"
#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "game/props/CVeskGameObjectPlaceHolderType.h"
#include "game/world/CTimeOfDaySettings.h"
#include "game/world/CVeskGameObjectSkyBox.h"
#include "game/world/CVeskGameObjectSkyBoxType.h"
#include "shell/CVeskSgNodeIni.h"
#include "tests/game/objects/GameSceneFileTest.h"
#include "tools/demodata/PelvorDemoTrack.h"

namespace {

// Sky and props scenes are written as files for the types that load them, while the track scene is
// built in memory and attached under the fixture's root; the track INI is read from a fake file
// holding the same text.
class PelvorDemoSceneryTest : public GameSceneFileTest {
protected:
    void SetUp() override {
        GameSceneFileTest::SetUp();
        WriteVrf(PelvorDemoData::kSkySceneName, {PelvorDemoData::BuildDemoSkyScene()});
        WriteVrf(PelvorDemoData::kPropsSceneName, {PelvorDemoData::BuildDemoPropScene()});
        m_spTrack = PelvorDemoData::BuildDemoTrackScene();
        m_spRoot->AttachChild(m_spTrack);
        m_spIni = new CVeskIniFakeFile("demotrack", PelvorDemoData::DemoTrackIniText().c_str());
    }
    // Searches only the track's subtree, so nodes from the sky or props scenes are not found.
    SgNode* TrackNode(const char* pcName) { return FindNodeByName(m_spTrack, pcName); }

    SgPointer<SgNode> m_spTrack;
    CVeskRCPtr<CVeskIniFile> m_spIni;
};

}  // namespace

TEST_F(PelvorDemoSceneryTest, TheTrackNamesASkyThatLoadsWithItsCameraAndGlow) {
    auto* pkType = new CVeskGameObjectSkyBoxType(VeskString());
    ASSERT_TRUE(m_spLevel->RegisterObjectType(pkType));
    // A test Corona type is registered so that any corona the sky creates is recorded in the log
    // instead of being built.
    ASSERT_TRUE(m_spLevel->RegisterObjectType(new TestGameObjectType("Corona", &m_kLog)));
    pkType->ReadSkyBoxSettings(m_spIni->FindSection("SkyBox"), true);
    pkType->Initialize(Info());
    ASSERT_NE(pkType->GetSkyScene(), nullptr);
    EXPECT_EQ(pkType->GetSkyScene()->GetCameras().GetCount(), 1);
    // Creating the sky's objects produces exactly one corona, the sun glow.
    pkType->OnObjectsCreated(Info());
    EXPECT_EQ(m_kLog, (TestLog{"create SunGlow"}));
    CVeskGameObjectSkyBox* pkSkyBox = CreateSkyBoxObject(Info());
    ASSERT_NE(pkSkyBox, nullptr);
    m_spLevel->AddObject(pkSkyBox);
    EXPECT_NE(pkSkyBox->GetSkyCamera(), nullptr);
}

TEST_F(PelvorDemoSceneryTest, TheSunHoldsALightAndTheLampGlowsAtNightOnly) {
    SgNode* pkSun = TrackNode("Sun");
    ASSERT_NE(pkSun, nullptr);
    EXPECT_EQ(GetNodeIniValue(pkSun, "General", "Type", ""), "Sun");
    // The sun node's first child is its light.
    EXPECT_NE(SgDynamicCast<SgLight>(pkSun->GetAt(0)), nullptr);

    CVeskRCPtr<CTimeOfDaySettings> spDay = new CTimeOfDaySettings;
    spDay->Load(m_spIni->FindSection("TimeOfDaySettings"));
    // The start lamp and the lamp post's glow.
    EXPECT_EQ(spDay->ApplyToNodeTexts(m_spTrack, true), 2);
    for (const char* pcName : {PelvorDemoData::kStartLampName, PelvorDemoData::kLampGlowName}) {
        SgNode* pkNode = TrackNode(pcName);
        ASSERT_NE(pkNode, nullptr) << pcName;
        // Daytime sets each lamp's corona Enable value to "0".
        EXPECT_EQ(GetNodeIniValue(pkNode, "CORONA", "Enable", ""), "0") << pcName;
    }
    SgNode* pkLamp = TrackNode(PelvorDemoData::kStartLampName);
    // Turning the corona off leaves the start lamp's light child in place.
    EXPECT_NE(SgDynamicCast<SgLight>(pkLamp->GetAt(0)), nullptr);
}

TEST_F(PelvorDemoSceneryTest, ThePlaceholderBringsTheConeFromThePropsFile) {
    auto* pkType = new CVeskGameObjectPlaceHolderType;
    ASSERT_TRUE(m_spLevel->RegisterObjectType(pkType));
    SgNode* pkHolder = TrackNode("ConePlaceholder");
    ASSERT_NE(pkHolder, nullptr);
    // The place is read before creating the object, because creation removes the placeholder node.
    const SgPoint3 kPlace = pkHolder->GetTranslate();
    CVeskRCPtr<CVeskIniFile> spIni = CVeskGameLevel::ParseNodeIni(pkHolder);
    // The placeholder yields no game object; its effect is to swap its node for the cone at the
    // same place.
    EXPECT_EQ(pkType->CreateFromDescription(Description(pkHolder, spIni.Get())), nullptr);
    EXPECT_EQ(TrackNode("ConePlaceholder"), nullptr);
    SgNode* pkCone = TrackNode(PelvorDemoData::kConeName);
    ASSERT_NE(pkCone, nullptr);
    EXPECT_EQ(pkCone->GetTranslate(), kPlace);
}

TEST(PelvorDemoCorona, TheGlowIsOpaqueInTheMiddleAndGoneAtTheEdges) {
    // A 16 × 16 image gives 256 pixels; index 8 * 16 + 8 = 136 is the middle pixel, whose low byte
    // must be high, while the corner's low byte is 0 and its upper 24 bits hold the fixed colour.
    const std::vector<uint32_t> kPixels = PelvorDemoData::DemoCoronaPixels(16);
    ASSERT_EQ(kPixels.size(), 256u);
    EXPECT_GT(kPixels[8 * 16 + 8] & 0xFFu, 200u);
    EXPECT_EQ(kPixels[0] & 0xFFu, 0u);
    EXPECT_EQ(kPixels[0] >> 8, 0xFFF0D0u);
}
