/*
 * Tests the save stream of CAppGameData against a hand-built golden image of a new game made from
 * five small INI tables. They then check where each value lands, how loading checks, clamps and
 * sorts what it reads, and how the high-score and league helpers behave. Each fixture test writes
 * the tables into the test's data folder, loads the fixed database and resets a CAppGameData from
 * it before comparing bytes. Saved and Load go through an in-memory CSaveGamePC, while SaveToCard
 * and LoadFromCard go through the SaveGame.dat file in the user folder. StillClock replaces the
 * clock, so play time changes only when a test moves it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <utility>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskMemoryCardPC.h"
#include "Libraries/vesksupport2/VeskDataRoots.h"
#include "game/database/CAppFixedDatabase.h"
#include "game/gamedata/CAppGameData.h"
#include "game/gamedata/CAppLeagueData.h"
#include "platform/win32/Win32Time.h"
#include "tests/Libraries/vesksupport2/IniDiskTest.h"
#include "tests/support/TempDir.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Clock source that returns a fixed nanosecond count; a test adds to now to make an exact amount
// of time pass, e.g. 2'500'000'000 gives 2.5 seconds.
class StillClock final : public Win32ClockSource {
public:
    uint64_t now = 5'000'000'000ull;
    uint64_t NowNanoseconds() override { return now; }
};

// Two tracks and two cars, each with Id 2 locked; in the golden stream these are the only set
// bytes among the 40 track and the 28 car lock bytes.
const char* const kTracks =
    "[Track]\nTrackCount=2\n[Track0]\nId=1\nLocked=0\n[Track1]\nId=2\nLocked=1\n";
const char* const kCars = "[Cars]\nCarsCount=2\n[Cars0]\nId=1\nLocked=0\n[Cars1]\nId=2\nLocked=1\n";
// One best lap on track 1; BestLapTime is in hundredths, so 6550 reads back as 65.5 seconds.
const char* const kBestLaps =
    "[TrackBestLapTime]\nTrackBestLapTimeCount=1\n[TrackBestLapTime0]\nId=1\nTrackId=1\nBestLapTime=6550\nName=Ann\n";
// Id 1 is locked and Id 2 open; with the Media record listing both, movie index 0 reads locked and
// index 1 open.
const char* const kMovies =
    "[ThumbnailMovie]\nThumbnailMovieCount=2\n[ThumbnailMovie0]\nId=1\nLocked=1\n[ThumbnailMovie1]\nId=2\nLocked=0\n";
const char* const kMedia = "[Media]\nMediaCount=1\n[Media0]\nId=1\nMovieIds=1,2\n";

// Appends u as four bytes, least significant first, the order the stream uses for every integer.
void PutInt(Bytes& k, uint32_t u) {
    for (int i = 0; i < 4; ++i) k.push_back(static_cast<unsigned char>(u >> (8 * i)));
}
void PutBytes(Bytes& k, std::initializer_list<int> kValues) {
    for (int i : kValues) k.push_back(static_cast<unsigned char>(i));
}
// Copies the float's bit pattern with memcpy, then stores it like an integer.
void PutFloat(Bytes& k, float f) {
    uint32_t u = 0;
    memcpy(&u, &f, 4);
    PutInt(k, u);
}

// The new game of the fixture's tables, as the stream holds it.
Bytes GoldenNewGame() {
    Bytes k;
    // Stream version; a stream that starts with 15 instead is refused.
    PutInt(k, 16);
    PutInt(k, 0);
    // Four championship rows of six bytes from offset 8, the lock byte first and the completed
    // byte second; championship 0 starts open and 1 to 3 locked.
    PutBytes(k, {0, 0, 0, 0, 0, 0});
    for (int c = 0; c < 3; ++c) PutBytes(k, {1, 0, 0, 0, 0, 0});
    // Track 1's high-score block at offset 32: an entry count, then per entry a four-byte name
    // length, the name, a zero byte and the float time, which for this one entry lies at 44.
    PutBytes(k, {0x01, 0, 0, 0, 0x03, 0, 0, 0, 0x41, 0x6E, 0x6E, 0x00, 0x00, 0x00, 0x83, 0x42});
    // Track 2's block: a count of zero and no entries, ending at offset 52.
    PutInt(k, 0);
    PutInt(k, 0);  // play time
    PutInt(k, 0);  // completion
    PutBytes(k, {0, 0, 0x80, 0x3F, 0, 0, 0x80, 0x3F});
    PutInt(k, 1);
    PutInt(k, 4);
    PutBytes(k, {1});
    PutBytes(k, {0, 0, 0, 0x3F});
    // Fifteen ints from offset 81: colour depth and quality at 85 and 89, then the quick-race
    // values from player mode at 93 to difficulty at 137.
    for (uint32_t u : {7u, 0u, 1u, 0u, 0u, 10u, 0u, 6u, 0u, 6u, 0u, 1u, 1u, 0u, 1u}) PutInt(k, u);
    // The five quick-race flag bytes, offsets 141 to 145.
    PutBytes(k, {1, 1, 1, 1, 1});
    // Forty track lock bytes from offset 146, one per track Id 1..40; only track 2 is locked.
    for (int n = 1; n <= 40; ++n) k.push_back(n == 2 ? 1 : 0);
    // Twenty-eight car rows from offset 186, five bytes each, a lock byte then a four-byte colour,
    // so car Id n's colour lies at 186 + (n-1)*5 + 1.
    for (int n = 1; n <= 28; ++n) {
        k.push_back(n == 2 ? 1 : 0);
        PutInt(k, 0);
    }
    // Ten movie lock bytes from offset 326, index 0 first and locked.
    PutBytes(k, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // The reverse lock byte at offset 336, locked in a new game.
    PutBytes(k, {1});
    // The two texts, both empty: each is a four-byte length and a zero byte, so text 2's length
    // starts at offset 342.
    PutBytes(k, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    return k;
}

// The fixed database of a data folder of the test's own, on a clock that stands still unless the
// test moves it, with the memory card saving into the test's user folder.
class CAppGameDataTest : public IniDiskTest {
protected:
    void SetUp() override {
        // Installed before anything else in set-up so that every read of time in the test sees the
        // still clock.
        Win32SetClockSource(&clock);
        std::filesystem::create_directories(common);
        // The tables go into the data folder before any database load; a test that rewrites one
        // must call LoadDatabase again to see it.
        WriteTable("Track.ini", kTracks);
        WriteTable("Cars.ini", kCars);
        WriteTable("TrackBestLapTime.ini", kBestLaps);
        WriteTable("ThumbnailMovie.ini", kMovies);
        WriteTable("Media.ini", kMedia);
        IniDiskTest::SetUp();
        // Cleared after the base set-up and again at tear-down so no data roots carry from one
        // test to the next.
        VeskDataRootsReset();
    }
    void TearDown() override {
        IniDiskTest::TearDown();
        VeskDataRootsReset();
        // Uninstalled last, since clock is a member that goes away with the fixture.
        Win32SetClockSource(nullptr);
    }
    void WriteTable(const std::string& kName, const std::string& kText) {
        ASSERT_TRUE(WriteWholeFile(common + "/" + kName, kText));
    }
    // A database loaded from the folder as it now stands.
    void LoadDatabase() {
        // Restart, then mounting the data folder under "file:", lets Load read the tables as they
        // now stand, including any rewritten after SetUp.
        Restart();
        ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
        database.Load();
    }
    // The table's entries as "time name", the time in whole seconds.
    static std::vector<std::string> Entries(const CAppGameDataTrackHighscores& kTable) {
        std::vector<std::string> k;
        // Entries are numbered from 1; the int cast truncates, so 30.0 gives "30".
        for (int i = 1; i <= kTable.GetCount(); ++i) {
            float f = 0.0f;
            VeskString kName;
            kTable.GetEntry(i, f, kName);
            k.push_back(std::to_string(static_cast<int>(f)) + " " + kName.GetText());
        }
        return k;
    }
    static Bytes Saved(CAppGameData& kData) {
        // A save with no card holds the stream in memory; its bytes are copied out before it goes
        // out of scope.
        CVeskMemoryCardPC::CSaveGamePC kSave(nullptr);
        EXPECT_TRUE(kData.Save(kSave));
        return Bytes(kSave.GetData(), kSave.GetData() + kSave.GetSize());
    }
    static bool Load(CAppGameData& kData, const Bytes& kBytes) {
        CVeskMemoryCardPC::CSaveGamePC kSave(nullptr);
        // An empty input is not written, so the load sees an empty save instead of the assertion
        // failing.
        EXPECT_TRUE(kBytes.empty() || kSave.Write(kBytes.data(), static_cast<int>(kBytes.size())));
        return kData.Load(kSave);
    }
    // Progress changed in every part of the stream.
    static void ChangeEverything(CAppGameData& kData) {
        kData.GetHighscores().GetTrackHighscores(1)->Insert(50.25f, "Bob");
        kData.GetHighscores().GetTrackHighscores(2)->Insert(70.5f, "Cy");
        kData.GetChampionship().m_iLastChosen = 3;
        kData.SetChampionshipLocked(1, false);
        // A completed championship as play leaves it: its four leagues won and the next one open.
        kData.GetChampionship().m_abyChampionshipCompleted[2] = 1;
        for (int l = 0; l < 4; ++l) kData.SetLeagueCompleted(2, l, true);
        kData.SetChampionshipLocked(3, false);
        kData.SetLeagueCompleted(0, 0, true);
        kData.SetLeagueCompleted(3, 3, true);
        kData.GetOptions().m_fMusicVolume = 0.25f;
        kData.GetOptions().m_iPresetPlayer2 = 9;
        kData.GetOptions().m_byOptionFlag = 0;
        kData.GetOptions().m_iResolutionIndex = 2;
        kData.GetQuickRace().m_iCar2 = 3;
        kData.GetQuickRace().m_iColor1 = 5;
        kData.GetQuickRace().m_byGhostCar = 0;
        kData.SetTrackLocked(2, false);
        // The highest Id each lock table stores: track 40, car 28 and, below, movie 9.
        kData.SetTrackLocked(40, true);
        kData.SetCarLocked(28, true);
        kData.SetCarColor(3, -7);
        kData.SetMovieLocked(0, false);
        kData.SetMovieLocked(9, true);
        kData.SetReverseLocked(false);
        kData.m_kText1 = "first";
        kData.m_kText2 = "second text";
    }

    StillClock clock;
    const std::string common = game + "/data/Common";
    CAppFixedDatabase database;
};

TEST_F(CAppGameDataTest, NewGameStreamIsTheGoldenBytesAndTheFileAddsItsLength) {
    LoadDatabase();
    CAppGameData kData;
    kData.Reset(database);
    const Bytes kGolden = GoldenNewGame();
    // 347 is the sum of every section laid out in GoldenNewGame, from the version at 0 to the last
    // text byte at 346.
    ASSERT_EQ(kGolden.size(), 347u);
    EXPECT_EQ(Saved(kData), kGolden);

    CVeskMemoryCardPC kCard;
    ASSERT_TRUE(kData.SaveToCard(kCard));
    const std::string kFile = ReadWholeFile(user + "/SaveGame.dat");
    // The file is the stream behind a four-byte little-endian length, here 347.
    Bytes kExpected = {0x5B, 0x01, 0x00, 0x00};
    kExpected.insert(kExpected.end(), kGolden.begin(), kGolden.end());
    EXPECT_EQ(Bytes(kFile.begin(), kFile.end()), kExpected);
}

TEST_F(CAppGameDataTest, NewGameValues) {
    LoadDatabase();
    CAppGameData kData;
    kData.Reset(database);
    ChangeEverything(kData);
    // The second Reset must undo every change ChangeEverything made, not only fill fields left
    // untouched.
    kData.Reset(database);
    EXPECT_STREQ(kData.GetFileName().GetText(), "SaveGame.dat");
    EXPECT_FALSE(kData.IsChampionshipLocked(0));
    for (int c = 1; c < 4; ++c) EXPECT_TRUE(kData.IsChampionshipLocked(c));
    ASSERT_EQ(kData.GetHighscores().GetCount(), 2);
    float fTime = 0.0f;
    VeskString kName;
    ASSERT_TRUE(kData.GetHighscores().GetTrackHighscores(1)->GetEntry(1, fTime, kName));
    // The 6550 hundredths of the BestLapTime table, seeded as track 1's only entry.
    EXPECT_EQ(fTime, 65.5f);
    EXPECT_STREQ(kName.GetText(), "Ann");
    EXPECT_EQ(kData.GetHighscores().GetTrackHighscores(2)->GetCount(), 0);
    EXPECT_EQ(kData.GetQuickRace().m_iTrack, 10);
    EXPECT_EQ(kData.GetQuickRace().m_iCar1, 6);
    EXPECT_EQ(kData.GetQuickRace().m_iCar2, 6);
    EXPECT_EQ(kData.GetOptions().m_fSensitivity, 0.5f);
    EXPECT_TRUE(kData.IsMovieLocked(0));
    EXPECT_FALSE(kData.IsMovieLocked(1));
    EXPECT_TRUE(kData.IsReverseLocked());
    EXPECT_STREQ(kData.m_kText1.GetText(), "");
    EXPECT_EQ(kData.GetCarColor(3), 0);

    // Ids outside the lock tables read as open and are not written.
    kData.SetTrackLocked(41, true);
    kData.SetCarLocked(0, true);
    kData.SetCarLocked(29, true);
    kData.SetMovieLocked(10, true);
    EXPECT_FALSE(kData.IsTrackLocked(41));
    EXPECT_FALSE(kData.IsCarLocked(0));
    EXPECT_FALSE(kData.IsCarLocked(29));
    EXPECT_FALSE(kData.IsMovieLocked(-1));
    // The stream still equals the golden bytes, so none of the out-of-range writes reached a lock
    // table.
    EXPECT_EQ(Saved(kData), GoldenNewGame());
    EXPECT_EQ(kData.GetHighscores().GetTrackHighscores(0), nullptr);
    EXPECT_EQ(kData.GetHighscores().GetTrackHighscores(3), nullptr);

    // UnlockAllTracks opens the reverse lock as well as every track.
    kData.UnlockAllTracks();
    EXPECT_FALSE(kData.IsTrackLocked(2));
    EXPECT_FALSE(kData.IsReverseLocked());
}

// Each named value at the offset of its row in the fixture's stream (after the two tracks' high-score
// blocks): distinct values show a value written in another's place.
TEST_F(CAppGameDataTest, EveryQuickRaceValueTheDisplayOptionsAndACarColourLandAtTheirRowsOffsets) {
    LoadDatabase();
    CAppGameData kData;
    kData.Reset(database);
    CAppGameDataQuickRace& q = kData.GetQuickRace();
    q.m_iPlayerMode = 101;
    q.m_iPlayMode = 102;
    q.m_iTrack = 103;
    q.m_iTimeOfDay = 104;
    q.m_iCar1 = 105;
    q.m_iCar2 = 106;
    q.m_iColor1 = 107;
    q.m_iColor2 = 108;
    q.m_iLaps = 109;
    q.m_iRunValue = 110;
    q.m_iRole = 111;
    q.m_iDifficulty = 112;
    q.m_byDamage = 21;
    q.m_byTraffic = 22;
    q.m_byPolice = 23;
    q.m_byGhostCar = 24;
    q.m_byCatchUp = 25;
    kData.GetOptions().m_iColorDepth = 201;
    kData.GetOptions().m_iQuality = 202;
    kData.SetCarColor(3, 303);
    EXPECT_EQ(kData.GetCarColor(3), 303);

    Bytes kExpected = GoldenNewGame();
    // Overwrites iBytes bytes at uiOffset, least significant first, as PutInt writes them.
    const auto Put = [&kExpected](size_t uiOffset, uint32_t uValue, int iBytes) {
        for (int i = 0; i < iBytes; ++i) kExpected[uiOffset + i] = static_cast<unsigned char>(uValue >> (8 * i));
    };
    // Distinct values at each row catch any two fields written in each other's place; car Id 3's
    // colour lies past its row's lock byte, 186 + 2*5 + 1 = 197.
    const struct {
        size_t uiOffset;
        uint32_t uValue;
        int iBytes;
    } akRows[] = {
        {85, 201, 4},  {89, 202, 4},                                                  // colour depth, quality
        {93, 101, 4},  {97, 102, 4},  {101, 103, 4}, {105, 104, 4}, {109, 105, 4},  // player mode .. car 1
        {113, 107, 4}, {117, 106, 4},                                                // colour 1, then car 2
        {121, 108, 4}, {125, 109, 4}, {129, 110, 4}, {133, 111, 4}, {137, 112, 4},  // colour 2 .. difficulty
        {141, 21, 1},  {142, 22, 1},  {143, 23, 1},  {144, 24, 1},  {145, 25, 1},   // the five flags
        {186 + 2 * 5 + 1, 303, 4},                                                   // car Id 3's colour
    };
    for (const auto& kRow : akRows) Put(kRow.uiOffset, kRow.uValue, kRow.iBytes);
    EXPECT_EQ(Saved(kData), kExpected);

    CAppGameData kLoaded;
    kLoaded.Reset(database);
    // The loaded object is reset first so that values it reads must come from the stream.
    ASSERT_TRUE(Load(kLoaded, kExpected));
    EXPECT_EQ(kLoaded.GetQuickRace().m_iColor1, 107);
    EXPECT_EQ(kLoaded.GetQuickRace().m_iCar2, 106);
    EXPECT_EQ(kLoaded.GetQuickRace().m_byCatchUp, 25);
    EXPECT_EQ(kLoaded.GetOptions().m_iQuality, 202);
    EXPECT_EQ(kLoaded.GetCarColor(3), 303);
    // Saving the loaded copy gives the same bytes, so reading and writing agree on every offset.
    EXPECT_EQ(Saved(kLoaded), kExpected);
}

// The menus hand the stored volumes straight to the sound groups: what a save holds outside 0..1,
// NaN included, comes back inside it.
TEST_F(CAppGameDataTest, StoredVolumesAreReadBackWithinZeroToOne) {
    LoadDatabase();
    const struct {
        float fStored;
        float fRead;
    } akRows[] = {{7.5f, 1.0f}, {-1.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}};
    for (const auto& kRow : akRows) {
        SCOPED_TRACE(kRow.fStored);
        CAppGameData kData;
        kData.Reset(database);
        kData.GetOptions().m_fMusicVolume = kRow.fStored;
        kData.GetOptions().m_fEffectsVolume = kRow.fStored;
        CAppGameData kLoaded;
        kLoaded.Reset(database);
        // A fresh pair for each row, so a clamp from one row cannot carry into the next.
        ASSERT_TRUE(Load(kLoaded, Saved(kData)));
        EXPECT_EQ(kLoaded.GetOptions().m_fMusicVolume, kRow.fRead);
        EXPECT_EQ(kLoaded.GetOptions().m_fEffectsVolume, kRow.fRead);
    }
}

TEST_F(CAppGameDataTest, AChampionshipsCompletedByteIsItsOwnAndTheReverseLockOpensWithEveryTrack) {
    LoadDatabase();
    CAppGameData kData;
    kData.Reset(database);
    kData.SetChampionshipCompleted(2, true);
    // Championship 4 lies past the four stored rows and changes nothing.
    kData.SetChampionshipCompleted(4, true);
    EXPECT_TRUE(kData.IsChampionshipCompleted(2));
    EXPECT_FALSE(kData.IsChampionshipCompleted(1));
    EXPECT_FALSE(kData.IsChampionshipCompleted(4));
    EXPECT_FALSE(kData.IsChampionshipCompleted(-1));
    EXPECT_EQ(kData.GetChampionship().CountCompleted(2), 0) << "the leagues are counted apart";
    Bytes kExpected = GoldenNewGame();
    // Championship 2's completed byte follows its lock byte.
    kExpected[8 + 2 * 6 + 1] = 1;
    EXPECT_EQ(Saved(kData), kExpected);

    EXPECT_TRUE(kData.IsReverseLocked());
    kData.UnlockAllTracks();
    EXPECT_FALSE(kData.IsReverseLocked());
}

TEST_F(CAppGameDataTest, EighteenTracksLeaveTheLaterFlagsOpenAndALapOfAnUnknownTrackIsSkipped) {
    std::string kTracks18 = "[Track]\nTrackCount=18\n";
    for (int i = 0; i < 18; ++i) {
        kTracks18 += "[Track" + std::to_string(i) + "]\nId=" + std::to_string(i + 1) + "\nLocked=1\n";
    }
    WriteTable("Track.ini", kTracks18);
    WriteTable("TrackBestLapTime.ini",
               "[TrackBestLapTime]\nTrackBestLapTimeCount=2\n[TrackBestLapTime0]\nId=1\nTrackId=99\nBestLapTime=100\n"
               "Name=Zed\n[TrackBestLapTime1]\nId=2\nTrackId=18\nBestLapTime=4000\nName=Eve\n");
    LoadDatabase();
    CAppGameData kData;
    kData.Reset(database);
    // Ids 19..40 have no Track record and stay open; the lock table stays 40 wide.
    for (int n = 1; n <= 40; ++n) EXPECT_EQ(kData.IsTrackLocked(n), n <= 18) << n;
    // One high-score table per Track record, whether or not it has a lap.
    ASSERT_EQ(kData.GetHighscores().GetCount(), 18);
    EXPECT_EQ(kData.GetHighscores().GetTrackHighscores(18)->GetCount(), 1);
    int iEntries = 0;
    for (int i = 0; i < 18; ++i) iEntries += kData.GetHighscores().GetAt(i)->GetCount();
    // The lap on TrackId 99 is dropped and only the one on track 18 is kept.
    EXPECT_EQ(iEntries, 1);
}

TEST_F(CAppGameDataTest, WithoutAMediaRecordEveryMovieIsOpen) {
    WriteTable("Media.ini", "[Media]\nMediaCount=0\n");
    LoadDatabase();
    CAppGameData kData;
    kData.Reset(database);
    // With no Media record even Id 1, which the ThumbnailMovie table marks locked, reads open.
    for (int i = 0; i < CAppGameData::kMovieCount; ++i) EXPECT_FALSE(kData.IsMovieLocked(i));
}

TEST_F(CAppGameDataTest, SavingBringsPlayTimeAndCompletionUpToDate) {
    LoadDatabase();
    CAppGameData kData;
    kData.Reset(database);
    clock.now += 2'500'000'000ull;
    kData.SetLeagueCompleted(1, 2, true);
    Saved(kData);
    // Saving folds the time since Reset into play time, so the info is up to date only after a
    // save.
    EXPECT_EQ(kData.GetInfo().m_fPlayTime, 2.5f);
    // One league of sixteen: 100 * 1 / 16 = 6.25, truncated to 6.
    EXPECT_EQ(kData.GetInfo().m_iCompletion, 6);
    clock.now += 1'000'000'000ull;
    const Bytes kBytes = Saved(kData);
    float fPlayTime = 0.0f;
    // Play time lies at offset 52, just past the two high-score blocks.
    memcpy(&fPlayTime, &kBytes[52], 4);
    EXPECT_EQ(fPlayTime, 3.5f);

    struct Row {
        int iLeagues;
        int iCompletion;
    };
    // Completion is the share of the 16 leagues done, truncated: 16 give 100, 5 give 31 (31.25), 1
    // gives 6 and 0 gives 0.
    for (const Row& kRow : {Row{16, 100}, Row{5, 31}, Row{1, 6}, Row{0, 0}}) {
        kData.GetChampionship().Reset();
        // i % 4 picks the championship and i / 4 the league, so each i sets a different pair.
        for (int i = 0; i < kRow.iLeagues; ++i) kData.SetLeagueCompleted(i % 4, i / 4, true);
        Saved(kData);
        EXPECT_EQ(kData.GetInfo().m_iCompletion, kRow.iCompletion) << kRow.iLeagues;
    }
    // Championship indexes outside 0..3 count as zero leagues.
    EXPECT_EQ(kData.GetChampionship().CountCompleted(-1), 0);
    EXPECT_EQ(kData.GetChampionship().CountCompleted(4), 0);
}

TEST_F(CAppGameDataTest, RoundTripThroughTheSaveFileGivesTheSameBytes) {
    LoadDatabase();
    CAppGameData kData;
    kData.Reset(database);
    ChangeEverything(kData);
    // Four seconds pass before the card save, and LoadFromCard brings them back as play time.
    clock.now += 4'000'000'000ull;
    CVeskMemoryCardPC kCard;
    ASSERT_TRUE(kData.SaveToCard(kCard));
    // The clock stands still between the two saves, so kFirst matches what the card holds.
    const Bytes kFirst = Saved(kData);

    CAppGameData kFresh;
    kFresh.Reset(database);
    ASSERT_TRUE(kFresh.LoadFromCard(kCard));
    EXPECT_EQ(kFresh.GetInfo().m_fPlayTime, 4.0f);
    EXPECT_STREQ(kFresh.m_kText2.GetText(), "second text");
    EXPECT_EQ(kFresh.GetQuickRace().m_iColor1, 5);
    EXPECT_EQ(Saved(kFresh), kFirst);
}

TEST_F(CAppGameDataTest, LoadingSortsAndCapsTheEntries) {
    LoadDatabase();
    CAppGameData kData;
    kData.Reset(database);
    Bytes kStream = GoldenNewGame();
    Bytes kBlock;
    PutInt(kBlock, 6);
    for (float f : {9.0f, 3.0f, 7.0f, 1.0f, 5.0f, 2.0f}) {
        // Each entry is a length of 1, one character, a zero byte and the float time: ten bytes.
        PutBytes(kBlock, {1, 0, 0, 0, 'x', 0});
        PutFloat(kBlock, f);
    }
    // Replaces track 1's block (one entry of 16 bytes at offset 32).
    kStream.erase(kStream.begin() + 32, kStream.begin() + 48);
    kStream.insert(kStream.begin() + 32, kBlock.begin(), kBlock.end());
    ASSERT_TRUE(Load(kData, kStream));
    const CAppGameDataTrackHighscores& kTable = *kData.GetHighscores().GetTrackHighscores(1);
    ASSERT_EQ(kTable.GetCount(), 5);
    std::vector<float> kTimes;
    for (int i = 1; i <= 5; ++i) {
        float f = 0.0f;
        VeskString kName;
        kTable.GetEntry(i, f, kName);
        kTimes.push_back(f);
    }
    // Loading sorts ascending and keeps the five best, so 9 is dropped.
    EXPECT_EQ(kTimes, (std::vector<float>{1.0f, 2.0f, 3.0f, 5.0f, 7.0f}));
}

TEST_F(CAppGameDataTest, EqualTimesKeepTheirOrderThroughSavesAndLoads) {
    LoadDatabase();
    CAppGameData kData;
    kData.Reset(database);
    CAppGameDataTrackHighscores& kTable = *kData.GetHighscores().GetTrackHighscores(2);
    // A new equal time goes ahead of the equal entry its search meets: Bo ahead of Al, then Cy.
    for (const char* pcName : {"Al", "Bo", "Cy"}) kTable.Insert(30.0f, pcName);
    kTable.Insert(20.0f, "Di");
    EXPECT_EQ(Entries(kTable), (std::vector<std::string>{"20 Di", "30 Bo", "30 Cy", "30 Al"}));
    const Bytes kSaved = Saved(kData);
    for (int i = 0; i < 3; ++i) {
        CAppGameData kLoaded;
        kLoaded.Reset(database);
        ASSERT_TRUE(Load(kLoaded, kSaved));
        // Three loads of the same bytes give the same order, so loading keeps what Insert made.
        EXPECT_EQ(Entries(*kLoaded.GetHighscores().GetTrackHighscores(2)), Entries(kTable)) << "load " << i;
        EXPECT_EQ(Saved(kLoaded), kSaved) << "load " << i;
    }

    // Whatever order the stream holds, an equal time read later goes after: the table stays sorted
    // and capped, and saving it again gives what a second load keeps.
    Bytes kStream = GoldenNewGame();
    Bytes kBlock;
    PutInt(kBlock, 7);
    // Sorted with each later equal time after the earlier ones: 1s 2u 3q 3r 3t 3v 9p; capped to
    // five, this drops 3v and 9p.
    for (const auto& [fTime, cName] : std::vector<std::pair<float, char>>{
             {9.0f, 'p'}, {3.0f, 'q'}, {3.0f, 'r'}, {1.0f, 's'}, {3.0f, 't'}, {2.0f, 'u'}, {3.0f, 'v'}}) {
        PutBytes(kBlock, {1, 0, 0, 0, cName, 0});
        PutFloat(kBlock, fTime);
    }
    kStream.erase(kStream.begin() + 32, kStream.begin() + 48);
    kStream.insert(kStream.begin() + 32, kBlock.begin(), kBlock.end());
    CAppGameData kMixed;
    kMixed.Reset(database);
    ASSERT_TRUE(Load(kMixed, kStream));
    const std::vector<std::string> kOrder = {"1 s", "2 u", "3 q", "3 r", "3 t"};
    EXPECT_EQ(Entries(*kMixed.GetHighscores().GetTrackHighscores(1)), kOrder);
    const Bytes kResaved = Saved(kMixed);
    CAppGameData kAgain;
    kAgain.Reset(database);
    ASSERT_TRUE(Load(kAgain, kResaved));
    EXPECT_EQ(Entries(*kAgain.GetHighscores().GetTrackHighscores(1)), kOrder);
    EXPECT_EQ(Saved(kAgain), kResaved);
}

TEST_F(CAppGameDataTest, DamagedStreamIsRefusedAndChangesNothing) {
    LoadDatabase();
    CAppGameData kData;
    kData.Reset(database);
    ChangeEverything(kData);
    // kBefore is the changed state; every refused load must leave it unchanged byte for byte.
    const Bytes kBefore = Saved(kData);
    const Bytes kGolden = GoldenNewGame();

    struct Case {
        std::string kName;
        Bytes kStream;
    };
    std::vector<Case> kCases;
    Bytes k = kGolden;
    k[0] = 15;
    kCases.push_back({"version 15", k});
    k = kGolden;
    k[32] = 0xFF, k[33] = 0xFF, k[34] = 0xFF, k[35] = 0x7F;
    kCases.push_back({"entry count 0x7FFFFFFF", k});
    k = kGolden;
    // Setting byte 33 to 1 raises the count from 1 to 257, more entries than the stream can hold.
    k[33] = 0x01;
    kCases.push_back({"entry count beyond the bytes left", k});
    k = kGolden;
    k[342] = 100;
    kCases.push_back({"text count past the end", k});
    k = kGolden;
    // Bytes 36 and 39 make track 1's name length far larger than the stream.
    k[36] = 0xF0, k[39] = 0x7F;
    kCases.push_back({"name count past the end", k});
    k = kGolden;
    k.push_back(0);
    kCases.push_back({"one extra byte", k});
    // Track 1's one lap time lies at offset 44.
    for (float fTime : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity()}) {
        Bytes kTime;
        PutFloat(kTime, fTime);
        k = kGolden;
        std::copy(kTime.begin(), kTime.end(), k.begin() + 44);
        kCases.push_back({"lap time " + std::to_string(fTime), k});
    }
    // Every proper prefix, from empty to one byte short, must be refused.
    for (size_t uiCut = 0; uiCut < kGolden.size(); ++uiCut) {
        kCases.push_back({"cut at " + std::to_string(uiCut), Bytes(kGolden.begin(), kGolden.begin() + uiCut)});
    }
    // Each case loads into the same object, so a half-done load would show in the next Saved.
    for (const Case& kCase : kCases) {
        EXPECT_FALSE(Load(kData, kCase.kStream)) << kCase.kName;
        EXPECT_EQ(Saved(kData), kBefore) << kCase.kName;
    }

    // A save made under a Track table of three records holds one block more.
    WriteTable("Track.ini", "[Track]\nTrackCount=3\n[Track0]\nId=1\n[Track1]\nId=2\n[Track2]\nId=3\n");
    LoadDatabase();
    CAppGameData kThree;
    kThree.Reset(database);
    // The three-track stream carries one more high-score block, and loading it into two-track data
    // is refused.
    EXPECT_FALSE(Load(kData, Saved(kThree)));
    EXPECT_EQ(Saved(kData), kBefore);
}

TEST_F(CAppGameDataTest, SaveFileWhoseLengthDisagreesWithItsSizeIsRefused) {
    LoadDatabase();
    CAppGameData kData;
    kData.Reset(database);
    ChangeEverything(kData);
    const Bytes kBefore = Saved(kData);
    const Bytes kGolden = GoldenNewGame();
    // The prefix must equal the stream's length, 347; one less, one more and zero are each refused
    // as damage.
    for (uint32_t uLength : {346u, 348u, 0u}) {
        Bytes kFile;
        PutInt(kFile, uLength);
        kFile.insert(kFile.end(), kGolden.begin(), kGolden.end());
        Put(user + "/SaveGame.dat", std::string(kFile.begin(), kFile.end()));
        CVeskMemoryCardPC kCard;
        // A fresh card for each length, so its error comes from this load alone.
        EXPECT_FALSE(kData.LoadFromCard(kCard)) << uLength;
        EXPECT_EQ(kCard.GetLastError(), CVeskMemoryCard::ERROR_DAMAGED);
        EXPECT_EQ(Saved(kData), kBefore);
    }
}

TEST(CAppGameDataTrackHighscores, InsertKeepsTheFiveBestAndPlacesAnEqualTimeAhead) {
    CAppGameDataTrackHighscores kTable;
    // Inserted out of order, the times end up ascending.
    for (float f : {50.0f, 10.0f, 40.0f, 20.0f, 30.0f}) kTable.Insert(f, "old");
    auto Times = [&kTable] {
        std::vector<std::string> k;
        for (int i = 1; i <= kTable.GetCount(); ++i) {
            float f = 0.0f;
            VeskString kName;
            kTable.GetEntry(i, f, kName);
            k.push_back(std::to_string(static_cast<int>(f)) + kName.GetText());
        }
        return k;
    };
    EXPECT_EQ(Times(), (std::vector<std::string>{"10old", "20old", "30old", "40old", "50old"}));
    // The table is full and 60 is slower than its fifth entry, so nothing changes.
    kTable.Insert(60.0f, "slow");
    EXPECT_EQ(Times(), (std::vector<std::string>{"10old", "20old", "30old", "40old", "50old"}));
    // 5 goes first and 50 drops off the end.
    kTable.Insert(5.0f, "fast");
    EXPECT_EQ(Times(), (std::vector<std::string>{"5fast", "10old", "20old", "30old", "40old"}));
    kTable.Insert(20.0f, "tie");
    EXPECT_EQ(Times(), (std::vector<std::string>{"5fast", "10old", "20tie", "20old", "30old"}));

    float fTime = -1.0f;
    VeskString kName("kept");
    // Entry numbers outside 1..count fail and leave both outputs untouched.
    EXPECT_FALSE(kTable.GetEntry(0, fTime, kName));
    EXPECT_FALSE(kTable.GetEntry(6, fTime, kName));
    EXPECT_EQ(fTime, -1.0f);
    EXPECT_STREQ(kName.GetText(), "kept");
    kTable.Clear();
    EXPECT_EQ(kTable.GetCount(), 0);
}

TEST(CAppGameDataTrackHighscores, ATimeThatIsNotAFiniteNumberIsRefused) {
    CAppGameDataTrackHighscores kTable;
    for (float f : {10.0f, 20.0f, 30.0f}) kTable.Insert(f, "a");
    for (float f : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
        EXPECT_FALSE(kTable.IsNewHighscore(f)) << f;
        EXPECT_FALSE(kTable.Insert(f, "bad")) << f;
        // Restore, the path loading takes, refuses the same values.
        EXPECT_FALSE(kTable.Restore(f, "bad")) << f;
        EXPECT_EQ(kTable.GetCount(), 3) << f;
    }
    // The order still holds for the times that follow.
    EXPECT_TRUE(kTable.Insert(15.0f, "b"));
    float fTime = 0.0f;
    VeskString kName;
    ASSERT_TRUE(kTable.GetEntry(2, fTime, kName));
    EXPECT_EQ(fTime, 15.0f);
}

TEST(CAppGameDataTrackHighscores, IsNewHighscore) {
    CAppGameDataTrackHighscores kEmpty;
    // An empty table refuses a time as small as 0.05 but takes 0.1, so accepted times have a
    // floor.
    EXPECT_FALSE(kEmpty.IsNewHighscore(0.05f));
    EXPECT_TRUE(kEmpty.IsNewHighscore(0.1f));
    EXPECT_TRUE(kEmpty.IsNewHighscore(500.0f));
    CAppGameDataTrackHighscores kFull;
    for (float f : {10.0f, 20.0f, 30.0f, 40.0f, 50.0f}) kFull.Insert(f, "a");
    EXPECT_TRUE(kFull.IsNewHighscore(49.0f));
    // A full table takes only times strictly below its fifth entry; 50 ties it and is refused.
    EXPECT_FALSE(kFull.IsNewHighscore(50.0f));
    EXPECT_FALSE(kFull.IsNewHighscore(0.05f));
}

TEST(CAppLeagueData, ResetKeepsTheTargetTimeAndFindRacerFindsByPlayerId) {
    CAppLeagueData kLeague;
    EXPECT_EQ(kLeague.m_fTargetTime, 0.0f);
    kLeague.m_fTargetTime = 90.5f;
    kLeague.m_iRunMode = 3;
    kLeague.m_iPlayerSetting = 0;
    kLeague.m_byPolice = 1;
    kLeague.m_iCurrentRace = 2;
    kLeague.m_iPendingResult = 4;
    kLeague.AddRace(new CAppLeagueTrackData);
    for (int iId : {7, 3}) {
        auto* pkRacer = new CAppLeagueRacerData;
        // m_aiValues[0] is the id FindRacer matches, so id 3 finds the second racer, index 1.
        pkRacer->m_aiValues[0] = iId;
        kLeague.AddRacer(pkRacer);
    }
    EXPECT_EQ(kLeague.FindRacer(3), kLeague.GetRacer(1));
    EXPECT_EQ(kLeague.FindRacer(5), nullptr);
    // Reset keeps the target time but clears the run state and both lists, and sets the player
    // setting to 1.
    kLeague.Reset();
    EXPECT_EQ(kLeague.m_fTargetTime, 90.5f);
    EXPECT_EQ(kLeague.m_iRunMode, 0);
    EXPECT_EQ(kLeague.m_iPlayerSetting, 1);
    EXPECT_EQ(kLeague.m_byPolice, 0);
    EXPECT_EQ(kLeague.m_iCurrentRace, 0);
    EXPECT_EQ(kLeague.m_iPendingResult, 0);
    EXPECT_EQ(kLeague.GetRaceCount(), 0);
    EXPECT_EQ(kLeague.GetRacerCount(), 0);
    EXPECT_EQ(kLeague.FindRacer(7), nullptr);
    const CAppLeagueRacerData kRacer;
    // Slots 5 and 11 start at 1: the turbo amount and the standing rank, by the getter order
    // checked below.
    EXPECT_EQ(kRacer.m_aiValues[5], 1);
    EXPECT_EQ(kRacer.m_aiValues[11], 1);
}

TEST(CAppLeagueData, ResetClearsThePendingUnlocksAndTheLastFinishedRace) {
    CAppLeagueData kLeague;
    EXPECT_EQ(kLeague.m_iPendingMedia, 0);
    kLeague.m_fTargetTime = 60.0f;
    kLeague.m_iLastFinishedRace = 3;
    kLeague.m_iPendingCar = 5;
    kLeague.m_iPendingTrack = 6;
    kLeague.m_iPendingMedia = 7;
    kLeague.m_byPendingReverse = 1;
    kLeague.m_byPendingFinalBonus = 1;
    kLeague.Reset();
    EXPECT_EQ(kLeague.m_fTargetTime, 60.0f);
    EXPECT_EQ(kLeague.m_iLastFinishedRace, 0);
    EXPECT_EQ(kLeague.m_iPendingCar, 0);
    EXPECT_EQ(kLeague.m_iPendingTrack, 0);
    EXPECT_EQ(kLeague.m_iPendingMedia, 0);
    EXPECT_EQ(kLeague.m_byPendingReverse, 0);
    EXPECT_EQ(kLeague.m_byPendingFinalBonus, 0);
}

TEST(CAppLeagueRacerData, ANewRacerStandsFirstWithNoPointsAndEachNameKeepsItsOwnValue) {
    CAppLeagueRacerData kRacer;
    EXPECT_EQ(kRacer.GetStandingRank(), 1);
    EXPECT_EQ(kRacer.GetPreviousPoints(), 0);
    EXPECT_EQ(kRacer.GetPointsWon(), 0);
    EXPECT_EQ(kRacer.GetTotalPoints(), 0);
    EXPECT_EQ(kRacer.GetTurboAmount(), 1);

    kRacer.SetPlayerId(1);
    kRacer.SetCarId(2);
    kRacer.SetColor(3);
    kRacer.SetController(4);
    kRacer.SetSkill(5);
    kRacer.SetTurboAmount(6);
    kRacer.SetRole(7);
    kRacer.SetGridPosition(8);
    kRacer.SetPreviousPoints(9);
    kRacer.SetPointsWon(10);
    kRacer.SetTotalPoints(11);
    kRacer.SetStandingRank(12);
    // The setters wrote 1..12 in slot order, so a getter that read another slot would show a wrong
    // number.
    const std::vector<int32_t> kRead = {kRacer.GetPlayerId(),      kRacer.GetCarId(),     kRacer.GetColor(),
                                        kRacer.GetController(),    kRacer.GetSkill(),     kRacer.GetTurboAmount(),
                                        kRacer.GetRole(),          kRacer.GetGridPosition(), kRacer.GetPreviousPoints(),
                                        kRacer.GetPointsWon(),     kRacer.GetTotalPoints(),  kRacer.GetStandingRank()};
    EXPECT_EQ(kRead, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // Each name keeps its place among the values.
    EXPECT_EQ(std::vector<int32_t>(kRacer.m_aiValues, kRacer.m_aiValues + 12), kRead);
}

}  // namespace
