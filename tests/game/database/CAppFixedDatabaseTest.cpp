/*
 * Loads the game's thirteen fixed-data tables from INI files written into a test data folder and
 * checks the result. The checks cover table order and file names, and that each single key and
 * each key-list entry binds to the record with that Id. They also cover the defaults read for
 * missing files and keys without any file being written, and the one shared default record given
 * to tables that claim records but hold none. The fixture writes the files before the base SetUp,
 * and its At helper casts the record at an index to a given record type. Further tests cover a
 * preset whose bindings file is absent and the matching of tracks to scene names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskFileSystem.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/database/CAppFixedDatabase.h"
#include "tests/Libraries/vesksupport2/IniDiskTest.h"
#include "tests/support/TempDir.h"

namespace {

// The thirteen table files, small but with every key kind bound.
const std::map<std::string, std::string>& TableFiles() {
    // Each text holds a count entry and numbered record sections, and records refer to each other
    // by Id. Race0's TrackId=2, for example, names the harbour track, the second Track record. The
    // league and championship files also include the values Empty and 0.
    static const std::map<std::string, std::string> kFiles = {
        {"Race.ini", "[Race]\nRaceCount=1\n[Race0]\nId=1\nTrackId=2\nPlayMode=1\nLapCount=3\nRaceCarCount=4\nBestLapTime=500\n"},
        {"Track.ini",
         "[Track]\nTrackCount=2\n"
         "[Track0]\nId=1\nTextIdName=100\nVRFFolder=town\nVRFName=Town.opt\nIniFilename=Town.ini\nLocked=0\n"
         "[Track1]\nId=2\nTextIdName=101\nVRFFolder=harbour\nVRFName=Track01.opt.vrf\nIniFilename=Track01.ini\nLocked=1\n"},
        {"Cars.ini", "[Cars]\nCarsCount=2\n[Cars0]\nId=1\nVehicleName=Coupe\n[Cars1]\nId=2\nVehicleName=Van\nLocked=1\n"},
        {"Preset.ini", "[Preset]\nPresetCount=1\n[Preset0]\nId=1\nPresetName=Keys\nPresetIniFileName=Keys.ini\n"},
        {"Controller.ini", "[Controller]\nControllerCount=1\n[Controller0]\nId=1\nDeviceId=1\nDeviceIndex=0\n"},
        {"TrackBestLapTime.ini", "[TrackBestLapTime]\nTrackBestLapTimeCount=1\n[TrackBestLapTime0]\nId=1\nTrackId=1\nBestLapTime=6123\nName=Ann\n"},
        {"LeagueRace.ini", "[LeagueRace]\nLeagueRaceCount=2\n[LeagueRace0]\nId=1\nTrackId=2\nLaps=2\n[LeagueRace1]\nId=2\nTrackId=1\nLaps=4\n"},
        {"League.ini",
         "[League]\nLeagueCount=2\n"
         "[League0]\nId=1\nAvailableCarIds=1,2\nOpponentCarIds=2\nRaceIds=2,1\nUnlockCarId=2\n"
         "[League1]\nId=2\nAvailableCarIds=2\nOpponentCarIds=Empty\nRaceIds=1\n"},
        {"Championship.ini",
         "[Championship]\nChampionshipCount=1\n[Championship0]\nId=1\nLeague1Id=1\nLeague2Id=2\nLeague3Id=0\nLeague4Id=2\n"},
        {"Picture.ini", "[Picture]\nPictureCount=2\n[Picture0]\nId=1\nInformationList=4,5\n[Picture1]\nId=2\nVRFName=p2.vrf\n"},
        {"ThumbnailPicture.ini",
         "[ThumbnailPicture]\nThumbnailPictureCount=2\n[ThumbnailPicture0]\nId=1\nPictureListIds=2,1\n"
         "[ThumbnailPicture1]\nId=2\nPictureListIds=1\n"},
        {"ThumbnailMovie.ini", "[ThumbnailMovie]\nThumbnailMovieCount=1\n[ThumbnailMovie0]\nId=1\nMovieName=intro.avi\n"},
        {"Media.ini", "[Media]\nMediaCount=1\n[Media0]\nId=1\nMovieIds=1\nCastIds=1\nSeriesIds=2\nExtraIds=2,1\n"},
    };
    return kFiles;
}

// The order in which the database is expected to load and index its tables. Indices used in the
// tests, such as 1 for Track and 12 for Media, refer to this order.
const char* const kTableOrder[] = {"Race",       "Track",  "Cars",         "Preset",  "Controller",
                                   "TrackBestLapTime", "LeagueRace", "League", "Championship", "Picture",
                                   "ThumbnailPicture", "ThumbnailMovie", "Media"};

// A game data folder of the test's own holding the table files under data/Common, with a fresh
// INI cache and file system before and after.
class CAppFixedDatabaseTest : public IniDiskTest {
protected:
    void SetUp() override {
        std::filesystem::create_directories(m_kCommon);
        // The assertion stops SetUp as soon as a file cannot be written.
        for (const auto& [kName, kText] : TableFiles()) ASSERT_TRUE(WriteWholeFile(m_kCommon + "/" + kName, kText));
        IniDiskTest::SetUp();
    }
    template <class TRecord>
    static TRecord* At(const CFixedTable* pkTable, int i) {
        // There is no type check, so the caller must name the record type the table actually
        // holds.
        return static_cast<TRecord*>(pkTable->GetRecords()[i].Get());
    }

    const std::string m_kCommon = game + "/data/Common";
};

}  // namespace

TEST_F(CAppFixedDatabaseTest, LoadsTheThirteenTablesInOrderAndBindsEveryKey) {
    CAppFixedDatabase kDatabase;
    kDatabase.Load();

    ASSERT_EQ(kDatabase.GetTableCount(), 13);
    CVeskIniFileSystem* pkCache = CVeskIniFileSystem::GetDefault();
    // The INI cache must hold exactly one loaded file per table, in the same order, so
    // GetLoaded(i) is the file of table i.
    ASSERT_EQ(pkCache->GetLoadedCount(), 13);
    for (int i = 0; i < 13; ++i) {
        const CFixedTable* pkTable = kDatabase.GetTable(i);
        EXPECT_STREQ(pkTable->GetName().GetText(), kTableOrder[i]);
        EXPECT_EQ(pkTable->GetFileName(), VeskString(kTableOrder[i]) + ".ini");
        EXPECT_STREQ(pkCache->GetLoaded(i)->GetPath().GetText(), ("data/Common/" + std::string(kTableOrder[i]) + ".ini").c_str());
        EXPECT_GT(pkTable->GetRecordCount(), 0) << kTableOrder[i];
    }
    EXPECT_EQ(kDatabase.GetTrackTable(), kDatabase.GetTable(1));
    EXPECT_EQ(kDatabase.GetMediaTable(), kDatabase.GetTable(12));

    // Every key of every record reaches the record with its Id in its target table.
    int iKeys = 0;
    for (int t = 0; t < kDatabase.GetTableCount(); ++t) {
        const CFixedTable* pkTable = kDatabase.GetTable(t);
        for (int r = 0; r < pkTable->GetRecordCount(); ++r) {
            const CFixedRecord* pkRecord = pkTable->GetRecords()[r].Get();
            for (int p = 0; p < pkRecord->GetPropertyCount(); ++p) {
                CFixedProperty* pkProperty = pkRecord->GetProperty(p);
                // Keys are told apart by type name. A single key is checked against the record
                // GetRecord finds for its target table and value; a key list has each entry's
                // record Id checked against the listed Id.
                if (pkProperty->GetTypeName() == "CFixedPropFK") {
                    const CFixedPropFK* pkKey = static_cast<CFixedPropFK*>(pkProperty);
                    CVeskRCPtr<CFixedRecord> spExpected;
                    kDatabase.GetRecord(spExpected, pkKey->GetTargetTable(), pkKey->GetValue());
                    ASSERT_NE(pkKey->GetRecord(), nullptr) << pkTable->GetName().GetText() << " " << pkProperty->GetName().GetText();
                    EXPECT_EQ(pkKey->GetRecord(), spExpected.Get());
                    ++iKeys;
                } else if (pkProperty->GetTypeName() == "CFixedPropFKList") {
                    const CFixedPropFKList* pkKeys = static_cast<CFixedPropFKList*>(pkProperty);
                    for (int i = 0; i < pkKeys->GetCount(); ++i) {
                        ASSERT_NE(pkKeys->GetRecordAt(i), nullptr);
                        EXPECT_EQ(static_cast<CFixedRecord*>(pkKeys->GetRecordAt(i))->GetId(), pkKeys->GetAt(i));
                        ++iKeys;
                    }
                }
            }
        }
    }
    // 23 counts every bound single key plus every key-list entry across all records of these
    // files. Any unbound key would have stopped the loop at its assertion instead.
    EXPECT_EQ(iKeys, 23);

    const CRace* pkRace = At<CRace>(kDatabase.GetRaceTable(), 0);
    const CTrack* pkHarbour = At<CTrack>(kDatabase.GetTrackTable(), 1);
    // Race0's TrackId=2 binds the second track record, at index 1, which is the harbour.
    EXPECT_EQ(pkRace->GetTrackId()->GetRecord(), pkHarbour);
    EXPECT_EQ(pkRace->GetLapCount()->GetValue(), 3);
    EXPECT_STREQ(pkHarbour->GetVRFFolder()->GetValue().GetText(), "harbour");
    EXPECT_EQ(pkHarbour->GetLocked()->GetValue(), 1);

    // "League3Id" 0: no league has that Id, so the first league stands in.
    const CChampionship* pkChampionship = At<CChampionship>(kDatabase.GetChampionshipTable(), 0);
    const CFixedTable* pkLeagues = kDatabase.GetLeagueTable();
    // League1Id=1 and League4Id=2 bind the records at indices 0 and 1.
    EXPECT_EQ(pkChampionship->GetLeague1Id()->GetRecord(), At<CLeague>(pkLeagues, 0));
    EXPECT_EQ(pkChampionship->GetLeague2Id()->GetRecord(), At<CLeague>(pkLeagues, 1));
    EXPECT_EQ(pkChampionship->GetLeague3Id()->GetRecord(), At<CLeague>(pkLeagues, 0));
    EXPECT_EQ(pkChampionship->GetLeague4Id()->GetRecord(), At<CLeague>(pkLeagues, 1));

    const CLeague* pkLeague = At<CLeague>(pkLeagues, 0);
    const CFixedTable* pkLeagueRaces = kDatabase.GetLeagueRaceTable();
    ASSERT_EQ(pkLeague->GetRaceIds()->GetCount(), 2);
    // RaceIds=2,1 keeps its listed order: the first entry is the LeagueRace with Id 2, at index 1,
    // and the second is the one at index 0.
    EXPECT_EQ(pkLeague->GetRaceIds()->GetRecordAt(0), At<CLeagueRace>(pkLeagueRaces, 1));
    EXPECT_EQ(pkLeague->GetRaceIds()->GetRecordAt(1), At<CLeagueRace>(pkLeagueRaces, 0));
    EXPECT_EQ(pkLeague->GetAvailableCarIds()->GetRecordAt(1), At<CCars>(kDatabase.GetCarsTable(), 1));
    EXPECT_EQ(pkLeague->GetOpponentCarIds()->GetRecordAt(0), At<CCars>(kDatabase.GetCarsTable(), 1));
    // League1's OpponentCarIds=Empty yields a list with no entries.
    EXPECT_EQ(At<CLeague>(pkLeagues, 1)->GetOpponentCarIds()->GetCount(), 0);
    EXPECT_EQ(pkLeague->GetUnlockCarId()->GetValue(), 2);

    const CMedia* pkMedia = At<CMedia>(kDatabase.GetMediaTable(), 0);
    const CFixedTable* pkThumbs = kDatabase.GetThumbnailPictureTable();
    EXPECT_EQ(pkMedia->GetMovieIds()->GetRecordAt(0), At<CThumbnailMovie>(kDatabase.GetThumbnailMovieTable(), 0));
    EXPECT_EQ(pkMedia->GetCastIds()->GetRecordAt(0), At<CThumbnailPicture>(pkThumbs, 0));
    EXPECT_EQ(pkMedia->GetSeriesIds()->GetRecordAt(0), At<CThumbnailPicture>(pkThumbs, 1));
    ASSERT_EQ(pkMedia->GetExtraIds()->GetCount(), 2);
    EXPECT_EQ(pkMedia->GetExtraIds()->GetRecordAt(0), At<CThumbnailPicture>(pkThumbs, 1));
    EXPECT_EQ(pkMedia->GetExtraIds()->GetRecordAt(1), At<CThumbnailPicture>(pkThumbs, 0));
    EXPECT_EQ(At<CThumbnailPicture>(pkThumbs, 0)->GetPictureListIds()->GetRecordAt(0),
              At<CPicture>(kDatabase.GetPictureTable(), 1));
    // InformationList holds plain values rather than records; its second entry is 5.
    EXPECT_EQ(At<CPicture>(kDatabase.GetPictureTable(), 0)->GetInformationList()->GetAt(1), 5);

    const CTrackBestLapTime* pkBest = At<CTrackBestLapTime>(kDatabase.GetTrackBestLapTimeTable(), 0);
    EXPECT_EQ(pkBest->GetTrackId()->GetRecord(), At<CTrack>(kDatabase.GetTrackTable(), 0));
    EXPECT_STREQ(pkBest->GetName()->GetValue().GetText(), "Ann");
}

TEST_F(CAppFixedDatabaseTest, AMissingFileGivesAnEmptyTableAndNothingIsWritten) {
    std::filesystem::remove(m_kCommon + "/Controller.ini");
    CAppFixedDatabase kDatabase;
    kDatabase.Load();

    EXPECT_EQ(kDatabase.GetControllerTable()->GetRecordCount(), 0);
    EXPECT_EQ(kDatabase.GetCarsTable()->GetRecordCount(), 2);
    // The keys the files lacked read as their defaults; the cached files keep only what they hold
    // (the game reads them once and never saves them) ...
    const CCars* pkCoupeRecord = At<CCars>(kDatabase.GetCarsTable(), 0);
    EXPECT_EQ(pkCoupeRecord->GetTextIdName()->GetValue(), 0);
    EXPECT_EQ(pkCoupeRecord->GetLocked()->GetValue(), 0);
    EXPECT_STREQ(pkCoupeRecord->GetVehicleName()->GetValue().GetText(), "Coupe");
    CVeskIniFile* pkCars = CVeskIniFileSystem::GetDefault()->GetFile("data/Common/Cars.ini");
    const CVeskIniSection* pkCoupe = pkCars->FindSection("Cars0");
    ASSERT_NE(pkCoupe, nullptr);
    EXPECT_EQ(pkCoupe->FindEntry("TextIdName"), nullptr);
    EXPECT_EQ(pkCoupe->FindEntry("Locked"), nullptr);
    EXPECT_STREQ(pkCoupe->GetString("VehicleName", "").GetText(), "Coupe");
    CVeskIniFile* pkControllers = CVeskIniFileSystem::GetDefault()->GetFile("data/Common/Controller.ini");
    EXPECT_EQ(pkControllers->GetSectionCount(), 0);
    CVeskIniFile* pkPictures = CVeskIniFileSystem::GetDefault()->GetFile("data/Common/Picture.ini");
    EXPECT_EQ(pkPictures->FindSection("Picture1")->FindEntry("InformationList"), nullptr);
    EXPECT_EQ(At<CPicture>(kDatabase.GetPictureTable(), 1)->GetInformationList()->GetCount(), 0);
    EXPECT_EQ(pkPictures->FindSection("Picture0")->FindEntry("VRFName"), nullptr);
    EXPECT_STREQ(At<CPicture>(kDatabase.GetPictureTable(), 0)->GetVRFName()->GetValue().GetText(), "<no value>");

    // ... but no file on disk changed or appeared.
    for (const auto& [kName, kText] : TableFiles()) {
        if (kName == "Controller.ini") continue;
        // Each remaining file must equal, byte for byte, the text written in SetUp.
        EXPECT_EQ(ReadWholeFile(m_kCommon + "/" + kName), kText) << kName;
    }
    EXPECT_FALSE(std::filesystem::exists(m_kCommon + "/Controller.ini"));
    // Nothing is created under the user folder's data either.
    EXPECT_FALSE(std::filesystem::exists(user + "/data"));
}

TEST_F(CAppFixedDatabaseTest, APresetWithoutABindingsFileIsAKeyboardWithoutKeys) {
    CAppFixedDatabase kDatabase;
    kDatabase.Load();
    CPreset* pkPreset = At<CPreset>(kDatabase.GetPresetTable(), 0);
    // The preset names Keys.ini, but no such file was written, so every binding value checked
    // below comes from defaults.
    pkPreset->LoadBindings();
    EXPECT_STREQ(pkPreset->GetPresetIniFileName()->GetValue().GetText(), "Keys.ini");
    EXPECT_EQ(pkPreset->GetDeviceKind(), CPreset::DEVICE_KEYBOARD);
    EXPECT_EQ(pkPreset->GetAnalogSteering(), 0);
    EXPECT_EQ(pkPreset->GetAnalogThrottle(), 0);
    EXPECT_EQ(pkPreset->GetIsAnalogBrake(), 0);
    EXPECT_EQ(pkPreset->GetPressureSensitiveFactor(), 1.0f);
    EXPECT_EQ(pkPreset->GetAnalogSensitivity(), 0.5f);
    EXPECT_EQ(pkPreset->GetInputBindings().GetCount(), 10);
    for (int i = 0; i < pkPreset->GetInputBindings().GetCount(); ++i)
        EXPECT_EQ(pkPreset->GetInputBindings()[i]->m_kKeys.GetCount(), 0);
    EXPECT_EQ(pkPreset->GetOutputBindings().GetCount(), 0);
}

// Thirteen files that each claim the most records and hold none: every record is made with its
// defaults, every key binds its target table's first record, the cached files gain no record
// section, and each table writes one line.
TEST_F(CAppFixedDatabaseTest, TablesThatClaimTheMostRecordsAndHoldNoneAreDefaultsAndOneLineEach) {
    // Each file keeps only its table section, with a count of 65535 and no record sections.
    for (const char* pcTable : kTableOrder) {
        ASSERT_TRUE(WriteWholeFile(m_kCommon + "/" + pcTable + ".ini",
                                   std::string("[") + pcTable + "]\n" + pcTable + "Count=65535\n"));
    }
    TempDir kLogDir(true);
    // The log is reset before loading, so Error.log holds only this load's lines, and reset again
    // at the end, so the next test starts clean.
    VeskLogResetForTests();
    CAppFixedDatabase kDatabase;
    kDatabase.Load();

    int iKeys = 0;
    for (int t = 0; t < kDatabase.GetTableCount(); ++t) {
        const CFixedTable* pkTable = kDatabase.GetTable(t);
        SCOPED_TRACE(pkTable->GetName().GetText());
        ASSERT_EQ(pkTable->GetRecordCount(), CFixedTable::kMaxRecords);
        const CFixedRecord* pkDefault = pkTable->GetDefaultRecord();
        ASSERT_NE(pkDefault, nullptr);
        int iShared = 0;
        // Counts the slots that hold the very same default record object. All of them do, so the
        // table is one record shared kMaxRecords times.
        for (int r = 0; r < pkTable->GetRecordCount(); ++r) iShared += pkTable->GetRecords()[r] == pkDefault ? 1 : 0;
        EXPECT_EQ(iShared, CFixedTable::kMaxRecords);
        EXPECT_EQ(pkDefault->GetId(), 0);
        CVeskRCPtr<CFixedRecord> spRecord;
        pkTable->GetRecordById(spRecord, 1);
        // A lookup by Id 1 also returns the default record, even though its own Id is 0.
        EXPECT_EQ(spRecord, pkDefault);
        for (int p = 0; p < pkDefault->GetPropertyCount(); ++p) {
            CFixedProperty* pkProperty = pkDefault->GetProperty(p);
            if (pkProperty->GetTypeName() == "CFixedPropFK") {
                const CFixedPropFK* pkKey = static_cast<CFixedPropFK*>(pkProperty);
                CVeskRCPtr<CFixedTable> spTarget;
                kDatabase.FindTable(spTarget, pkKey->GetTargetTable());
                ASSERT_TRUE(spTarget.IsValid());
                EXPECT_EQ(pkKey->GetValue(), 0);
                // No target table holds records of its own, so a key of value 0 binds the target's
                // first slot, which is that table's shared default.
                EXPECT_EQ(pkKey->GetRecord(), spTarget->GetRecords()[0].Get());
                ++iKeys;
            } else if (pkProperty->GetTypeName() == "CFixedPropFKList") {
                EXPECT_EQ(static_cast<CFixedPropFKList*>(pkProperty)->GetCount(), 0);
            }
        }
        const CVeskIniFile* pkFile = CVeskIniFileSystem::GetDefault()->GetLoaded(t);
        EXPECT_EQ(pkFile->GetSectionCount(), 1);
        // The cached file keeps its one section with only the count entry; no record sections are
        // added.
        EXPECT_EQ(pkFile->GetSection(0)->GetEntryCount(), 1);
    }
    // Race, TrackBestLapTime, LeagueRace: TrackId; Championship: four leagues.
    EXPECT_EQ(iKeys, 7);
    const std::string kLog = ReadWholeFile("Error.log");
    // Thirteen newlines mean one line for each table, and the League line is then matched in full.
    EXPECT_EQ(std::count(kLog.begin(), kLog.end(), '\n'), 13);
    EXPECT_NE(kLog.find("Fixed database: 'data/Common/League.ini', table League: 65535 of its 65535 records are not in "
                        "the file; each has every value at its default\n"),
              std::string::npos)
        << kLog;
    VeskLogResetForTests();
}

TEST(CTrack, MatchesTheSceneNameBeforeOpt) {
    const struct {
        const char* pcVRFName;
        const char* pcName;
        bool bMatches;
    } akCases[] = {
        {"Track01.opt.vrf", "TRACK01", true},   {"Track01.opt.vrf", "Track01.opt", false},
        {"Track01.opt.vrf", "Track0", false},   {"Town.OPT", "town", true},
        {"Town.Opt.opt", "Town", true},         {"Plain.vrf", "plain.VRF", true},
        {"Plain.vrf", "Plain", false},          {"<no value>", "<NO VALUE>", true},
        {".opt", "", true},                     {"Town.opt", nullptr, false},
    };
    // Traced: the VRF name is cut before its first ".opt", in any case, and then compared
    // case-insensitively. "Town.Opt.opt" gives "Town", and "Track01.opt.vrf" gives "Track01", so
    // both "Track01.opt" and the prefix "Track0" fail. A name with no ".opt", such as "Plain.vrf",
    // is compared whole. ".opt" gives the empty name, and a null name never matches.
    for (const auto& kCase : akCases) {
        const CVeskRCPtr<CTrack> spTrack = new CTrack;
        spTrack->GetVRFName()->SetValue(kCase.pcVRFName);
        EXPECT_EQ(spTrack->MatchesSceneName(kCase.pcName), kCase.bMatches)
            << kCase.pcVRFName << " / " << (kCase.pcName ? kCase.pcName : "null");
    }
}

// The lookup through which the data-path resolver finds the folder of a track's files.
TEST_F(CAppFixedDatabaseTest, FindsTheTrackOfASceneName) {
    CAppFixedDatabase kDatabase;
    CVeskRCPtr<CTrack> spTrack;
    // Before Load the track table is empty, so the lookup gives null.
    kDatabase.FindTrackBySceneName(spTrack, "Town.ini");
    EXPECT_EQ(spTrack, nullptr);

    kDatabase.Load();
    const CTrack* pkTown = At<CTrack>(kDatabase.GetTrackTable(), 0);
    // Extension and case are both ignored here: all four names give the Town track, whose VRF name
    // Town.opt cuts to "Town".
    for (const char* pcName : {"Town.ini", "Town.opt", "TOWN.INI", "town"}) {
        kDatabase.FindTrackBySceneName(spTrack, pcName);
        EXPECT_EQ(spTrack, pkTown) << pcName;
    }
    EXPECT_STREQ(pkTown->GetVRFFolder()->GetValue().GetText(), "town");
    kDatabase.FindTrackBySceneName(spTrack, "Track01.ini");
    EXPECT_EQ(spTrack, At<CTrack>(kDatabase.GetTrackTable(), 1));
    // "Town.vrf" keeps its ".vrf", so it never equals "Town", and the empty name finds no track
    // either.
    for (const char* pcName : {"Nowhere.ini", "Town.vrf", ""}) {
        kDatabase.FindTrackBySceneName(spTrack, pcName);
        EXPECT_EQ(spTrack, nullptr) << pcName;
    }
    // Order matters: a trailing ".ini" goes and the ".opt" before it stays, whereas ".ini"
    // followed by ".opt" leaves only "A".
    EXPECT_STREQ(CAppFixedDatabase::GetSceneBaseName("A.opt.ini").GetText(), "A.opt");
    EXPECT_STREQ(CAppFixedDatabase::GetSceneBaseName("A.ini.opt").GetText(), "A");
}
