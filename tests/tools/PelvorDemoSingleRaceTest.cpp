// A single race from the menus on the generated data: every car the car window offers races three
// others, one on each start of the demo track, in a colour set of its own for each swatch, and a
// race runs its countdown and first frames alike however long the menus before it took and
// whatever they drew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskRandom.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/cameras/CVeskGameObjectCinematicDirector.h"
#include "game/database/CAppFixedDatabase.h"
#include "game/database/CFDLeague.h"
#include "game/gamedata/CAppDataManager.h"
#include "game/gamedata/CAppLeagueData.h"
#include "game/gamedata/CAppMenuData.h"
#include "game/gamedata/CPlayerInfo.h"
#include "game/physics/CPhysicsDataSet.h"
#include "game/race/CAppStateGameRun.h"
#include "game/race/CAppStateWaitForSkip.h"
#include "game/race/CAppSubStateGamePlay.h"
#include "game/vehicles/CAppGOStartPositionType.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/controls/CVehicleDriver.h"
#include "game/world/CRaceGameLevel.h"
#include "menus/CAppMenuRaceSetup.h"
#include "menus/windows/race/CWinHighscore.h"
#include "menus/windows/race/CWinSelectCar.h"
#include "shell/CVeskSgApplication.h"
#include "tests/game/race/RaceControllerFixture.h"
#include "tools/demodata/PelvorDemoData.h"
#include "tools/demodata/PelvorDemoDatabase.h"
#include "tools/demodata/PelvorDemoTrack.h"

namespace PelvorDemoSingleRaceTestFile {

namespace {

using Setup = CAppMenuRaceSetup;

// A frame of the race clock, milliseconds.
constexpr uint64_t kFrameMilliseconds = 50;
// The countdown's four seconds with room to spare, and the race's first frames after it.
constexpr int kMostCountdownFrames = 120;
constexpr int kRaceFrames = 20;

std::vector<int32_t> CarIds(const std::string& kList) {
    std::vector<int32_t> kIds;
    std::stringstream kItems(kList);
    for (std::string kItem; std::getline(kItems, kItem, ',');) kIds.push_back(std::stoi(kItem));
    return kIds;
}

class DemoSingleRaceTest : public RaceControllerTest {
protected:
    void SetUp() override {
        RaceControllerTest::SetUp();
        ASSERT_TRUE(PelvorDemoData::WriteAll(data.Path()));
        VeskLogResetForTests();
        // The log is emptied by its first line only: an earlier test's lines would count here.
        std::remove("Error.log");
        game = new CGame;
        ASSERT_TRUE(game->GetDataManager().Initialize());
    }
    void TearDown() override {
        CPhysicsDataSet::Release();
        CVeskRandom::ResetSharedForTests();
        VeskLogResetForTests();
        RaceControllerTest::TearDown();
    }
    CAppDataManager& Data() { return game->GetDataManager(); }
    // The cars the window offers for a single race.
    std::vector<int32_t> OfferedCars() {
        VeskString kList;
        game->GetApplicationIni()->GetString(kList, "order", "vehicles", "");
        return CarIds(kList.GetText());
    }
    // A car whose record names a car file with a physics template.
    static bool IsDrivable(int32_t iCar) {
        CPlayerInfo kPlayer;
        kPlayer.m_iCarId = iCar;
        const VeskString kName = kPlayer.GetVehicleName();
        VeskString kTemplate("");
        return !kName.IsEmpty() && CPhysicsDataSet::GetVehicleTemplateName(kName.GetText(), 0, kTemplate) &&
               !kTemplate.IsEmpty();
    }
    // The menus' single race on the track (forward) in the car, set up and turned into the run.
    void SetUpSingleRace(int32_t iCar, int32_t iTrack = PelvorDemoData::kDemoTrackId) {
        CAppGameDataQuickRace& kQuick = Data().GetGameData().GetQuickRace();
        kQuick.Reset();
        kQuick.m_iPlayMode = 0;
        kQuick.m_iPlayerMode = CAppGameDataQuickRace::kOnePlayer;
        kQuick.m_iTrack = iTrack - 1;
        kQuick.m_iCar1 = iCar - 1;
        kQuick.m_iLaps = 0;
        Setup::SetupQuickRace(Data(), game->GetApplicationIni());
        ASSERT_TRUE(Data().SetupRaceFromMenu());
    }
    static std::vector<CVehicle*> RacingCars(CRaceGameLevel* pkLevel) {
        std::vector<CVehicle*> kCars;
        CVeskArray<CVeskObjectRef>& kDrivers = pkLevel->GetRacingDrivers();
        for (int i = 0; i < kDrivers.GetCount(); ++i) {
            auto* pkDriver = static_cast<CVehicleDriver*>(kDrivers[i].Get());
            kCars.push_back(pkDriver ? pkDriver->GetVehicle() : nullptr);
        }
        return kCars;
    }
    static void SelectPhase(CGameControllerBase& kRace, const char* pcPhase) {
        const CVeskArray<CVeskObjectRef>& kDirectors = kRace.GetDirectors();
        for (int i = 0; i < kDirectors.GetCount(); ++i) {
            if (auto* pkDirector = static_cast<CVeskGameObjectCinematicDirector*>(kDirectors[i].Get()))
                pkDirector->SelectPhase(pcPhase);
        }
    }

    // After the menus' time and draws, the race loads and runs its countdown and first frames as
    // the run phase steps them, a frame every 50 ms: per frame the race clock's time, and each
    // car's place and speed. Also the countdown's frames.
    std::vector<float> RaceStart(uint64_t uiMenuMilliseconds, int iMenuDraws, int& riCountdownFrames) {
        std::vector<float> kTrace;
        clock.AdvanceMilliseconds(uiMenuMilliseconds);
        for (int i = 0; i < iMenuDraws; ++i) CVeskRandom::Shared().Next();
        CVeskRCPtr<CAppGameCtrl1PlayerRace> spRace = new CAppGameCtrl1PlayerRace;
        LoadTrack(*spRace);
        FinishTrack(*spRace);
        CRaceGameLevel* pkLevel = spRace->GetLevel();
        if (!pkLevel) return kTrace;
        const std::vector<CVehicle*> kCars = RacingCars(pkLevel);
        const auto Record = [&] {
            kTrace.push_back(spRace->ClockFrameInfo().m_fTime);
            for (CVehicle* pkCar : kCars) {
                if (!pkCar) continue;
                kTrace.insert(kTrace.end(), {pkCar->m_kPosition.x, pkCar->m_kPosition.y, pkCar->m_kPosition.z, pkCar->GetSpeed()});
            }
        };
        // The intro starts the clock and the physics; the countdown follows.
        pkLevel->SetRaceRunning(false);
        pkLevel->SetPhysicsRunning(true);
        spRace->SetClockStopped(false);
        SelectPhase(*spRace, "Countdown");
        CAppStateWaitForSkip kCountdown(CAppStateGameRun::SUB_COUNTDOWN, spRace.Get());
        kCountdown.Start();
        for (riCountdownFrames = 0; riCountdownFrames < kMostCountdownFrames && !kCountdown.IsFinished(); ++riCountdownFrames) {
            clock.AdvanceMilliseconds(kFrameMilliseconds);
            kCountdown.Update();
            Record();
        }
        kCountdown.Stop();
        pkLevel->SetRaceRunning(true);
        SelectPhase(*spRace, "Race");
        CAppSubStateGamePlay kPlay(spRace.Get());
        kPlay.Start();
        for (int i = 0; i < kRaceFrames; ++i) {
            clock.AdvanceMilliseconds(kFrameMilliseconds);
            kPlay.Update();
            Record();
        }
        // The computer's cars are under way.
        float fFastest = 0.0f;
        for (CVehicle* pkCar : kCars) fFastest = std::max(fFastest, pkCar ? pkCar->GetSpeed() : 0.0f);
        EXPECT_GT(fFastest, 1.0f);
        kPlay.Stop();
        spRace->Shutdown();
        spRace->ReleaseLevel();
        return kTrace;
    }
};

}  // namespace

TEST_F(DemoSingleRaceTest, EveryCarTheWindowOffersSitsInAGroupWithThreeOtherDrivableCars) {
    const std::vector<int32_t> kOffered = OfferedCars();
    ASSERT_FALSE(kOffered.empty());
    for (const int32_t iCar : kOffered) {
        SCOPED_TRACE(iCar);
        EXPECT_TRUE(IsDrivable(iCar));
        // The set-up draws from the first group that holds the car.
        std::vector<int32_t> kGroup;
        for (int i = 0; i < Setup::kQuickRaceGroupCount && kGroup.empty(); ++i) {
            const std::vector<int32_t> kCars = Setup::ReadQuickRaceGroup(game->GetApplicationIni(), i);
            for (const int32_t iId : kCars) {
                if (iId == iCar) kGroup = kCars;
            }
        }
        std::set<int32_t> kOthers;
        for (const int32_t iId : kGroup) {
            if (iId != iCar && IsDrivable(iId)) kOthers.insert(iId);
        }
        EXPECT_GE(kOthers.size(), static_cast<size_t>(Setup::kQuickRaceOpponents));
    }
}

// The car window paints a swatch for each of a car's colour sets and leaves the others as the car
// before left them: a car with fewer than four would offer another car's colours, which its race
// cannot paint.
TEST_F(DemoSingleRaceTest, EveryCarTheCarWindowOffersHasFourColourSetsOfItsOwnInTheWindowAndTheRace) {
    // The cars of a single race, of either side of a chase, and of every league.
    std::set<int32_t> kOffered;
    for (const char* pcKey : {"vehicles", "CopVehicles", "FugitiveVehicles"}) {
        VeskString kList;
        game->GetApplicationIni()->GetString(kList, "order", pcKey, "");
        for (const int32_t iId : CarIds(kList.GetText())) kOffered.insert(iId);
    }
    const CFixedTable* pkLeagues = Data().GetDatabase().GetLeagueTable();
    ASSERT_NE(pkLeagues, nullptr);
    for (int i = 0; i < pkLeagues->GetRecordCount(); ++i) {
        CVeskRCPtr<CFixedRecord> spRecord;
        pkLeagues->GetRecordAt(spRecord, i);
        const auto* pkLeague = dynamic_cast<const CFDLeague*>(spRecord.Get());
        ASSERT_NE(pkLeague, nullptr);
        const CVeskArray<int32_t>& kIds = pkLeague->GetAvailableCarIds()->GetValues();
        for (int j = 0; j < kIds.GetCount(); ++j) kOffered.insert(kIds[j]);
    }
    ASSERT_GE(kOffered.size(), 2u);
    CAppMenuData& kMenu = Data().GetMenuData();
    kMenu.LoadCarImages(Data().GetDatabase());
    for (const int32_t iCar : kOffered) {
        SCOPED_TRACE(iCar);
        ASSERT_GE(iCar, 1);
        ASSERT_LE(iCar, CAppMenuData::kVehicleCount);
        // What the window's swatches show: each set's first colour.
        const CVeskArray<CAppMenuDataColorSet*>& kSets = kMenu.m_akVehicleColors[iCar - 1].m_kColorSets;
        ASSERT_EQ(kSets.GetCount(), CWinSelectCar::kSwatchCount);
        std::set<std::vector<float>> kSwatches;
        for (int i = 0; i < kSets.GetCount(); ++i) {
            ASSERT_GT(kSets[i]->m_kColors.GetCount(), 0) << i;
            const float* pf = kSets[i]->m_kColors[0].m_afRgb;
            kSwatches.insert({pf[0], pf[1], pf[2]});
        }
        EXPECT_EQ(kSwatches.size(), static_cast<size_t>(kSets.GetCount())) << "four different swatches";
        // The race paints from the graphics INI that the car file names: as many sets there.
        CPlayerInfo kPlayer;
        kPlayer.m_iCarId = iCar;
        const std::string kCarFile = std::string(kPlayer.GetVehicleName().GetText()) + "_0.ini";
        CVeskIniFileSystem* pkFiles = CVeskIniFileSystem::GetDefault();
        CVeskIniFile* pkCarFile = pkFiles->GetFile(CVeskSgApplication::DataPath("vehicle", kCarFile.c_str()));
        ASSERT_NE(pkCarFile, nullptr) << kCarFile;
        VeskString kGraphics;
        pkCarFile->GetString(kGraphics, "high", "graphicsinifilename", "");
        CVeskIniFile* pkGraphics = pkFiles->GetFile(CVeskSgApplication::DataPath("vehicle", kGraphics.GetText()));
        ASSERT_NE(pkGraphics, nullptr) << kGraphics.GetText();
        EXPECT_EQ(pkGraphics->GetInt("colorsets", "setcount", 0), CWinSelectCar::kSwatchCount) << kGraphics.GetText();
    }
}

TEST_F(DemoSingleRaceTest, ASingleRaceInEachOfferedCarStartsFourCarsOnTheFourStarts) {
    const std::vector<int32_t> kOffered = OfferedCars();
    for (const int32_t iCar : kOffered) {
        SCOPED_TRACE(iCar);
        SetUpSingleRace(iCar);
        const CGameRunSettings& kSettings = *Data().GetRunSettings();
        ASSERT_EQ(kSettings.GetPlayerCount(), PelvorDemoData::kStartCount);
        std::set<int32_t> kCarIds;
        for (int i = 0; i < kSettings.GetPlayerCount(); ++i) kCarIds.insert(kSettings.GetPlayers()[i]->m_iCarId);
        EXPECT_EQ(kCarIds.size(), 4u) << "four different cars";
        EXPECT_EQ(kCarIds.count(iCar), 1u);
    }
    EXPECT_EQ(ReadWholeFile("Error.log").find("Race set-up"), std::string::npos) << ReadWholeFile("Error.log");

    // The race of the window's first car builds every car, each on a start of its own.
    ASSERT_FALSE(kOffered.empty());
    SetUpSingleRace(kOffered.front());
    CVeskRCPtr<CAppGameCtrl1PlayerRace> spRace = new CAppGameCtrl1PlayerRace;
    LoadTrack(*spRace);
    FinishTrack(*spRace);
    CRaceGameLevel* pkLevel = spRace->GetLevel();
    ASSERT_NE(pkLevel, nullptr);
    auto* pkStarts = dynamic_cast<CAppGOStartPositionType*>(pkLevel->FindObjectType(VeskString("PlayerStart")));
    ASSERT_NE(pkStarts, nullptr);
    const std::vector<CVehicle*> kCars = RacingCars(pkLevel);
    ASSERT_EQ(kCars.size(), 4u);
    std::set<int> kStartsTaken;
    for (CVehicle* pkCar : kCars) {
        ASSERT_TRUE(pkCar && pkCar->GetNode());
        const SgPoint3 kAt = pkCar->GetNode()->GetWorldTranslate();
        for (int s = 0; s < pkStarts->GetStartPositionCount(); ++s) {
            const SgPoint3 kStart = pkStarts->GetStartPosition(s).m_spNode->GetWorldTranslate();
            if (std::hypot(kAt.x - kStart.x, kAt.y - kStart.y) < 1.0f) kStartsTaken.insert(s);
        }
    }
    EXPECT_EQ(kStartsTaken.size(), 4u);
    spRace->Shutdown();
    spRace->ReleaseLevel();
}

// The highscores window pages through a fixed set of tracks; a race on each of them runs the demo
// ring under the track's own id, so that the post-race flow enters its time in that track's table.
TEST_F(DemoSingleRaceTest, ARaceOnEachTrackOfTheHighscoresWindowRunsTheDemoRingUnderItsOwnId) {
    const std::vector<int32_t> kOffered = OfferedCars();
    ASSERT_FALSE(kOffered.empty());
    for (int32_t iItem = 0; iItem < CWinHighscore::kTrackItemCount; ++iItem) {
        const int32_t iTrack = CWinHighscore::TrackKey(iItem, 0);
        SCOPED_TRACE(iTrack);
        ASSERT_NO_FATAL_FAILURE(SetUpSingleRace(kOffered.front(), iTrack));
        EXPECT_EQ(Data().GetRunSettings()->m_iTrackId, iTrack);
        const CAppLeagueData& kRun = Data().GetLeagueData();
        ASSERT_EQ(kRun.GetRaceCount(), 1);
        EXPECT_EQ(kRun.GetRace(0)->m_iTrackId, iTrack);
        CVeskRCPtr<CAppGameCtrl1PlayerRace> spRace = new CAppGameCtrl1PlayerRace;
        LoadTrack(*spRace);
        FinishTrack(*spRace);
        CRaceGameLevel* pkLevel = spRace->GetLevel();
        ASSERT_NE(pkLevel, nullptr);
        // The ring's starts, each with a car on it.
        auto* pkStarts = dynamic_cast<CAppGOStartPositionType*>(pkLevel->FindObjectType(VeskString("PlayerStart")));
        ASSERT_NE(pkStarts, nullptr);
        EXPECT_EQ(pkStarts->GetStartPositionCount(), PelvorDemoData::kStartCount);
        EXPECT_EQ(RacingCars(pkLevel).size(), static_cast<size_t>(PelvorDemoData::kStartCount));
        spRace->Shutdown();
        spRace->ReleaseLevel();
    }
    EXPECT_EQ(ReadWholeFile("Error.log"), "");
}

TEST_F(DemoSingleRaceTest, TwoRacesStartedAfterMenusOfDifferentLengthsRunTheirCountdownAndFirstFramesAlike) {
    SetUpSingleRace(PelvorDemoData::MenuCars().front().m_iId);
    int iFirstCountdown = 0;
    const std::vector<float> kFirst = RaceStart(7000, 0, iFirstCountdown);
    int iLaterCountdown = 0;
    // Hours in the menus, where a float of seconds steps in milliseconds, and some draws.
    const std::vector<float> kLater = RaceStart(3ull * 3600ull * 1000ull + 350, 17, iLaterCountdown);
    EXPECT_LT(iFirstCountdown, kMostCountdownFrames) << "the countdown ended";
    EXPECT_EQ(iLaterCountdown, iFirstCountdown);
    ASSERT_EQ(kLater.size(), kFirst.size());
    EXPECT_EQ(kLater, kFirst);
}

}  // namespace PelvorDemoSingleRaceTestFile
