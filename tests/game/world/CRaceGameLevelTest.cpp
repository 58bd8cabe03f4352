/*
 * Checks the parts a race level is built from. Time-of-day settings load night and day flags and
 * turn them into <<Key>> macros, which are substituted in texts and in scene-node INI texts. Fog
 * settings read a track's [Fog] section, write back missing defaults and obey an application-wide
 * flag before putting a fog property on the scene root. The level is also checked, with objects
 * and an optional traffic generator that write to a shared TestLog, so the order of updates and
 * the moment of destruction can be compared as lists of strings.
 */
#include <gtest/gtest.h>

#include <string>

#include "Libraries/SgSDK/render/SgFogProperty.h"
#include "Libraries/SgSDK/render/SgZBufferProperty.h"
#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/effects/CEffectTypeDefaults.h"
#include "game/world/CLevelFogSettings.h"
#include "game/world/CRaceGameLevel.h"
#include "game/world/CRaceGameObjectEntity.h"
#include "game/world/CRaceGameObjectEntityType.h"
#include "game/world/CTimeOfDaySettings.h"
#include "game/world/CTrafficGenerator.h"
#include "shell/CVeskSgNodeIni.h"
#include "tests/game/objects/GameObjectTestKinds.h"

namespace {

// Logs its updates into the shared log, and its destruction.
class TestTrafficGenerator : public CTrafficGenerator {
public:
    // Keeps the log without owning it, so the log must outlive the generator, which the level
    // deletes when it goes.
    explicit TestTrafficGenerator(TestLog* pkLog) : m_pkLog(pkLog) {}
    ~TestTrafficGenerator() override { m_pkLog->push_back("traffic:deleted"); }
    void Initialize(CVeskIniFile*, const CVeskGameFrameInfo&) override {}
    void Update(const CVeskGameFrameInfo& kInfo) override {
        // std::to_string prints a float with six decimals, so a frame time of 2.0 logs
        // "traffic:update 2.000000", the string the traffic test compares against.
        m_pkLog->push_back("traffic:update " + std::to_string(kInfo.m_fTime));
    }

private:
    TestLog* m_pkLog;
};

// Night gets a section with NightTime=1 and day gets an empty section. The settings are returned
// on the heap with no owner, so callers put them straight into a CVeskRCPtr.
CTimeOfDaySettings* TimeOfDay(bool bNight) {
    auto* pkSettings = new CTimeOfDaySettings;
    CVeskRCPtr<CVeskIniFile> spIni =
        new CVeskIniFakeFile("track", bNight ? "[TimeOfDaySettings]\nNightTime=1\n" : "[TimeOfDaySettings]\n");
    pkSettings->Load(spIni->FindSection("TimeOfDaySettings"));
    return pkSettings;
}

// One row of the macro table: the test name, whether the settings are for night, the input text,
// the text expected after substitution and the count ReplaceMacros must return.
struct MacroCase {
    const char* pcName;
    bool bNight;
    const char* pcText;
    const char* pcReplaced;
    int iCount;
};

class TimeOfDayMacros : public ::testing::TestWithParam<MacroCase> {};

TEST_P(TimeOfDayMacros, ReplaceTheKeysWithoutRegardToCase) {
    CVeskRCPtr<CTimeOfDaySettings> spSettings = TimeOfDay(GetParam().bNight);
    VeskString kText(GetParam().pcText);
    EXPECT_EQ(spSettings->ReplaceMacros(kText), GetParam().iCount);
    EXPECT_STREQ(kText.GetText(), GetParam().pcReplaced);
}

// Rows worth tracing: in RunOfBrackets only the inner <<DayTime>> matches, which leaves the outer
// brackets around "1". An unknown <<Dusk>> stays as it is without stopping the later key from
// being replaced. A key cut off by the end of the text is left alone and counts 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, TimeOfDayMacros,
    ::testing::Values(MacroCase{"NightValues", true, "On=<<NightTime>>\nOff=<<DayTime>>", "On=1\nOff=0", 2},
                      MacroCase{"DayValues", false, "On=<<NightTime>>\nOff=<<DayTime>>", "On=0\nOff=1", 2},
                      MacroCase{"LowerCaseKey", true, "Enable=<<nighttime>>", "Enable=1", 1},
                      MacroCase{"UnknownNameKeptLaterOneReplaced", false, "A=<<Dusk>>\nB=<<DayTime>>",
                                "A=<<Dusk>>\nB=1", 1},
                      MacroCase{"RunOfBrackets", false, "A=<<<<DayTime>>>>", "A=<<1>>", 1},
                      MacroCase{"KeyCutByTheEnd", true, "A=<<NightTi", "A=<<NightTi", 0},
                      MacroCase{"NoMacro", true, "A=1", "A=1", 0}),
    [](const auto& kInfo) { return std::string(kInfo.param.pcName); });

}  // namespace

// Loading writes a NightTime default into the section it reads, but no NightTimeForVehicleLighting
// entry. It builds two macros with opposite values, NightTime first and DayTime second.
TEST(TimeOfDaySettings, LoadAddsNightTimeButNotTheVehicleLightingKey) {
    CVeskRCPtr<CVeskIniFile> spIni = new CVeskIniFakeFile("track", "[Day]\n[Night]\nNightTime=1\n[Mixed]\nNightTime=1\nNightTimeForVehicleLighting=0\n");
    CVeskRCPtr<CTimeOfDaySettings> spSettings = new CTimeOfDaySettings;
    EXPECT_EQ(spSettings->GetMacroCount(), 0);
    spSettings->Load(spIni->FindSection("Day"));
    EXPECT_FALSE(spSettings->IsNightTime());
    EXPECT_FALSE(spSettings->IsNightTimeForVehicleLighting());
    EXPECT_NE(spIni->FindSection("Day")->FindEntry("NightTime"), nullptr);
    EXPECT_EQ(spIni->FindSection("Day")->FindEntry("NightTimeForVehicleLighting"), nullptr);
    ASSERT_EQ(spSettings->GetMacroCount(), 2);
    EXPECT_EQ(spSettings->GetMacroKey(0), "<<NightTime>>");
    EXPECT_EQ(spSettings->GetMacroValue(0), "0");
    EXPECT_EQ(spSettings->GetMacroKey(1), "<<DayTime>>");
    EXPECT_EQ(spSettings->GetMacroValue(1), "1");

    // A second load updates the two macro values instead of adding more, so the count stays 2.
    // Without its own key, vehicle lighting follows NightTime.
    spSettings->Load(spIni->FindSection("Night"));
    EXPECT_TRUE(spSettings->IsNightTimeForVehicleLighting());
    EXPECT_EQ(spSettings->GetMacroCount(), 2);
    EXPECT_EQ(spSettings->GetMacroValue(0), "1");
    spSettings->Load(spIni->FindSection("Mixed"));
    EXPECT_TRUE(spSettings->IsNightTime());
    EXPECT_FALSE(spSettings->IsNightTimeForVehicleLighting());
}

// The tree is root, then plain, then deep, plus a node with no text. Only root and deep hold
// macros, and plain's text pointer is saved to show that it is not replaced.
TEST(TimeOfDaySettings, NodeTextsOfTheTreeAreRewrittenOnlyWhereAMacroWasFound) {
    CVeskRCPtr<CTimeOfDaySettings> spSettings = TimeOfDay(true);
    SgPointer<SgNode> spDeep = MakeNode("deep", "[Lighting]\nOn=<<NightTime>>\n");
    SgPointer<SgNode> spPlain = MakeNode("plain", "[General]\nType=Physics\n", {spDeep});
    SgPointer<SgNode> spRoot = MakeNode("root", "[A]\nX=<<DayTime>>\nY=<<daytime>>\n", {spPlain, MakeNode("bare")});
    const char* pcPlainBefore = GetNodeStringDataText(spPlain);

    // Without recursion only the root is rewritten. The result counts substitutions, not nodes: X
    // and Y give 2 (the lower-case key matches too), and at night DayTime has the value 0.
    EXPECT_EQ(spSettings->ApplyToNodeTexts(spRoot, false), 2);
    EXPECT_EQ(GetNodeStringData(spRoot), "[A]\nX=0\nY=0\n");
    EXPECT_EQ(GetNodeStringData(spDeep), "[Lighting]\nOn=<<NightTime>>\n");

    // Recursing now finds only deep's single macro, since the root was already rewritten, so the
    // count is 1.
    EXPECT_EQ(spSettings->ApplyToNodeTexts(spRoot, true), 1);
    EXPECT_EQ(GetNodeStringData(spDeep), "[Lighting]\nOn=1\n");
    EXPECT_EQ(GetNodeStringDataText(spPlain), pcPlainBefore);
}

class LevelFogTest : public GameIniDiskTest {
protected:
    // Any application INI is written to the user directory before loading. The track file is kept
    // in m_spTrack so a test can read back what the loader wrote into its section.
    CLevelFogSettings Load(const char* pcTrack, const char* pcApplication = nullptr) {
        if (pcApplication) Put(user + "/Pelvor.ini", pcApplication);
        m_spTrack = new CVeskIniFakeFile("track", pcTrack);
        CLevelFogSettings kFog;
        kFog.Load(m_spTrack->FindSection("Fog"));
        return kFog;
    }
    CVeskIniSection* ApplicationGeneral() { return CVeskIniFileSystem::Open("Pelvor.ini")->FindSection("General"); }

    CVeskRCPtr<CVeskIniFile> m_spTrack;
};

TEST_F(LevelFogTest, DefaultsAreAddedAndTheGlobalFlagIsReadOnlyForAFoggyTrack) {
    // An empty section loads with fog off, white colour and intensity 1, and those defaults are
    // written into the section as text.
    CLevelFogSettings kFog = Load("[Fog]\n");
    EXPECT_FALSE(kFog.m_bEnabled);
    EXPECT_FLOAT_EQ(kFog.m_fRed, 1.0f);
    EXPECT_EQ(kFog.m_fIntensity, 1.0f);
    CVeskIniSection* pkSection = m_spTrack->FindSection("Fog");
    EXPECT_EQ(pkSection->GetString("FogEnabled", "?"), "0");
    EXPECT_EQ(pkSection->GetString("FogColorRGB", "?"), "255, 255, 255");
    EXPECT_EQ(pkSection->GetString("FogIntensity", "?"), "1");
    EXPECT_EQ(ApplicationGeneral(), nullptr);

    // Colour components are divided by 255: 51 gives 0.2, 102 gives 0.4 and 0 gives 0.
    kFog = Load("[Fog]\nFogEnabled=1\nFogColorRGB=51, 102, 0\n");
    EXPECT_TRUE(kFog.m_bEnabled);
    EXPECT_NEAR(kFog.m_fRed, 0.2f, 1e-6f);
    EXPECT_NEAR(kFog.m_fGreen, 0.4f, 1e-6f);
    EXPECT_EQ(kFog.m_fBlue, 0.0f);
    ASSERT_NE(ApplicationGeneral(), nullptr);
    EXPECT_EQ(ApplicationGeneral()->GetString("GlobalFogEnabledFlag", "?"), "1");
}

TEST_F(LevelFogTest, GlobalFlagOffGivesAPropertyWithFogOff) {
    CLevelFogSettings kFog = Load("[Fog]\nFogEnabled=1\nFogColorRGB=255, 0, 0\nFogIntensity=0.5\n",
                                  "[General]\r\nGlobalFogEnabledFlag=0\r\n");
    EXPECT_FALSE(kFog.m_bEnabled);
    SgPointer<SgNode> spRoot = MakeNode("root");
    spRoot->AttachProperty(new SgZBufferProperty);
    // ApplyToScene still adds a fog property, switched off. It goes at the head of the root's
    // list, in front of the Z-buffer property attached earlier, and the intensity of 0.5 becomes
    // its depth.
    kFog.ApplyToScene(spRoot);
    // The fog property is the head of the root's list.
    auto kPos = spRoot->GetPropertyList().GetHeadPos();
    SgPointer<SgProperty> spHead = spRoot->GetPropertyList().GetNext(kPos);
    auto* pkFog = SgDynamicCast<SgFogProperty>(spHead.Get());
    ASSERT_NE(pkFog, nullptr);
    EXPECT_FALSE(pkFog->GetFog());
    EXPECT_EQ(pkFog->GetFogColor().r, 1.0f);
    EXPECT_EQ(pkFog->GetFogFunction(), SgFogProperty::FOG_Z_LINEAR);
    EXPECT_EQ(pkFog->GetDepth(), 0.5f);
    EXPECT_EQ(spRoot->GetPropertyList().GetSize(), 2u);
}

TEST_F(LevelFogTest, IntensityIsClampedIntoZeroToOne) {
    // Intensity is clamped into 0..1: -2 gives 0, 3 gives 1, "nan" gives 0, and 0.25 is kept.
    for (const auto& [pcValue, fDepth] : {std::pair{"-2", 0.0f}, std::pair{"3", 1.0f}, std::pair{"nan", 0.0f},
                                          std::pair{"0.25", 0.25f}}) {
        CLevelFogSettings kFog = Load((std::string("[Fog]\nFogEnabled=1\nFogIntensity=") + pcValue + "\n").c_str());
        SgPointer<SgNode> spRoot = MakeNode("root");
        kFog.ApplyToScene(spRoot);
        auto* pkFog = SgDynamicCast<SgFogProperty>(spRoot->GetProperty(SgProperty::FOG));
        ASSERT_NE(pkFog, nullptr);
        EXPECT_TRUE(pkFog->GetFog());
        EXPECT_EQ(pkFog->GetDepth(), fDepth) << pcValue;
    }
}

TEST(CEffectTypeDefaults, ARecordMadeByItsConstructorHoldsTheValuesOfNoRecord) {
    const CEffectTypeDefaults kDefaults;
    EXPECT_FALSE(kDefaults.m_bAllowAggressiveRemoval);
    EXPECT_EQ(kDefaults.m_iMaxCollisionsWithVehicles, -1);
    EXPECT_EQ(kDefaults.m_uiMovableGroupMask, 0u);
    EXPECT_EQ(kDefaults.m_uiFixedGroupMask, 0u);
}

class CRaceGameLevelTest : public GameIniDiskTest {};

TEST_F(CRaceGameLevelTest, ALevelWithoutTrafficUpdatesItsObjectsAndKeepsItsSettings) {
    TestLog kLog;
    // A null traffic generator gives a level with no traffic. The level still makes its physics
    // world, its day-time settings and a texture cache that holds a single reference.
    CVeskRCPtr<CRaceGameLevel> spLevel = new CRaceGameLevel(nullptr);
    ASSERT_TRUE(spLevel->RegisterObjectType(new TestGameObjectType("Test", &kLog)));
    EXPECT_NE(spLevel->GetPhysicsWorld(), nullptr);
    EXPECT_EQ(spLevel->GetTrafficGenerator(), nullptr);
    ASSERT_NE(spLevel->GetTimeOfDaySettings(), nullptr);
    EXPECT_FALSE(spLevel->GetTimeOfDaySettings()->IsNightTimeForVehicleLighting());
    ASSERT_NE(spLevel->GetTextureCache(), nullptr);
    EXPECT_EQ(spLevel->GetTextureCache()->GetRefCount(), 1);
    EXPECT_EQ(spLevel->GetStartChunkIndex(), 0);
    spLevel->AddObject(new TestGameObject("car", spLevel->FindObjectType("Test"), &kLog));
    spLevel->Update(FrameInfo(spLevel.Get(), 1.0f));
    spLevel->Render(FrameInfo(spLevel.Get(), 1.0f), 0);
    EXPECT_EQ(kLog, (TestLog{"car:update"}));
}

TEST_F(CRaceGameLevelTest, TrafficUpdatesAfterTheObjectsAndGoesWithTheLevel) {
    TestLog kLog;
    {
        // The level takes the generator and deletes it when the level is released at the end of
        // this block.
        CVeskRCPtr<CRaceGameLevel> spLevel = new CRaceGameLevel(new TestTrafficGenerator(&kLog));
        ASSERT_TRUE(spLevel->RegisterObjectType(new TestGameObjectType("Test", &kLog)));
        spLevel->AddObject(new TestGameObject("car", spLevel->FindObjectType("Test"), &kLog));
        TestGameObject* pkDriver = new TestGameObject("driver", spLevel->FindObjectType("Test"), &kLog);
        spLevel->AddObject(pkDriver);
        // The driver is also in both driver lists, yet the test expects three log entries in all,
        // with the one from traffic last.
        spLevel->GetRacingDrivers().Add(CVeskObjectRef(pkDriver));
        spLevel->GetHumanDrivers().Add(CVeskObjectRef(pkDriver));
        spLevel->Update(FrameInfo(spLevel.Get(), 2.0f));
        EXPECT_EQ(kLog.back(), "traffic:update 2.000000");
        EXPECT_EQ(kLog.size(), 3u);
        kLog.clear();
    }
    EXPECT_EQ(kLog, (TestLog{"traffic:deleted"}));
}

TEST_F(CRaceGameLevelTest, RaceEntitiesStartWithMaterialTypeZero) {
    CVeskRCPtr<CRaceGameLevel> spLevel = new CRaceGameLevel(nullptr);
    auto* pkType = new CRaceGameObjectEntityType("Prop");
    ASSERT_TRUE(spLevel->RegisterObjectType(pkType));
    auto* pkEntity = new CRaceGameObjectEntity("barrier", pkType);
    spLevel->AddObject(pkEntity);
    EXPECT_EQ(pkEntity->GetMaterialType(), 0);
    EXPECT_EQ(pkType->GetCreatedCount(), 1);
    pkEntity->SetMaterialType(3);
    EXPECT_EQ(pkEntity->GetMaterialType(), 3);
    spLevel->Update(FrameInfo(spLevel.Get(), 1.0f));
}
