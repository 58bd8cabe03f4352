// A league chase on the generated data: the fourth league of a championship, as the league window
// starts it, runs on the demo track until the player's time limit or until the chase ends by play,
// and its league is judged by the player's result.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Libraries/vesksupport2/CVeskRandom.h"
#include "game/gamedata/CAppDataManager.h"
#include "game/gamedata/CAppLeagueData.h"
#include "game/gamedata/CAppMenuData.h"
#include "game/physics/CPhysicsDataSet.h"
#include "game/race/CAppStateGameRun.h"
#include "game/race/CAppStateWaitForSkip.h"
#include "game/race/CAppSubStateGameFinished.h"
#include "game/race/CAppSubStateGamePlay.h"
#include "game/vehicles/CAppPlayerVehicle.h"
#include "game/vehicles/controls/CVehicleDriver.h"
#include "game/world/CRaceGameLevel.h"
#include "menus/CAppMenuRaceSetup.h"
#include "menus/windows/league/CWinLeagueCompleted.h"
#include "tests/tools/DemoRaceFixture.h"

namespace PelvorDemoLeagueChaseTestFile {

namespace {

constexpr uint64_t kFrameMilliseconds = 50;
constexpr float kFrameSeconds = kFrameMilliseconds / 1000.0f;
constexpr int kMostCountdownFrames = 120;
constexpr int kChaseLeague = 3;

class DemoLeagueChaseTest : public DemoRaceDataTest {
protected:
    void TearDown() override {
        CVeskRandom::ResetSharedForTests();
        DemoRaceDataTest::TearDown();
    }
    CAppDataManager& Data() { return game->GetDataManager(); }

    // The chase league of the first championship in its first car, as the league window starts it.
    void SetUpLeagueChase() {
        if (!game) {
            game = new CGame;
            ASSERT_TRUE(game->GetDataManager().Initialize());
        }
        CAppMenuData& kMenu = Data().GetMenuData();
        kMenu.m_iChampionship = 0;
        kMenu.m_akChampionships[0].m_iLeague = kChaseLeague;
        const CAppMenuDataLeague* pkLeague = kMenu.GetSelectedLeague();
        ASSERT_NE(pkLeague, nullptr);
        ASSERT_GT(pkLeague->m_kAvailableCarIds.GetCount(), 0);
        kMenu.m_iChampionshipCar = pkLeague->m_kAvailableCarIds[0] - 1;
        kMenu.m_iChampionshipColor = 0;
        CAppMenuRaceSetup::SetupChampionshipLeague(Data());
        ASSERT_TRUE(Data().SetupRaceFromMenu());
    }
    std::vector<CAppPlayerVehicle*> Cars() {
        std::vector<CAppPlayerVehicle*> kCars;
        CVeskArray<CVeskObjectRef>& kDrivers = m_spRace->GetLevel()->GetRacingDrivers();
        for (int i = 0; i < kDrivers.GetCount(); ++i) {
            auto* pkDriver = static_cast<CVehicleDriver*>(kDrivers[i].Get());
            kCars.push_back(pkDriver ? dynamic_cast<CAppPlayerVehicle*>(pkDriver->GetVehicle()) : nullptr);
        }
        return kCars;
    }

    // Loads the race, runs its countdown and the race until the race sub-state ends it (or a cap),
    // calling the act on each race frame with its number; returns the race frames run.
    int RunChase(int iMostFrames, const std::function<void(int)>& kAct) {
        CRaceGameLevel* pkLevel = LoadRace().GetLevel();
        if (!pkLevel) return 0;
        pkLevel->SetRaceRunning(false);
        pkLevel->SetPhysicsRunning(true);
        m_spRace->SetClockStopped(false);
        CAppStateWaitForSkip kCountdown(CAppStateGameRun::SUB_COUNTDOWN, m_spRace.Get());
        kCountdown.Start();
        for (int i = 0; i < kMostCountdownFrames && !kCountdown.IsFinished(); ++i) {
            clock.AdvanceMilliseconds(kFrameMilliseconds);
            kCountdown.Update();
        }
        kCountdown.Stop();
        pkLevel->SetRaceRunning(true);
        m_fRaceStart = m_spRace->ClockFrameInfo().m_fTime;
        CAppSubStateGamePlay kPlay(m_spRace.Get());
        kPlay.Start();
        int iFrame = 0;
        for (; iFrame < iMostFrames && !kPlay.IsFinished(); ++iFrame) {
            kAct(iFrame);
            clock.AdvanceMilliseconds(kFrameMilliseconds);
            kPlay.Update();
        }
        kPlay.Stop();
        return iFrame;
    }
    float RaceSeconds() { return m_spRace->ClockFrameInfo().m_fTime - m_fRaceStart; }

    float m_fRaceStart = 0.0f;
};

}  // namespace

// The player is the cop, the computer's cars the fugitives. Doing nothing lets the limit run out,
// long before any fugitive has done its laps; a wreck of the player's car does not end the chase
// either. A fugitive stopped (its car wrecked) or over its last line ends it at once with time left:
// the first is the player's win, the second the fugitive's escape. The league is completed exactly
// when the player's result is 0.
TEST_F(DemoLeagueChaseTest, TheChaseRunsToItsLimitOrItsEndByPlayAndEachOutcomeJudgesTheLeague) {
    enum Act { NOTHING, WRECK_FUGITIVE, FINISH_FUGITIVE, WRECK_PLAYER };
    const struct {
        const char* pcName;
        Act eAct;
        bool bRunsToTheLimit;
        int iPlayerResult;
        bool bCompleted;
    } akOutcomes[] = {
        {"no fugitive is stopped: the time runs out", NOTHING, true, 2, false},
        {"a fugitive's car wrecked", WRECK_FUGITIVE, false, 0, true},
        {"a fugitive over its last line: it got away", FINISH_FUGITIVE, false, 2, false},
        {"the player's car wrecked: the chase goes on to the limit", WRECK_PLAYER, true, 1, false},
    };
    // The moment of the act, 10 s into the race.
    constexpr int kActFrame = 200;
    for (const auto& kOutcome : akOutcomes) {
        SCOPED_TRACE(kOutcome.pcName);
        ASSERT_NO_FATAL_FAILURE(SetUpLeagueChase());
        // The league's target, kept in a byte, is the player's time limit.
        const float fLimit = static_cast<float>(Data().GetMenuData().GetSelectedLeague()->m_byTarget);
        EXPECT_GT(fLimit, 0.0f);
        EXPECT_EQ(Data().GetRunSettings()->m_fTargetTime, fLimit);
        const int iMostFrames = static_cast<int>(fLimit / kFrameSeconds) + 100;
        const CAppLeagueData& kRun = Data().GetLeagueData();
        ASSERT_NE(kRun.FindRacer(1), nullptr);
        EXPECT_EQ(kRun.FindRacer(1)->GetRole(), 3);
        const int iFrames = RunChase(iMostFrames, [&](int iFrame) {
            if (iFrame != kActFrame) return;
            for (CAppPlayerVehicle* pkCar : Cars()) {
                CAppPlayerVehicleInfo& kInfo = pkCar->GetInfo();
                if (kInfo.m_iPlayerId == 1) {
                    EXPECT_EQ(kInfo.m_iRole, 3);
                    EXPECT_EQ(kInfo.m_fTimeLimit, fLimit);
                    // The cop drives with its damage off: only this stands for a wreck.
                    if (kOutcome.eAct == WRECK_PLAYER) pkCar->GetCollisionHandler()->SetTotalLoss();
                    continue;
                }
                EXPECT_EQ(kInfo.m_iRole, 4);
                if (kInfo.m_iPlayerId != 3) continue;
                // Through the car's own damage, and as its last lap's line would.
                if (kOutcome.eAct == WRECK_FUGITIVE) pkCar->RepairDamage(-1.0f);
                if (kOutcome.eAct == FINISH_FUGITIVE) kInfo.m_bFinished = true;
            }
        });
        ASSERT_LT(iFrames, iMostFrames) << "the chase never ended";
        if (kOutcome.bRunsToTheLimit) {
            EXPECT_GE(RaceSeconds(), fLimit);
            EXPECT_LT(RaceSeconds(), fLimit + 0.5f);
            for (CAppPlayerVehicle* pkCar : Cars())
                EXPECT_FALSE(pkCar->GetInfo().m_bFinished) << "fugitive " << pkCar->GetInfo().m_iPlayerId << " did its laps";
        } else {
            EXPECT_NEAR(RaceSeconds(), kActFrame * kFrameSeconds, 0.2f);
        }
        CAppSubStateGameFinished kFinished(m_spRace.Get());
        kFinished.RecordResults();
        EXPECT_EQ(kRun.FindRacer(1)->m_iResultState, kOutcome.iPlayerResult);
        EXPECT_EQ(CWinLeagueCompleted::IsLeagueCompleted(), kOutcome.bCompleted);
        m_spRace->Shutdown();
        m_spRace->ReleaseLevel();
        m_spRace = nullptr;
        CPhysicsDataSet::Release();
    }
}

}  // namespace PelvorDemoLeagueChaseTestFile
