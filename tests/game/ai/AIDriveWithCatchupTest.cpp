// The catch-up drive goal in a race level with a chunk ring: race progress in chunks, the
// urgency that raises the goal's worth, and what the goal drives with against player 1.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/ai/CAIGoalComposite.h"
#include "game/ai/CAIGoalDriveWithCatchup.h"
#include "game/ai/CAIRaceProgress.h"
#include "game/ai/CAppAIVehicleDriver.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/track/CVeskRaceChunkSystem.h"
#include "game/track/CVeskRaceChunkVizMgr.h"
#include "game/track/CVeskWaypointSystem.h"
#include "game/track/SgVeskWaypointsStreamable.h"
#include "game/vehicles/CAppPlayerVehicle.h"
#include "game/vehicles/controls/CVehicleController.h"
#include "game/vehicles/controls/CVehicleControllerStrategy.h"
#include "game/world/CRaceGameLevel.h"
#include "tests/game/ai/AIDriverFixtures.h"
#include "tests/game/objects/GameObjectTestKinds.h"
#include "tests/game/track/TrackSceneFixtures.h"

namespace {

// Eight chunks of eight waypoints make a ring of 64; over three laps a race holds 24 chunks, which
// is the total that race progress is weighed against.
constexpr int kChunks = 8;
constexpr int kWaypointsPerChunk = 8;
constexpr int kWaypoints = kChunks * kWaypointsPerChunk;
constexpr float kRadius = 1000.0f;
constexpr int kLaps = 3;

// A racing car without physics whose pose, speed, top speed and straight-line factor the test
// sets.
class RacerCar : public CAppPlayerVehicle {
public:
    explicit RacerCar(const char* pcName) : CAppPlayerVehicle(VeskString(pcName), nullptr) {}
    // 180 km/h is 50 m/s. With the straight-line factor of 1.5 that gives the 75 m/s wanted speed
    // checked on straight stretches of the ring.
    float GetMaxSpeedKmh() const override { return 180.0f; }
    float GetStraightLineSpeedFactor() const override { return 1.5f; }
    // The heading is an angle from the x axis. The rotation is offset by a quarter turn so that
    // column 1, the car's forward axis, points along the heading: 90 degrees leaves the car facing
    // +y. The velocity is that forward axis times the signed speed, so a negative speed rolls the
    // car backwards.
    void Place(const SgPoint3& kPosition, float fHeading, float fSpeed) {
        m_kPosition = kPosition;
        m_kRotation.MakeZRotation(fHeading - 1.5707964f);
        m_fSpeed = fSpeed;
        SgPoint3 kForward;
        m_kRotation.GetCol(1, kForward);
        m_kVelocity = kForward * fSpeed;
    }
    // Links the car to a waypoint of the ring, so the goal's path is looked up from there.
    void At(CVeskGameObjectWaypoint* pkWaypoint) { m_kWaypointLink.SetWaypoint(pkWaypoint); }
};

// Keeps what the goal hands to Drive.
class RecordingAppDriver : public CAppAIVehicleDriver {
public:
    RecordingAppDriver() : CAppAIVehicleDriver(VeskString("Driver2"), nullptr, 2, DIFFICULTY_NORMAL) {}
    void UpdateBeforeStart(const CVeskGameFrameInfo&) override {}
    void UpdateFinished(const CVeskGameFrameInfo&) override {}
    void UpdateRaceOver(const CVeskGameFrameInfo&) override {}
    void UpdateWrecked(const CVeskGameFrameInfo&) override {}
    // Records the wanted speed, the boost flag and the throttle limit, then passes every argument
    // on to the base Drive. This keeps the controller's strategy receiving real commands, which
    // the hit test reads.
    void Drive(const CVeskGameFrameInfo& kInfo, const SgPoint3& kTarget, const SgPoint3& kDirection,
               float fReferenceSpeed, float fWantedSpeed, bool bBoostAllowed, bool bTightSteering, float fThrottleLimit,
               float fThrottleScale) override {
        // Counted per Process call; the tests check for exactly one Drive and then reset the count
        // to zero.
        ++m_iDrives;
        m_fWanted = fWantedSpeed;
        m_bBoost = bBoostAllowed;
        m_fLimit = fThrottleLimit;
        CAppAIVehicleDriver::Drive(kInfo, kTarget, kDirection, fReferenceSpeed, fWantedSpeed, bBoostAllowed,
                                   bTightSteering, fThrottleLimit, fThrottleScale);
    }
    int m_iDrives = 0;
    // A value of -1 marks a speed or limit that no Drive call has recorded yet.
    float m_fWanted = -1.0f;
    bool m_bBoost = false;
    float m_fLimit = -1.0f;
};

class AIDriveWithCatchupTest : public GameIniDiskTest {
protected:
    // The ini files are written before Restart so that the restart reads them; TestCar's curve
    // data is loaded by ReadDrivingModel at the end of SetUp.
    void SetUp() override {
        GameIniDiskTest::SetUp();
        Put(game + "/data/ini/CurveData.INI",
            "[TestCar]\r\nCurveSpeedCount=3\r\nCurveSpeedFactor=1\r\nCurveSpeed0=36\r\nCurveSpeed1=72\r\n"
            "CurveSpeed2=108\r\nMaxDeceleration=-1\r\n");
        // AI.INI is written only when a derived fixture has set m_kSettingsIni. It does so in its
        // constructor, which runs before SetUp.
        if (!m_kSettingsIni.empty()) Put(game + "/data/ini/AI.INI", m_kSettingsIni);
        // An empty ChunkSystem section; the chunk manager is pointed at this file below.
        Put(game + "/track.ini", "[ChunkSystem]\n");
        Restart();
        // Registers the "file:" folder; the assertion stops the setup unless the call returns 0.
        ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);

        // A ring of chunks with eight waypoints each, counter-clockwise, for racers on side 1.
        m_spLevel = new CRaceGameLevel(nullptr);
        RaceTrack kTrack(kChunks, kRadius);
        auto* pkCollection = new SgVeskWaypointsStreamable;
        pkCollection->SetName("WaypointCollection");
        for (int i = 0; i < kWaypoints; ++i) {
            CVeskGameObjectWaypoint* pkWaypoint = pkCollection->WaypointAt(i);
            pkWaypoint->m_iIndex = i;
            // Integer division puts waypoints 0 to 7 in chunk 0, so waypoint 20 lies in chunk 2.
            pkWaypoint->m_iChunk = i / kWaypointsPerChunk;
            pkWaypoint->m_iRoadSide = 1;
            pkWaypoint->m_iRouteMask = CAIVehicleDriver::WT_ALLOW_RACERS;
            pkWaypoint->m_kPosition = Position(i);
        }
        // The links wrap around: waypoint 63's next is waypoint 0, and waypoint 0's previous is
        // waypoint 63, closing the ring.
        for (int i = 0; i < kWaypoints; ++i) {
            pkCollection->WaypointAt(i)->m_pkNext = pkCollection->WaypointAt((i + 1) % kWaypoints);
            pkCollection->WaypointAt(i)->m_pkPrevious = pkCollection->WaypointAt((i + kWaypoints - 1) % kWaypoints);
        }
        kTrack.m_spRoot->AttachChild(pkCollection);
        m_spRoot->AttachChild(kTrack.m_spRoot);
        // The scene is updated before it becomes the level's root, and before the chunk manager is
        // attached to the level.
        m_spRoot->Update(0.0f, true);
        SetSceneRoot(*m_spLevel, m_spRoot);
        m_spManager = new CVeskRaceChunkVizMgr(CVeskRaceChunkVizMgrParams());
        m_spManager->SetIniName("track.ini");
        const CVeskGameFrameInfo kInfo = FrameInfo(m_spLevel.Get());
        m_spLevel->SetVizMgr(m_spManager.Get(), &kInfo);
        // Confirms that the level found all 64 waypoints and all 8 chunks before any test relies
        // on them.
        ASSERT_EQ(m_spLevel->GetWaypointSystem()->GetWaypointCount(), kWaypoints);
        ASSERT_EQ(m_spManager->GetChunkSystem()->GetChunkCount(), kChunks);

        m_pkCar = AddCar("Racer");
        m_pkPlayer = AddCar("Player");
        auto* pkHuman = new CVehicleDriver(VeskString("Player1"), nullptr);
        pkHuman->SetVehicle(m_pkPlayer);
        m_spLevel->AddObject(pkHuman);
        // Registering the human driver is what makes the player car the one the catch-up compares
        // against; the tests clear this list to run a race without player 1.
        m_spLevel->GetHumanDrivers().Add(CVeskObjectRef(pkHuman));
        m_pkDriver = new RecordingAppDriver;
        m_pkDriver->SetVehicle(m_pkCar);
        m_spLevel->AddObject(m_pkDriver);
        // Goals are created before the driving model is read; Goal() then fetches the root's first
        // child.
        m_pkDriver->CreateGoals();
        m_pkDriver->ReadDrivingModel("TestCar");
        // A phase of 0 and the time 0 put the swing of the wanted gap at its zero.
        m_pkDriver->GetCatchupSettings().m_fPhase = 0.0f;
    }
    void TearDown() override {
        m_spLevel = nullptr;
        m_spManager = nullptr;
        GameIniDiskTest::TearDown();
    }

    // Waypoint i sits in the middle of its 1/64 arc of the ring: i = 0 lies at 2.8125 degrees.
    static SgPoint3 Position(int i) {
        const float fAngle = kTwoPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(kWaypoints);
        return SgPoint3(kRadius * std::cos(fAngle), kRadius * std::sin(fAngle), 0.0f);
    }
    RacerCar* AddCar(const char* pcName) {
        auto* pkCar = new RacerCar(pcName);
        m_spLevel->AddObject(pkCar);
        pkCar->GetInfo().m_iTotalLaps = kLaps;
        return pkCar;
    }
    CAIGoalDriveWithCatchup* Goal() const {
        // The dynamic_cast yields null if the first child is not a catch-up goal, which is why the
        // tests assert on Goal() first.
        return dynamic_cast<CAIGoalDriveWithCatchup*>(m_pkDriver->GetGoalManager().GetRoot()->GetChild(0));
    }
    // Progress counted in waypoints: eight make a chunk.
    void Progress(int iMine, int iPlayer) {
        m_pkCar->GetInfo().m_iProgress = iMine;
        m_pkPlayer->GetInfo().m_iProgress = iPlayer;
    }

    std::string m_kSettingsIni;
    CVeskRCPtr<CRaceGameLevel> m_spLevel;
    CVeskRCPtr<CVeskRaceChunkVizMgr> m_spManager;
    SgPointer<SgNode> m_spRoot = MakeNode("root");
    RacerCar* m_pkCar = nullptr;
    RacerCar* m_pkPlayer = nullptr;
    RecordingAppDriver* m_pkDriver = nullptr;
};

}  // namespace

TEST_F(AIDriveWithCatchupTest, RaceProgressCountsWaypointsAsChunksAgainstTheChunksOfAllLaps) {
    // 20 waypoints make 2.5 chunks, and -12 waypoints make -1.5 chunks.
    Progress(20, -12);
    const CAIRaceProgress kMine = GetAIRaceProgress(m_pkCar);
    EXPECT_FLOAT_EQ(kMine.m_fChunks, 2.5f);
    EXPECT_FLOAT_EQ(kMine.m_fTotalChunks, static_cast<float>(kChunks * kLaps));
    EXPECT_FLOAT_EQ(GetAIRaceProgress(m_pkPlayer).m_fChunks, -1.5f);
    // Only racing cars in a level with waypoints and chunks have any.
    RacerCar kOutside("Outside");
    // This car was never added to the level, so it has no waypoint or chunk system to count
    // against.
    kOutside.GetInfo().m_iProgress = 20;
    EXPECT_EQ(GetAIRaceProgress(&kOutside).m_fTotalChunks, 0.0f);
    CVehicle kPlain("Plain", nullptr);
    EXPECT_EQ(GetAIRaceProgress(&kPlain).m_fChunks, 0.0f);
    EXPECT_EQ(GetAIRaceProgress(nullptr).m_fChunks, 0.0f);
}

TEST_F(AIDriveWithCatchupTest, BeingFarFromThePlayerRaisesTheGoalsWorth) {
    ASSERT_NE(Goal(), nullptr);
    struct Case {
        const char* pcWhat;
        int iMine;
        int iPlayer;
        float fValue;
    };
    const Case akCases[] = {
        {"10 chunks behind: full", 0, 80, 0.7f},
        {"5 behind: half", 40, 80, 0.525f},
        {"level", 80, 80, 0.35f},
        {"3 ahead", 104, 80, 0.35f},
        {"15 ahead, not yet more", 200, 80, 0.35f},
        {"16 ahead: full", 208, 80, 0.7f},
    };
    const CVeskGameFrameInfo kInfo = FrameInfo(m_spLevel.Get());
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        Progress(kCase.iMine, kCase.iPlayer);
        EXPECT_NEAR(Goal()->Evaluate(kInfo), kCase.fValue, 1e-5f);
    }
    // Settings that cannot divide, and a race without player 1, count nothing.
    Progress(0, 80);
    // With zero chunks allowed behind there is nothing to divide by, and the goal keeps its base
    // worth of 0.35.
    m_pkDriver->GetCatchupSettings().m_iMaxChunksBehind = 0;
    EXPECT_NEAR(Goal()->Evaluate(kInfo), 0.35f, 1e-5f);
    m_pkDriver->GetCatchupSettings().m_iMaxChunksBehind = 10;
    m_spLevel->GetHumanDrivers().Clear(false);
    EXPECT_NEAR(Goal()->Evaluate(kInfo), 0.35f, 1e-5f);
}

TEST_F(AIDriveWithCatchupTest, BehindThePlayerTheRacerMayBoostAndSpeedsUpAheadItHoldsBack) {
    // Start and finish phases of 4 chunks in a race of 24: 10 chunks in is the middle.
    m_pkDriver->GetCatchupSettings().m_iConsiderableChunkRange = 4;
    // Just above the straight-run speed, where the path looks two waypoints ahead: the ring turns
    // less than the straight run allows over them.
    m_pkCar->Place(Position(0), kTwoPi * 0.5f / kWaypoints + 1.5707964f, 8.0f);
    m_pkCar->At(m_spLevel->GetWaypointSystem()->GetWaypoint(0));
    struct Case {
        const char* pcWhat;
        int iPlayer;
        bool bBoost;
        float fLimit;
    };
    const Case akCases[] = {
        {"10 chunks behind: full catch-up", 160, true, 1.1f},
        {"level: near the player", 80, false, 0.95f},
        {"6 chunks ahead: 0.4 held back", 32, false, 0.95f - 0.35f * 0.4f},
        // More than twice the phase length ahead is a lap ahead: 14 behind.
        {"10 chunks ahead", 0, true, 1.1f},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        Progress(80, kCase.iPlayer);
        Goal()->Process(FrameInfo(m_spLevel.Get(), 0.0f));
        ASSERT_EQ(m_pkDriver->m_iDrives, 1);
        m_pkDriver->m_iDrives = 0;
        // A straight enough stretch of the ring: 1.5 x the 50 m/s top speed.
        EXPECT_NEAR(m_pkDriver->m_fWanted, 75.0f, 1e-3f);
        EXPECT_EQ(m_pkDriver->m_bBoost, kCase.bBoost);
        EXPECT_NEAR(m_pkDriver->m_fLimit, kCase.fLimit, 1e-5f);
    }
    // Without player 1 nothing is caught up.
    m_spLevel->GetHumanDrivers().Clear(false);
    Goal()->Process(FrameInfo(m_spLevel.Get(), 0.0f));
    // With no human driver there is no boost, and the throttle limit stays at 1.
    EXPECT_FALSE(m_pkDriver->m_bBoost);
    EXPECT_EQ(m_pkDriver->m_fLimit, 1.0f);
}

namespace {

class AIDriveWithoutCatchupTest : public AIDriveWithCatchupTest {
protected:
    // Set in the constructor so that SetUp writes this AI.INI: catch-up is off and the racer flag
    // on waypoints is not checked.
    AIDriveWithoutCatchupTest() { m_kSettingsIni = "[GoalDrive]\r\nUseCatchup=0\r\nCheckAllowRacerFlag=0\r\n"; }
};

}  // namespace

TEST_F(AIDriveWithoutCatchupTest, CatchupSwitchedOffDrivesAtFullBoldnessWithoutBoostAndCountsNoDistance) {
    ASSERT_NE(Goal(), nullptr);
    Progress(0, 80);
    // Even 10 chunks behind the player, the worth stays at the base 0.35 once catch-up is off.
    EXPECT_NEAR(Goal()->Evaluate(FrameInfo(m_spLevel.Get())), 0.35f, 1e-5f);
    // The waypoints need not allow racers now.
    for (int i = 0; i < kWaypoints; ++i) m_spLevel->GetWaypointSystem()->GetWaypoint(i)->m_iRouteMask = 0;
    m_pkCar->Place(Position(0), kTwoPi * 0.5f / kWaypoints + 1.5707964f, 20.0f);
    m_pkCar->At(m_spLevel->GetWaypointSystem()->GetWaypoint(0));
    Goal()->Process(FrameInfo(m_spLevel.Get(), 0.0f));
    // Drive still runs although every route mask is now 0, because the racer flag is not checked.
    ASSERT_EQ(m_pkDriver->m_iDrives, 1);
    EXPECT_FALSE(m_pkDriver->m_bBoost);
    EXPECT_EQ(m_pkDriver->m_fLimit, 1.0f);
}

TEST_F(AIDriveWithCatchupTest, AHumanPlayersHitHoldsTheDriveForHalfASecondAndAComputerCarsHitDoesNot) {
    // Replacing the strategy lets the test read the steering and throttle that each frame leaves
    // on the controller.
    auto* pkStrategy = new RecordingStrategy(m_pkDriver->GetController());
    m_pkDriver->GetController()->SetStrategy(pkStrategy);
    RacerCar* pkComputerCar = AddCar("Computer");
    // A computer driver steers this car, so its hits count as a computer car's and not a human's.
    auto* pkComputer = new TestAIDriver;
    pkComputer->SetVehicle(pkComputerCar);
    m_spLevel->AddObject(pkComputer);
    // Behind the player on a curve of the ring: throttle and steering both at work.
    Progress(80, 160);
    // A heading of 1.3 radians turns the car off the ring's tangent, so steering is needed as well
    // as throttle.
    m_pkCar->Place(Position(0) + SgPoint3(0, 0, 0), kTwoPi * 0.5f / kWaypoints + 1.3f, 20.0f);
    m_pkCar->At(m_spLevel->GetWaypointSystem()->GetWaypoint(0));
    // Returns true only when the frame leaves both steering and throttle non-zero, that is when
    // the drive is not held.
    auto Drives = [&](float fTime) {
        pkStrategy->m_kCalls.clear();
        Goal()->Process(FrameInfo(m_spLevel.Get(), fTime));
        // The controls as the frame leaves them.
        float fSteering = 0.0f;
        float fThrottle = 0.0f;
        for (const auto& kCall : pkStrategy->m_kCalls) {
            if (kCall.first == "steering") fSteering = kCall.second;
            if (kCall.first == "throttle") fThrottle = kCall.second;
        }
        return fSteering != 0.0f && fThrottle != 0.0f;
    };
    ASSERT_TRUE(Drives(1.0f));
    m_pkDriver->OnHitByVehicle(pkComputerCar);
    m_pkDriver->Update(FrameInfo(m_spLevel.Get(), 2.0f));
    EXPECT_TRUE(Drives(2.1f)) << "a computer car's hit";
    m_pkDriver->OnHitByVehicle(m_pkPlayer);
    EXPECT_TRUE(Drives(2.9f)) << "counted from the next update on";
    // The player's hit takes effect at this update at 3.0 s. The drive is held through 3.49 s and
    // resumes at 3.5 s, half a second later.
    m_pkDriver->Update(FrameInfo(m_spLevel.Get(), 3.0f));
    EXPECT_FALSE(Drives(3.0f));
    EXPECT_FALSE(Drives(3.49f));
    EXPECT_TRUE(Drives(3.5f));
}
