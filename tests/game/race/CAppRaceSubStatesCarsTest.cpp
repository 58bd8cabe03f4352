// The race sub-states with real race cars: the human drivers' held inputs through a pause, the
// hand-over to the autopilots at the finish, a wrecked car's director, and the results written
// from the cars' race records.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/app/CGame.h"
#include "game/cameras/CVeskCameraController.h"
#include "game/cameras/CVeskGameObjectCinematicDirector.h"
#include "game/gamedata/CAppDataManager.h"
#include "game/race/CAppSubStateGameFinished.h"
#include "game/race/CAppSubStateGamePlay.h"
#include "game/vehicles/controls/CAppPlayerVehicleControllerStrategy.h"
#include "game/vehicles/controls/CVehicleController.h"
#include "menus/CAppStateMenuPause.h"
#include "menus/windows/options/CWinPause.h"
#include "tests/game/RaceCarFixture.h"
#include "tests/shell/VeskAppTestSupport.h"

namespace {

// A controller that loads nothing and runs no rules, over the test's level.
class QuietController : public CGameControllerBase {
public:
    // With every loading and update hook empty, everything the sub-states read comes from the
    // level and cars this test builds.
    void LoadSound() override {}
    void LoadTrackSettings() override {}
    void Preload() override {}
    void CreatePlayers() override {}
    void CreateVisibility() override {}
    void FinishLoading() override {}
    void UpdateRaceRules() override {}
    void Update() override {}
};

// A director following a car, with a camera for each of the finish's phases.
class FollowingDirector : public CVeskGameObjectCinematicDirector {
public:
    // The controllers are added in the order Race, Finish, TotalLoss, each initialized and made
    // selectable first, so Requested can map an index back to one of these names.
    explicit FollowingDirector(CVeskGameObject* pkCar)
        : CVeskGameObjectCinematicDirector(VeskString("Director"), nullptr), m_kCar(pkCar) {
        for (const char* pcPhase : {"Race", "Finish", "TotalLoss"}) {
            auto* pkController = new CVeskCameraController(VeskString(pcPhase));
            pkController->Initialize();
            pkController->SetSelectable(true);
            AddController(pkController);
        }
    }
    // The car is held as an object reference, and this cast turns it back into the pointer the
    // director follows.
    CVeskGameObject* GetFollowedObject() const override { return static_cast<CVeskGameObject*>(m_kCar.Get()); }
    // The phase asked for, which the director's next update makes current.
    std::string Requested() const {
        // A negative index or one past the controllers gives "none" instead of reading out of
        // range; for example, -1 before any request.
        const int i = GetRequestedIndex();
        return i >= 0 && i < GetControllerCount() ? GetController(i)->GetName().GetText() : "none";
    }

private:
    CVeskObjectRef m_kCar;
};

class RaceSubStatesCarsTest : public CVeskSgApplicationTest {
protected:
    // Base setup runs first, then the game, then the level, whose 16 is the waypoints per lap that
    // the estimate test counts on; only then is the controller given that level.
    void SetUp() override {
        CVeskSgApplicationTest::SetUp();
        game = new CGame;
        m_pkRace = std::make_unique<RaceCarLevel>(16);
        spController->SetLevel(m_pkRace->Level());
    }
    // Teardown runs in reverse: the controller is shut down and released before the level it was
    // given is freed, and the game is deleted last.
    void TearDown() override {
        spController->Shutdown();
        spController = nullptr;
        m_pkRace.reset();
        delete game;
        CVeskSgApplicationTest::TearDown();
    }
    CAppDataManager& Data() { return game->GetDataManager(); }
    // The driver is only built here with its two flags; it drives nothing until AddCar puts it in
    // a car.
    CAppHumanVehicleDriver* Human(const char* pcName, bool bInput, bool bFeedback) {
        auto* pkDriver = new CAppHumanVehicleDriver(VeskString(pcName), nullptr);
        pkDriver->SetInputEnabled(bInput);
        pkDriver->SetFeedbackEnabled(bFeedback);
        return pkDriver;
    }
    // The director is added both to the level's objects and to the controller's directors, so the
    // finish sub-state can reach it through the controller.
    FollowingDirector* Director(CAppPlayerVehicle* pkCar) {
        auto* pkDirector = new FollowingDirector(pkCar);
        kRace().Level()->AddObject(pkDirector);
        spController->AddDirector(pkDirector);
        return pkDirector;
    }
    // The cast is unchecked, so every entry in the list passed here must be a driver.
    static CVehicleDriver* DriverAt(CVeskArray<CVeskObjectRef>& kList, int i) {
        return static_cast<CVehicleDriver*>(kList[i].Get());
    }
    // The player id goes in slot 0 and the role in slot 6; FindRacer later looks entries up by
    // that player id.
    void AddLeagueRacer(int iPlayerId, int iRole) {
        auto* pkRacer = new CAppLeagueRacerData;
        pkRacer->m_aiValues[0] = iPlayerId;
        pkRacer->m_aiValues[6] = iRole;
        Data().GetLeagueData().AddRacer(pkRacer);
    }

    CGame* game = nullptr;
    std::unique_ptr<RaceCarLevel> m_pkRace;
    RaceCarLevel& kRace() { return *m_pkRace; }
    // Reference counted; TearDown sets it to null to release it after Shutdown.
    CVeskRCPtr<QuietController> spController = new QuietController;
};

}  // namespace

// The first human has feedback off and the second has it on, so the resume must restore each
// driver's own flags and not just switch both back on; the computer car has no human to save.
TEST_F(RaceSubStatesCarsTest, APauseSavesAndClearsTheHumansHeldInputsAndTheResumeRestoresThem) {
    CAppHumanVehicleDriver* pkFirst = Human("first", true, false);
    CAppHumanVehicleDriver* pkSecond = Human("second", true, true);
    kRace().AddCar("one", pkFirst);
    kRace().AddCar("two", pkSecond);
    kRace().AddCar("computer");
    CAppSubStateGamePlay kPlay(spController.Get());
    kPlay.Start();
    // The request is taken on the next update, which must make the pause menu the current child.
    spController->SetPauseRequest(true);
    kPlay.Update();
    ASSERT_EQ(kPlay.GetChildState()->GetNumber(), CAppSubStateGamePlay::CHILD_PAUSE_MENU);
    for (CAppHumanVehicleDriver* pkDriver : {pkFirst, pkSecond}) {
        EXPECT_FALSE(pkDriver->IsInputEnabled());
        EXPECT_FALSE(pkDriver->IsFeedbackEnabled());
    }
    // The pause window (without a scene here, it closes on its first update) resumes.
    auto* pkMenu = dynamic_cast<CAppStateMenuPause*>(kPlay.GetChildState());
    ASSERT_NE(pkMenu, nullptr);
    // Two updates pass before the racing child is current again.
    pkMenu->GetPauseWindow()->SetWindowResult(CWinPause::kResultResume);
    kPlay.Update();
    kPlay.Update();
    ASSERT_EQ(kPlay.GetChildState()->GetNumber(), CAppSubStateGamePlay::CHILD_RACING);
    EXPECT_TRUE(pkFirst->IsInputEnabled());
    EXPECT_FALSE(pkFirst->IsFeedbackEnabled());
    EXPECT_TRUE(pkSecond->IsInputEnabled());
    EXPECT_TRUE(pkSecond->IsFeedbackEnabled());
    // Play is stopped while the fixture's level and cars are still alive.
    kPlay.Stop();
}

// At the finish every car that is no wreck gets its autopilot, in the racers list and in the
// human list; the wreck keeps its driver and its director shows "TotalLoss".
TEST_F(RaceSubStatesCarsTest, TheAutopilotsTakeOverEveryCarButTheWreckWhoseDirectorShowsTheTotalLoss) {
    // This test sets the demo-run flag; the results tests below clear it.
    Data().GetRunSettings()->m_byDemoRun = 1;
    CAppHumanVehicleDriver* pkHuman = Human("human", true, true);
    CAppPlayerVehicle* pkPlayer = kRace().AddCar("player", pkHuman);
    CAppPlayerVehicle* pkComputer = kRace().AddCar("computer");
    CAppPlayerVehicle* pkWreck = kRace().AddCar("wreck");
    // The wreck's driver is kept before Start so the test can check that it is the same driver
    // afterwards.
    CVehicleDriver* pkWreckDriver = pkWreck->GetDriver();
    pkWreck->GetCollisionHandler()->SetTotalLoss();
    FollowingDirector* pkPlayerView = Director(pkPlayer);
    FollowingDirector* pkWreckView = Director(pkWreck);

    CAppSubStateGameFinished kFinished(spController.Get());
    kFinished.Start();
    CVeskArray<CVeskObjectRef>& kRacers = kRace().Level()->GetRacingDrivers();
    // The racers list follows the order of AddCar: the player at 0, the computer at 1 and the
    // wreck at 2, so only the first two are checked for autopilots.
    for (int i = 0; i < 2; ++i) {
        auto* pkAutopilot = DriverAt(kRacers, i);
        ASSERT_NE(pkAutopilot, nullptr);
        EXPECT_NE(std::string(pkAutopilot->GetName().GetText()).find("AutoPilot"), std::string::npos) << i;
        CAppPlayerVehicle* pkCar = i == 0 ? pkPlayer : pkComputer;
        EXPECT_EQ(pkAutopilot->GetVehicle(), pkCar);
        EXPECT_EQ(pkCar->GetDriver(), pkAutopilot);
        EXPECT_NE(dynamic_cast<CAppPlayerVehicleControllerStrategy*>(pkAutopilot->GetController()->GetStrategy()), nullptr);
    }
    // The human list's first slot now holds the player's autopilot, and the replaced human driver
    // is only marked for removal.
    EXPECT_EQ(DriverAt(kRace().Level()->GetHumanDrivers(), 0), DriverAt(kRacers, 0));
    EXPECT_TRUE(pkHuman->IsMarkedForRemoval());
    EXPECT_EQ(DriverAt(kRacers, 2), pkWreckDriver);
    EXPECT_EQ(pkWreck->GetDriver(), pkWreckDriver);
    EXPECT_FALSE(pkWreckDriver->IsMarkedForRemoval());
    // Start alone already asks the wreck's director for its TotalLoss camera.
    EXPECT_EQ(pkWreckView->Requested(), "TotalLoss");

    // The finish cameras move the player's view to "Finish" and leave the wreck's request as it
    // was.
    kFinished.FinishCameras();
    EXPECT_EQ(pkWreckView->Requested(), "TotalLoss");
    EXPECT_EQ(pkPlayerView->Requested(), "Finish");
    kFinished.Stop();
}

TEST_F(RaceSubStatesCarsTest, TheResultsRankFinishedEstimatedAndWreckedCarsAndSkipCarsWithoutAnEntry) {
    Data().GetRunSettings()->m_byDemoRun = 0;
    CAppLeagueData& kLeague = Data().GetLeagueData();
    kLeague.m_iPlayMode = 0;
    kLeague.m_iPendingResult = 0;
    // Entries in another order than the cars.
    for (int iId : {3, 1, 2}) AddLeagueRacer(iId, 0);
    struct Car {
        const char* pcName;
        int iPlayerId;
        bool bFinished;
        bool bWreck;
        float fRaceTime;
        float fBestLap;
    };
    const Car akCars[] = {
        {"wrecked", 1, false, true, 0.0f, 100.0f},
        {"estimated", 2, false, false, 0.0f, 0.0f},
        {"finished", 3, true, false, 300.0f, 95.0f},
        {"no entry", 42, true, false, 100.0f, 30.0f},
    };
    for (const Car& kCar : akCars) {
        CAppPlayerVehicle* pkCar = kRace().AddCar(kCar.pcName);
        CAppPlayerVehicleInfo& kInfo = pkCar->GetPlayerInfo();
        kInfo.m_iPlayerId = kCar.iPlayerId;
        kInfo.m_iTotalLaps = 3;
        kInfo.m_bFinished = kCar.bFinished;
        kInfo.m_fRaceTime = kCar.fRaceTime;
        // Finished cars start at position 0 and the others at 3; the places checked below are the
        // ones RecordResults writes to the league entries.
        kInfo.m_iPosition = kCar.bFinished ? 0 : 3;
        // Laps completed is zeroed before AddLapTime and set to 1 after it, so the given time
        // stands as the car's one completed lap; the estimated car records none.
        if (kCar.fBestLap > 0.0f) {
            kInfo.m_iLapsCompleted = 0;
            kInfo.AddLapTime(kCar.fBestLap);
            kInfo.m_iLapsCompleted = 1;
        }
        if (kCar.bWreck) pkCar->GetCollisionHandler()->SetTotalLoss();
    }
    CAppSubStateGameFinished kFinished(spController.Get());
    // RecordResults is called without Start, so only the records set up above feed it.
    kFinished.RecordResults();
    const CAppLeagueRacerData* pkFinished = kLeague.FindRacer(3);
    const CAppLeagueRacerData* pkEstimated = kLeague.FindRacer(2);
    const CAppLeagueRacerData* pkWrecked = kLeague.FindRacer(1);
    EXPECT_EQ(pkFinished->m_iResultPlace, 1);
    EXPECT_EQ(pkFinished->m_iResultState, 0);
    EXPECT_EQ(pkFinished->m_fResultTime, 300.0f);
    EXPECT_EQ(pkFinished->m_fResultBestLap, 95.0f);
    // The estimated car got three laps between 180 and 240 seconds; the car without an entry
    // takes its rank all the same.
    EXPECT_EQ(pkEstimated->m_iResultPlace, 3);
    EXPECT_EQ(pkEstimated->m_iResultState, 0);
    // Three laps at 180 to 240 seconds each give 3 × 180 = 540 to 3 × 240 = 720 seconds.
    EXPECT_GE(pkEstimated->m_fResultTime, 540.0f);
    EXPECT_LE(pkEstimated->m_fResultTime, 720.0f);
    // The estimated best lap is the average lap, the total time divided by the 3 laps.
    EXPECT_FLOAT_EQ(pkEstimated->m_fResultBestLap, pkEstimated->m_fResultTime / 3.0f);
    EXPECT_EQ(pkWrecked->m_iResultPlace, 4);
    // The wreck gets state 1 and no time but keeps its recorded 100-second lap as its best.
    EXPECT_EQ(pkWrecked->m_iResultState, 1);
    EXPECT_EQ(pkWrecked->m_fResultTime, 0.0f);
    EXPECT_EQ(pkWrecked->m_fResultBestLap, 100.0f);
    // The league entries are emptied once the checks are done.
    kLeague.Unload();
}

// An unfinished car's estimate reads the race clock its start and laps were timed by: slowed (as
// the crash camera slows it) or not, half the race driven gives twice the race time it ran, whatever
// the application's own clock says.
TEST_F(RaceSubStatesCarsTest, AnEstimateReadsTheRaceClockSlowedOrNot) {
    Data().GetRunSettings()->m_byDemoRun = 0;
    CAppLeagueData& kLeague = Data().GetLeagueData();
    kLeague.m_iPlayMode = 0;
    kLeague.m_iPendingResult = 0;
    AddLeagueRacer(2, 0);
    CAppPlayerVehicle* pkCar = kRace().AddCar("estimated");
    CAppPlayerVehicleInfo& kInfo = pkCar->GetPlayerInfo();
    kInfo.m_iPlayerId = 2;
    kInfo.m_iTotalLaps = 3;
    kInfo.m_iPosition = 0;
    kInfo.m_iLapsCompleted = 1;
    // The 5-second lap is added straight to the lap list rather than through AddLapTime.
    kInfo.m_kLapTimes.Add(5.0f);
    // 16 waypoints a lap: one lap credited and half of the next, half the race.
    kInfo.m_iProgress = 24;
    for (const float fScale : {1.0f, 0.25f}) {
        SCOPED_TRACE(fScale);
        // Each pass advances the application clock by 200 × 50 ms = 10 s of real time and ticks
        // the controller's race clock along with it at the given scale.
        spController->GetClock().SetScale(fScale);
        for (int i = 0; i < 200; ++i) {
            clock.AdvanceMilliseconds(50);
            spController->GetClock().Tick();
        }
    }
    // 10 s × 1 + 10 s × 0.25 = 12.5 s on the race clock, against 20 s of application time.
    const float fRaceClock = static_cast<float>(spController->GetClock().GetCurrentTime());
    // 10 s at full speed, then 10 s of real time at a quarter.
    ASSERT_NEAR(fRaceClock, 12.5f, 0.2f);
    // The start time is set after the clock has run; the race time is counted from it, so 12.5 −
    // 0.5 = 12 s were driven.
    kInfo.m_fRaceStartTime = 0.5f;
    CAppSubStateGameFinished kFinished(spController.Get());
    kFinished.RecordResults();
    EXPECT_TRUE(kInfo.m_bEstimated);
    // Progress 24 of 3 laps × 16 = 48 waypoints is half the race, so the estimate is 2 × 12 = 24
    // s.
    EXPECT_NEAR(kInfo.m_fRaceTime, 2.0f * (fRaceClock - 0.5f), 0.01f);
    EXPECT_NEAR(kLeague.FindRacer(2)->m_fResultTime, kInfo.m_fRaceTime, 0.01f);
    kLeague.Unload();
}

TEST_F(RaceSubStatesCarsTest, PoliceAndFugitiveResultsFollowTheirCountdownAndGetTheChaseBestLap) {
    Data().GetRunSettings()->m_byDemoRun = 0;
    struct Row {
        const char* pcName;
        float fTimeLimit;
        bool bCountdownLeft;
        bool bFugitiveFinished;
        bool bFugitiveWreck;
        int iCopPosition;
        int iFugitivePosition;
        int iCopState;
        int iFugitiveState;
    };
    const Row akRows[] = {
        // Over its last line with the police's time left: the fugitive got away, the police lost.
        {"the fugitive got away", 120.0f, true, true, false, 0, 0, 2, 0},
        {"the countdown ran out", 120.0f, false, false, false, 2, 2, 2, 2},
        {"the fugitive is a wreck", 120.0f, true, false, true, 0, 2, 0, 1},
        // No time from the start, though the display has not yet seen a moment past the end.
        {"a limit of 0", 0.0f, true, false, false, 2, 2, 2, 2},
    };
    for (const Row& kRow : akRows) {
        SCOPED_TRACE(kRow.pcName);
        // Each row builds its own 16-waypoint level and points the controller at it, so no row
        // sees another row's cars.
        RaceCarLevel kChase(16);
        spController->SetLevel(kChase.Level());
        CAppLeagueData& kLeague = Data().GetLeagueData();
        kLeague.m_iPlayMode = 3;
        kLeague.m_iPendingResult = 0;
        // The entries' roles, 3 and 4, match the m_iRole given to the cop and the fugitive below.
        AddLeagueRacer(5, 3);
        AddLeagueRacer(1, 4);
        CAppPlayerVehicle* pkCop = kChase.AddCar("cop");
        CAppPlayerVehicle* pkFugitive = kChase.AddCar("fugitive");
        const struct {
            CAppPlayerVehicle* pkCar;
            int iPlayerId;
            int iRole;
        } akCars[] = {{pkCop, 5, 3}, {pkFugitive, 1, 4}};
        for (const auto& kCar : akCars) {
            CAppPlayerVehicleInfo& kInfo = kCar.pkCar->GetPlayerInfo();
            kInfo.m_iPlayerId = kCar.iPlayerId;
            kInfo.m_iRole = kCar.iRole;
            kInfo.m_iTotalLaps = 1;
            // Both cars get the row's time limit and countdown flag, since the results read them
            // from each car's record.
            kInfo.m_fTimeLimit = kRow.fTimeLimit;
            kInfo.m_bTimeLeftActive = kRow.bCountdownLeft;
        }
        pkFugitive->GetPlayerInfo().m_bFinished = kRow.bFugitiveFinished;
        // Only a finished fugitive has a race time, 90 s, which then becomes its entry's result
        // time.
        pkFugitive->GetPlayerInfo().m_fRaceTime = kRow.bFugitiveFinished ? 90.0f : 0.0f;
        if (kRow.bFugitiveWreck) pkFugitive->GetCollisionHandler()->SetTotalLoss();
        CAppSubStateGameFinished kFinished(spController.Get());
        kFinished.RecordResults();
        EXPECT_EQ(pkCop->GetPlayerInfo().m_iPosition, kRow.iCopPosition);
        EXPECT_EQ(pkFugitive->GetPlayerInfo().m_iPosition, kRow.iFugitivePosition);
        // The chase cars drive no laps: neither is estimated.
        EXPECT_EQ(pkCop->GetPlayerInfo().GetLapTimeCount(), 0);
        const CAppLeagueRacerData* pkCopEntry = kLeague.FindRacer(5);
        const CAppLeagueRacerData* pkFugitiveEntry = kLeague.FindRacer(1);
        EXPECT_EQ(pkCopEntry->m_iResultState, kRow.iCopState);
        // The cop's best lap is 3000 in every row; the fugitive's is 3000 as well, except that it
        // is 0 when the fugitive is a wreck.
        EXPECT_EQ(pkCopEntry->m_fResultBestLap, 3000.0f);
        EXPECT_EQ(pkFugitiveEntry->m_iResultState, kRow.iFugitiveState);
        EXPECT_EQ(pkFugitiveEntry->m_fResultBestLap, kRow.bFugitiveWreck ? 0.0f : 3000.0f);
        EXPECT_EQ(pkFugitiveEntry->m_fResultTime, kRow.bFugitiveFinished ? 90.0f : 0.0f);
        kLeague.Unload();
        // The controller is pointed back at the fixture's level before kChase is freed at the end
        // of the iteration.
        spController->SetLevel(kRace().Level());
    }
}
