/*
 * Tests the game's data manager and the run settings it fills: language texts, the demo list read
 * from demo.ini, demo and menu race setup, track and vehicle name lookup, the track INI cache and
 * the log lines for tables at their record cap. Each fixture test first gets a small data folder
 * of track, car and league-race tables, the texts of two languages and three track INI files.
 * Start then writes the test's own demo.ini and builds a CGame whose data manager is initialised
 * over that folder. The run settings are read through the manager from Get(), and Mark with
 * ExpectMarked shows that a refused setup leaves them untouched. Tests that start the game more
 * than once delete it and destroy the default INI file system between rounds, so the next round
 * reads its files afresh.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskLanguage.h"
#include "Libraries/vesksupport2/CVeskRandom.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/app/CGame.h"
#include "game/gamedata/CAppDataManager.h"
#include "tests/shell/VeskAppTestSupport.h"

namespace CAppDataManagerTestFile {

namespace {

// Three track records with ids 1 to 3, each naming its folder under data/tracks, its scene and its
// INI. The harbour's scene name carries an extra ".vrf", which the track tests expect back as
// written.
const char* const kTracks =
    "[Track]\nTrackCount=3\n"
    "[Track0]\nId=1\nVRFFolder=town\nVRFName=Town.opt\nIniFilename=Town.ini\n"
    "[Track1]\nId=2\nVRFFolder=harbour\nVRFName=Harbour.opt.vrf\nIniFilename=Harbour.ini\n"
    "[Track2]\nId=3\nVRFFolder=desert\nVRFName=Desert.opt\nIniFilename=Desert.ini\n";
// The car ids are not consecutive (1, 2 and 5), so the vehicle name test can ask for an id between
// them, 3, and see the fall back to the first car.
const char* const kCars = "[Cars]\nCarsCount=3\n[Cars0]\nId=1\nVehicleName=Coupe\n[Cars1]\nId=2\nVehicleName=Van\n"
                          "[Cars2]\nId=5\nVehicleName=Truck\n";
// The league races are stored out of id order: the one with Id=1 is the second section and names
// track 3. The track tests expect that race, the desert, so the lookup must go by id and not by
// position.
const char* const kLeagueRaces = "[LeagueRace]\nLeagueRaceCount=2\n[LeagueRace0]\nId=2\nTrackId=1\n"
                                 "[LeagueRace1]\nId=1\nTrackId=3\n";
// The count is written as 3.9 and reads as 3 demos. Demo n uses track n + 1, and demos 0 to 2 use
// cars 1, 2 and 5.
const char* const kThreeDemos =
    "[general]\nDemoCount=3.9\n"
    "[Demo0]\nTrackId=1\nCarIds=1\n[Demo1]\nTrackId=2\nCarIds=2\n[Demo2]\nTrackId=3\nCarIds=5\n";

// The game application over a data folder with a few tables, the language texts of two languages
// and the track files; "demo.ini" is each test's own.
class CAppDataManagerTest : public CVeskSgApplicationTest {
protected:
    void SetUp() override {
        CVeskSgApplicationTest::SetUp();
        Write("data/Common/Track.ini", kTracks);
        Write("data/Common/Cars.ini", kCars);
        Write("data/Common/LeagueRace.ini", kLeagueRaces);
        Write("data/text/english/Langstrings.INI", "[TEXT]\n100=Start\n101=Quit\n");
        Write("data/text/english/MCStrings.INI", "[TEXT]\n5=Saving\n");
        Write("data/text/german/Langstrings.INI", "[TEXT]\n100=Los\n");
        // Each track INI holds its own path as its Name, which the cache test reads back to tell
        // the three files apart.
        for (const char* pcTrack : {"town/Town", "harbour/Harbour", "desert/Desert"}) {
            Write(std::string("data/tracks/") + pcTrack + ".ini", "[General]\nName=" + std::string(pcTrack) + "\n");
        }
    }
    void Write(const std::string& kRelative, const std::string& kText) {
        // Makes the parent folders first. Every path given here holds a '/', so rfind yields the
        // folder part, e.g. "data/Common" for "data/Common/Track.ini".
        std::filesystem::create_directories(data / kRelative.substr(0, kRelative.rfind('/')));
        // An ASSERT inside a void helper returns only from Write; the test goes on, with the
        // failure recorded.
        ASSERT_TRUE(WriteWholeFile(data / kRelative, kText));
    }
    // The game with its data manager initialised from the folder.
    CAppDataManager& Start(const std::string& kDemoIni) {
        // An empty text writes no demo.ini, so the manager starts without a demo file unless an
        // earlier round left one behind. The "no file" row below relies on this and on the removal
        // after each round.
        if (!kDemoIni.empty()) Write("data/ini/demo.ini", kDemoIni);
        game = new CGame;
        // EXPECT rather than ASSERT: a failed initialise is recorded, and the manager is still
        // handed back.
        EXPECT_TRUE(game->GetDataManager().Initialize());
        return game->GetDataManager();
    }
    // Returns the settings of the manager reached through Get(). Every setup below is checked
    // through this object, so the setups must fill it.
    static CGameRunSettings& Settings() { return *CAppDataManager::Get().GetRunSettings(); }
    // The car ids in player order, so a whole lineup can be compared in one check.
    static std::vector<int> CarIds(const CGameRunSettings& kSettings) {
        std::vector<int> kIds;
        for (int i = 0; i < kSettings.GetPlayerCount(); ++i) kIds.push_back(kSettings.GetPlayers()[i]->m_iCarId);
        return kIds;
    }
    // Marks every field a filler sets, so that an untouched run can be told apart.
    static void Mark(CGameRunSettings& kSettings) {
        // Reset first, so that no earlier players remain and the one added below is the only one.
        kSettings.Reset();
        // These values differ from what Reset and each setup write: track 9, 7 laps, time of day
        // 3, music volume 0.25 and a single player on car 42.
        kSettings.SetTrack(9);
        kSettings.m_iLapCount = 7;
        kSettings.m_iTimeOfDay = 3;
        kSettings.m_byDemoRun = 0;
        kSettings.m_fMusicVolume = 0.25f;
        CPlayerInfo kPlayer;
        kPlayer.m_iCarId = 42;
        kSettings.AddPlayer(kPlayer);
    }
    // Checks the marked values, so a setup that changed any of them fails here.
    static void ExpectMarked(const CGameRunSettings& kSettings) {
        EXPECT_EQ(kSettings.m_iTrackId, 9);
        EXPECT_EQ(kSettings.m_iLapCount, 7);
        EXPECT_EQ(kSettings.m_iTimeOfDay, 3);
        EXPECT_EQ(kSettings.m_fMusicVolume, 0.25f);
        EXPECT_EQ(CarIds(kSettings), std::vector<int>{42});
    }

    CGame* game = nullptr;
};

TEST_F(CAppDataManagerTest, LanguageTextsComeFromTheCurrentLanguageAndAreReplacedOnReload) {
    CAppDataManager& kData = Start("");
    const CVeskLanguage* pkTexts = CVeskLanguage::GetInstance();
    EXPECT_STREQ(pkTexts->GetText(100).GetText(), "Start");
    EXPECT_STREQ(pkTexts->GetText(101).GetText(), "Quit");
    // The memory-card texts are a table of their own.
    EXPECT_STREQ(kData.GetMemoryCardTexts().GetText(5).GetText(), "Saving");
    // Id 5 exists only in MCStrings.INI, so the main table answers it with an empty text.
    EXPECT_STREQ(pkTexts->GetText(5).GetText(), "");

    kData.SetLanguage(CAppDataManager::LANGUAGE_GERMAN);
    EXPECT_STREQ(kData.GetLanguageName().GetText(), "german");
    kData.LoadLanguageTexts();
    EXPECT_STREQ(pkTexts->GetText(100).GetText(), "Los");
    // Text 101 exists only in the English file and now comes back empty: a reload replaces the
    // table rather than merging into it.
    EXPECT_STREQ(pkTexts->GetText(101).GetText(), "");
    EXPECT_EQ(kData.GetMemoryCardTexts().GetCount(), 0);  // no German file: emptied, not kept

    // Language 7 lies outside the four-entry language list, and its name reads as empty.
    kData.SetLanguage(7);
    EXPECT_STREQ(kData.GetLanguageName().GetText(), "");
}

TEST_F(CAppDataManagerTest, ConstructionValuesAndLanguageList) {
    // A manager built on its own rather than through the game, to see its start values before any
    // Initialize.
    CAppDataManager kData;
    EXPECT_EQ(kData.m_iMenuMode, 2);
    EXPECT_EQ(kData.m_iGameMode, 2);
    EXPECT_EQ(kData.GetLanguage(), CAppDataManager::LANGUAGE_ENGLISH);
    EXPECT_EQ(kData.GetMilesPerHour(), 0);
    EXPECT_STREQ(kData.GetLanguages().GetName().GetText(), "");
    // The list is alphabetical, and each language's value is its position: dutch 0, english 1,
    // french 2, german 3.
    const char* const apcNames[] = {"dutch", "english", "french", "german"};
    ASSERT_EQ(kData.GetLanguages().GetCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(kData.GetLanguages().GetAt(i)->GetName().GetText(), apcNames[i]);
        EXPECT_EQ(kData.GetLanguages().GetAt(i)->GetValue(), i);
    }
}

TEST_F(CAppDataManagerTest, DemosArePlayedRoundRobinStartingWithTheSecond) {
    CAppDataManager& kData = Start(kThreeDemos);
    ASSERT_EQ(kData.GetDemoCount(), 3);
    // The first call plays demo 1, then demo 2, wraps to 0, then plays 1 again. In kThreeDemos,
    // demo n's track is n + 1.
    for (const int iExpected : {1, 2, 0, 1}) {
        ASSERT_TRUE(kData.SetupDemoRace());
        EXPECT_EQ(kData.GetDemoIndex(), iExpected);
        EXPECT_EQ(Settings().m_iTrackId, iExpected + 1);
    }
    // Shutdown empties the demo list and puts the index back to 0.
    kData.Shutdown();
    EXPECT_EQ(kData.GetDemoCount(), 0);
    EXPECT_EQ(kData.GetDemoIndex(), 0);
}

TEST_F(CAppDataManagerTest, ADemoWithOneCarGivesFourPlayersOnThatCar) {
    // Demo 0 has no TrackId. The first setup plays demo 1, which has track 2 and the single car 7.
    CAppDataManager& kData = Start("[general]\nDemoCount=2\n[Demo0]\nCarIds=1\n[Demo1]\nTrackId=2\nCarIds=7\n");
    ASSERT_TRUE(kData.SetupDemoRace());
    const CGameRunSettings& kRun = Settings();
    ASSERT_EQ(kRun.GetPlayerCount(), 4);
    // The expected player ids, slot by slot: the first three slots get 3, 4 and 5, and the last
    // gets 1.
    const int aiIds[] = {3, 4, 5, 1};
    for (int i = 0; i < 4; ++i) {
        const CPlayerInfo& kPlayer = *kRun.GetPlayers()[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(kPlayer.m_iCarId, 7);
        EXPECT_EQ(kPlayer.m_iPlayerId, aiIds[i]);
        EXPECT_EQ(kPlayer.m_iPlayerSlot, i);
        // Only slot 0 has player option 0; each other slot has 1.
        EXPECT_EQ(kPlayer.m_iPlayerOption, i == 0 ? 0 : 1);
        EXPECT_EQ(kPlayer.m_fTurboAmount, 1.0f);
        EXPECT_EQ(kPlayer.m_iPlayerSetting, 0);
        EXPECT_EQ(kPlayer.m_iRole, 0);
        EXPECT_EQ(kPlayer.m_iPlayerFlag, 1);
    }
    // The rest of a demo run.
    EXPECT_EQ(kRun.m_byOptionFlag, 0);
    EXPECT_EQ(kRun.m_iRunMode, 0);
    EXPECT_EQ(kRun.m_iTrackId, 2);
    EXPECT_EQ(kRun.m_iLapCount, 1);
    EXPECT_EQ(kRun.m_iPlayerSetting, 0);
    EXPECT_EQ(kRun.m_iPlayMode, 0);
    EXPECT_EQ(kRun.m_fTargetTime, 90.0f);
    EXPECT_EQ(kRun.m_iDamageEnabled, 0);
    EXPECT_EQ(kRun.m_iRaceSetting, 0);
    EXPECT_EQ(kRun.m_iCatchUpAllowed, 0);
    // The run is flagged as a demo; Reset puts this back to 0, as the reset test below shows.
    EXPECT_EQ(kRun.m_byDemoRun, 1);
}

TEST_F(CAppDataManagerTest, TheTimeOfDayAndTheStartCarComeFromTheSharedGenerator) {
    CAppDataManager& kData = Start("[general]\nDemoCount=2\n[Demo0]\nCarIds=1\n[Demo1]\nCarIds=11,12,13\n");
    // For each seed, a generator seeded the same way predicts the draws. The shared generator must
    // end in the same state, which shows the setups draw no more and no fewer numbers. With two
    // demos the round robin alternates, so each seed begins again with demo 1.
    for (const uint32_t uSeed : {7u, 101u, 12345u}) {
        SCOPED_TRACE(uSeed);
        CVeskRandom::Shared().Seed(uSeed);
        CVeskRandom kExpected(uSeed);
        // The first draw picks the time of day out of four, and the second picks the starting car
        // out of the demo's three. For example, a second draw of 5 gives start index 2 and the
        // lineup 13, 11, 12, then 11.
        const int iTime = kExpected.Next() % 4;
        const int iStart = kExpected.Next() % 3;
        ASSERT_TRUE(kData.SetupDemoRace());  // demo 1: three cars, two draws
        EXPECT_EQ(Settings().m_iTimeOfDay, iTime);
        const int aiCars[] = {11, 12, 13};
        EXPECT_EQ(CarIds(Settings()),
                  (std::vector<int>{aiCars[iStart], aiCars[(iStart + 1) % 3], aiCars[(iStart + 2) % 3], 11}));
        EXPECT_EQ(Settings().GetPlayers()[3]->m_iPlayerOption, 1);
        EXPECT_EQ(CVeskRandom::Shared().GetState(), kExpected.GetState());

        ASSERT_TRUE(kData.SetupDemoRace());  // demo 0: one car, one draw
        // This continues the same predicted sequence, so the time of day here is the third number
        // drawn after seeding.
        const int iOneCarTime = kExpected.Next() % 4;
        EXPECT_EQ(Settings().m_iTimeOfDay, iOneCarTime);
        EXPECT_EQ(CVeskRandom::Shared().GetState(), kExpected.GetState());
    }
}

TEST_F(CAppDataManagerTest, SavedVolumesAreClampedIntoTheRun) {
    CAppDataManager& kData = Start(kThreeDemos);
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        float fSaved;
        float fRun;
    };
    // A saved value above 1 is cut to 1, one below 0 is raised to 0, and NaN becomes 0. Values
    // inside the range, the ends included, pass through.
    const Row akRows[] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {fNaN, 0.0f}, {0.4f, 0.4f}, {0.0f, 0.0f}, {1.0f, 1.0f}};
    // One league race lets SetupRaceFromMenu succeed; a run without races is refused, as a later
    // test shows.
    kData.GetLeagueData().AddRace(new CAppLeagueTrackData);
    for (const Row& kRow : akRows) {
        SCOPED_TRACE(kRow.fSaved);
        kData.GetGameData().GetOptions().m_fMusicVolume = kRow.fSaved;
        kData.GetGameData().GetOptions().m_fEffectsVolume = kRow.fSaved;
        ASSERT_TRUE(kData.SetupDemoRace());
        EXPECT_EQ(Settings().m_fMusicVolume, kRow.fRun);
        EXPECT_EQ(Settings().m_fEffectsVolume, kRow.fRun);
        // The volumes are changed between the two setups, so the menu setup is seen to write them
        // itself rather than keep the demo's values.
        Settings().m_fMusicVolume = Settings().m_fEffectsVolume = 0.5f;
        ASSERT_TRUE(kData.SetupRaceFromMenu());
        EXPECT_EQ(Settings().m_fMusicVolume, kRow.fRun);
        EXPECT_EQ(Settings().m_fEffectsVolume, kRow.fRun);
    }
}

TEST_F(CAppDataManagerTest, ADemoRaceWithNothingToPickIsRefusedAndLeavesTheRunAsItWas) {
    struct Row {
        const char* pcName;
        const char* pcDemoIni;
    };
    // In the last row demo 1 has no section at all, so its CarIds take the empty default. The
    // first setup picks demo 1, so that empty list is what it meets.
    const Row akRows[] = {
        {"no demo list", "[general]\nDemoCount=0\n"},
        {"no file", ""},
        {"no car Ids", "[general]\nDemoCount=2\n[Demo0]\nCarIds=1\n[Demo1]\nCarIds=\n"},
        {"no CarIds key", "[general]\nDemoCount=2\n[Demo0]\nCarIds=1\n"},
    };
    for (const Row& kRow : akRows) {
        SCOPED_TRACE(kRow.pcName);
        CAppDataManager& kData = Start(kRow.pcDemoIni);
        Mark(Settings());
        // The generator state is kept so the test can show that a refused setup draws nothing.
        const uint32_t uState = CVeskRandom::Shared().GetState();
        EXPECT_FALSE(kData.SetupDemoRace());
        ExpectMarked(Settings());
        EXPECT_EQ(CVeskRandom::Shared().GetState(), uState);
        // Each round deletes the game, removes demo.ini and drops the INI cache, so the next Start
        // reads the next row's file from disk.
        delete game;
        game = nullptr;
        std::filesystem::remove(data / "data/ini/demo.ini");
        CVeskIniFileSystem::DestroyDefault();
    }
}

TEST_F(CAppDataManagerTest, MissingDemoKeysAreAddedToTheCachedFileOnly) {
    // A demo section without a general section: there is no count, so no demos are read.
    const std::string kDisk = "[Demo0]\nCarIds=3,4\n";
    CAppDataManager& kData = Start(kDisk);
    EXPECT_EQ(kData.GetDemoCount(), 0);
    CVeskIniFile* pkCached = CVeskIniFileSystem::GetDefault()->GetFile(CVeskSgApplication::DataPath("Ini", "demo.ini"));
    const VeskString* pkCount = pkCached->FindSection("general")->FindEntry("DemoCount");
    ASSERT_NE(pkCount, nullptr);
    // The missing count is added to the cached file as 0 with two decimals, while the file on disk
    // keeps its text.
    EXPECT_STREQ(pkCount->GetText(), "DemoCount=0.00");
    EXPECT_EQ(ReadWholeFile(data / "data/ini/demo.ini"), kDisk);

    // With a count, each demo's missing keys take their defaults.
    game->GetDataManager().Shutdown();
    delete game;
    CVeskIniFileSystem::DestroyDefault();
    // With DemoCount=1 and no Demo0 section, each key of demo 0 takes its default and is added to
    // the cached section.
    CAppDataManager& kCounted = Start("[general]\nDemoCount=1\n");
    ASSERT_EQ(kCounted.GetDemoCount(), 1);
    const CAppDataManager::CDemoData& kDemo = *kCounted.GetDemo(0);
    EXPECT_EQ(kDemo.m_iTrackId, 1);
    EXPECT_STREQ(kDemo.m_kTrackIni.GetText(), "demo.ini");
    EXPECT_EQ(kDemo.m_fDuration, 60.0f);
    EXPECT_EQ(kDemo.m_byRandomCarColor, 0);
    EXPECT_EQ(kDemo.m_kCarIds.GetCount(), 0);
    CVeskIniFile* pkFile = CVeskIniFileSystem::GetDefault()->GetFile(CVeskSgApplication::DataPath("Ini", "demo.ini"));
    const CVeskIniSection* pkDemo = pkFile->FindSection("Demo0");
    ASSERT_NE(pkDemo, nullptr);
    // Floats are written with two decimals, as "Duration=60.00", and an empty list as a bare
    // "CarIds=".
    for (const char* pcEntry : {"TrackId=1", "TrackIni=demo.ini", "Duration=60.00", "RandomCarColor=0", "CarIds="}) {
        const std::string kEntry(pcEntry);
        // The key is the text before '='; FindEntry returns the whole "key=value" line.
        const VeskString* pkEntry = pkDemo->FindEntry(kEntry.substr(0, kEntry.find('=')).c_str());
        ASSERT_NE(pkEntry, nullptr) << pcEntry;
        EXPECT_STREQ(pkEntry->GetText(), pcEntry);
    }
}

TEST_F(CAppDataManagerTest, DemoFieldsAndCountsAreReadAsWritten) {
    struct Row {
        const char* pcCount;
        int iDemos;
    };
    // A count is a float cut to an integer; one above the table limit is cut to it.
    const Row akRows[] = {{"2.99", 2}, {"-3", 0}, {"nan", 0}, {"abc", 0}, {"70000", CAppDataManager::kMaxDemos}};
    for (const Row& kRow : akRows) {
        SCOPED_TRACE(kRow.pcCount);
        // Only Demo0 is written; for a count above 1, the later demos take their defaults.
        CAppDataManager& kData = Start(std::string("[general]\nDemoCount=") + kRow.pcCount +
                                       "\n[Demo0]\nTrackId=4\nTrackIni=t.ini\nDuration=12.5\nRandomCarColor=1\nCarIds=3,,9\n");
        ASSERT_EQ(kData.GetDemoCount(), kRow.iDemos);
        if (kRow.iDemos > 0) {
            const CAppDataManager::CDemoData& kDemo = *kData.GetDemo(0);
            EXPECT_EQ(kDemo.m_iTrackId, 4);
            EXPECT_STREQ(kDemo.m_kTrackIni.GetText(), "t.ini");
            EXPECT_EQ(kDemo.m_fDuration, 12.5f);
            EXPECT_EQ(kDemo.m_byRandomCarColor, 1);
            ASSERT_EQ(kDemo.m_kCarIds.GetCount(), 3);
            // The empty item between the commas reads as car id 0 and still counts, so "3,,9"
            // gives three ids.
            EXPECT_EQ(kDemo.m_kCarIds[1], 0);
            EXPECT_EQ(kDemo.m_kCarIds[2], 9);
        }
        // Each round tears the game down and drops the INI cache, so the next Start reads the
        // rewritten demo.ini.
        delete game;
        game = nullptr;
        CVeskIniFileSystem::DestroyDefault();
    }
}

// A league run of two races and three racers whose values are all told apart.
void FillLeague(CAppLeagueData& kLeague) {
    kLeague.m_iRunMode = 1;
    kLeague.m_iPlayMode = 3;
    kLeague.m_iPlayerMode = 1;
    kLeague.m_iPlayerSetting = 6;
    kLeague.m_iDamageEnabled = 0;
    kLeague.m_iRaceSetting = 4;
    kLeague.m_iCatchUpAllowed = 0;
    kLeague.m_byTraffic = 1;
    kLeague.m_byPolice = 1;
    kLeague.m_fTargetTime = 75.5f;
    // Each race is {track, time of day, laps}.
    const int aaiRaces[2][3] = {{2, 3, 5}, {1, 0, 2}};
    for (const auto& aiRace : aaiRaces) {
        CAppLeagueTrackData* pkRace = new CAppLeagueTrackData;
        pkRace->m_iTrackId = aiRace[0];
        pkRace->m_iTimeOfDay = aiRace[1];
        pkRace->m_iLaps = aiRace[2];
        kLeague.AddRace(pkRace);
    }
    for (int r = 0; r < 3; ++r) {
        CAppLeagueRacerData* pkRacer = new CAppLeagueRacerData;
        // Racer r's value v (0-based) is 100 (r + 1) + v + 1. For example, racer 1's fourth value
        // (v = 3) is 204, so no two values in the league are equal.
        for (int v = 0; v < CAppLeagueRacerData::kValueCount; ++v) pkRacer->m_aiValues[v] = 100 * (r + 1) + v + 1;
        kLeague.AddRacer(pkRacer);
    }
}

TEST_F(CAppDataManagerTest, ARaceFromTheMenusTakesTheLeagueRunsCurrentRaceAndRacers) {
    CAppDataManager& kData = Start("");
    FillLeague(kData.GetLeagueData());
    // Race 1 is track 1, time of day 0 and 2 laps.
    kData.GetLeagueData().m_iCurrentRace = 1;
    kData.GetGameData().GetOptions().m_byOptionFlag = 1;
    ASSERT_TRUE(kData.SetupRaceFromMenu());
    const CGameRunSettings& kRun = Settings();
    EXPECT_EQ(kRun.m_byOptionFlag, 1);
    EXPECT_EQ(kRun.m_iRunMode, 1);
    EXPECT_EQ(kRun.m_iPlayMode, 3);
    EXPECT_EQ(kRun.m_iPlayerMode, 1);
    EXPECT_EQ(kRun.m_iPlayerSetting, 6);
    EXPECT_EQ(kRun.m_iDamageEnabled, 0);
    EXPECT_EQ(kRun.m_iRaceSetting, 4);
    EXPECT_EQ(kRun.m_iCatchUpAllowed, 0);
    EXPECT_EQ(kRun.m_byTraffic, 1);
    EXPECT_EQ(kRun.m_byPolice, 1);
    EXPECT_EQ(kRun.m_fTargetTime, 75.5f);
    EXPECT_EQ(kRun.m_iTrackId, 1);
    EXPECT_EQ(kRun.m_iTimeOfDay, 0);
    EXPECT_EQ(kRun.m_iLapCount, 2);
    EXPECT_EQ(kRun.m_byDemoRun, 0);

    // Racer value n (1-based) of racer r is 100 (r + 1) + n.
    struct Field {
        const char* pcName;
        int iValue;
        int32_t CPlayerInfo::*pMember;
    };
    // Racer values 1 to 4, 7 and 8 land in these integer fields; value 6 is the turbo amount,
    // checked below as a float.
    const Field akFields[] = {{"playerId", 1, &CPlayerInfo::m_iPlayerId},     {"carId", 2, &CPlayerInfo::m_iCarId},
                              {"playerOption", 3, &CPlayerInfo::m_iPlayerOption}, {"playerFlag", 4, &CPlayerInfo::m_iPlayerFlag},
                              {"role", 7, &CPlayerInfo::m_iRole},              {"playerSlot", 8, &CPlayerInfo::m_iPlayerSlot}};
    ASSERT_EQ(kRun.GetPlayerCount(), 3);
    for (int r = 0; r < 3; ++r) {
        const CPlayerInfo& kPlayer = *kRun.GetPlayers()[r];
        for (const Field& kField : akFields) {
            EXPECT_EQ(kPlayer.*kField.pMember, 100 * (r + 1) + kField.iValue) << kField.pcName << " of racer " << r;
        }
        EXPECT_EQ(kPlayer.m_fTurboAmount, static_cast<float>(100 * (r + 1) + 6));
        // m_iPlayerValue is not taken from the racer and stays 0. Each player's m_iPlayerSetting
        // is the league's, 6.
        EXPECT_EQ(kPlayer.m_iPlayerValue, 0);
        EXPECT_EQ(kPlayer.m_iPlayerSetting, 6);
    }

    kData.GetGameData().GetOptions().m_byOptionFlag = 2;  // only 1 switches the run's flag on
    // Race 0 is track 2, time of day 3 and 5 laps.
    kData.GetLeagueData().m_iCurrentRace = 0;
    ASSERT_TRUE(kData.SetupRaceFromMenu());
    EXPECT_EQ(Settings().m_byOptionFlag, 0);
    EXPECT_EQ(Settings().m_iTrackId, 2);
    EXPECT_EQ(Settings().m_iTimeOfDay, 3);
    EXPECT_EQ(Settings().m_iLapCount, 5);
    EXPECT_EQ(Settings().GetPlayerCount(), 3);  // refilled, not appended
}

TEST_F(CAppDataManagerTest, ARaceFromTheMenusOutsideTheLeagueRunsRacesIsRefused) {
    CAppDataManager& kData = Start("");
    EXPECT_FALSE(kData.SetupRaceFromMenu());  // a run without races
    FillLeague(kData.GetLeagueData());
    // A negative index, one past the last of the two races and one far out are each refused, and
    // each leaves the run as marked.
    for (const int iRace : {-1, 2, 1000}) {
        SCOPED_TRACE(iRace);
        Mark(Settings());
        kData.GetLeagueData().m_iCurrentRace = iRace;
        EXPECT_FALSE(kData.SetupRaceFromMenu());
        ExpectMarked(Settings());
    }
}

TEST(CGameRunSettings, ResetRestoresTheStartValuesAndKeepsWhatOutlivesARace) {
    const CVeskRCPtr<CGameRunSettings> spRun = new CGameRunSettings;
    CGameRunSettings& kRun = *spRun;
    // A new run starts with option flag 1 and both volumes at 1.
    EXPECT_EQ(kRun.m_byOptionFlag, 1);
    EXPECT_EQ(kRun.m_fMusicVolume, 1.0f);
    EXPECT_EQ(kRun.m_fEffectsVolume, 1.0f);
    EXPECT_EQ(kRun.GetCachedTrackIni(), nullptr);
    // Each field that Reset restores is first given a value unlike its start value.
    kRun.m_iRunMode = kRun.m_iTrackId = kRun.m_iPlayerSetting = kRun.m_iPlayerMode = kRun.m_iLapCount = 9;
    kRun.m_iTimeOfDay = kRun.m_iDamageEnabled = kRun.m_iRaceSetting = kRun.m_iCatchUpAllowed = 9;
    kRun.m_byDemoRun = 1;
    kRun.m_iPlayMode = 3;
    kRun.m_byTraffic = kRun.m_byPolice = 1;
    kRun.m_byOptionFlag = 0;
    kRun.m_fMusicVolume = 0.3f;
    kRun.m_fEffectsVolume = 0.6f;
    kRun.m_fTargetTime = 33.0f;
    // The added player must be gone after Reset.
    kRun.AddPlayer(CPlayerInfo());
    kRun.Reset();
    EXPECT_EQ(kRun.m_iRunMode, 0);
    EXPECT_EQ(kRun.m_iTrackId, -1);
    EXPECT_EQ(kRun.m_iPlayerSetting, 1);
    EXPECT_EQ(kRun.m_iPlayerMode, 0);
    EXPECT_EQ(kRun.m_iLapCount, 3);
    EXPECT_EQ(kRun.m_iTimeOfDay, 1);
    EXPECT_EQ(kRun.m_iDamageEnabled, 1);
    EXPECT_EQ(kRun.m_iRaceSetting, 1);
    EXPECT_EQ(kRun.m_iCatchUpAllowed, 1);
    EXPECT_EQ(kRun.m_byDemoRun, 0);
    EXPECT_EQ(kRun.GetPlayerCount(), 0);
    // Kept: what every filler sets and what outlives a race.
    EXPECT_EQ(kRun.m_iPlayMode, 3);
    EXPECT_EQ(kRun.m_byTraffic, 1);
    EXPECT_EQ(kRun.m_byPolice, 1);
    EXPECT_EQ(kRun.m_fTargetTime, 33.0f);
    EXPECT_EQ(kRun.m_byOptionFlag, 0);
    EXPECT_EQ(kRun.m_fMusicVolume, 0.3f);
    EXPECT_EQ(kRun.m_fEffectsVolume, 0.6f);
}

TEST(CGameRunSettings, PlayersAreCopiesFoundByTheirId) {
    const CVeskRCPtr<CGameRunSettings> spRun = new CGameRunSettings;
    CPlayerInfo kPlayer;
    // A new CPlayerInfo starts with car 1, player setting 1 and flag 1.
    EXPECT_EQ(kPlayer.m_iCarId, 1);
    EXPECT_EQ(kPlayer.m_iPlayerSetting, 1);
    EXPECT_EQ(kPlayer.m_iPlayerFlag, 1);
    kPlayer.m_iPlayerId = 2;
    kPlayer.m_iCarId = 3;
    kPlayer.m_iPlayerSlot = 4;
    kPlayer.m_iPlayerOption = 5;
    kPlayer.m_fTurboAmount = 6.5f;
    kPlayer.m_iPlayerValue = 7;
    kPlayer.m_iPlayerSetting = 8;
    kPlayer.m_iRole = 9;
    kPlayer.m_iPlayerFlag = 10;
    spRun->AddPlayer(kPlayer);
    kPlayer.m_iCarId = 99;  // the run holds its own copy
    kPlayer.m_iPlayerId = 7;
    spRun->AddPlayer(kPlayer);
    kPlayer.m_iCarId = 98;
    spRun->AddPlayer(kPlayer);

    const CPlayerInfo* pkFound = spRun->FindPlayer(2);
    ASSERT_NE(pkFound, nullptr);
    // The found player is a separate object held only by the run, with a ref count of 1.
    EXPECT_NE(pkFound, &kPlayer);
    EXPECT_EQ(pkFound->GetRefCount(), 1);
    EXPECT_EQ(pkFound->m_iCarId, 3);
    EXPECT_EQ(pkFound->m_iPlayerSlot, 4);
    EXPECT_EQ(pkFound->m_iPlayerOption, 5);
    EXPECT_EQ(pkFound->m_fTurboAmount, 6.5f);
    EXPECT_EQ(pkFound->m_iPlayerValue, 7);
    EXPECT_EQ(pkFound->m_iPlayerSetting, 8);
    EXPECT_EQ(pkFound->m_iRole, 9);
    EXPECT_EQ(pkFound->m_iPlayerFlag, 10);
    EXPECT_EQ(spRun->FindPlayer(7)->m_iCarId, 99);  // the first with the id
    // No player has id 1, so the search returns null.
    EXPECT_EQ(spRun->FindPlayer(1), nullptr);
}

// The player ids that a walk visits, in order.
std::vector<int> Walk(CGameRunSettings::PlayerIterator* pkIterator) {
    std::vector<int> kIds;
    for (pkIterator->First(); !pkIterator->IsDone(); pkIterator->Next()) kIds.push_back(pkIterator->Current()->m_iPlayerId);
    return kIds;
}

TEST(CGameRunSettings, PlayerIteratorsSplitHumansFromComputers) {
    const CVeskRCPtr<CGameRunSettings> spRun = new CGameRunSettings;
    const auto kAdd = [&spRun](int iId) {
        CPlayerInfo kPlayer;
        kPlayer.m_iPlayerId = iId;
        spRun->AddPlayer(kPlayer);
    };
    // Ids 3, 4 and 0 walk as computers; ids 1 and 2, added later, walk as humans.
    for (const int iId : {3, 4, 0}) kAdd(iId);
    CGameRunSettings::PlayerIterator* pkHumans = spRun->NewHumanPlayerIterator();
    pkHumans->First();
    EXPECT_TRUE(pkHumans->IsDone());  // a run without humans is done at once
    EXPECT_FALSE(pkHumans->Current().IsValid());
    kAdd(1);
    // The human added after the walk ended is not picked up by that walk.
    EXPECT_TRUE(pkHumans->IsDone());  // a finished walk stays finished
    CGameRunSettings::DeletePlayerIterator(pkHumans);
    // The delete nulls the caller's pointer.
    EXPECT_EQ(pkHumans, nullptr);

    kAdd(5);
    kAdd(2);
    pkHumans = spRun->NewHumanPlayerIterator();
    CGameRunSettings::PlayerIterator* pkComputers = spRun->NewComputerPlayerIterator();
    // Each walk keeps the order in which the players were added.
    EXPECT_EQ(Walk(pkHumans), (std::vector<int>{1, 2}));
    EXPECT_EQ(Walk(pkComputers), (std::vector<int>{3, 4, 0, 5}));
    CGameRunSettings::DeletePlayerIterator(pkHumans);
    CGameRunSettings::DeletePlayerIterator(pkComputers);
}

TEST_F(CAppDataManagerTest, TheTrackComesFromTheTrackIdOrInOtherRunModesFromLeagueRaceOne) {
    Start("");
    struct Row {
        int iRunMode;
        int iTrackId;
        const char* pcIni;
        const char* pcScene;
    };
    // In run mode 0 the set track id is looked up, and an unknown id such as 99 falls back to the
    // first track, the town. Every other run mode, -1 included, takes the track of the league race
    // with Id 1, the desert, whatever track is set.
    const Row akRows[] = {{0, 2, "Harbour.ini", "Harbour.opt.vrf"}, {1, 3, "Desert.ini", "Desert.opt"},
                          {0, 99, "Town.ini", "Town.opt"},          {2, 1, "Desert.ini", "Desert.opt"},
                          {2, 2, "Desert.ini", "Desert.opt"},       {-1, 1, "Desert.ini", "Desert.opt"}};
    for (const Row& kRow : akRows) {
        SCOPED_TRACE(testing::Message() << kRow.iRunMode << " " << kRow.iTrackId);
        Settings().m_iRunMode = kRow.iRunMode;
        Settings().SetTrack(kRow.iTrackId);
        EXPECT_STREQ(Settings().GetTrackIniName().GetText(), kRow.pcIni);
        EXPECT_STREQ(Settings().GetTrackSceneName().GetText(), kRow.pcScene);
    }
    Settings().m_iRunMode = 0;
    Settings().SetTrack(2);
    // The INI path puts the record's folder under data/tracks.
    EXPECT_STREQ(Settings().GetTrackIniPath().GetText(), "data/tracks/harbour/Harbour.ini");
}

TEST_F(CAppDataManagerTest, WithoutTrackRecordsTrackAndVehicleNamesAreEmpty) {
    // Without the three tables, names come back empty in every run mode, and a player has no
    // vehicle name.
    std::filesystem::remove(data / "data/Common/Track.ini");
    std::filesystem::remove(data / "data/Common/Cars.ini");
    std::filesystem::remove(data / "data/Common/LeagueRace.ini");
    Start("");
    for (const int iRunMode : {0, 2}) {
        Settings().m_iRunMode = iRunMode;
        EXPECT_STREQ(Settings().GetTrackIniName().GetText(), "");
        EXPECT_STREQ(Settings().GetTrackSceneName().GetText(), "");
    }
    EXPECT_STREQ(CPlayerInfo().GetVehicleName().GetText(), "");
}

TEST_F(CAppDataManagerTest, TheTrackIniCacheKeepsTwoFilesAndDropsTheOldest) {
    Start("");
    CGameRunSettings& kRun = Settings();
    const auto kFile = [&kRun](int iTrackId) {
        kRun.SetTrack(iTrackId);
        CVeskRCPtr<CVeskIniFile> spFile;
        kRun.GetTrackIniFile(spFile);
        return spFile;
    };
    const CVeskRCPtr<CVeskIniFile> spTown = kFile(1);
    ASSERT_TRUE(spTown.IsValid());
    EXPECT_STREQ(spTown->FindSection("General")->GetString("Name", "").GetText(), "town/Town");
    // Asking for the same track again returns the same file object.
    EXPECT_EQ(kFile(1), spTown);
    const CVeskRCPtr<CVeskIniFile> spHarbour = kFile(2);
    EXPECT_STREQ(spHarbour->FindSection("General")->GetString("Name", "").GetText(), "harbour/Harbour");
    // The harbour becomes the current file and the town moves to previous.
    EXPECT_EQ(kRun.GetPreviousTrackIni(), spTown.Get());

    // Alternating swaps the two without asking the INI cache: a new cache would read new files.
    CVeskIniFileSystem::DestroyDefault();
    // Each switch between the two tracks swaps current and previous.
    EXPECT_EQ(kFile(1), spTown);
    EXPECT_EQ(kRun.GetPreviousTrackIni(), spHarbour.Get());
    EXPECT_EQ(kFile(2), spHarbour);
    EXPECT_EQ(kFile(1), spTown);

    // A third track drops the oldest (the harbour) and lets go of its reference.
    const int iHarbourRefs = spHarbour->GetRefCount();
    // Before this call the town is current and the harbour previous, so the harbour is the one
    // dropped.
    const CVeskRCPtr<CVeskIniFile> spDesert = kFile(3);
    EXPECT_STREQ(spDesert->FindSection("General")->GetString("Name", "").GetText(), "desert/Desert");
    EXPECT_EQ(kRun.GetCachedTrackIni(), spDesert.Get());
    EXPECT_EQ(kRun.GetPreviousTrackIni(), spTown.Get());
    // The count falls by exactly one: the run settings held one reference to the harbour file and
    // release it.
    EXPECT_EQ(spHarbour->GetRefCount(), iHarbourRefs - 1);
}

TEST_F(CAppDataManagerTest, AVehicleNameComesFromTheCarsRecordOrTheFirstCar) {
    Start("");
    struct Row {
        int iCarId;
        const char* pcName;
    };
    // Ids 1, 5 and 2 name their records. Ids 3, 0 and -4 have none and fall back to the first
    // record, the coupe.
    const Row akRows[] = {{1, "Coupe"}, {5, "Truck"}, {2, "Van"}, {3, "Coupe"}, {0, "Coupe"}, {-4, "Coupe"}};
    for (const Row& kRow : akRows) {
        CPlayerInfo kPlayer;
        kPlayer.m_iCarId = kRow.iCarId;
        EXPECT_STREQ(kPlayer.GetVehicleName().GetText(), kRow.pcName) << kRow.iCarId;
    }
}

// Thirteen table files that each claim the most records and hold none: one line a table from the
// database, and the best laps and championships the game data skip one line a kind, not one a
// record.
TEST_F(CAppDataManagerTest, TablesAtTheCapLogOneLineATableAndOneAKindOfSkippedRecord) {
    for (const char* pcTable : {"Race", "Track", "Cars", "Preset", "Controller", "TrackBestLapTime", "LeagueRace",
                                "League", "Championship", "Picture", "ThumbnailPicture", "ThumbnailMovie", "Media"}) {
        // For example, the Race table gets "[Race]" and "RaceCount=65535".
        Write(std::string("data/Common/") + pcTable + ".ini", std::string("[") + pcTable + "]\n" + pcTable + "Count=65535\n");
    }
    // Error.log is read below by a relative path, and VeskLogResetForTests starts the log afresh
    // before Start writes to it.
    TempDir kLogDir(true);
    VeskLogResetForTests();
    CAppDataManager& kData = Start("");
    // The championship table keeps its claimed count although it holds no records.
    EXPECT_EQ(kData.GetDatabase().GetChampionshipTable()->GetRecordCount(), 65535);

    std::vector<std::string> kLines;
    std::istringstream kLog(ReadWholeFile("Error.log"));
    for (std::string kLine; std::getline(kLog, kLine);) kLines.push_back(kLine);
    const auto Count = [&](const std::string& kPart) {
        return std::count_if(kLines.begin(), kLines.end(), [&](const std::string& k) { return k.find(kPart) != std::string::npos; });
    };
    EXPECT_EQ(Count("Fixed database: "), 13);
    EXPECT_EQ(Count("TrackBestLapTime: 65535 records name no track; skipped (the first: record 0, track 0)"), 1);
    EXPECT_EQ(Count("Championships 5 to 65535: the menus hold 4 championships; skipped"), 1);
    // Thirteen "Fixed database" lines plus one line for best laps and one for championships make
    // 15, so any further line fails the test.
    EXPECT_EQ(kLines.size(), 15u) << ReadWholeFile("Error.log");
    // The log is reset again once its lines have been read.
    VeskLogResetForTests();
}

TEST_F(CAppDataManagerTest, TrackFilesResolveThroughTheRecordThatNamesTheirScene) {
    Start("");
    struct Row {
        const char* pcName;
        const char* pcPath;
    };
    // A name is matched to the record whose scene or INI it names, ignoring case, and keeps its
    // own spelling in the path. "Harbour.opt" still finds the harbour although that record's scene
    // ends in ".opt.vrf". A name that no record gives leaves the folder part empty, hence the
    // double slash.
    const Row akRows[] = {{"Town.ini", "data/tracks/town/Town.ini"},
                          {"Town.opt", "data/tracks/town/Town.opt"},
                          {"TOWN.OPT", "data/tracks/town/TOWN.OPT"},
                          {"Harbour.opt", "data/tracks/harbour/Harbour.opt"},
                          {"Nowhere.ini", "data/tracks//Nowhere.ini"}};
    for (const Row& kRow : akRows) EXPECT_STREQ(game->GetDataPath("Tracks", kRow.pcName).GetText(), kRow.pcPath);
}

}  // namespace

}  // namespace CAppDataManagerTestFile
