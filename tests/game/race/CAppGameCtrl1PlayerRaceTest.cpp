// The race controller on small generated tracks: the loading protocol, the frame information it
// hands the level, the track's settings, sounds, fading and filters, and the race rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Libraries/SgSDK/render/SgClusterAccumulator.h"
#include "Libraries/SgSDK/render/SgDynamicEffectState.h"
#include "Libraries/SgSDK/render/SgFadeProperty.h"
#include "Libraries/SgSDK/render/SgFogProperty.h"
#include "Libraries/SgSDK/render/SgTextureEffect.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskRandom.h"
#include "game/ai/traffic/CAITrafficGenerator.h"
#include "game/effects/CEffectPhysics.h"
#include "game/effects/RegisterEffectTypes.h"
#include "game/objects/CVeskGameObjectAnimationPropertyData.h"
#include "game/objects/CVeskGameObjectPhysics.h"
#include "game/physics/CGOPhysicalVehicle.h"
#include "game/props/CVeskGameObjectTwoWayArrowType.h"
#include "game/race/CAppRaceResultsState.h"
#include "game/vehicles/CAppVehicleDetectionPhantomObjectType.h"
#include "shell/CVeskSgNodeIni.h"
#include "tests/game/objects/GameObjectTestKinds.h"
#include "tests/game/race/RaceControllerFixture.h"
#include "tests/shell/SceneTestSupport.h"
#include "tests/sound/RecordingSndEngine.h"

namespace {

// Writes which loading hooks ran, in order.
class LoggingController : public CAppGameCtrl1PlayerRace {
public:
    // Appends its hook name, then calls the base, so the real level is still built. The first test
    // compares the whole log against the expected hook order.
    CAppLevel* CreateLevel() override {
        m_kLog.push_back("CreateLevel");
        return CAppGameCtrl1PlayerRace::CreateLevel();
    }
    // Logs only and doesn't call the base. The log records when the hook runs, not any work it
    // does.
    void BeforeObjectTypes() override { m_kLog.push_back("BeforeObjectTypes"); }
    // Logs, then calls the base so the race's object types are really registered. The later steps
    // of the load depend on those types.
    void RegisterObjectTypes() override {
        m_kLog.push_back("RegisterObjectTypes");
        CAppGameCtrl1PlayerRace::RegisterObjectTypes();
    }
    // Logs only. Its place after "RegisterObjectTypes" in the expected log is what the first test
    // checks.
    void AfterObjectTypes() override { m_kLog.push_back("AfterObjectTypes"); }

    // Hook names in call order. The first test clears it between two loads to see which hooks the
    // start of the second load runs.
    std::vector<std::string> m_kLog;
};

// A race level that keeps the frame information of its updates and renders.
class SpyLevel : public CAppLevel {
public:
    // A level built with a null argument that does no world work. Update and Render below only
    // record what the controller passes in.
    SpyLevel() : CAppLevel(nullptr) {}
    // Keeps a copy of every frame information the controller sends. The test reads the time, the
    // frame step and the pointers from these copies.
    void Update(const CVeskGameFrameInfo& kInfo) override { m_kUpdates.push_back(kInfo); }
    // Records the frame information and the pass number of each call at the same index. The render
    // test shows which of the passes it asked for reach the level.
    void Render(const CVeskGameFrameInfo& kInfo, int iPass) override {
        m_kRenders.push_back(kInfo);
        m_kPasses.push_back(iPass);
    }
    // Each entry of m_kRenders pairs with the entry of m_kPasses at the same index, since each
    // Render call pushes to both.
    std::vector<CVeskGameFrameInfo> m_kUpdates;
    std::vector<CVeskGameFrameInfo> m_kRenders;
    std::vector<int> m_kPasses;
};

class SpyLevelController : public CAppGameCtrl1PlayerRace {
public:
    // Swaps in a SpyLevel and takes one reference on it before returning it, so the controller
    // gets a level that already holds a count.
    CAppLevel* CreateLevel() override {
        auto* pkLevel = new SpyLevel;
        pkLevel->AddRef();
        return pkLevel;
    }
    // The static_cast is sound only because CreateLevel above makes every level of this controller
    // a SpyLevel.
    SpyLevel* Spy() const { return static_cast<SpyLevel*>(GetAppLevel()); }
};

// A car of the race whose answers the test sets.
class SpyCar : public CAppRaceParticipant {
public:
    // Each override returns or stores a field the test sets directly, so the rules are driven
    // without any physics or track.
    int GetRole() const override { return m_iRole; }
    int GetPlayerId() const override { return m_iPlayerId; }
    int GetRacePosition() const override { return m_iPosition; }
    void SetRacePosition(int iPosition) override { m_iPosition = iPosition; }
    bool IsProgressFinished() const override { return m_bFinished; }
    // Compares progress only, and equal progress leaves neither car ahead. The static_cast relies
    // on RulesController handing the rules nothing but SpyCars.
    bool IsAheadOf(const CAppRaceParticipant& kOther) const override {
        return m_iProgress > static_cast<const SpyCar&>(kOther).m_iProgress;
    }
    float GetRemainingTime() const override { return m_fRemaining; }
    bool IsTotalLoss() const override { return m_bTotalLoss; }
    SgPoint3 GetWorldTranslate() const override { return m_kPosition; }
    SgMatrix3 GetWorldRotate() const override { return m_kRotate; }
    void SetCollisionResponse(bool bOn) override { m_bCollisionResponse = bOn; }

    int m_iRole = 0;
    // Default 3. In the rules table, ids 1 and 2 are the cases that end the race, while 3 is a
    // computer racer that does not.
    int m_iPlayerId = 3;
    // Starts at -1 until SetRacePosition writes it. The position test sets it by hand on finished
    // cars to give them the place they finished in.
    int m_iPosition = -1;
    bool m_bFinished = false;
    int m_iProgress = 0;
    // A large default, so no car runs out of time unless a case sets 0 or -1.
    float m_fRemaining = 100.0f;
    bool m_bTotalLoss = false;
    // Position and rotation are read only by the chase rule. The identity rotation is the frame
    // the chase test calls facing +y.
    SgPoint3 m_kPosition{0.0f, 0.0f, 0.0f};
    SgMatrix3 m_kRotate = SgMatrix3::IDENTITY;
    // Starts on. UpdateRaceRules switching it off is the only sign the rules test reads that a car
    // counts as done.
    bool m_bCollisionResponse = true;
};

class RulesController : public CAppGameCtrl1PlayerRace {
public:
    // Pointers to cars on the test's stack. The cars must outlive every UpdatePositions or
    // UpdateRaceRules call that reads this list.
    std::vector<SpyCar*> m_kCars;

protected:
    // Hands over exactly the test's cars, in list order. The position test shuffles that order to
    // show the ranking comes from the rules, not the list.
    void CollectParticipants(CVeskArray<CAppRaceParticipant*>& kParticipants) override {
        for (SpyCar* pkCar : m_kCars) kParticipants.Add(pkCar);
    }
};

class CAppGameCtrl1PlayerRaceTest : public RaceControllerTest {
protected:
    // A ground with coloured vertices and a lamp whose corona follows the night.
    void WriteTrackScene() {
        // The lamp's INI text holds the <<NightTime>> placeholder. The night test expects it
        // rewritten to 1 when loading the track.
        SgPointer<SgNode> spLamp = MakeNode("lamp", "[CORONA]\nEnable=<<NightTime>>\n");
        SgPointer<SgNode> spRoot = MakeNode("track", nullptr, {spLamp});
        // The ground has one triangle with vertex colours. The night test reads the first colour
        // after the morph.
        spRoot->AttachChild(MakeTriangles("ground", 1));
        WriteScene(kTrackScene, {spRoot});
    }
    // Writes the track INI and then the scene. Tests that need the INI at another path call
    // WriteTrackScene alone and write their own file.
    void WriteTrack(const std::string& kIni) {
        Write(kTrackIni, kIni);
        WriteTrackScene();
    }
};

}  // namespace

TEST_F(CAppGameCtrl1PlayerRaceTest, TheLevelStepsRunInOrderAndLeaveTheRaceStoppedAndAStartAfterwardsBeginsAnew) {
    // Start returns the run settings that the controller reads when it loads. The traffic flag set
    // here decides whether the first step makes a traffic generator.
    WriteTrack("[General]\nName=test\n");
    CGameRunSettings& kSettings = Start();
    kSettings.m_byTraffic = 1;
    CVeskRCPtr<LoggingController> spController = new LoggingController;
    // A running clock and a finished race are set beforehand, so the checks after loading show
    // that the load resets both.
    spController->SetClockStopped(false);
    spController->SetRaceOver(true);
    // Bits handed out before the race and a car's bits from an earlier race.
    CVeskGameObjectPhysics::AllocateGroupBit();
    CVeskGameObjectPhysics::AllocateSecondGroupBit();
    // Set to 3 here. The check after the first step reads 6, so that step sets its own divisor
    // whatever was set before.
    SgClusterAccumulator::SetDepthSplitDivisor(3.0f);

    // The first step builds the level, its scene and, with traffic on, the traffic generator. It
    // leaves the start chunk cache uncomputed.
    EXPECT_TRUE(spController->LoadLevelStep());
    ASSERT_NE(spController->GetAppLevel(), nullptr);
    EXPECT_NE(spController->GetAppLevel()->GetScene(), nullptr);
    EXPECT_NE(spController->GetAppLevel()->GetTrafficGenerator(), nullptr);
    EXPECT_EQ(spController->GetAppLevel()->GetStartChunkCache(), CAppLevel::kNotComputed);
    EXPECT_EQ(SgClusterAccumulator::GetDepthSplitDivisor(), 6.0f);
    EXPECT_EQ(GetVehicleWheelFlags(), 0u);
    // Three more steps still report work left. The hooks have all run by the end of these.
    EXPECT_TRUE(spController->LoadLevelStep());
    EXPECT_TRUE(spController->LoadLevelStep());
    EXPECT_TRUE(spController->LoadLevelStep());
    // Physics is switched on just before the last step. The check afterwards shows that the step
    // ending the load turns it off again.
    spController->GetAppLevel()->SetPhysicsRunning(true);
    // false marks the end of loading. Each hook has then run once, in the logged order.
    EXPECT_FALSE(spController->LoadLevelStep());
    EXPECT_EQ(spController->m_kLog,
              (std::vector<std::string>{"CreateLevel", "BeforeObjectTypes", "RegisterObjectTypes", "AfterObjectTypes"}));
    EXPECT_TRUE(spController->GetAppLevel()->IsStarted());
    EXPECT_TRUE(spController->IsClockStopped());
    EXPECT_FALSE(spController->GetAppLevel()->IsPhysicsRunning());
    EXPECT_FALSE(spController->IsRaceOver());
    // The step state is back to idle, which is why the next LoadLevelStep call starts a fresh load
    // instead of returning false.
    EXPECT_EQ(spController->GetStepState(), CGameControllerBase::kIdleStep);
    // The level's objects took the first bit after the reset, the traffic cars the second one's.
    EXPECT_EQ(CVeskGameObjectPhysics::AllocateGroupBit(), 0x1000u);
    EXPECT_EQ(CVeskGameObjectPhysics::AllocateSecondGroupBit(), 0x1000u);

    // Kept only to compare addresses. It is never read after the new load replaces it.
    const CAppLevel* pkFirst = spController->GetAppLevel();
    kSettings.m_byTraffic = 0;
    spController->m_kLog.clear();
    // A new load's first step runs only CreateLevel. It builds a different level, with no traffic
    // generator now that the flag is 0.
    EXPECT_TRUE(spController->LoadLevelStep());
    EXPECT_EQ(spController->m_kLog, std::vector<std::string>{"CreateLevel"});
    EXPECT_NE(spController->GetAppLevel(), pkFirst);
    EXPECT_EQ(spController->GetAppLevel()->GetTrafficGenerator(), nullptr);
}

TEST_F(CAppGameCtrl1PlayerRaceTest, UpdatesTakeTheRaceClockWithNoStepWhileStoppedAndRendersTheGameTime) {
    Start();
    CVeskRCPtr<SpyLevelController> spController = new SpyLevelController;
    // Runs every loading step, since the loop body is empty.
    while (spController->LoadLevelStep()) {
    }
    SpyLevel* pkLevel = spController->Spy();
    ASSERT_NE(pkLevel, nullptr);
    // Two ticks 30 ms apart, so the clock has a nonzero frame step for the second Update to pass
    // on.
    spController->GetClock().Tick();
    clock.AdvanceMilliseconds(30);
    spController->GetClock().Tick();
    const float fTime = static_cast<float>(spController->GetClock().GetCurrentTime());
    const float fStep = spController->GetClock().GetFrameStep();
    ASSERT_GT(fStep, 0.0f);

    // The clock is still stopped after loading. This Update carries the clock's time but a frame
    // step of 0; after it is started, the same time comes with the real step.
    spController->Update();
    spController->SetClockStopped(false);
    spController->Update();
    ASSERT_EQ(pkLevel->m_kUpdates.size(), 2u);
    EXPECT_EQ(pkLevel->m_kUpdates[0].m_fTime, fTime);
    EXPECT_EQ(pkLevel->m_kUpdates[0].m_fFrameStep, 0.0f);
    EXPECT_EQ(pkLevel->m_kUpdates[1].m_fTime, fTime);
    EXPECT_EQ(pkLevel->m_kUpdates[1].m_fFrameStep, fStep);
    // The frame information also names the level it goes to, and its reserved pointer is null.
    EXPECT_EQ(pkLevel->m_kUpdates[1].m_pkLevel, pkLevel);
    EXPECT_EQ(pkLevel->m_kUpdates[1].m_pvReserved, nullptr);

    // Rendering reads the application's game time, not the race clock. Setting the time's fields
    // directly shows where each render's time and step come from.
    CAppGameTime* pkGameTime = game->GetGameTime(false);
    pkGameTime->m_fCurrentTime = 12.5f;
    pkGameTime->m_fFrameTime = 0.25f;
    // Four passes are asked for, but only 0 and 1 reach the level. Pass 2 and pass -1 are not
    // forwarded.
    for (int iPass : {0, 1, 2, -1}) spController->Render(iPass);
    EXPECT_EQ(pkLevel->m_kPasses, (std::vector<int>{0, 1}));
    for (const CVeskGameFrameInfo& kInfo : pkLevel->m_kRenders) {
        EXPECT_EQ(kInfo.m_fTime, 12.5f);
        EXPECT_EQ(kInfo.m_fFrameStep, 0.25f);
        EXPECT_EQ(kInfo.m_pkApplication, game);
    }
}

// However long the menus before it ran and whatever they drew, a race loads into the same state:
// its clock counts from the first level step, and the shared generator and the table random values
// drawn from it start from the race's seed.
TEST_F(CAppGameCtrl1PlayerRaceTest, EveryLoadStartsTheRaceClockAndTheGeneratorAlikeWhateverRanBefore) {
    WriteTrack("[General]\nName=test\n");
    Start();
    struct RaceStart {
        std::vector<float> kTimes;
        std::vector<int> kDraws;
        int iTableValue = 0;
    };
    // Each call stands for a different time spent in menus, and a different number of random
    // draws, before a race is built. It then records what the race starts with.
    const auto Load = [this](uint64_t uiMenuMilliseconds, int iMenuDraws) {
        clock.AdvanceMilliseconds(uiMenuMilliseconds);
        // Each menu draw advances both the shared generator and the table random values, so the
        // later case starts from a different state.
        for (int i = 0; i < iMenuDraws; ++i) {
            CVeskRandom::Shared().Next();
            NextTableRandom();
        }
        RaceStart kStart;
        CVeskRCPtr<CAppGameCtrl1PlayerRace> spRace = new CAppGameCtrl1PlayerRace;
        // One step a frame.
        while (spRace->LoadLevelStep()) clock.AdvanceMilliseconds(50);
        // Read right after loading. They match between cases only if the load reseeds both
        // generators from the race's seed.
        for (int i = 0; i < 3; ++i) kStart.kDraws.push_back(CVeskRandom::Shared().Next());
        kStart.iTableValue = NextTableRandom();
        spRace->SetClockStopped(false);
        // The first tick comes after another 50 ms, so 200 + 50 ms gives 0.25 s. The next ticks
        // follow at 0.30, 0.35 and 0.40 s.
        for (int i = 0; i < 4; ++i) {
            clock.AdvanceMilliseconds(50);
            spRace->GetClock().Tick();
            kStart.kTimes.push_back(spRace->ClockFrameInfo().m_fTime);
        }
        // Releases this race's level before the next Load builds another controller.
        spRace->ReleaseLevel();
        return kStart;
    };
    const RaceStart kFirst = Load(7000, 0);
    // Three hours plus 123 ms and 41 draws, against 7 s and none for the first case. Any clock or
    // generator state left from the menus would show up as a mismatch.
    const RaceStart kLater = Load(3ull * 3600ull * 1000ull + 123, 41);
    // The first tick, a frame after the four further level steps, reads the time since the first.
    EXPECT_FLOAT_EQ(kFirst.kTimes[0], 0.25f);
    EXPECT_EQ(kLater.kTimes, kFirst.kTimes);
    EXPECT_EQ(kLater.kDraws, kFirst.kDraws);
    EXPECT_EQ(kLater.iTableValue, kFirst.iTableValue);
}

TEST_F(CAppGameCtrl1PlayerRaceTest, ATrackWithoutAIGainsTheCatchUpDefaultsInMemoryOnly) {
    const std::string kIni = "[General]\nName=test\n";
    WriteTrack(kIni);
    Start();
    // The fixture's helper loads the fixture controller's track.
    LoadTrack(*m_spController);
    CVeskRCPtr<CVeskIniFile> spTrackIni;
    m_spController->GetTrackIniFile(spTrackIni);
    ASSERT_TRUE(spTrackIni.IsValid());
    // The [AI] section exists after loading even though the written INI has none. The load has
    // added it with its default keys.
    CVeskIniSection* pkAI = spTrackIni->FindSection("AI");
    ASSERT_NE(pkAI, nullptr);
    EXPECT_EQ(pkAI->GetString("EnableCatchup", "?"), "0");
    EXPECT_EQ(pkAI->GetString("CatchupDistance", "?"), "10");
    EXPECT_EQ(pkAI->GetString("CatchUpMinimumRatio", "?"), "0.01");
    EXPECT_FALSE(m_spController->IsCatchUpEnabled());
    EXPECT_EQ(m_spController->GetCatchUpDistance(), 10);
    EXPECT_FLOAT_EQ(m_spController->GetCatchUpMinimumRatio(), 0.01f);
    // The file on disk still holds only what was written, and no copy was written under the user
    // folder. The defaults live in memory only.
    EXPECT_EQ(ReadData(kTrackIni), kIni);
    EXPECT_FALSE(std::filesystem::exists(user / kTrackIni));
    // The track came up: its shadow skin waits for the visibility manager.
    EXPECT_NE(m_spController->GetShadowSkin(), nullptr);
}

TEST_F(CAppGameCtrl1PlayerRaceTest, TheTracksCatchUpSettingsAreRead) {
    // Every catch-up key is given a non-default value, so each getter is shown to read its own
    // key.
    WriteTrack("[AI]\nEnableCatchup=1\nCatchupDistance=4\nCatchUpMinimumRatio=0.25\n");
    Start();
    LoadTrack(*m_spController);
    EXPECT_TRUE(m_spController->IsCatchUpEnabled());
    EXPECT_EQ(m_spController->GetCatchUpDistance(), 4);
    EXPECT_FLOAT_EQ(m_spController->GetCatchUpMinimumRatio(), 0.25f);
}

TEST_F(CAppGameCtrl1PlayerRaceTest, EachTimeOfDayReadsItsSectionsAndOnlyTheNightLightsTheCars) {
    WriteTrackScene();
    CGameRunSettings& kSettings = Start();
    const struct {
        int iTimeOfDay;
        const char* pcSuffix;
        const char* pcVehicleLighting;
    } akCases[] = {{0, "", "0"}, {1, "2", "0"}, {2, "3", "0"}, {3, "4", "1"}, {7, "", "0"}};
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.iTimeOfDay);
        // Each case writes its own file, so sections added in memory by one case's load are not in
        // the file the next case loads.
        const std::string kIni = "data/tracks/test/time" + std::to_string(kCase.iTimeOfDay) + ".ini";
        Write(kIni, "[General]\nName=test\n");
        kSettings.m_iTimeOfDay = kCase.iTimeOfDay;
        CVeskRCPtr<CAppGameCtrl1PlayerRace> spController = new CAppGameCtrl1PlayerRace;
        // Points this controller at the case's INI and the shared scene instead of the fixture's
        // default track files.
        spController->SetTrackFiles(kIni.c_str(), kTrackScene);
        LoadTrack(*spController);
        CVeskRCPtr<CVeskIniFile> spTrackIni;
        spController->GetTrackIniFile(spTrackIni);
        ASSERT_TRUE(spTrackIni.IsValid());
        for (const char* pcSection : {"MorphColor", "Fog", "Sun", "TimeOfDaySettings"})
            EXPECT_NE(spTrackIni->FindSection((std::string(pcSection) + kCase.pcSuffix).c_str()), nullptr) << pcSection;
        CVeskIniSection* pkTime = spTrackIni->FindSection((std::string("TimeOfDaySettings") + kCase.pcSuffix).c_str());
        ASSERT_NE(pkTime, nullptr);
        EXPECT_EQ(pkTime->GetString("NightTimeForVehicleLighting", "?"), kCase.pcVehicleLighting);
        // The level's settings agree with the INI key. Vehicle lighting is on only for time of day
        // 3.
        EXPECT_EQ(spController->GetLevel()->GetTimeOfDaySettings()->IsNightTimeForVehicleLighting(), kCase.iTimeOfDay == 3);
        // No other time of day's sections were made.
        for (const char* pcOther : {"", "2", "3", "4"}) {
            // The case's own suffix is skipped, since its sections are expected to exist.
            if (std::string(pcOther) == kCase.pcSuffix) continue;
            EXPECT_EQ(spTrackIni->FindSection((std::string("Fog") + pcOther).c_str()), nullptr) << pcOther;
            EXPECT_EQ(spTrackIni->FindSection((std::string("TimeOfDaySettings") + pcOther).c_str()), nullptr) << pcOther;
        }
        // Releases the level before the next case builds a new controller.
        spController->ReleaseLevel();
    }
}

TEST_F(CAppGameCtrl1PlayerRaceTest, TheNightTrackMorphsFogsAndRewritesTheNodeTexts) {
    WriteTrack("[TimeOfDaySettings4]\nNightTime=1\n[MorphColor4]\nUse=1\nMorphOverLightingAllowed=0\nCurrentValue=0.5\n"
               "[Fog4]\nFogEnabled=1\nFogIntensity=0.25\n");
    // The application INI turns global fog on. Time of day 3 selects the night sections with
    // suffix 4 written above.
    Start("[General]\nGlobalFogEnabledFlag=1\n").m_iTimeOfDay = 3;
    LoadTrack(*m_spController);
    CRaceGameLevel* pkLevel = m_spController->GetLevel();
    EXPECT_TRUE(pkLevel->GetTimeOfDaySettings()->IsNightTime());
    SgNode* pkRoot = pkLevel->GetScene()->GetRoot();
    ASSERT_NE(pkRoot, nullptr);
    auto* pkGround = SgDynamicCast<SgTriShape>(pkRoot->GetObjectByName("ground"));
    ASSERT_NE(pkGround, nullptr);
    // The ground's vertex colour is changed by the [MorphColor4] settings, which are on with
    // CurrentValue=0.5.
    EXPECT_FLOAT_EQ(pkGround->GetModelData()->GetColors()[0].r, 0.3f);
    // The fog property sits on the scene root. It is switched on, and its depth comes from
    // FogIntensity=0.25.
    auto* pkFog = SgDynamicCast<SgFogProperty>(pkRoot->GetProperty(SgProperty::FOG));
    ASSERT_NE(pkFog, nullptr);
    EXPECT_TRUE(pkFog->GetFog());
    EXPECT_EQ(pkFog->GetDepth(), 0.25f);
    // The <<NightTime>> placeholder in the lamp's text has been replaced by 1 before the objects
    // are made.
    EXPECT_EQ(GetNodeIniValue(FindNodeByName(pkRoot, "lamp"), "CORONA", "Enable", ""), "1");
    // Once the objects are made the texts go.
    FinishTrack(*m_spController);
    EXPECT_EQ(GetNodeStringData(FindNodeByName(pkRoot, "lamp")), "");
}

TEST_F(CAppGameCtrl1PlayerRaceTest, AMissingTrackSceneLeavesAnEmptySceneAndLoadingGoesOn) {
    // Only the INI is written, with no scene file, so the scene load has nothing to read.
    Write(kTrackIni, "[General]\nName=test\n");
    Start();
    LoadTrack(*m_spController);
    ASSERT_NE(m_spController->GetLevel()->GetScene(), nullptr);
    // A scene object exists but has no root. With no track loaded there is no shadow skin either.
    EXPECT_EQ(m_spController->GetLevel()->GetScene()->GetRoot(), nullptr);
    EXPECT_EQ(m_spController->GetShadowSkin(), nullptr);
    // The rest of the load still runs: the visibility manager is made and the [AI] defaults are
    // added.
    FinishTrack(*m_spController);
    EXPECT_NE(m_spController->GetLevel()->GetVizMgr(), nullptr);
    CVeskRCPtr<CVeskIniFile> spTrackIni;
    m_spController->GetTrackIniFile(spTrackIni);
    EXPECT_NE(spTrackIni->FindSection("AI"), nullptr);
    // Update and Render must cope with the rootless scene.
    m_spController->Update();
    m_spController->Render(0);
}

// The race controller gives the results their reference time: the track's fastest best lap of the
// fixed database; the par time a human's result is held against is 0.9 x that.
TEST_F(CAppGameCtrl1PlayerRaceTest, TheParTimeComesFromTheTracksFastestBestLapInTheDatabase) {
    // Track 1 has three entries: 3000, 2550 and 0. The 0 entry is passed over, and the fastest of
    // the rest, 2550, reads as 25.5 s.
    Write("data/Common/TrackBestLapTime.ini",
          "[TrackBestLapTime]\nTrackBestLapTimeCount=3\n"
          "[TrackBestLapTime0]\nId=1\nTrackId=1\nBestLapTime=3000\nName=A\n"
          "[TrackBestLapTime1]\nId=2\nTrackId=1\nBestLapTime=2550\nName=B\n"
          "[TrackBestLapTime2]\nId=3\nTrackId=1\nBestLapTime=0\nName=C\n");
    Start();
    const struct {
        int32_t iTrackId;
        float fReference;
    } akCases[] = {{1, 25.5f}, {2, 0.0f}, {-1, 0.0f}};
    for (const auto& kCase : akCases) {
        EXPECT_FLOAT_EQ(CAppGameCtrl1PlayerRace::TrackReferenceTime(kCase.iTrackId), kCase.fReference) << kCase.iTrackId;
    }
    // With the results state reset, no reference time is installed, and the par time reads 0.
    CAppRaceResultsState::ResetForTests();
    EXPECT_EQ(CAppRaceResultsState::Get().ParTime(1), 0.0f);
    // Building a race controller installs the track reference. The par time becomes 0.9 × 25.5 =
    // 22.95.
    CVeskRCPtr<CAppGameCtrl1PlayerRace> spRace = new CAppGameCtrl1PlayerRace;
    EXPECT_FLOAT_EQ(CAppRaceResultsState::Get().ParTime(1), 0.9f * 25.5f);
    // A reference time installed before stays.
    CAppRaceResultsState::Get().m_pfnReferenceTime = [](int32_t) { return 10.0f; };
    spRace = new CAppGameCtrl1PlayerRace;
    EXPECT_FLOAT_EQ(CAppRaceResultsState::Get().ParTime(1), 9.0f);
    CAppRaceResultsState::ResetForTests();
}

TEST_F(CAppGameCtrl1PlayerRaceTest, ADemoRunLoadsTheMutedEffectsAndOtherRunsTheMenuAndEffectSounds) {
    WriteTrack("[General]\nName=test\n");
    // Each list is written with an empty [Sounds] section, so only the order of the loads is being
    // checked.
    for (const char* pcList : {"SoundEffectsMute.ini", "SoundMenu.ini", "SoundEffects.ini"})
        Write(std::string("data/Sound/") + pcList, "[Sounds]\n");
    CGameRunSettings& kSettings = Start();
    for (const bool bDemo : {true, false}) {
        SCOPED_TRACE(bDemo);
        kSettings.m_byDemoRun = bDemo ? 1 : 0;
        // Records the sound calls made while LoadSound runs, for both the demo and the normal run.
        RecordingSndEngine kSound;
        CVeskRCPtr<CAppGameCtrl1PlayerRace> spController = new CAppGameCtrl1PlayerRace;
        spController->LoadSound();
        std::vector<std::string> kNames;
        for (const std::string& kLine : kSound.m_kLog) {
            // Only "LoadTypes " lines count. Each is cut at the first space after the last '/',
            // and the file name after that '/' is kept. For example, "LoadTypes
            // data/Sound/SoundMenu.ini …" gives "SoundMenu.ini".
            if (kLine.rfind("LoadTypes ", 0) != 0) continue;
            const std::string kPath = kLine.substr(0, kLine.find(' ', kLine.rfind('/')));
            kNames.push_back(kPath.substr(kPath.rfind('/') + 1));
        }
        EXPECT_EQ(kNames, bDemo ? (std::vector<std::string>{"SoundEffectsMute.ini", "testtrack.ini"})
                                : (std::vector<std::string>{"SoundMenu.ini", "SoundEffects.ini", "testtrack.ini"}));
    }
}

TEST_F(CAppGameCtrl1PlayerRaceTest, FadingTakesFadePropertiesOnlyWhenEnabledAndTheMusicAndVolumesAreSet) {
    WriteTrack("[General]\nName=test\n");
    // The factors 3 and 4 in this file show through the fade properties only when fadeable objects
    // are enabled.
    Write("data/ini/FadeProperties.ini", "[ObjectVisibilityPC]\nMinimumDistanceFactor=3\nMaximumDistanceFactor=4\n");
    for (const bool bEnabled : {false, true}) {
        SCOPED_TRACE(bEnabled);
        CGameRunSettings& kSettings =
            Start(std::string("[RenderOptionsPC]\nEnableFadeableObjects=") + (bEnabled ? "1" : "0") + "\n");
        kSettings.m_fMusicVolume = 0.25f;
        kSettings.m_fEffectsVolume = 0.75f;
        RecordingSndEngine kSound;
        CVeskRCPtr<CAppGameCtrl1PlayerRace> spController = new CAppGameCtrl1PlayerRace;
        LoadTrack(*spController);
        FinishTrack(*spController);
        const bool bRead =
            CVeskIniFileSystem::GetDefault()->FindLoaded(CVeskSgApplication::DataPath("Ini", "FadeProperties.ini"), nullptr) >= 0;
        if (bEnabled) {
            EXPECT_EQ(SgFadeProperty::GetNearFactor(), 3.0f);
            EXPECT_EQ(SgFadeProperty::GetFarFactor(), 4.0f);
            // A minimum radius of 100 is set only when fading is on. Off, the radius stays 0 and
            // the fade file is never loaded.
            EXPECT_EQ(SgFadeProperty::GetMinimumRadius(), 100.0f);
        } else {
            EXPECT_FALSE(bRead);
            EXPECT_EQ(SgFadeProperty::GetNearFactor(), SgFadeProperty::DEFAULT_NEAR_FACTOR);
            EXPECT_EQ(SgFadeProperty::GetFarFactor(), SgFadeProperty::DEFAULT_FAR_FACTOR);
            EXPECT_EQ(SgFadeProperty::GetMinimumRadius(), 0.0f);
        }
        // The music is made but not played.
        const std::vector<std::string> kSounds(kSound.m_kLog.end() - std::min<size_t>(kSound.m_kLog.size(), 3), kSound.m_kLog.end());
        EXPECT_EQ(kSounds, (std::vector<std::string>{"create RADIO 2D", "SetGroupVolume MUSIC 0.25", "SetGroupVolume SFX 0.75"}));
        // Shuts the controller down and deletes the game before the next pass builds another.
        spController->Shutdown();
        spController = nullptr;
        delete game;
        game = nullptr;
        // The next game reads its own application INI.
        CVeskIniFileSystem::DestroyDefault();
        SgFadeProperty::SetDistanceFactors(SgFadeProperty::DEFAULT_NEAR_FACTOR, SgFadeProperty::DEFAULT_FAR_FACTOR);
        SgFadeProperty::SetMinimumRadius(0.0f);
    }
}

TEST(DowngradeTextureFilters, MapsAboveBilinearAndTrilinearEnvironmentMapsBecomeBilinear) {
    SgPointer<SgTriShape> spShape = MakeTriangles("shape", 1);
    SgPointer<SgTexturingProperty> spTexturing = new SgTexturingProperty;
    // One map for each filter mode up to FILTER_BILERP_MIPNEAREST, each in the slot of the same
    // number. The one whose mode equals BUMP_INDEX goes to slot 7 instead.
    for (unsigned int uiMode = 0; uiMode <= SgTexturingProperty::FILTER_BILERP_MIPNEAREST; ++uiMode) {
        spTexturing->SetMap(uiMode == SgTexturingProperty::BUMP_INDEX ? 7 : uiMode,
                            new SgTexturingProperty::Map(nullptr, 0, SgTexturingProperty::WRAP_S_WRAP_T,
                                                         static_cast<SgTexturingProperty::FilterMode>(uiMode)));
    }
    spShape->AttachProperty(spTexturing);
    SgPointer<SgNode> spRoot = MakeNode("root");
    spRoot->AttachChild(spShape);
    SgPointer<SgTextureEffect> spEnvironment = new SgTextureEffect;
    // A switched-on trilinear environment map attached to the root. UpdateEffects passes it down
    // until the shape sees it as its environment map.
    spEnvironment->SetTextureType(SgTextureEffect::ENVIRONMENT_MAP);
    spEnvironment->SetTextureFilter(SgTexturingProperty::FILTER_TRILERP);
    spEnvironment->SetSwitch(true);
    ASSERT_TRUE(spRoot->AttachEffect(spEnvironment));
    spRoot->UpdateEffects();
    ASSERT_NE(spShape->GetEffectState(), nullptr);
    ASSERT_EQ(spShape->GetEffectState()->GetEnvironmentMap(), spEnvironment.Get());
    // A texture effect in the tree is downgraded itself.
    SgPointer<SgTextureEffect> spLoose = new SgTextureEffect;
    spLoose->SetTextureFilter(SgTexturingProperty::FILTER_TRILERP);
    spRoot->AttachChild(spLoose);

    // Modes 2 to 5 of the maps, the environment map and the loose effect.
    EXPECT_EQ(CAppGameCtrl1PlayerRace::DowngradeTextureFilters(spRoot), 6);
    for (unsigned int i = 0; i < spTexturing->GetMapCount(); ++i) {
        SgTexturingProperty::Map* pkMap = spTexturing->GetMap(i);
        if (pkMap) {
            EXPECT_LE(pkMap->GetFilterMode(), static_cast<unsigned int>(SgTexturingProperty::FILTER_BILERP)) << i;
        }
    }
    EXPECT_EQ(spEnvironment->GetTextureFilter(), static_cast<unsigned int>(SgTexturingProperty::FILTER_BILERP));
    // A second pass finds nothing left to change, and a null root gives 0 as well.
    EXPECT_EQ(CAppGameCtrl1PlayerRace::DowngradeTextureFilters(spRoot), 0);
    EXPECT_EQ(CAppGameCtrl1PlayerRace::DowngradeTextureFilters(nullptr), 0);
    // Detaches the environment effect from the root once the checks are done.
    spRoot->DetachEffect(spEnvironment);
}

// Positions outside a chase: finished cars keep their order, closed up to the first places (the
// third finished while the second place's car had not: it takes the second place), the rest rank
// behind the last of them by progress.
TEST(CAppGameCtrl1PlayerRaceRules, FinishedCarsKeepTheirPositionsAndTheOthersRankBehindThem) {
    CVeskRCPtr<RulesController> spController = new RulesController;
    SpyCar kWinner, kThird, kSlow, kFast, kMiddle;
    kWinner.m_bFinished = true;
    kWinner.m_iPosition = 0;
    kThird.m_bFinished = true;
    kThird.m_iPosition = 2;
    kSlow.m_iProgress = 5;
    kFast.m_iProgress = 9;
    kMiddle.m_iProgress = 7;
    spController->m_kCars = {&kSlow, &kWinner, &kFast, &kThird, &kMiddle};
    // The winner stays at 0. The third car closes up to 1, and the unfinished cars follow by
    // progress: 9 gives 2, 7 gives 3 and 5 gives 4.
    spController->UpdatePositions();
    EXPECT_EQ(kWinner.m_iPosition, 0);
    EXPECT_EQ(kThird.m_iPosition, 1);
    EXPECT_EQ(kFast.m_iPosition, 2);
    EXPECT_EQ(kMiddle.m_iPosition, 3);
    EXPECT_EQ(kSlow.m_iPosition, 4);
    // Held from frame to frame.
    spController->UpdatePositions();
    EXPECT_EQ(kThird.m_iPosition, 1);
    EXPECT_EQ(kFast.m_iPosition, 2);

    // Without finished cars the leader is first.
    kWinner.m_bFinished = kThird.m_bFinished = false;
    spController->m_kCars = {&kSlow, &kFast};
    spController->UpdatePositions();
    EXPECT_EQ(kFast.m_iPosition, 0);
    EXPECT_EQ(kSlow.m_iPosition, 1);
}

TEST(CAppGameCtrl1PlayerRaceRules, InAChaseTheFugitiveLeadsWhileNotBehindTheCop) {
    // The chase rule applies only in the cop-versus-racer play mode, which is set here in the
    // shared run settings.
    CAppDataManager::Get().GetRunSettings()->m_iPlayMode = CAppGameCtrl1PlayerRace::kPlayModeCopVsRacer;
    const struct {
        SgPoint3 kFugitive;
        int iFugitive;
        int iCop;
    } akCases[] = {
        {SgPoint3(0.0f, 20.0f, 0.0f), 0, 1},   // ahead
        {SgPoint3(5.0f, 0.0f, 0.0f), 0, 1},    // exactly beside
        {SgPoint3(0.0f, 0.0f, 0.0f), 0, 1},    // at the same place
        {SgPoint3(1.0f, -3.0f, 0.0f), 1, 0},   // behind
    };
    for (const auto& kCase : akCases) {
        CVeskRCPtr<RulesController> spController = new RulesController;
        SpyCar kCop, kFugitive;
        kCop.m_iRole = CAppRaceParticipant::kRoleCop;
        kCop.m_kPosition = SgPoint3(0.0f, 0.0f, 0.0f);
        kFugitive.m_iRole = CAppRaceParticipant::kRoleFugitive;
        kFugitive.m_kPosition = kCase.kFugitive;
        // The cop faces +y; progress plays no part in a chase.
        kCop.m_iProgress = 100;
        spController->m_kCars = {&kCop, &kFugitive};
        spController->UpdatePositions();
        EXPECT_EQ(kFugitive.m_iPosition, kCase.iFugitive) << kCase.kFugitive.x << "," << kCase.kFugitive.y;
        EXPECT_EQ(kCop.m_iPosition, kCase.iCop) << kCase.kFugitive.x << "," << kCase.kFugitive.y;
    }
}

TEST(CAppGameCtrl1PlayerRaceRules, EachRoleFinishesByItsOwnRuleAndOnlyHumansAndTheFugitiveEndTheRace) {
    const struct {
        const char* pcName;
        int iRole;
        int iPlayerId;
        float fRemaining;
        bool bFinished;
        bool bTotalLoss;
        bool bDone;
        // Roles 3 and 4 are the cop and fugitive cases, and 0 the racer ones. Player ids 1 and 2
        // are the cases that end the race.
        bool bRaceOver;
    } akCases[] = {
        {"computer cop out of time", 3, 9, 0.0f, false, false, true, false},
        {"human cop out of time", 3, 1, -1.0f, false, false, true, true},
        {"cop past the line", 3, 9, 5.0f, true, true, false, false},
        {"fugitive wrecked", 4, 5, 5.0f, false, true, true, true},
        {"fugitive out of time", 4, 5, 0.0f, false, false, true, true},
        {"fugitive through", 4, 5, 5.0f, true, false, true, true},
        {"fugitive on the run", 4, 5, 5.0f, false, false, false, false},
        {"computer racer finished", 0, 3, 5.0f, true, false, true, false},
        {"first player finished", 0, 1, 5.0f, true, false, true, true},
        {"second player wrecked", 0, 2, 5.0f, false, true, true, true},
        {"racer out of time", 0, 1, 0.0f, false, false, false, false},
    };
    for (const auto& kCase : akCases) {
        // A new controller for each case, so no case inherits the race-over flag set by an earlier
        // one.
        CVeskRCPtr<RulesController> spController = new RulesController;
        SpyCar kCar;
        kCar.m_iRole = kCase.iRole;
        kCar.m_iPlayerId = kCase.iPlayerId;
        kCar.m_fRemaining = kCase.fRemaining;
        kCar.m_bFinished = kCase.bFinished;
        kCar.m_bTotalLoss = kCase.bTotalLoss;
        spController->m_kCars = {&kCar};
        spController->UpdateRaceRules();
        // A car that is done has its collision response switched off. That change is how this
        // check sees that the rule fired.
        EXPECT_EQ(!kCar.m_bCollisionResponse, kCase.bDone) << kCase.pcName;
        EXPECT_EQ(spController->IsRaceOver(), kCase.bRaceOver) << kCase.pcName;
    }
}

TEST_F(CAppGameCtrl1PlayerRaceTest, TheRaceTypesAreRegisteredAndTheArrowsFollowTheTracksRoadSide) {
    CGameRunSettings& kSettings = Start();
    const struct {
        const char* pcIni;
        bool bNormal;
        int iPlayMode;
        const char* pcMode;
    } akCases[] = {{"[WaypointSystem]\r\nFlipRoadSide=0\r\n", true, 0, "singlerace"},
                   {"[WaypointSystem]\r\nFlipRoadSide=1\r\n", false, 3, "copvsracer"},
                   {"[Other]\r\n", true, 9, ""}};
    int iCase = 0;
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcIni);
        // A separate INI for each case, so each case's load reads its own FlipRoadSide value.
        const std::string kIni = "data/tracks/test/types" + std::to_string(iCase++) + ".ini";
        Write(kIni, kCase.pcIni);
        kSettings.m_iPlayMode = kCase.iPlayMode;
        CVeskRCPtr<CAppGameCtrl1PlayerRace> spController = new CAppGameCtrl1PlayerRace;
        spController->SetTrackFiles(kIni.c_str(), kTrackScene);
        while (spController->LoadLevelStep()) {
        }
        CRaceGameLevel* pkLevel = spController->GetLevel();
        for (const char* pcName : {"Physics", "VEHICLEwheel", "VeskChunkDelimiter", "Corona", "Sun", "SkyBox",
                                   "DedicatedObject", "SpawnPoint", "IntroCameraAnimation", "SPOStartEnd", "SPOSimWait",
                                   "Trigger", "Water", "Animation", "Lantern", "GOTimeControllerAnimation",
                                   "TriggerVehicleRespawn", "TriggerVehicleSurface", "EnvironmentalSoundTrigger", "Arrow",
                                   "VehicleDetectionPhantomObject"})
            EXPECT_NE(pkLevel->FindObjectType(pcName), nullptr) << pcName;
        // The list above finds the type as "Arrow" and this lookup uses "arrow". Both are expected
        // to find the arrow type.
        auto* pkArrows = dynamic_cast<CVeskGameObjectTwoWayArrowType*>(pkLevel->FindObjectType("arrow"));
        ASSERT_NE(pkArrows, nullptr);
        EXPECT_EQ(pkArrows->IsNormal(), kCase.bNormal);
        auto* pkPhantoms = dynamic_cast<CAppVehicleDetectionPhantomObjectType*>(
            pkLevel->FindObjectType(CAppVehicleDetectionPhantomObjectType::TYPE_NAME));
        ASSERT_NE(pkPhantoms, nullptr);
        EXPECT_EQ(pkPhantoms->GetModeSection(), kCase.pcMode);
        // Every effect type, the physics effects with the race's defaults.
        for (const char* pcName : kEffectTypeNames) EXPECT_NE(pkLevel->FindObjectType(pcName), nullptr) << pcName;
        auto* pkEffectPhysics = dynamic_cast<CEffectPhysicsType*>(pkLevel->FindObjectType(CEffectPhysicsType::TYPE_NAME));
        ASSERT_NE(pkEffectPhysics, nullptr);
        // The physics effects may be removed aggressively and collide with vehicles at most once.
        // They get a nonzero movable group mask and no fixed group.
        EXPECT_TRUE(pkEffectPhysics->GetDefaults().m_bAllowAggressiveRemoval);
        EXPECT_EQ(pkEffectPhysics->GetDefaults().m_iMaxCollisionsWithVehicles, 1);
        EXPECT_NE(pkEffectPhysics->GetDefaults().m_uiMovableGroupMask, 0u);
        EXPECT_EQ(pkEffectPhysics->GetDefaults().m_uiFixedGroupMask, 0u);
        // The key is there afterwards, with its default when it was missing.
        CVeskRCPtr<CVeskIniFile> spTrackIni;
        spController->GetTrackIniFile(spTrackIni);
        CVeskIniSection* pkSection = spTrackIni->FindSection("WaypointSystem");
        ASSERT_NE(pkSection, nullptr);
        // The read's default is true, so the [Other] case's expected false shows the load wrote
        // FlipRoadSide=0 into the in-memory INI.
        EXPECT_EQ(pkSection->GetBool("FlipRoadSide", true), !kCase.bNormal);
    }
}
