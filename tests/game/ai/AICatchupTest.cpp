// Catch-up of the computer racers: the computation over the race's phases and gaps, its settings
// and the file they come from, and the drive goals' evaluation and driving.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/ai/CAICatchupSettings.h"
#include "game/ai/CAIGoalComposite.h"
#include "game/ai/CAIGoalDrive.h"
#include "game/ai/CAIGoalDriveWithCatchup.h"
#include "game/ai/CAIVehicleDriverOpponent.h"
#include "game/ai/CAppAIVehicleDriver.h"
#include "game/gamedata/CAppDataManager.h"
#include "game/gamedata/CAppDataState.h"
#include "game/gamedata/CGameRunSettings.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "tests/Libraries/vesksupport2/IniDiskTest.h"
#include "tests/game/ai/AIDriverFixtures.h"

namespace {

// One row of the Compute table: the inputs are both race distances in chunks and the time in
// seconds; the rest are the expected result fields, each compared within 1e-4.
struct ComputeCase {
    const char* pcWhat;
    // The gap Compute works on is fMine less fPlayer, so a positive gap puts the driver ahead: 120
    // against 108 is 12 ahead.
    float fMine;
    float fPlayer;
    float fTime;
    // fValue runs from -1, full hold-back, to 1, full catch-up; boldness and speed factor move
    // with it from the near-player 0.95 towards 0.6 and 0.6 when ahead, or 1.0 and 1.1 when
    // behind.
    float fValue;
    float fBoldness;
    float fSpeedFactor;
    float fWantedGap;
};

}  // namespace

TEST(CAICatchupSettings, ComputeFollowsTheRacesPhasesTheWantedGapAndTheFloor) {
    // A race of 300 chunks: start and finish phases of 60 chunks (0.2 of the race). The swing
    // of 12 chunks with period 20 s peaks at t = 5 with phase 0.
    CAICatchupSettings kSettings;
    // With phase 0 the swing is a plain sine of time: at t = 5, a quarter of the 20 s period, the
    // middle phase wants the full 12; at t = 0 it wants 0.
    kSettings.m_fPhase = 0.0f;
    // On the ahead side the divisor is MaxChunksAhead 15: 100.5 leaves a gap of 19.5, 7.5 over the
    // wanted 12, so value −0.5 and boldness 0.95 − 0.5 × 0.35 = 0.775. A gap of 305 is over one
    // race length and counts as 5, giving −5/15; a gap of −295 stays as it is and saturates at 1.
    const ComputeCase akCases[] = {
        {"start: gap bonus 2, no swing, at the wanted gap", 0, -2, 5, 0, 0.95f, 0.95f, 2},
        {"half through the start phase: half swing, bonus 1", 30, 23, 5, 0, 0.95f, 0.95f, 7},
        {"middle: full swing, at the wanted gap", 120, 108, 5, 0, 0.95f, 0.95f, 12},
        {"middle: 5 behind the wanted gap", 120, 113, 5, 0.5f, 0.975f, 1.025f, 12},
        {"middle: 10 or more behind, full catch-up", 120, 120, 5, 1, 1.0f, 1.1f, 12},
        {"middle: 7.5 ahead of the wanted gap", 120, 100.5f, 5, -0.5f, 0.775f, 0.775f, 12},
        {"middle: 15 or more ahead, full hold-back", 120, 81, 5, -1, 0.6f, 0.6f, 12},
        {"middle: swing at its zero", 120, 120, 0, 0, 0.95f, 0.95f, 0},
        {"pre-finish half way: swing 0.7, gap -1", 210, 202.6f, 5, 0, 0.95f, 0.95f, 7.4f},
        {"finish half way: floor 0 takes the hold-back", 270, 170, 5, 0, 0.95f, 0.95f, 2.4f},
        {"finish half way: catch-up stays", 270, 280, 5, 1, 1.0f, 1.1f, 2.4f},
        {"at the finish: full catch-up whatever the gap", 300, 100, 5, 1, 1.0f, 1.1f, 2},
        {"past the finish", 360, 200, 5, 1, 1.0f, 1.1f, 2},
        {"a lap ahead counts one lap less", 150, -155, 0, -1.0f / 3.0f, 0.95f - 0.35f / 3.0f, 0.95f - 0.35f / 3.0f, 0},
        {"a lap behind is not wrapped", 150, 445, 0, 1, 1.0f, 1.1f, 0},
    };
    for (const ComputeCase& kCase : akCases) {
        // All rows share one set of EXPECTs, so the row's text labels each failure.
        SCOPED_TRACE(kCase.pcWhat);
        const CAICatchupResult kResult = kSettings.Compute(kCase.fMine, kCase.fPlayer, 300.0f, kCase.fTime);
        // The 1e-4 tolerance covers the float sine and the rows' own float arithmetic, such as
        // 0.95f − 0.35f / 3.
        EXPECT_NEAR(kResult.m_fValue, kCase.fValue, 1e-4f);
        EXPECT_NEAR(kResult.m_fBoldness, kCase.fBoldness, 1e-4f);
        EXPECT_NEAR(kResult.m_fSpeedFactor, kCase.fSpeedFactor, 1e-4f);
        EXPECT_NEAR(kResult.m_fWantedGap, kCase.fWantedGap, 1e-4f);
    }
    // The driver's phase shifts the swing: a quarter period.
    kSettings.m_fPhase = 0.25f;
    // Phase 0.25 at t = 0 lands where phase 0 stood at t = 5, the swing's peak, so the middle gap
    // is again 12.
    EXPECT_NEAR(kSettings.Compute(120, 108, 300, 0).m_fWantedGap, 12.0f, 1e-4f);
}

// With the driver at 0 and the player at 50, working settings would give full catch-up, so a value
// of 0 with boldness and speed factor 1 shows that the neutral result was returned.
TEST(CAICatchupSettings, SettingsThatCannotDivideOrARaceWithoutLengthGiveTheNeutralResult) {
    struct Case {
        const char* pcWhat;
        // Changes one field of a default-constructed settings object; the no-length row leaves the
        // settings whole and passes fTotal 0 instead.
        void (*pfnBreak)(CAICatchupSettings&);
        float fTotal;
    };
    const Case akCases[] = {
        {"MaxChunksAhead 0", [](CAICatchupSettings& k) { k.m_iMaxChunksAhead = 0; }, 300},
        {"MaxChunksBehind -1", [](CAICatchupSettings& k) { k.m_iMaxChunksBehind = -1; }, 300},
        {"CatchupConsiderableChunkRange 0", [](CAICatchupSettings& k) { k.m_iConsiderableChunkRange = 0; }, 300},
        {"CatchupVariableShiftTime 0", [](CAICatchupSettings& k) { k.m_fVariableShiftTime = 0; }, 300},
        {"no race length", [](CAICatchupSettings&) {}, 0},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        CAICatchupSettings kSettings;
        kCase.pfnBreak(kSettings);
        const CAICatchupResult kResult = kSettings.Compute(0, 50, kCase.fTotal, 3);
        EXPECT_EQ(kResult.m_fValue, 0.0f);
        EXPECT_EQ(kResult.m_fBoldness, 1.0f);
        EXPECT_EQ(kResult.m_fSpeedFactor, 1.0f);
        // Only a NaN check: this test does not pin the neutral wanted gap's value.
        EXPECT_FALSE(std::isnan(kResult.m_fWantedGap));
    }
    CAICatchupSettings kSettings;
    // The overload taking two pointers and a time also gives speed factor 1 when both pointers are
    // null.
    EXPECT_EQ(kSettings.Compute(nullptr, nullptr, 3).m_fSpeedFactor, 1.0f);
}

namespace {

// The application driver with its race phases doing nothing.
class TestAppDriver : public CAppAIVehicleDriver {
public:
    // The difficulty picks which CatchupDifficultyN section CreateGoals reads: in the tests below
    // NORMAL reads 2 and EASY reads 1.
    explicit TestAppDriver(int iDifficulty) : CAppAIVehicleDriver(VeskString("TestApp"), nullptr, 3, iDifficulty) {}
    void UpdateBeforeStart(const CVeskGameFrameInfo&) override {}
    void UpdateFinished(const CVeskGameFrameInfo&) override {}
    void UpdateRaceOver(const CVeskGameFrameInfo&) override {}
    void UpdateWrecked(const CVeskGameFrameInfo&) override {}
};

// Each test writes an AI.INI under the game root, restarts the file system on it, and reads back
// the copy that is written under the user root.
class AICatchupIniTest : public IniDiskTest {
protected:
    void TearDown() override {
        // The run settings keep the track file they read.
        CAppDataState::ResetForTests();
        IniDiskTest::TearDown();
    }
    // The application drivers' "AI.INI" of the "ini" data folder, or the plain driver's ".\AI.ini".
    void Settings(const std::string& kText, const std::string& kFile = "/data/ini/AI.INI") {
        // Kept so that Saved reads back the same file name.
        m_kFile = kFile;
        // Removed first, so the copy Saved reads later can only be one written during this test.
        std::filesystem::remove(user + kFile);
        Put(game + kFile, kText);
        Restart();
        // Registers the plain "file:" folder; 0 is the result asserted as success.
        ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
    }
    // The text of the user copy; the tests search it for the entries that were written back.
    std::string Saved() const {
        std::ifstream kIn(user + m_kFile);
        std::stringstream kText;
        kText << kIn.rdbuf();
        return kText.str();
    }

    std::string m_kFile;
};

}  // namespace

// NORMAL reads CatchupDifficulty2: MaxChunksAhead 7.9 becomes 7 in the int field, yet the
// written-back section keeps the file's own text "7.9" and appends each missing entry with its
// default, whole numbers plain and floats with six decimals.
TEST_F(AICatchupIniTest, TheSectionOfTheDifficultyIsReadWithItsDefaultsWrittenAndWholeNumbersTruncated) {
    // A single Drive goal of weight 1.0, so the goal root must hold exactly one child.
    Settings("[Goals]\r\nCount=1\r\n0=Drive, 1.0\r\n[GoalDrive]\r\nMinWeight=0.35\r\n"
             "[CatchupDifficulty2]\r\nMaxChunksAhead=7.9\r\nBoldnessNearPlayer=0.5\r\nCatchupVariableShiftTime=4\r\n");
    TestAppDriver kDriver(CAppAIVehicleDriver::DIFFICULTY_NORMAL);
    kDriver.CreateGoals();
    const CAICatchupSettings& kCatchup = kDriver.GetCatchupSettings();
    EXPECT_EQ(kCatchup.m_iMaxChunksAhead, 7);
    EXPECT_EQ(kCatchup.m_fBoldnessNearPlayer, 0.5f);
    EXPECT_EQ(kCatchup.m_fVariableShiftTime, 4.0f);
    // Absent from the file, so it keeps the default 10.
    EXPECT_EQ(kCatchup.m_iMaxChunksBehind, 10);
    const std::string kSaved = Saved();
    EXPECT_NE(kSaved.find("[CatchupDifficulty2]\r\nMaxChunksAhead=7.9\r\nBoldnessNearPlayer=0.5\r\n"
                          "CatchupVariableShiftTime=4\r\nMaxChunksBehind=10\r\nBoldnessMaxChunksAhead=0.600000\r\n"
                          "SpeedFactorMaxChunksAhead=0.600000\r\nSpeedFactorNearPlayer=0.950000\r\n"
                          "BoldnessMaxChunksBehind=1.000000\r\nSpeedFactorMaxChunksBehind=1.100000\r\nDebugFlag=0\r\n"
                          "CatchupVariableShiftRange=12\r\nCatchupStartShiftBonus=2\r\nCatchupFinishShiftBonus=2\r\n"
                          "CatchupConsiderableChunkRange=60\r\n"),
              std::string::npos)
        << kSaved;
    // The drive goal is the catch-up one.
    ASSERT_EQ(kDriver.GetGoalManager().GetRoot()->GetCount(), 1);
    // The cast shows that an application driver builds the catch-up subclass for a Drive entry and
    // passes it the section name and its own difficulty.
    auto* pkGoal = dynamic_cast<CAIGoalDriveWithCatchup*>(kDriver.GetGoalManager().GetRoot()->GetChild(0));
    ASSERT_NE(pkGoal, nullptr);
    EXPECT_STREQ(pkGoal->GetName(), "GoalDrive");
    EXPECT_EQ(pkGoal->GetDifficulty(), CAppAIVehicleDriver::DIFFICULTY_NORMAL);
}

// EASY looks for CatchupDifficulty1, but the file holds only section 2, so MaxChunksAhead keeps
// its default 15 rather than the file's 7, and no section 1 is written back.
TEST_F(AICatchupIniTest, AFileWithoutTheSectionLeavesTheDefaultsAndGainsNoSection) {
    Settings("[CatchupDifficulty2]\r\nMaxChunksAhead=7\r\n");
    TestAppDriver kDriver(CAppAIVehicleDriver::DIFFICULTY_EASY);
    kDriver.CreateGoals();
    EXPECT_EQ(kDriver.GetCatchupSettings().m_iMaxChunksAhead, 15);
    EXPECT_EQ(Saved().find("CatchupDifficulty1"), std::string::npos) << Saved();
}

// A plain driver reads ./AI.ini: entries in the file win, and absent entries take the goal's
// current values and are appended in that order, ending with a blank line.
TEST_F(AICatchupIniTest, TheGoalDriveSectionIsReadWithItsCurrentValuesAsDefaults) {
    Settings("[GoalDrive]\r\nMinWeight=0.1\r\nUseCatchup=0\r\nCheckAllowRacerFlag=0\r\nDebugFlag=1\r\n", "/AI.ini");
    TestAIDriver kDriver;
    CAIGoalDrive kGoal(&kDriver, 1.0f);
    EXPECT_EQ(kGoal.GetSettings().m_fMinWeight, 0.1f);
    EXPECT_EQ(kGoal.GetSettings().m_fMaxWeight, 0.7f);
    EXPECT_FALSE(kGoal.GetSettings().m_bUseCatchup);
    EXPECT_TRUE(kGoal.GetDebugFlag());
    // CheckAllowRacerFlag=0 takes bit 0x1 out of the path flags: 0x250 here against 0x251 for
    // fresh settings.
    EXPECT_EQ(kGoal.GetSettings().GetPathFlags(), 0x250);
    EXPECT_EQ(Saved(), "[GoalDrive]\r\nMinWeight=0.1\r\nUseCatchup=0\r\nCheckAllowRacerFlag=0\r\nDebugFlag=1\r\n"
                       "MaxWeight=0.700000\r\nMaxDistanceToWaypoint=50.000000\r\nMinCornerSpeed=20.000000\r\n"
                       "MaxCornerSpeed=100.000000\r\nUseOldCode=0\r\n\r\n");
    CAIGoalDriveSettings kFresh;
    EXPECT_EQ(kFresh.GetPathFlags(), 0x251);
}

// The track file is used only when it has sections for difficulties 1, 2 and 3; otherwise the
// opponent keeps its own settings ini.
TEST_F(AICatchupIniTest, AnOpponentTakesTheTracksCatchupOnlyWhenItHoldsAllThreeDifficulties) {
    CGameRunSettings* pkRun = CAppDataManager::Get().GetRunSettings();
    ASSERT_NE(pkRun, nullptr);
    CVeskRCPtr<CVeskIniFile> spTrack;
    pkRun->GetTrackIniFile(spTrack);
    ASSERT_TRUE(spTrack.IsValid());
    CAIVehicleDriverOpponent kRacer("Driver2", nullptr, 2, CAppAIVehicleDriver::DIFFICULTY_HARD,
                                    CAIVehicleDriverOpponent::KIND_RACER);
    // Sections 1 and 3 alone, with 3 setting MaxChunksBehind to 4, are not enough: the driver's
    // own ini is chosen and the HARD driver keeps the default 10.
    spTrack->GetOrAddSection("CatchupDifficulty1");
    spTrack->GetOrAddSection("CatchupDifficulty3")->GetOrAddStringEntry("MaxChunksBehind", "4");
    CVeskRCPtr<CVeskIniFile> spChosen;
    kRacer.GetCatchupIni(spChosen);
    EXPECT_EQ(spChosen.Get(), kRacer.GetSettingsIni());
    kRacer.ReadCatchupSettings();
    EXPECT_EQ(kRacer.GetCatchupSettings().m_iMaxChunksBehind, 10);

    // Adding an empty section 2 completes the set, so the track file is chosen and section 3's
    // value of 4 is read.
    spTrack->GetOrAddSection("CatchupDifficulty2");
    kRacer.GetCatchupIni(spChosen);
    EXPECT_EQ(spChosen.Get(), spTrack.Get());
    kRacer.ReadCatchupSettings();
    EXPECT_EQ(kRacer.GetCatchupSettings().m_iMaxChunksBehind, 4);
}

namespace {

// Writes the curve data before the restart, so that ReadDrivingModel("TestCar") can find it.
class AIDriveGoalTest : public IniDiskTest {
protected:
    void SetUp() override {
        IniDiskTest::SetUp();
        // 10 m/s for radii below 4, 20 below 16, 111 from 16 on (above the corner maximum).
        Put(game + "/data/ini/CurveData.INI", "[TestCar]\r\nCurveSpeedCount=3\r\nCurveSpeedFactor=1\r\nCurveSpeed0=36\r\n"
                                              "CurveSpeed1=72\r\nCurveSpeed2=400\r\nMaxDeceleration=-1\r\n");
        Restart();
        ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
    }
};

// Sets the link's owner before its waypoint; At(nullptr) clears the link again.
class WaypointCar : public FakeCar {
public:
    void At(CVeskGameObjectWaypoint* pkWaypoint) {
        m_kWaypointLink.SetOwner(this);
        m_kWaypointLink.SetWaypoint(pkWaypoint);
    }
};

}  // namespace

// Each case lays three waypoints northwards, places the car heading north and evaluates a drive
// goal of weight 2: Evaluate gives a value between MinWeight 0.35 and MaxWeight 0.7, and
// EvaluateBest scales that value by the weight.
TEST_F(AIDriveGoalTest, TheEvaluationRisesFromMinToMaxWeightInCurvesAndOffTheLine) {
    struct Case {
        const char* pcWhat;
        float fRadiusAhead;
        float fDistanceAhead;
        SgPoint3 kCar;
        bool bOnWaypoint;
        float fValue;
    };
    // 25 units sideways is half of MaxDistanceToWaypoint 50, so 0.35 + 0.5 × 0.35 = 0.525; 60 is
    // past 50 and gives 0.7.
    const Case akCases[] = {
        {"a straight on the line", 100000, 10, SgPoint3(0, 0, 0), true, 0.35f},
        {"the tightest curve", 1, 10, SgPoint3(0, 0, 0), true, 0.7f},
        // 100 units are 10 m: sqrt(20^2 + 2 x 10) = 20.494, 1 - 0.494 / 80 of the way.
        {"a curve of 20 m/s 100 units on", 5, 100, SgPoint3(0, 0, 0), true, 0.35f + 0.35f * (1 - 0.4939015f / 80)},
        {"25 units off sideways", 100000, 10, SgPoint3(25, 0, 0), true, 0.525f},
        {"60 units off sideways", 100000, 10, SgPoint3(-60, 0, 0), true, 0.7f},
        {"off along y only counts nothing", 100000, 10, SgPoint3(0, 60, 0), true, 0.35f},
        {"the larger of curve and distance", 5, 100, SgPoint3(49, 0, 0), true, 0.35f + 0.35f * (1 - 0.4939015f / 80)},
        {"the larger of distance and curve", 5, 1000, SgPoint3(49, 0, 0), true, 0.35f + 0.35f * 0.98f},
        {"no waypoint: neither counts", 1, 10, SgPoint3(60, 0, 0), false, 0.35f},
    };
    // With the car 49 off, the distance alone gives 0.35 + 0.35 × 0.98. At 100 units the curve
    // term 1 − 0.494/80 ≈ 0.994 is larger and wins. At 1000 units the curve's reachable speed is
    // sqrt(400 + 200) ≈ 24.49, which gives only 1 − 4.49/80 ≈ 0.944, so the distance term wins.
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        CVeskGameObjectWaypoint akWaypoints[3];
        // Waypoint i lies fDistanceAhead × i north, so the curve on the link from the second
        // waypoint to the third starts one spacing ahead of the car's waypoint.
        for (int i = 0; i < 3; ++i) akWaypoints[i].m_kPosition = SgPoint3(0, kCase.fDistanceAhead * static_cast<float>(i), 0);
        akWaypoints[0].m_pkNext = &akWaypoints[1];
        akWaypoints[1].m_pkNext = &akWaypoints[2];
        akWaypoints[1].m_fTurnRadiusNext = kCase.fRadiusAhead;
        WaypointCar kCar;
        // 1.5707964 faces the car north along the waypoints; only its x offset counts as distance
        // from the line, as the y-only case shows.
        kCar.Place(kCase.kCar, 1.5707964f, 0.0f);
        // With no registered waypoint, neither the curve nor the distance counts and the value
        // stays at MinWeight, even for a radius-1 curve with the car 60 units off.
        if (kCase.bOnWaypoint) kCar.At(&akWaypoints[0]);
        TestAIDriver kDriver;
        kDriver.Attach(&kCar);
        kDriver.ReadDrivingModel("TestCar");
        CAIGoalDrive kGoal(&kDriver, 2.0f);
        CVeskGameFrameInfo kInfo;
        EXPECT_NEAR(kGoal.Evaluate(kInfo), kCase.fValue, 1e-4f);
        EXPECT_NEAR(kGoal.EvaluateBest(kInfo).m_fValue, 2.0f * kCase.fValue, 1e-4f);
        // Unregisters the car before this iteration's locals are destroyed.
        kCar.At(nullptr);
    }
}
