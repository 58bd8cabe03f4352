// The stand-in race on the generated demo data: the track's day, sky, sun, lamp and placeholder
// all come up, and frames run and draw.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Libraries/SgSDK/render/SgFogProperty.h"
#include "Pelvor/PelvorDemoRace.h"
#include "game/objects/CRaceGameLevel.h"
#include "game/objects/CVeskGameObjectCoronaType.h"
#include "game/objects/CVeskGameObjectSkyBox.h"
#include "shell/CVeskSgCorona.h"
#include "shell/CVeskSgScene.h"
#include "shell/CVeskSgShadowRenderer.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"
#include "tests/game/objects/GameSceneFileTest.h"
#include "tools/demodata/PelvorDemoTrack.h"

namespace {

class PelvorDemoRaceSceneryTest : public GameSceneFileTest {
protected:
    void SetUp() override {
        GameSceneFileTest::SetUp();
        std::filesystem::create_directories(m_kRoots.Game() + "/data/tracks/demo");
        std::filesystem::create_directories(m_kRoots.Game() + "/data/ini");
        WriteSceneFile(m_kRoots, PelvorDemoData::kTrackScenePath, {PelvorDemoData::BuildDemoTrackScene()});
        WriteVrf(PelvorDemoData::kSkySceneName, {PelvorDemoData::BuildDemoSkyScene()});
        WriteVrf(PelvorDemoData::kPropsSceneName, {PelvorDemoData::BuildDemoPropScene()});
        std::ofstream(m_kRoots.Game() + "/" + PelvorDemoData::kTrackIniPath) << PelvorDemoData::DemoTrackIniText();
        std::ofstream(m_kRoots.Game() + "/" + PelvorDemoData::kMaterialIniPath) << PelvorDemoData::DemoMaterialIniText();
    }
    void TearDown() override {
        m_pkRace.reset();
        GameSceneFileTest::TearDown();
    }

    std::unique_ptr<PelvorDemoRace> m_pkRace = std::make_unique<PelvorDemoRace>();
    SgPointer<RecordingRenderer> m_spRenderer = new RecordingRenderer;
};

}  // namespace

TEST_F(PelvorDemoRaceSceneryTest, TheDayTrackComesUpWithSkySunPropAndADarkLamp) {
    VeskString kError;
    ASSERT_TRUE(m_pkRace->Load(m_pkApplication, PelvorDemoData::kTrackScenePath, PelvorDemoData::kTrackIniPath,
                               m_spRenderer, kError))
        << kError.GetText();
    auto* pkLevel = dynamic_cast<CRaceGameLevel*>(m_pkRace->GetLevel());
    ASSERT_NE(pkLevel, nullptr);
    EXPECT_FALSE(pkLevel->GetTimeOfDaySettings()->IsNightTime());
    SgNode* pkRoot = pkLevel->GetScene()->GetRoot();
    // The track's fog is off but its property is on the root.
    auto* pkFog = SgDynamicCast<SgFogProperty>(pkRoot->GetProperty(SgProperty::FOG));
    ASSERT_NE(pkFog, nullptr);
    EXPECT_FALSE(pkFog->GetFog());

    ASSERT_NE(m_pkRace->GetSkyBox(), nullptr);
    EXPECT_NE(m_pkRace->GetSkyBox()->GetSkyCamera(), nullptr);
    EXPECT_NE(pkLevel->GetShadowRenderer()->GetSunLight(0), nullptr);
    EXPECT_NE(FindNodeByName(pkRoot, PelvorDemoData::kConeName), nullptr);
    EXPECT_EQ(FindNodeByName(pkRoot, "ConePlaceholder"), nullptr);

    CVeskGameObjectCorona* pkLamp = nullptr;
    for (int i = 0; i < pkLevel->GetObjectCount(); ++i) {
        auto* pkCorona = dynamic_cast<CVeskGameObjectCorona*>(pkLevel->GetObject(i));
        if (pkCorona && pkCorona->GetNode() && std::string(pkCorona->GetNode()->GetName()) == PelvorDemoData::kStartLampName)
            pkLamp = pkCorona;
    }
    ASSERT_NE(pkLamp, nullptr);
    EXPECT_FALSE(pkLamp->GetCorona()->m_bEnabled);

    for (int i = 0; i < 3; ++i) {
        m_pkRace->Update();
        m_pkRace->Render();
    }
    EXPECT_EQ(m_pkRace->GetFrame(), 3);
    EXPECT_FALSE(m_spRenderer->Log().empty());
}
