// The opponent, fugitive and autopilot drivers: their settings files, character names and goals,
// the hit counts, revving before the start, the respawn pause and the wrecked car.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskRandom.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/ai/CAIGoalBashByOpponent.h"
#include "game/ai/CAIGoalBreakFree.h"
#include "game/ai/CAIGoalComposite.h"
#include "game/ai/CAIGoalCutoff.h"
#include "game/ai/CAIGoalDriveWithCatchup.h"
#include "game/ai/CAIGoalHinder.h"
#include "game/ai/CAIVehicleDriverOpponent.h"
#include "game/ai/CAppAIAutoPilot.h"
#include "game/ai/CAppAIVehicleCollisionHandler.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/world/CRaceGameLevel.h"
#include "tests/Libraries/vesksupport2/IniDiskTest.h"
#include "tests/game/ai/AIDriverFixtures.h"
#include "tests/support/TempDir.h"

namespace AIOpponentTestFile {

namespace {

// Reads the whole file into a string. A file that cannot be opened gives an empty string, so the
// later find checks report npos and print the text they searched.
std::string ReadText(const std::string& kPath) {
    std::ifstream kIn(kPath);
    std::stringstream kText;
    kText << kIn.rdbuf();
    return kText.str();
}

// Sets only the level, time and frame step. Everything else stays as a default-constructed
// CVeskGameFrameInfo has it. With no level given, the driver is updated without a level.
CVeskGameFrameInfo Frame(float fTime, float fStep = 0.02f, CVeskGameLevel* pkLevel = nullptr) {
    CVeskGameFrameInfo kInfo;
    kInfo.m_pkLevel = pkLevel;
    kInfo.m_fTime = fTime;
    kInfo.m_fFrameStep = fStep;
    return kInfo;
}

// A car that counts its respawns instead of searching the track for a place.
class RespawnCountingCar : public FakeCar {
public:
    // Records the arguments and does not move the car, so a test can assert exactly how many
    // respawns happened and with which waypoint and flags.
    void Respawn(int iWaypoint, bool bForward, bool bRespawnFlag) override {
        ++m_iRespawns;
        m_iWaypoint = iWaypoint;
        m_bForward = bForward;
        m_bFlag = bRespawnFlag;
    }
    // On its roof, or back on its wheels facing north.
    void Overturn(bool bOnRoof) {
        // With bOnRoof, the rotation is replaced by one about the X axis. Otherwise the car is
        // placed again at its own position with speed 0, which resets its orientation.
        if (bOnRoof)
            m_kRotation.MakeXRotation(3.1415927f);
        else
            Place(m_kPosition, 1.5707964f, 0.0f);
    }
    // Counts the calls to Respawn. The three fields below hold the arguments of the latest call
    // only.
    int m_iRespawns = 0;
    int m_iWaypoint = 0;
    bool m_bForward = false;
    bool m_bFlag = false;
};

// The vehicle is set first because the strategy is built for, and installed on, the driver's
// controller. The returned pointer is how tests read the calls the driver made.
RecordingStrategy* Attach(CVehicleDriver& kDriver, CVehicle* pkCar) {
    kDriver.SetVehicle(pkCar);
    auto* pkStrategy = new RecordingStrategy(kDriver.GetController());
    kDriver.GetController()->SetStrategy(pkStrategy);
    return pkStrategy;
}

// Scans the recorded calls newest first and returns the value of the latest call with that name.
// If the name never occurs it returns -999, which lets a test assert that a control was not set at
// all.
float Last(const RecordingStrategy& kStrategy, const char* pcName) {
    for (auto it = kStrategy.m_kCalls.rbegin(); it != kStrategy.m_kCalls.rend(); ++it)
        if (it->first == pcName) return it->second;
    return -999.0f;
}

}  // namespace

TEST(CAIVehicleDriverOpponent, TheSettingsFileFollowsKindDifficultyAndIndex) {
    struct Case {
        int iIndex;
        int iDifficulty;
        int iKind;
        const char* pcFile;
    };
    // Racers pick their file by index alone. Opponents and fugitives pick theirs by difficulty (0
    // Easy, 1 Normal, 2 Hard) and ignore the index. Out-of-range difficulties clamp: 9 gives Hard
    // and -1 gives Easy.
    const Case akCases[] = {
        {3, 1, CAIVehicleDriverOpponent::KIND_RACER, "AICharacter3.ini"},
        {7, 2, CAIVehicleDriverOpponent::KIND_RACER, "AICharacter7.ini"},
        {1, 0, CAIVehicleDriverOpponent::KIND_OPPONENT, "AIOpponent_Easy.ini"},
        {1, 1, CAIVehicleDriverOpponent::KIND_OPPONENT, "AIOpponent_Normal.ini"},
        {1, 2, CAIVehicleDriverOpponent::KIND_OPPONENT, "AIOpponent_Hard.ini"},
        {2, 0, CAIVehicleDriverOpponent::KIND_FUGITIVE, "AIFugitive_Easy.ini"},
        {2, 2, CAIVehicleDriverOpponent::KIND_FUGITIVE, "AIFugitive_Hard.ini"},
        // A difficulty outside the three takes the nearest name.
        {2, 9, CAIVehicleDriverOpponent::KIND_FUGITIVE, "AIFugitive_Hard.ini"},
        {2, -1, CAIVehicleDriverOpponent::KIND_OPPONENT, "AIOpponent_Easy.ini"},
    };
    for (const Case& kCase : akCases) {
        CAIVehicleDriverOpponent kDriver("Driver", nullptr, kCase.iIndex, kCase.iDifficulty, kCase.iKind);
        EXPECT_EQ(kDriver.GetSettingsIniName(), VeskString(kCase.pcFile)) << kCase.pcFile;
    }
    // The autopilot's file name is fixed and does not depend on index or difficulty.
    CAppAIAutoPilot kPilot("AutoPilot1", nullptr);
    EXPECT_EQ(kPilot.GetSettingsIniName(), VeskString("AIAutoPilot.ini"));
}

TEST(CAIVehicleDriverOpponent, AFugitiveNeverBoostsEvenOnAStraightWithBoostAllowed) {
    struct Case {
        int iKind;
        bool bAutopilot;
        float fTurbo;
    };
    // Only the fugitive kind gets a turbo value of 0. The racer, the opponent and the autopilot
    // (built as a racer-kind driver) all get 1.
    for (const Case& kCase : {Case{CAIVehicleDriverOpponent::KIND_RACER, false, 1.0f},
                              Case{CAIVehicleDriverOpponent::KIND_OPPONENT, false, 1.0f},
                              Case{CAIVehicleDriverOpponent::KIND_FUGITIVE, false, 0.0f},
                              Case{CAIVehicleDriverOpponent::KIND_RACER, true, 1.0f}}) {
        SCOPED_TRACE(kCase.iKind);
        FakeCar kCar;
        // A turbo factor above 1 gives the car something to boost with, so a turbo of 0 can only
        // come from the driver's kind.
        kCar.m_fTurboFactor = 1.5f;
        CAIVehicleDriverOpponent kOpponent("Driver1", nullptr, 1, 1, kCase.iKind);
        CAppAIAutoPilot kPilot("AutoPilot1", nullptr);
        // The autopilot binds to a CAIVehicleDriverOpponent reference, so both drivers run through
        // the same Drive call.
        CAIVehicleDriverOpponent& kDriver = kCase.bAutopilot ? kPilot : kOpponent;
        RecordingStrategy* pkStrategy = Attach(kDriver, &kCar);
        // Far ahead along the car's axis: full throttle.
        kDriver.Drive(CVeskGameFrameInfo(), SgPoint3(0, 500, 0), SgPoint3(0, 1, 0), 0.0f, 50.0f, true, false, 1.0f,
                      1.0f);
        EXPECT_EQ(Last(*pkStrategy, "throttle"), 1.0f);
        EXPECT_EQ(Last(*pkStrategy, "turbo"), kCase.fTurbo);
        // Detaches the car before the driver and the car both go out of scope at the end of the
        // iteration.
        kDriver.SetVehicle(nullptr);
    }
}

TEST(CAIVehicleDriverOpponent, RevsBeforeTheStartInRandomBurstsWithoutDrivingTheWheels) {
    // Seeding the shared generator and copying its state lets the test replay the driver's draws
    // and predict the rev timings exactly.
    CVeskRandom::Shared().Seed(1234);
    CVeskRandom kCopy(CVeskRandom::Shared().GetState());
    FakeCar kCar;
    CAIVehicleDriverOpponent kDriver("Driver1", nullptr, 1, 1, CAIVehicleDriverOpponent::KIND_RACER);
    RecordingStrategy* pkStrategy = Attach(kDriver, &kCar);
    // The driver's own draws at construction come first.
    kCopy.Next();
    // These two draws are discarded: they are the ones the constructor takes.
    kCopy.Next();
    // The wait runs from 0.5 to 0.5 + 9999 × 0.00008 ≈ 1.2999 s. The throttle time runs from 0.3
    // to 0.3 + 9999 × 0.00003 ≈ 0.5999 s.
    const float fWait = 0.5f + static_cast<float>(kCopy.Next() % 10000) * 0.00008f;
    const float fThrottle = 0.3f + static_cast<float>(kCopy.Next() % 10000) * 0.00003f;

    // Each frame: throttle off while waiting, on from the wait time until it exceeds wait +
    // throttle time, then a new wait drawn.
    const float fStep = 0.01f;
    float fTime = 0.0f;
    int iSwitchOn = -1;
    int iRestart = -1;
    // A cap of 300 frames of 0.01 s is 3 s, which is enough: wait plus throttle time is at most
    // about 1.9 s.
    for (int i = 1; i <= 300 && iRestart < 0; ++i) {
        fTime += fStep;
        // Clearing the calls each frame makes Last report only this frame's controls.
        pkStrategy->m_kCalls.clear();
        kDriver.UpdateBeforeStart(Frame(fTime, fStep));
        EXPECT_EQ(Last(*pkStrategy, "steering"), 0.0f);
        EXPECT_EQ(Last(*pkStrategy, "gear"), 2.0f);
        EXPECT_EQ(Last(*pkStrategy, "drivefactor"), 0.0f);
        EXPECT_EQ(Last(*pkStrategy, "stop"), -999.0f) << "a standing car gets no stop request";
        // The first update has already drawn the timings, so they must equal the replayed draws.
        if (i == 1) {
            EXPECT_EQ(kDriver.GetRevWaitTime(), fWait);
            EXPECT_EQ(kDriver.GetRevThrottleTime(), fThrottle);
        }
        // Keeps the first frame whose throttle is fully on.
        if (Last(*pkStrategy, "throttle") == 1.0f && iSwitchOn < 0) iSwitchOn = i;
        // A change in the wait time marks the frame where the next burst was drawn, which ends the
        // loop.
        if (i > 1 && kDriver.GetRevWaitTime() != fWait) iRestart = i;
    }
    // The timer sums frame steps in float, so allow a frame either way.
    EXPECT_NEAR(iSwitchOn * fStep, fWait, fStep * 1.01f);
    // The frame after the burst's end draws the next wait.
    EXPECT_NEAR((iRestart - 1) * fStep, fWait + fThrottle, fStep * 1.01f);

    // A rolling car gets the stop request.
    kCar.Place(SgPoint3(0, 0, 0), 1.5707964f, 0.5f);
    // The car is now moving at 0.5, so the same update must add the stop request that a standing
    // car never gets.
    pkStrategy->m_kCalls.clear();
    kDriver.UpdateBeforeStart(Frame(fTime + fStep, fStep));
    EXPECT_EQ(Last(*pkStrategy, "stop"), 1.0f);
    kDriver.SetVehicle(nullptr);
}

TEST(CAIVehicleDriverOpponent, TheFirstRacingFrameAndTheFrameAfterAnOverturnRespawnSetNoControls) {
    // The level is racing with physics running, which is the state Update needs before it counts
    // upside-down time.
    CVeskRCPtr<CRaceGameLevel> spLevel = new CRaceGameLevel(nullptr);
    spLevel->SetRaceState(CVehicleDriver::RACE_STATE_RACING);
    spLevel->SetPhysicsRunning(true);
    RespawnCountingCar kCar;
    CAIVehicleDriverOpponent kDriver("Driver1", nullptr, 1, 1, CAIVehicleDriverOpponent::KIND_RACER);
    RecordingStrategy* pkStrategy = Attach(kDriver, &kCar);
    // The first racing frame opens the pause and sets no control. At 10.02 s the next frame ends
    // the pause.
    kDriver.UpdateRacing(Frame(10.0f));
    EXPECT_TRUE(kDriver.IsRespawnPauseActive());
    EXPECT_TRUE(pkStrategy->m_kCalls.empty());
    kDriver.UpdateRacing(Frame(10.02f));
    EXPECT_FALSE(kDriver.IsRespawnPauseActive());

    // On its roof for longer than "MaxUpsideDownTime": a respawn at the nearest waypoint.
    kCar.Overturn(true);
    // The loop is capped at 300 frames of 0.02 s (6 s), enough to pass a limit of about five
    // seconds.
    float fTime = 10.02f;
    for (int i = 0; i < 300 && kCar.m_iRespawns == 0; ++i) {
        fTime += 0.02f;
        kDriver.Update(Frame(fTime, 0.02f, spLevel.Get()));
    }
    ASSERT_EQ(kCar.m_iRespawns, 1);
    // The time read just over 5 s and under 5.1 s, so the respawn came within five 0.02 s frames
    // of crossing the limit.
    EXPECT_GT(kDriver.GetUpsideDownTime(), 5.0f);
    EXPECT_LT(kDriver.GetUpsideDownTime(), 5.1f);
    // These are the exact arguments the driver passed to Respawn. The car only records them.
    EXPECT_EQ(kCar.m_iWaypoint, -1);
    EXPECT_TRUE(kCar.m_bForward);
    EXPECT_TRUE(kCar.m_bFlag);
    EXPECT_EQ(kDriver.GetRespawnCount(), 1);

    // Then, from the next frame on, 0.4 s in which the driver sets no controls at all.
    kCar.Overturn(false);
    // The car is righted so that no second respawn can start. The calls are cleared so only the
    // pause frames are checked.
    pkStrategy->m_kCalls.clear();
    // Frames at 0.02, 0.2 and 0.41 s after the respawn frame are all still inside the pause. The
    // frame at 0.45 s is outside it, so the pause ends between 0.41 and 0.45 s.
    for (float fAfter : {0.02f, 0.2f, 0.41f}) {
        kDriver.Update(Frame(fTime + fAfter, 0.02f, spLevel.Get()));
        EXPECT_TRUE(kDriver.IsRespawnPauseActive()) << fAfter;
    }
    EXPECT_TRUE(pkStrategy->m_kCalls.empty()) << "the pause sets no controls";
    kDriver.Update(Frame(fTime + 0.45f, 0.02f, spLevel.Get()));
    EXPECT_FALSE(kDriver.IsRespawnPauseActive());
    // The righted car was not respawned again.
    EXPECT_EQ(kCar.m_iRespawns, 1);
    kDriver.SetVehicle(nullptr);
}

TEST(CAIVehicleDriverOpponent, AWreckedCarStopsWithStraightWheels) {
    FakeCar kCar;
    // The car is moving at 10, so the stop request is made for a rolling car.
    kCar.Place(SgPoint3(0, 0, 0), 1.5707964f, 10.0f);
    CAIVehicleDriverOpponent kDriver("Driver1", nullptr, 1, 1, CAIVehicleDriverOpponent::KIND_RACER);
    RecordingStrategy* pkStrategy = Attach(kDriver, &kCar);
    kDriver.UpdateWrecked(Frame(1.0f));
    EXPECT_EQ(Last(*pkStrategy, "steering"), 0.0f);
    EXPECT_EQ(Last(*pkStrategy, "throttle"), 0.0f);
    EXPECT_EQ(Last(*pkStrategy, "stop"), 1.0f);
    kDriver.SetVehicle(nullptr);
}

TEST(CAppAIVehicleCollisionHandler, CountsHitsUpToTheMaximumAndLetsThemDecayEveryMinute) {
    CAIVehicleDriverOpponent kDriver("Driver1", nullptr, 1, 1, CAIVehicleDriverOpponent::KIND_RACER);
    CAppAIVehicleCollisionHandler* pkHandler = kDriver.GetCollisionHandler();
    ASSERT_NE(pkHandler, nullptr);
    FakeCar kRammer;
    FakeCar kOther;
    // Twelve hits from one car cap at 10. A single hit from another car counts 1, and a null car
    // has no entry and reads 0.
    for (int i = 0; i < 12; ++i) kDriver.OnHitByVehicle(&kRammer);
    kDriver.OnHitByVehicle(&kOther);
    EXPECT_EQ(pkHandler->GetCount(&kRammer), 10);
    EXPECT_EQ(pkHandler->GetCount(&kOther), 1);
    EXPECT_EQ(pkHandler->GetCount(nullptr), 0);
    // Lowering the maximum clamps the count that is read: 10 becomes 3. A further hit cannot raise
    // it past 3.
    pkHandler->SetMaxCount(3);
    EXPECT_EQ(pkHandler->GetCount(&kRammer), 3);
    kDriver.OnHitByVehicle(&kRammer);
    EXPECT_EQ(pkHandler->GetCount(&kRammer), 3);

    // 60 s exactly do not decay yet; the next frame past the minute does, once.
    for (int i = 0; i < 3; ++i) pkHandler->Update(Frame(0.0f, 20.0f));
    // Three steps of 20 s make exactly 60 s, which is not yet past the minute.
    EXPECT_EQ(pkHandler->GetCount(&kRammer), 3);
    // 60.5 s is past the minute. Every entry drops by one: the rammer's count goes 3 to 2, the
    // other car's goes 1 to 0.
    pkHandler->Update(Frame(0.0f, 0.5f));
    EXPECT_EQ(pkHandler->GetCount(&kRammer), 2);
    EXPECT_EQ(pkHandler->GetCount(&kOther), 0);
    // Three more steps, each longer than a minute, bring 2 down to 0. The count does not go below
    // zero and no entry is removed.
    pkHandler->Update(Frame(0.0f, 60.5f));
    pkHandler->Update(Frame(0.0f, 60.5f));
    pkHandler->Update(Frame(0.0f, 60.5f));
    // Entries stay, at zero.
    EXPECT_EQ(pkHandler->GetCount(&kRammer), 0);
    EXPECT_EQ(pkHandler->GetEntryCount(), 2);
}

TEST(CAppAIVehicleDriver, OnlyAHumanPlayersHitCountsAsHitByThePlayerForHalfASecond) {
    FakeCar kOwn;
    FakeCar kHumanCar;
    FakeCar kComputerCar;
    // The two other cars differ only in their driver's class: a plain CVehicleDriver against an
    // opponent driver. That is what decides whether a hit is the player's.
    CVehicleDriver kHuman(VeskString("Player1"), nullptr);
    kHuman.SetVehicle(&kHumanCar);
    CAIVehicleDriverOpponent kComputer("Driver2", nullptr, 2, 1, CAIVehicleDriverOpponent::KIND_RACER);
    kComputer.SetVehicle(&kComputerCar);
    CAIVehicleDriverOpponent kDriver("Driver1", nullptr, 1, 1, CAIVehicleDriverOpponent::KIND_RACER);
    kDriver.SetVehicle(&kOwn);

    // A driver that was never hit is not recent even at time 0.
    EXPECT_FALSE(kDriver.WasHitByPlayerRecently(Frame(0.0f))) << "never hit";
    kDriver.OnHitByVehicle(&kComputerCar);
    kDriver.Update(Frame(10.0f));
    // A hit from the computer's car, even after an update, never counts as the player's.
    EXPECT_FALSE(kDriver.WasHitByPlayerRecently(Frame(10.1f)));
    // The player's hit is only marked pending here. The next Update stamps it with that frame's
    // time (11.0), not the time of the hit.
    kDriver.OnHitByVehicle(&kHumanCar);
    EXPECT_TRUE(kDriver.IsHitByPlayerPending());
    kDriver.Update(Frame(11.0f));
    EXPECT_FALSE(kDriver.IsHitByPlayerPending());
    EXPECT_EQ(kDriver.GetLastHitByPlayerTime(), 11.0f);
    EXPECT_TRUE(kDriver.WasHitByPlayerRecently(Frame(11.0f)));
    // The window is half-open: 11.49 s is inside it and 11.5 s, exactly 0.5 s later, is outside.
    EXPECT_TRUE(kDriver.WasHitByPlayerRecently(Frame(11.49f)));
    EXPECT_FALSE(kDriver.WasHitByPlayerRecently(Frame(11.5f)));
    // Both cars' hits are counted.
    EXPECT_EQ(kDriver.GetCollisionHandler()->GetCount(&kHumanCar), 1);
    EXPECT_EQ(kDriver.GetCollisionHandler()->GetCount(&kComputerCar), 1);
    kDriver.SetVehicle(nullptr);
    kComputer.SetVehicle(nullptr);
    kHuman.SetVehicle(nullptr);
}

namespace {

class OpponentSettingsTest : public IniDiskTest {
protected:
    // ASSERT inside a void helper returns only from the helper, so a failed mount does not end the
    // calling test by itself. Every test writes its files with Put before calling Mount.
    void Mount() {
        Restart();
        ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
    }
};

}  // namespace

TEST_F(OpponentSettingsTest, TheCharacterIsNamedByItsFileElseByItsIndex) {
    Put(game + "/data/ini/AICharacter3.ini", "[General]\r\nName=Vera\r\n");
    Mount();
    // The name stays "Unknown" until CreateGoals reads the character file.
    CAIVehicleDriverOpponent kNamed("Driver3", nullptr, 3, 1, CAIVehicleDriverOpponent::KIND_RACER);
    EXPECT_EQ(kNamed.GetCharacterName(), VeskString("Unknown"));
    kNamed.CreateGoals();
    EXPECT_EQ(kNamed.GetCharacterName(), VeskString("Vera"));
    CAIVehicleDriverOpponent kUnnamed("Driver4", nullptr, 4, 1, CAIVehicleDriverOpponent::KIND_RACER);
    kUnnamed.CreateGoals();
    // With no file for index 4, the name is built from the index. It is saved to the user folder
    // together with a default single Drive goal of weight 1.0.
    EXPECT_EQ(kUnnamed.GetCharacterName(), VeskString("Character4"));
    // The default lands in the character's file, beside its goals.
    const std::string kSaved = ReadText(user + "/data/ini/AICharacter4.ini");
    EXPECT_NE(kSaved.find("[General]\r\nName=Character4\r\n"), std::string::npos) << kSaved;
    EXPECT_NE(kSaved.find("[Goals]\r\nCount=1\r\n0=Drive, 1.0\r\n"), std::string::npos) << kSaved;
}

TEST_F(OpponentSettingsTest, ThePhantomSettingsComeFromTheDriversCommonFileAndASpeedOfZeroMeansNone) {
    struct Case {
        const char* pcText;
        float fSpeed;
        float fOffset;
        const char* pcFolder = "/data/ini/";
    };
    // An empty file gives the defaults of 20 and 100. A MaxSpeed of 0 gives a speed of 1 and an
    // offset of 0, whatever MaxOffset says.
    const Case akCases[] = {
        {"", 20.0f, 100.0f},
        {"[Phantom]\r\nMaxSpeed=35\r\nMaxOffset=60\r\n", 35.0f, 60.0f},
        {"[Phantom]\r\nMaxSpeed=0\r\nMaxOffset=60\r\n", 1.0f, 0.0f},
        // The file lives in the "ini" data folder; one in the data root is not read.
        {"[Phantom]\r\nMaxSpeed=35\r\nMaxOffset=60\r\n", 20.0f, 100.0f, "/"},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(std::string(kCase.pcFolder) + kCase.pcText);
        // The copies left by the previous case in the user folder, the ini folder and the root are
        // removed, so each case reads only its own file.
        std::filesystem::remove(user + "/data/ini/AI.INI");
        std::filesystem::remove(game + "/data/ini/AI.INI");
        std::filesystem::remove(game + "/AI.INI");
        Put(game + kCase.pcFolder + "AI.INI", kCase.pcText);
        Mount();
        CAIVehicleDriverOpponent kDriver("Fugitive1", nullptr, 1, 0, CAIVehicleDriverOpponent::KIND_FUGITIVE);
        kDriver.CreateGoals();
        EXPECT_EQ(kDriver.GetPhantomMaxSpeed(), kCase.fSpeed);
        EXPECT_EQ(kDriver.GetPhantomMaxOffset(), kCase.fOffset);
        // Every case, even one with an empty or unread file, writes a [Phantom] section to the
        // user's AI.INI.
        EXPECT_NE(ReadText(user + "/data/ini/AI.INI").find("[Phantom]"), std::string::npos);
    }
}

TEST_F(OpponentSettingsTest, GoalNamesAreMatchedInAnyCaseAndUnknownOnesAreSkipped) {
    // Six entries, where "Dance" is no known goal, give five children. The five keep their listed
    // order, and names match whatever their case.
    Put(game + "/data/ini/AIOpponent_Hard.ini",
        "[Goals]\r\nCount=6\r\n0=drive, 1.0\r\n1=BREAKFREE, 1.0\r\n2=Hinder, 0.5\r\n3=cutOFF, 0.5\r\n"
        "4=BashByOpponent, 0.8\r\n5=Dance, 1.0\r\n"
        "[GoalBreakFree]\r\nPerhapsStuckTime=2.5\r\nMaxUpsideDownTime=4\r\n");
    Mount();
    CAIVehicleDriverOpponent kDriver("Driver1", nullptr, 1, 2, CAIVehicleDriverOpponent::KIND_OPPONENT);
    kDriver.CreateGoals();
    CAIGoalComposite* pkRoot = kDriver.GetGoalManager().GetRoot();
    ASSERT_NE(pkRoot, nullptr);
    ASSERT_EQ(pkRoot->GetCount(), 5);
    EXPECT_NE(dynamic_cast<CAIGoalDriveWithCatchup*>(pkRoot->GetChild(0)), nullptr);
    EXPECT_NE(dynamic_cast<CAIGoalBreakFree*>(pkRoot->GetChild(1)), nullptr);
    EXPECT_NE(dynamic_cast<CAIGoalHinder*>(pkRoot->GetChild(2)), nullptr);
    EXPECT_NE(dynamic_cast<CAIGoalCutoff*>(pkRoot->GetChild(3)), nullptr);
    EXPECT_NE(dynamic_cast<CAIGoalBashByOpponent*>(pkRoot->GetChild(4)), nullptr);
    // The break-free goal's stuck limits are the driver's now; the range kept its value.
    EXPECT_EQ(kDriver.m_fPerhapsStuckTime, 2.5f);
    EXPECT_EQ(kDriver.m_fMaxUpsideDownTime, 4.0f);
    EXPECT_EQ(kDriver.m_fPerhapsStuckRange, CVehicleDriver::DEFAULT_PERHAPS_STUCK_RANGE);
    const std::string kSaved = ReadText(user + "/data/ini/AIOpponent_Hard.ini");
    // The saved file gets a section for each of these names, [GoalBash] included, although the
    // goal list names only BashByOpponent.
    for (const char* pcSection :
         {"[GoalHinder]", "[GoalCutoff]", "[GoalBreakFree]", "[GoalBash]", "[GoalBashByOpponent]", "[General]"})
        EXPECT_NE(kSaved.find(pcSection), std::string::npos) << pcSection;
    EXPECT_NE(kSaved.find("PerhapsStuckRange="), std::string::npos) << kSaved;
}

TEST_F(OpponentSettingsTest, TheApplicationDriverReadsTheDefaultDriversGoals) {
    // [Goals] with Count=0 would leave no goals. The single goal below therefore shows that this
    // section was not used as the autopilot's list.
    Put(game + "/data/ini/AI.INI", "[Goals]\r\nCount=0\r\n[GoalsOfDefaultDriver]\r\nCount=1\r\n0=Drive, 1.0\r\n");
    Mount();
    CAppAIAutoPilot kPilot("AutoPilot1", nullptr);
    // The autopilot reads "Goals" of its own file; the common file's sections are not its goals.
    kPilot.CreateGoals();
    ASSERT_NE(kPilot.GetGoalManager().GetRoot(), nullptr);
    EXPECT_EQ(kPilot.GetGoalManager().GetRoot()->GetCount(), 1);
    EXPECT_NE(ReadText(user + "/data/ini/AIAutoPilot.ini").find("[Goals]"), std::string::npos);
}

// Bytes of a fixed seed, the same on every run.
std::string RandomBytes(size_t uiCount) {
    // A fixed seed of 7 gives the same bytes every run. Each byte is the low eight bits of one
    // draw.
    std::mt19937 kGenerator(7);
    std::string kBytes(uiCount, '\0');
    for (char& c : kBytes) c = static_cast<char>(kGenerator() & 0xFF);
    return kBytes;
}

// A damaged character file: every number that is no number (NaN, the infinities, words, what an
// int cannot hold) keeps the value in force, with an "Error.log" line naming the section and the
// key; a goal count beyond what a driver weighs reads no more goals and writes no more entries. A
// file of random bytes, where no setting can be read, gives the defaults with one line naming it.
// The driver then races without a fault.
TEST_F(OpponentSettingsTest, ADamagedCharacterFileKeepsTheValuesInForceWithAnErrorLineAndRaces) {
    // iGoals is how many children the root must have. kLogged lists text that must each appear
    // somewhere in Error.log.
    struct Case {
        const char* pcName;
        std::string kText;
        int iGoals;
        std::vector<const char*> kLogged;
    };
    const Case akCases[] = {
        {"a goal count of two billion", "[Goals]\r\nCount=2000000000\r\n", 100,
         {"AI settings: [Goals] Count=2000000000 is more goals than the 100 a driver weighs"}},
        {"a goal count and a weight that are no numbers", "[Goals]\r\nCount=two\r\n0=Drive, nan\r\n", 1,
         {"[Goals] Count=two is not a whole number", "[Goals] 0="}},
        {"break-free numbers",
         "[Goals]\r\nCount=2\r\n0=Drive, 1\r\n1=BreakFree, 1\r\n[GoalBreakFree]\r\nAttemptTime=nan\r\n"
         "RespawnChunksAhead=99999999999\r\nPerhapsStuckRange=inf\r\nMaxUpsideDownTime=-nan\r\n",
         2,
         {"[GoalBreakFree] AttemptTime=nan", "[GoalBreakFree] RespawnChunksAhead=99999999999", "[GoalBreakFree] PerhapsStuckRange=inf",
          "[GoalBreakFree] MaxUpsideDownTime=-nan"}},
        {"irritation thresholds at the ends of int",
         "[Goals]\r\nCount=2\r\n0=Drive, 1\r\n1=BashByOpponent, 1\r\n[GoalBashByOpponent]\r\n"
         "MinIrritationThreshold=-2147483648\r\nMaxIrritationThreshold=2147483647\r\nBashRange=1e39\r\n",
         2, {"[GoalBashByOpponent] BashRange=1e39"}},
        {"catch-up numbers", "[CatchupDifficulty2]\r\nMaxChunksAhead=1e20\r\nBoldnessNearPlayer=nan\r\nCatchupVariableShiftTime=x\r\n",
         1, {"[CatchupDifficulty2] MaxChunksAhead=1e20 is beyond a whole number", "[CatchupDifficulty2] BoldnessNearPlayer=nan",
             "[CatchupDifficulty2] CatchupVariableShiftTime=x"}},
        {"handbrake numbers", "[Handbrake]\r\nDurationSecs=nan\r\nMinSpeedKmph=inf\r\n", 1,
         {"[Handbrake] DurationSecs=nan", "[Handbrake] MinSpeedKmph=inf"}},
        {"random bytes", RandomBytes(4096), 1, {"AICharacter3.ini: holds no setting that could be read"}},
    };
    for (const Case& k : akCases) {
        SCOPED_TRACE(k.pcName);
        // Removes the user copy saved by the previous case, so only this case's game file is read.
        std::filesystem::remove(user + "/data/ini/AICharacter3.ini");
        Put(game + "/data/ini/AICharacter3.ini", k.kText);
        Mount();
        TempDir kWork(true);
        // Starts each case with a fresh log, so Error.log holds only this case's lines.
        VeskLogResetForTests();
        RespawnCountingCar kCar;
        CAIVehicleDriverOpponent kDriver("Driver3", nullptr, 3, 1, CAIVehicleDriverOpponent::KIND_RACER);
        RecordingStrategy* pkStrategy = Attach(kDriver, &kCar);
        // ReadSettings builds the goal tree even from a damaged file, so a root must exist.
        kDriver.ReadSettings("Car");
        ASSERT_NE(kDriver.GetGoalManager().GetRoot(), nullptr);
        EXPECT_EQ(kDriver.GetGoalManager().GetRoot()->GetCount(), k.iGoals);
        // The values in force are the defaults of a fresh driver.
        const CAIVehicleDriverOpponent kFresh("Driver9", nullptr, 9, 1, CAIVehicleDriverOpponent::KIND_RACER);
        // A driver with index 9 has no file, so its values are the defaults a damaged entry must
        // leave in force.
        EXPECT_EQ(kDriver.m_fMaxUpsideDownTime, kFresh.m_fMaxUpsideDownTime);
        EXPECT_EQ(kDriver.m_fPerhapsStuckRange, kFresh.m_fPerhapsStuckRange);
        EXPECT_EQ(kDriver.GetCatchupSettings().m_iMaxChunksAhead, kFresh.GetCatchupSettings().m_iMaxChunksAhead);
        EXPECT_EQ(kDriver.GetCatchupSettings().m_fBoldnessNearPlayer, kFresh.GetCatchupSettings().m_fBoldnessNearPlayer);
        // The handbrake defaults are 0.3 s and a minimum speed of 50 × 0.2777778 ≈ 13.889.
        EXPECT_FLOAT_EQ(kDriver.GetHandbrakeSettings().m_fDurationSecs, 0.3f);
        EXPECT_NEAR(kDriver.GetHandbrakeSettings().m_fMinSpeed, 50.0f * 0.2777778f, 1e-4f);
        // Thirty racing frames of 0.02 s each, up to 0.6 s. Each control value the driver set
        // during them must be finite.
        for (int f = 1; f <= 30; ++f) kDriver.UpdateRacing(Frame(0.02f * static_cast<float>(f)));
        for (const auto& kCall : pkStrategy->m_kCalls) EXPECT_TRUE(std::isfinite(kCall.second)) << kCall.first;
        // The log is shut down before Error.log is read and reset again afterwards, so the next
        // case starts with a fresh log.
        VeskLogShutdown();
        const std::string kLog = ReadText("Error.log");
        VeskLogResetForTests();
        for (const char* pcLine : k.kLogged) EXPECT_NE(kLog.find(pcLine), std::string::npos) << pcLine << "\n" << kLog;
        // Only the entries the goals read were written.
        const std::string kSaved = ReadText(user + "/data/ini/AICharacter3.ini");
        // Even with a goal count of two billion, the written file stays under 20000 bytes, because
        // the goal count stops at 100.
        EXPECT_LT(kSaved.size(), 20000u);
        kDriver.SetVehicle(nullptr);
    }
}

}  // namespace AIOpponentTestFile
