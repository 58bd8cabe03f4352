// The stand-in's track settings: the sections of each time of day, and what they do to the level.
#include <gtest/gtest.h>

#include <string>

#include "Libraries/SgSDK/render/SgFogProperty.h"
#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Pelvor/PelvorTrackSettings.h"
#include "game/world/CRaceGameLevel.h"
#include "shell/CVeskSgNodeIni.h"
#include "tests/game/objects/GameObjectTestKinds.h"
#include "tests/shell/SceneTestSupport.h"

// Each pair is a time of day and the suffix its section names should carry: 0 reads the unsuffixed
// sections, 1 to 3 read "2" to "4", and the out-of-range 7 and -1 fall back to the unsuffixed
// sections, the same as 0.
TEST(PelvorTrackSettings, EachTimeOfDayHasItsSections) {
    for (const auto& [iTime, pcSuffix] : {std::pair{0, ""}, std::pair{1, "2"}, std::pair{2, "3"}, std::pair{3, "4"},
                                          std::pair{7, ""}, std::pair{-1, ""}}) {
        const PelvorTrackSections kSections = PelvorChooseTrackSections(iTime);
        EXPECT_EQ(std::string(kSections.pcMorph), std::string("MorphColor") + pcSuffix);
        EXPECT_EQ(std::string(kSections.pcFog), std::string("Fog") + pcSuffix);
        EXPECT_EQ(std::string(kSections.pcSun), std::string("Sun") + pcSuffix);
        EXPECT_EQ(std::string(kSections.pcTimeOfDay), std::string("TimeOfDaySettings") + pcSuffix);
    }
}

class PelvorTrackSettingsTest : public GameIniDiskTest {};

TEST_F(PelvorTrackSettingsTest, TheNightTrackMorphsFogsAndRewritesTheNodeTexts) {
    CVeskRCPtr<CRaceGameLevel> spLevel = new CRaceGameLevel(nullptr);
    SgPointer<SgTriShape> spShape = MakeTriangles("ground", 1);
    SgPointer<SgNode> spLamp = MakeNode("lamp", "[CORONA]\nEnable=<<NightTime>>\n");
    SgPointer<SgNode> spRoot = MakeNode("root", nullptr, {spLamp});
    spRoot->AttachChild(spShape);
    SetSceneRoot(*spLevel, spRoot);
    CVeskRCPtr<CVeskIniFile> spIni = new CVeskIniFakeFile(
        "track", "[TimeOfDaySettings4]\nNightTime=1\n[MorphColor4]\nUse=1\nMorphOverLightingAllowed=0\nCurrentValue=0.5\n"
                 "[Fog4]\nFogEnabled=1\nFogIntensity=0.25\n");
    // Time of day 3 chooses the "4" sections, so TimeOfDaySettings4, MorphColor4 and Fog4 are the
    // sections that feed the level here.
    PelvorLoadTrackSettings(*spLevel, spIni.Get(), 3, FrameInfo(spLevel.Get()));

    EXPECT_TRUE(spLevel->GetTimeOfDaySettings()->IsNightTime());
    EXPECT_TRUE(spLevel->GetTimeOfDaySettings()->IsNightTimeForVehicleLighting());
    // The loader writes NightTimeForVehicleLighting back into the section and adds Sun4, although
    // the fake file holds neither of them.
    EXPECT_EQ(spIni->FindSection("TimeOfDaySettings4")->GetString("NightTimeForVehicleLighting", "?"), "1");
    EXPECT_NE(spIni->FindSection("Sun4"), nullptr);
    // The morph reaches the shape's vertex colours; with MorphColor4's CurrentValue of 0.5, the
    // first vertex's red is expected to be 0.3.
    EXPECT_FLOAT_EQ(spShape->GetModelData()->GetColors()[0].r, 0.3f);
    auto* pkFog = SgDynamicCast<SgFogProperty>(spRoot->GetProperty(SgProperty::FOG));
    ASSERT_NE(pkFog, nullptr);
    EXPECT_TRUE(pkFog->GetFog());
    // Fog4's FogIntensity of 0.25 becomes the depth of the fog property set on the scene root.
    EXPECT_EQ(pkFog->GetDepth(), 0.25f);
    // The lamp's node text had <<NightTime>> as its value, and it now reads NightTime's value from
    // the track file, 1.
    EXPECT_EQ(GetNodeIniValue(spLamp, "CORONA", "Enable", ""), "1");
}
