// The race set-up from the menu choices on a data manager of the test's own, with the shared
// generator seeded: the league run's fields, races and racers of the quick race, the championship
// league and the two-player chase, the opponent draws and the bad lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "Libraries/vesksupport2/CVeskRandom.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/gamedata/AppDataType.h"
#include "game/gamedata/CAppDataManager.h"
#include "menus/CAppMenuRaceSetup.h"
#include "tests/shell/VeskAppTestSupport.h"

namespace MenuRaceSetupTestFile {

using Setup = CAppMenuRaceSetup;

// One racer as the tests compare them: id, car, colour, controller, role, grid.
struct Racer {
    // Order of the aggregate initialisers used below: {1, 7, 2, 11, 0, 3} is id 1, car 7, colour
    // 2, controller 11, role 0, grid 3.
    int32_t iId, iCar, iColor, iController, iRole, iGrid;
    // The defaulted equality compares all six fields, so a vector comparison fails on any one of
    // them.
    bool operator==(const Racer&) const = default;
};
// gtest finds PrintTo by argument-dependent lookup, so a failed comparison prints the labelled
// fields instead of raw bytes.
void PrintTo(const Racer& r, std::ostream* os) {
    *os << "{id " << r.iId << " car " << r.iCar << " colour " << r.iColor << " ctrl " << r.iController << " role " << r.iRole << " grid "
        << r.iGrid << "}";
}

// Each test gets its own data manager and ini file. The shared generator is seeded in SetUp and
// reset in TearDown, so draws repeat from run to run.
class MenuRaceSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        VeskLogResetForTests();
        // Every test starts from seed 7. Tests that loop over seeds reseed before each set-up, and
        // the expected sets must hold for any seed.
        CVeskRandom::Shared().Seed(7);
        // A fresh, empty ini file, so group and order keys exist only where a test adds them with
        // SetKey.
        ini = new CVeskIniFile(VeskString("Pelvor.ini"));
        Quick().Reset();
        // These presets come back as the controller field of player 1 (11) and player 2 (12) in
        // the expected racers.
        Options().m_iPresetPlayer1 = 11;
        Options().m_iPresetPlayer2 = 12;
        // Highscore tables must exist before the time test inserts into track table 2.
        data.GetGameData().GetHighscores().Create(4);
    }
    void TearDown() override {
        // Resetting the shared generator keeps the seed from leaking into later tests.
        CVeskRandom::ResetSharedForTests();
        VeskLogResetForTests();
    }

    CAppGameDataQuickRace& Quick() { return data.GetGameData().GetQuickRace(); }
    CAppGameDataOptions& Options() { return data.GetGameData().GetOptions(); }
    CAppLeagueData& League() { return data.GetLeagueData(); }
    // GetOrAddSection and GetOrAddStringEntry let a second call for the same key overwrite its
    // value instead of adding another entry.
    void SetKey(const char* pcSection, const char* pcKey, const char* pcValue) {
        VeskIniEntrySetValue(*ini->GetOrAddSection(pcSection)->GetOrAddStringEntry(pcKey, ""), VeskString(pcValue));
    }
    // Reads the league's racers in index order, which is grid order in every set-up tested here,
    // and checks the starting standing of each one.
    std::vector<Racer> Racers() {
        std::vector<Racer> kRacers;
        const CAppLeagueData& kLeague = League();
        for (int i = 0; i < kLeague.GetRacerCount(); ++i) {
            const CAppLeagueRacerData& r = *kLeague.GetRacer(i);
            kRacers.push_back({r.GetPlayerId(), r.GetCarId(), r.GetColor(), r.GetController(), r.GetRole(), r.GetGridPosition()});
            // Every racer starts with skill 1 and an empty standing.
            EXPECT_EQ(r.GetSkill(), 1);
            // Summing the four standing values lets one check cover all of them.
            EXPECT_EQ(r.GetPreviousPoints() + r.GetPointsWon() + r.GetTotalPoints() + r.GetStandingRank(), 0);
        }
        return kRacers;
    }
    // The league run's single race.
    void ExpectOneRace(int32_t iTrack, int32_t iTimeOfDay, int32_t iLaps) {
        // An ASSERT inside a void helper returns from the helper, so GetRace(0) is never reached
        // on an empty league.
        ASSERT_EQ(League().GetRaceCount(), 1);
        EXPECT_EQ(League().GetRace(0)->m_iTrackId, iTrack);
        EXPECT_EQ(League().GetRace(0)->m_iTimeOfDay, iTimeOfDay);
        EXPECT_EQ(League().GetRace(0)->m_iLaps, iLaps);
    }
    // Rereads the whole Error.log on each call and counts the lines that contain kPart. Counts
    // build up within a test unless the file is removed first, as the short-list test does.
    static int ErrorLines(const std::string& kPart) {
        std::istringstream kLines(ReadWholeFile("Error.log"));
        int iCount = 0;
        for (std::string kLine; std::getline(kLines, kLine);) iCount += kLine.find(kPart) != std::string::npos ? 1 : 0;
        return iCount;
    }
    // The league's selected by the menu data: championship 2, league 1.
    CAppMenuDataLeague& SelectedLeague(int32_t iRaceType, std::vector<int32_t> kCars) {
        CAppMenuData& kMenu = data.GetMenuData();
        kMenu.m_iChampionship = 2;
        kMenu.m_akChampionships[2].m_iLeague = 1;
        CAppMenuDataLeague& kLeague = kMenu.m_akChampionships[2].m_akLeagues[1];
        kLeague.Clear();
        kLeague.m_iRaceType = iRaceType;
        for (int32_t iCar : kCars) kLeague.m_kOpponentCarIds.Add(iCar);
        return kLeague;
    }

    CAppDataManager data;
    CVeskRCPtr<CVeskIniFile> ini;
};

// The tables are indexed by choice + 1: choices -1 and 6 are out of range and give 0, choice 2
// gives 6 laps, and only choice 5 differs (quick race 3, chase 8).
TEST_F(MenuRaceSetupTest, LapsByChoiceDifferOnlyInChoiceFive) {
    const int32_t aiQuick[] = {0, 2, 4, 6, 8, 8, 3, 0};
    const int32_t aiChase[] = {0, 2, 4, 6, 8, 8, 8, 0};
    for (int32_t iChoice = -1; iChoice <= 6; ++iChoice) {
        EXPECT_EQ(Setup::QuickRaceLaps(iChoice), aiQuick[iChoice + 1]) << iChoice;
        EXPECT_EQ(Setup::ChaseLaps(iChoice), aiChase[iChoice + 1]) << iChoice;
    }
    // Through the set-ups: a duel with choice 5 runs 3 laps, the two-player chase 8.
    Quick().m_iLaps = 5;
    Quick().m_iPlayerMode = CAppGameDataQuickRace::kTwoPlayers;
    Setup::SetupQuickRace(data, ini.Get());
    // The league's track id is the quick race's track index plus one, as at 167 (4 gives 5) and
    // 416 (2 gives 3).
    ExpectOneRace(Quick().m_iTrack + 1, 0, 3);
    // Lap choice 5 stays set; the chase table turns it into 8 laps where the duel got 3.
    Quick().m_iPlayMode = AppDataType::PLAYMODE_VERSUSCOP;
    Setup::SetupTwoPlayerChase(data);
    ExpectOneRace(Quick().m_iTrack + 1, 0, 8);
}

// Chase times by difficulty are 300, 240 and 210, and difficulty 3 gives 0. Race and time trial
// take the lowest time in the track's table: 81.25 beats 95.5.
TEST_F(MenuRaceSetupTest, TheTimeIsTheChasesByDifficultyElseTheTracksBestHighscore) {
    Quick().m_iTrack = 1;
    // Track index 1 reads highscore table 2, the same plus-one offset as the track id.
    data.GetGameData().GetHighscores().GetTrackHighscores(2)->Insert(95.5f, "B");
    data.GetGameData().GetHighscores().GetTrackHighscores(2)->Insert(81.25f, "A");
    const struct {
        int32_t iPlayMode, iDifficulty, iTrack;
        float fTime;
    } akRows[] = {
        {AppDataType::PLAYMODE_VERSUSCOP, 0, 1, 300.0f}, {AppDataType::PLAYMODE_VERSUSCOP, 1, 1, 240.0f}, {AppDataType::PLAYMODE_VERSUSCOP, 2, 1, 210.0f},
        {AppDataType::PLAYMODE_VERSUSCOP, 3, 1, 0.0f},   {AppDataType::PLAYMODE_RACE, 0, 1, 81.25f},  {AppDataType::PLAYMODE_TIMETRIAL, 2, 1, 81.25f},
        // An empty table, and a track without a table.
        {AppDataType::PLAYMODE_RACE, 0, 2, 0.0f},    {AppDataType::PLAYMODE_RACE, 0, 30, 0.0f},
    };
    for (const auto& kRow : akRows) {
        Quick().m_iPlayMode = kRow.iPlayMode;
        Quick().m_iDifficulty = kRow.iDifficulty;
        Quick().m_iTrack = kRow.iTrack;
        // The helper and the set-up's target time must agree on every row.
        EXPECT_EQ(Setup::QuickRaceTime(data), kRow.fTime) << kRow.iPlayMode << " " << kRow.iDifficulty << " " << kRow.iTrack;
        Setup::SetupQuickRace(data, ini.Get());
        EXPECT_EQ(League().m_fTargetTime, kRow.fTime);
    }
}

// Group1 is the only group whose cars without the player's car 7 give {3, 5, 9}. Group2 also holds
// 7, yet its cars 8, 10 and 11 never appear. With exactly three cars left, every seed draws the
// same set in a different order.
TEST_F(MenuRaceSetupTest, ASingleRaceDrawsThreeDistinctOpponentsFromTheGroupOfThePlayersCar) {
    SetKey("QuickRaceGroup", "group0", "1,2");
    SetKey("QuickRaceGroup", "group1", "3,5,7,9");
    SetKey("QuickRaceGroup", "group2", "7,8,10,11");
    Quick().m_iCar1 = 6;
    Quick().m_iColor1 = 2;
    Quick().m_iTrack = 4;
    Quick().m_iTimeOfDay = 3;
    Quick().m_iLaps = 2;
    // The run value becomes the league's player setting of 5.
    Quick().m_iRunValue = 5;
    Quick().m_byTraffic = 0;
    Quick().m_byGhostCar = 0;
    for (uint32_t uiSeed : {7u, 101u, 12345u}) {
        SCOPED_TRACE(uiSeed);
        CVeskRandom::Shared().Seed(uiSeed);
        Setup::SetupQuickRace(data, ini.Get());
        EXPECT_EQ(League().m_iRunMode, 0);
        EXPECT_EQ(League().m_iPlayMode, 0);
        EXPECT_EQ(League().m_iPlayerMode, 0);
        EXPECT_EQ(League().m_iPlayerSetting, 5);
        EXPECT_EQ(League().m_byTraffic, 0);
        // Police is expected on although no police choice is set here.
        EXPECT_EQ(League().m_byPolice, 1);
        EXPECT_EQ(League().m_iRaceSetting, 0);
        EXPECT_EQ(League().m_iDamageEnabled, 1);
        EXPECT_EQ(League().m_iCatchUpAllowed, 1);
        EXPECT_EQ(League().m_iCurrentRace, 0);
        // Track index 4 gives track 5, time of day 3 carries over, and lap choice 2 gives 6 laps.
        ExpectOneRace(5, 3, 6);
        const std::vector<Racer> kRacers = Racers();
        ASSERT_EQ(kRacers.size(), 4u);
        std::set<int32_t> kCars;
        for (int p = 0; p < 3; ++p) {
            // Opponents take ids 3, 4, 5 and grids 0 to 2, with colour, controller and role 0.
            // Their cars are checked as a set because the order depends on the seed.
            EXPECT_EQ(kRacers[size_t(p)], (Racer{3 + p, kRacers[size_t(p)].iCar, 0, 0, 0, p}));
            kCars.insert(kRacers[size_t(p)].iCar);
        }
        EXPECT_EQ(kCars, (std::set<int32_t>{3, 5, 9}));
        // The player is id 1, car 6 + 1 = 7, colour 2, controller 11, and takes grid 3 behind the
        // three opponents.
        EXPECT_EQ(kRacers[3], (Racer{1, 7, 2, 11, 0, 3}));
    }
}

TEST_F(MenuRaceSetupTest, TwoPlayersTimeTrialAndChasePlaceThePlayersAsTheModeSays) {
    // CopCar7 is the fugitive list for player car 7, read in the cop chase below.
    SetKey("order", "CopCar7", "11,12,13");
    Quick().m_iCar1 = 6;
    Quick().m_iCar2 = 2;
    Quick().m_iColor1 = 1;
    Quick().m_iColor2 = 3;
    // Two players duel whatever the play mode.
    Quick().m_iPlayerMode = CAppGameDataQuickRace::kTwoPlayers;
    Quick().m_iPlayMode = AppDataType::PLAYMODE_TIMETRIAL;
    Setup::SetupQuickRace(data, ini.Get());
    EXPECT_EQ(League().m_iPlayMode, AppDataType::PLAYMODE_DUEL);
    EXPECT_EQ(League().m_iPlayerMode, 1);
    // Both players get role 2 on grids 0 and 1, with cars 6 + 1 and 2 + 1 and controllers 11 and
    // 12.
    EXPECT_EQ(Racers(), (std::vector<Racer>{{1, 7, 1, 11, 2, 0}, {2, 3, 3, 12, 2, 1}}));

    Quick().m_iPlayerMode = CAppGameDataQuickRace::kOnePlayer;
    Setup::SetupQuickRace(data, ini.Get());
    EXPECT_EQ(League().m_iPlayMode, AppDataType::PLAYMODE_TIMETRIAL);
    // Alone in a time trial the player takes role 1 and still starts on grid 3.
    EXPECT_EQ(Racers(), (std::vector<Racer>{{1, 7, 1, 11, 1, 3}}));

    // One player in the duel mode: nobody.
    Quick().m_iPlayMode = AppDataType::PLAYMODE_DUEL;
    Setup::SetupQuickRace(data, ini.Get());
    EXPECT_TRUE(Racers().empty());

    // The chase against the police: one fugitive from the player's car's list, then the cop.
    Quick().m_iPlayMode = AppDataType::PLAYMODE_VERSUSCOP;
    Quick().m_iRole = CAppGameDataQuickRace::kRoleCop;
    std::set<int32_t> kSeen;
    // Twelve seeds are enough here to draw each of the three cars at least once.
    for (uint32_t uiSeed = 1; uiSeed <= 12; ++uiSeed) {
        CVeskRandom::Shared().Seed(uiSeed);
        Setup::SetupQuickRace(data, ini.Get());
        const std::vector<Racer> kRacers = Racers();
        ASSERT_EQ(kRacers.size(), 2u);
        // The single fugitive is id 3 with role 4 on grid 0; the player is the cop with role 3 on
        // grid 3.
        EXPECT_EQ(kRacers[0], (Racer{3, kRacers[0].iCar, 0, 0, 4, 0}));
        EXPECT_EQ(kRacers[1], (Racer{1, 7, 1, 11, 3, 3}));
        kSeen.insert(kRacers[0].iCar);
    }
    EXPECT_EQ(kSeen, (std::set<int32_t>{11, 12, 13}));
}

TEST_F(MenuRaceSetupTest, ChaseOpponentsTakeTheListInTurnFromARandomStartAndAnEmptyListGivesCarZero) {
    SetKey("order", "CopCar7", "11,12,13");
    for (uint32_t uiSeed : {3u, 8u, 21u}) {
        CVeskRandom::Shared().Seed(uiSeed);
        // A copy of the generator predicts the set-up's first draw without using up the shared
        // one.
        CVeskRandom kCopy = CVeskRandom::Shared();
        const int iStart = kCopy.Next() % 3;
        League().Reset();
        Setup::AddChaseOpponents(League(), 5, ini.Get(), 7);
        std::vector<Racer> kWanted;
        // Racer p takes car list[(iStart + p) % 3] and colour p % 4. With iStart 2 the cars run
        // 13, 11, 12, 13, 11 and the colours 0, 1, 2, 3, 0.
        for (int p = 0; p < 5; ++p) kWanted.push_back({3 + p, 11 + (iStart + p) % 3, p % 4, 0, 4, p});
        EXPECT_EQ(Racers(), kWanted) << uiSeed;
    }
    // A count below 1 counts as 1; a missing key is one item, car Id 0.
    League().Reset();
    // CopCar8 is not set, so the list is a single item with car id 0.
    Setup::AddChaseOpponents(League(), 0, ini.Get(), 8);
    EXPECT_EQ(Racers(), (std::vector<Racer>{{3, 0, 0, 0, 4, 0}}));
}

TEST_F(MenuRaceSetupTest, ListsShorterThanTheDrawStartWhatTheyHoldWithALogLine) {
    const struct {
        std::vector<int32_t> kCars;
        int iCount;
        size_t uiStarted;
        int iLines;
    } akRows[] = {{{5}, 3, 1, 1}, {{}, 3, 0, 1}, {{4, 6, 8}, 3, 3, 0}, {{4, 6}, 0, 0, 0}};
    for (const auto& kRow : akRows) {
        // The log file is emptied only by the next run's first message.
        VeskLogResetForTests();
        // Removing the file keeps each row's count of log lines separate from the row before.
        std::filesystem::remove("Error.log");
        League().Reset();
        Setup::AddRandomOpponents(League(), kRow.iCount, kRow.kCars, -1, -1);
        const std::vector<Racer> kRacers = Racers();
        ASSERT_EQ(kRacers.size(), kRow.uiStarted) << kRow.kCars.size();
        for (const Racer& kRacer : kRacers) {
            // Every racer started must carry a car from the given list.
            EXPECT_NE(std::find(kRow.kCars.begin(), kRow.kCars.end(), kRacer.iCar), kRow.kCars.end());
        }
        EXPECT_EQ(ErrorLines("opponents asked for"), kRow.iLines) << kRow.kCars.size();
    }
    // A quick race whose group holds only the player's car: no opponents, one line.
    VeskLogResetForTests();
    // Only group3 is set, so it is found even though groups 0 to 2 are missing. It holds nothing
    // but the player's car, which leaves no opponents.
    SetKey("QuickRaceGroup", "group3", "7");
    Quick().m_iCar1 = 6;
    Setup::SetupQuickRace(data, ini.Get());
    // Colour 0 is the player's colour as left by the reset quick race.
    EXPECT_EQ(Racers(), (std::vector<Racer>{{1, 7, 0, 11, 0, 3}}));
    EXPECT_EQ(ErrorLines("opponents asked for"), 1);
}

TEST_F(MenuRaceSetupTest, GroupItemsThatAreNoNumbersAreLeftOutWithALogLine) {
    // Spaces around items are trimmed. "x", the empty item and "7b" are dropped, each with one log
    // line, which gives three lines.
    SetKey("QuickRaceGroup", "group0", " 3, x ,5,,7b, 9 ");
    EXPECT_EQ(Setup::ReadQuickRaceGroup(ini.Get(), 0), (std::vector<int32_t>{3, 5, 9}));
    EXPECT_EQ(ErrorLines("is no car Id"), 3);
    // A missing key and a null ini file both give an empty list.
    EXPECT_TRUE(Setup::ReadQuickRaceGroup(ini.Get(), 1).empty());
    EXPECT_TRUE(Setup::ReadQuickRaceGroup(nullptr, 0).empty());
}

TEST_F(MenuRaceSetupTest, RandomInRangeStaysBetweenTheBoundsInEitherOrder) {
    const struct {
        int32_t a, b, iLow, iHigh;
    } akRows[] = {{2, 5, 2, 5}, {5, 2, 2, 5}, {4, 4, 4, 4}, {-3, 0, -3, 0}};
    for (const auto& kRow : akRows) {
        CVeskRandom::Shared().Seed(101);
        CVeskRandom kCopy = CVeskRandom::Shared();
        std::set<int32_t> kSeen;
        for (int i = 0; i < 200; ++i) {
            const int32_t iValue = Setup::RandomInRange(kRow.a, kRow.b);
            if (kRow.iLow != kRow.iHigh) {
                EXPECT_EQ(iValue, kRow.iLow + kCopy.Next() % (kRow.iHigh - kRow.iLow + 1));
            }
            kSeen.insert(iValue);
        }
        // Over 200 draws both ends and every value in between must appear.
        EXPECT_EQ(*kSeen.begin(), kRow.iLow);
        EXPECT_EQ(*kSeen.rbegin(), kRow.iHigh);
        EXPECT_EQ(kSeen.size(), size_t(kRow.iHigh - kRow.iLow + 1));
    }
    // Equal bounds draw nothing from the generator.
    CVeskRandom::Shared().Seed(9);
    Setup::RandomInRange(6, 6);
    // Reading state 9 right after Seed(9) shows that equal bounds left the generator untouched.
    EXPECT_EQ(CVeskRandom::Shared().GetState(), 9u);
}

TEST_F(MenuRaceSetupTest, AChampionshipLeagueRacesItsRacesWithoutThePlayersCarAmongTheOpponents) {
    // The list {4, 7, 8, 9} loses the player's car 6 + 1 = 7, so the opponents are always {4, 8,
    // 9}.
    CAppMenuDataLeague& kSelected = SelectedLeague(AppDataType::PLAYMODE_RACE, {4, 7, 8, 9});
    kSelected.m_byTarget = 75;
    kSelected.m_byTraffic = 1;
    kSelected.m_byPolice = 0;
    for (int i = 0; i < 3; ++i) {
        auto* pkRace = new CAppMenuDataRace;
        pkRace->m_iTrackId = 10 + i;
        pkRace->m_iTimeOfDay = i;
        pkRace->m_iLaps = 2 + i;
        kSelected.m_kRaces.Add(pkRace);
    }
    data.GetMenuData().m_iChampionshipCar = 6;
    data.GetMenuData().m_iChampionshipColor = 2;
    for (uint32_t uiSeed : {1u, 7u, 101u}) {
        CVeskRandom::Shared().Seed(uiSeed);
        Setup::SetupChampionshipLeague(data);
        // A championship league runs in run mode 1 with player setting 1, against 0 and the run
        // value for a quick race.
        EXPECT_EQ(League().m_iRunMode, 1);
        EXPECT_EQ(League().m_iPlayMode, 0);
        EXPECT_EQ(League().m_iPlayerMode, 0);
        EXPECT_EQ(League().m_iPlayerSetting, 1);
        EXPECT_EQ(League().m_byTraffic, 1);
        EXPECT_EQ(League().m_byPolice, 0);
        // The menu target byte 75 becomes the league run's target time 75.0.
        EXPECT_EQ(League().m_fTargetTime, 75.0f);
        EXPECT_EQ(League().m_iDamageEnabled, 1);
        EXPECT_EQ(League().m_iRaceSetting, 0);
        EXPECT_EQ(League().m_iCatchUpAllowed, 1);
        ASSERT_EQ(League().GetRaceCount(), 3);
        for (int i = 0; i < 3; ++i) {
            // The races are copied in the order they were added, with track, time of day and laps
            // kept.
            EXPECT_EQ(League().GetRace(i)->m_iTrackId, 10 + i);
            EXPECT_EQ(League().GetRace(i)->m_iTimeOfDay, i);
            EXPECT_EQ(League().GetRace(i)->m_iLaps, 2 + i);
        }
        const std::vector<Racer> kRacers = Racers();
        ASSERT_EQ(kRacers.size(), 4u);
        std::set<int32_t> kCars;
        for (int p = 0; p < 3; ++p) {
            EXPECT_EQ(kRacers[size_t(p)], (Racer{3 + p, kRacers[size_t(p)].iCar, 0, 0, 0, p}));
            kCars.insert(kRacers[size_t(p)].iCar);
        }
        EXPECT_EQ(kCars, (std::set<int32_t>{4, 8, 9}));
        EXPECT_EQ(kRacers[3], (Racer{1, 7, 2, 11, 0, 3}));
    }
    // The menu data's league keeps its list.
    EXPECT_EQ(kSelected.m_kOpponentCarIds.GetCount(), 4);
}

TEST_F(MenuRaceSetupTest, AChaseLeagueMakesTheOpponentsFugitivesAndGivesSharedCarsTheNextColours) {
    // Player car 6 + 1 = 7 is not removed from a chase list, so opponents can share it.
    SelectedLeague(AppDataType::PLAYMODE_VERSUSCOP, {7, 7, 7, 7, 5});
    data.GetMenuData().m_iChampionshipCar = 6;
    data.GetMenuData().m_iChampionshipColor = 3;
    for (uint32_t uiSeed : {2u, 7u, 40u}) {
        CVeskRandom::Shared().Seed(uiSeed);
        Setup::SetupChampionshipLeague(data);
        const std::vector<Racer> kRacers = Racers();
        ASSERT_EQ(kRacers.size(), 4u);
        int32_t iNextColor = 3;
        for (int p = 0; p < 3; ++p) {
            const Racer& kRacer = kRacers[size_t(p)];
            int32_t iColor = 0;
            // Each opponent on car 7 takes the colour after the last one used, starting from the
            // player's 3 and wrapping at 4. Drawn cars 7, 5, 7 get colours 0, 0, 1.
            if (kRacer.iCar == 7) iColor = iNextColor = (iNextColor + 1) % 4;
            EXPECT_EQ(kRacer, (Racer{3 + p, kRacer.iCar, iColor, 0, 4, p})) << uiSeed;
        }
        // The player is the cop: role 3, colour 3, grid 3.
        EXPECT_EQ(kRacers[3], (Racer{1, 7, 3, 11, 3, 3}));
    }
    // A chase league of one car starts one fugitive; a time trial league only the player.
    SelectedLeague(AppDataType::PLAYMODE_VERSUSCOP, {5});
    Setup::SetupChampionshipLeague(data);
    EXPECT_EQ(Racers(), (std::vector<Racer>{{3, 5, 0, 0, 4, 0}, {1, 7, 3, 11, 3, 3}}));
    SelectedLeague(AppDataType::PLAYMODE_TIMETRIAL, {5, 6});
    Setup::SetupChampionshipLeague(data);
    EXPECT_EQ(Racers(), (std::vector<Racer>{{1, 7, 3, 11, 1, 3}}));
    // No league selected: an empty run and a log line.
    data.GetMenuData().m_iChampionship = 9;
    Setup::SetupChampionshipLeague(data);
    EXPECT_TRUE(Racers().empty());
    EXPECT_EQ(League().GetRaceCount(), 0);
    EXPECT_EQ(ErrorLines("has no league"), 1);
}

TEST_F(MenuRaceSetupTest, TheTwoPlayerChasePutsThePlayersOnOppositeSidesByTheFirstPlayersRole) {
    Quick().m_iCar1 = 6;
    Quick().m_iCar2 = 2;
    Quick().m_iColor1 = 1;
    Quick().m_iColor2 = 3;
    const struct {
        int32_t iPlayerMode, iPlayMode, iRole;
        std::vector<Racer> kRacers;
    } akRows[] = {
        {1, AppDataType::PLAYMODE_VERSUSCOP, 3, {{1, 7, 1, 11, 3, 0}, {2, 3, 3, 12, 4, 1}}},
        {1, AppDataType::PLAYMODE_VERSUSCOP, 4, {{1, 7, 1, 11, 4, 0}, {2, 3, 3, 12, 3, 1}}},
        {1, AppDataType::PLAYMODE_VERSUSCOP, 0, {{1, 7, 1, 11, 4, 0}, {2, 3, 3, 12, 3, 1}}},
        {0, AppDataType::PLAYMODE_VERSUSCOP, 3, {}},
        {1, AppDataType::PLAYMODE_RACE, 3, {}},
    };
    for (const auto& kRow : akRows) {
        Quick().m_iPlayerMode = kRow.iPlayerMode;
        Quick().m_iPlayMode = kRow.iPlayMode;
        Quick().m_iRole = kRow.iRole;
        Setup::SetupTwoPlayerChase(data);
        EXPECT_EQ(League().m_iRunMode, 0);
        EXPECT_EQ(League().m_iPlayMode, kRow.iPlayMode);
        EXPECT_EQ(Racers(), kRow.kRacers) << kRow.iPlayerMode << " " << kRow.iPlayMode << " " << kRow.iRole;
    }
}

TEST_F(MenuRaceSetupTest, TheRunSettingsOfASingleRaceComeFromTheLeagueRun) {
    SetKey("QuickRaceGroup", "group0", "2,4,6,7");
    Quick().m_iCar1 = 6;
    Quick().m_iColor1 = 2;
    Quick().m_iTrack = 2;
    Quick().m_iTimeOfDay = 1;
    Quick().m_iLaps = 0;
    Setup::SetupQuickRace(data, ini.Get());
    // SetupRaceFromMenu turns the league run into run settings: grid becomes slot, controller
    // becomes player flag, and colour becomes player option.
    ASSERT_TRUE(data.SetupRaceFromMenu());
    const CGameRunSettings& kSettings = *data.GetRunSettings();
    EXPECT_EQ(kSettings.m_iTrackId, 3);
    EXPECT_EQ(kSettings.m_iTimeOfDay, 1);
    // Lap choice 0 gives 2 laps, as at 101.
    EXPECT_EQ(kSettings.m_iLapCount, 2);
    EXPECT_EQ(kSettings.m_iPlayMode, 0);
    EXPECT_EQ(kSettings.m_iRunMode, 0);
    ASSERT_EQ(kSettings.GetPlayerCount(), 4);
    std::set<int32_t> kCars;
    for (int i = 0; i < 3; ++i) {
        const CPlayerInfo& kPlayer = *kSettings.GetPlayers()[i];
        EXPECT_EQ(kPlayer.m_iPlayerId, 3 + i);
        EXPECT_EQ(kPlayer.m_iPlayerSlot, i);
        EXPECT_EQ(kPlayer.m_iPlayerFlag, 0);
        kCars.insert(kPlayer.m_iCarId);
    }
    // Group0 "2,4,6,7" without the player's car 7 leaves exactly {2, 4, 6}.
    EXPECT_EQ(kCars, (std::set<int32_t>{2, 4, 6}));
    const CPlayerInfo& kPlayer = *kSettings.GetPlayers()[3];
    EXPECT_EQ(kPlayer.m_iPlayerId, 1);
    EXPECT_EQ(kPlayer.m_iCarId, 7);
    EXPECT_EQ(kPlayer.m_iPlayerOption, 2);
    EXPECT_EQ(kPlayer.m_iPlayerFlag, 11);
    EXPECT_EQ(kPlayer.m_iPlayerSlot, 3);
}

}  // namespace MenuRaceSetupTestFile
