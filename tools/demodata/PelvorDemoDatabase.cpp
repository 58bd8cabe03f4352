/*
 * Builds the text of each table file of the demo database and writes it below data/Common.
 * DemoTableFiles gathers the records: those written here (the race, the controller, the two demo
 * cars and the police car) and the lists that the track, menu car, media and championship builders
 * return. DemoTableText turns each table's records into text. The championship files are built
 * from the tables made before them and are spliced in right after TrackBestLapTime.
 * WriteDatabaseTables then writes every file in that order.
 */
#include "tools/demodata/PelvorDemoDatabase.h"

#include <initializer_list>
#include <utility>

#include "tools/demodata/PelvorDemoChampionships.h"
#include "tools/demodata/PelvorDemoData.h"
#include "tools/demodata/PelvorDemoMenuCars.h"
#include "tools/demodata/PelvorDemoTracks.h"
#include "tools/demodata/PelvorDemoMedia.h"
#include "tools/menudata/PelvorRaceTexts.h"

namespace PelvorDemoData {

// A table file: the count, then the records' sections "<table><i>", each starting with its Id:
// the one the list gives, else its place from 1.
std::string DemoTableText(const char* pcTable, const std::vector<DemoColumns>& kRecords, const std::vector<int>& kIds) {
    std::string kText = std::string("[") + pcTable + "]\r\n" + pcTable + "Count=" + std::to_string(kRecords.size()) + "\r\n";
    for (size_t i = 0; i < kRecords.size(); ++i) {
        // A given Id wins, else the place counted from 1: with three records and kIds {5}, the Ids
        // come out 5, 2 and 3.
        const int iId = i < kIds.size() ? kIds[i] : static_cast<int>(i) + 1;
        // Section names count from 0 while the default Ids count from 1, so section "Cars0" holds
        // Id 1.
        kText += "\r\n[" + std::string(pcTable) + std::to_string(i) + "]\r\nId=" + std::to_string(iId) + "\r\n";
        for (const auto& [pcKey, kValue] : kRecords[i]) kText += std::string(pcKey) + "=" + kValue + "\r\n";
    }
    return kText;
}

namespace {


std::string Number(int iValue) { return std::to_string(iValue); }

// The demo track, the traffic track, then the quick race's tracks (PelvorDemoTracks.h).
std::vector<DemoColumns> TrackRecords() {
    using PelvorMenuData::kDemoTrackTextId;
    // The demo track comes first so that its place gives it Id 1, which the Race record's and the
    // best lap's TrackId "1" point at. Both records share one name text and differ in folder,
    // scene and settings.
    std::vector<DemoColumns> kTracks = {{{"TextIdName", Number(kDemoTrackTextId)}, {"VRFFolder", kTrackVrfFolder},
                                     {"VRFName", kTrackVrfName}, {"IniFilename", kTrackIniName}, {"Locked", "0"}},
                                    {{"TextIdName", Number(kDemoTrackTextId)}, {"VRFFolder", kTrafficTrackVrfFolder},
                                     {"VRFName", kTrafficTrackVrfName}, {"IniFilename", kTrafficTrackIniName}, {"Locked", "0"}}};
    for (DemoColumns& kRecord : AddedTrackRecords()) kTracks.push_back(std::move(kRecord));
    return kTracks;
}

// The demo track's best lap, then the quick race's default highscores.
std::vector<DemoColumns> BestLapRecords() {
    // TrackId "1" is the demo track, the first record of TrackRecords.
    std::vector<DemoColumns> kLaps = {{{"TrackId", "1"}, {"BestLapTime", Number(kDemoBestLapTime)}, {"Name", "DEMO"}}};
    for (DemoColumns& kRecord : QuickRaceBestLapRecords()) kLaps.push_back(std::move(kRecord));
    return kLaps;
}

}  // namespace

std::vector<DemoTableFile> DemoTableFiles() {
    using namespace PelvorMenuData;
    std::vector<DemoColumns> kCars;
    std::vector<int> kCarIds;
    for (int i = 0; i < kDemoCarCount; ++i) {
        kCars.push_back({{"TextIdName", Number(kDemoCarTextIds[i])}, {"VehicleName", kDemoCars[i].m_pcName}, {"Locked", "0"}});
        // The demo cars take Ids 1 and 2 by place. The police car's Id 20 is pushed explicitly,
        // since its place would not give it.
        kCarIds.push_back(i + 1);
    }
    // No player's choice: locked in a new game.
    kCars.push_back({{"TextIdName", Number(kDemoPoliceCarTextId)}, {"VehicleName", kDemoPoliceCar.m_pcName}, {"Locked", "1"}});
    kCarIds.push_back(kDemoPoliceCarId);
    for (const MenuCar& kCar : MenuCars()) {
        // Menu cars with an Id below kFirstMenuCarRecordId are left out. Only those from that Id
        // up follow the police car in the table.
        if (kCar.m_iId < kFirstMenuCarRecordId) continue;
        kCars.push_back({{"TextIdName", Number(kCar.m_iTextId)}, {"VehicleName", kCar.m_pcName}, {"Locked", kCar.m_bLocked ? "1" : "0"}});
        kCarIds.push_back(kCar.m_iId);
    }
    std::vector<DemoTableFile> kFiles = {
        {"Race", "Race.ini",
         DemoTableText("Race", {{{"TrackId", "1"}, {"PlayMode", "0"}, {"LapCount", Number(kDemoLapCount)},
                             {"RaceCarCount", Number(kDemoRacerCount)}, {"BestLapTime", Number(kDemoBestLapTime)}}})},
        {"Track", "Track.ini", DemoTableText("Track", TrackRecords())},
        {"Cars", "Cars.ini", DemoTableText("Cars", kCars, kCarIds)},
        {"Controller", "Controller.ini", DemoTableText("Controller", {{{"DeviceId", "1"}, {"DeviceIndex", "0"}}})},
        {"TrackBestLapTime", "TrackBestLapTime.ini", DemoTableText("TrackBestLapTime", BestLapRecords())},
        {"Picture", "Picture.ini", DemoTableText("Picture", DemoPictureRecords())},
        {"ThumbnailPicture", "ThumbnailPicture.ini", DemoTableText("ThumbnailPicture", DemoThumbnailPictureRecords())},
        {"ThumbnailMovie", "ThumbnailMovie.ini", DemoTableText("ThumbnailMovie", DemoThumbnailMovieRecords())},
        {"Media", "Media.ini", DemoTableText("Media", DemoMediaRecords())},
    };
    // The championships stand over the tables before them, right after the best laps.
    std::vector<DemoTableFile> kChampionships = DemoChampionshipTableFiles(kFiles);
    // kChampionships was built from kFiles before the insert, so it sees only the tables listed
    // above.
    auto itAfter = kFiles.begin();
    while (itAfter != kFiles.end() && std::string(itAfter->m_pcTable) != "TrackBestLapTime") ++itAfter;
    // When no TrackBestLapTime table is found, itAfter stays at end and the championships are
    // appended last.
    if (itAfter != kFiles.end()) ++itAfter;
    kFiles.insert(itAfter, kChampionships.begin(), kChampionships.end());
    return kFiles;
}

bool WriteDatabaseTables(const std::string& kRoot) {
    bool bAll = true;
    for (const DemoTableFile& kTable : DemoTableFiles()) {
        // WriteFile comes before && bAll, so every file is still attempted after an earlier
        // failure. The other order would short-circuit and skip the rest.
        bAll = WriteFile(kRoot, std::string("data/Common/") + kTable.m_pcFile, kTable.m_kText) && bAll;
    }
    return bAll;
}

}  // namespace PelvorDemoData
