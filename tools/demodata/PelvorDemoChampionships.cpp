/*
 * Builds the LeagueRace, League and Championship tables from the Track and Cars records in the
 * other table files. ReadRecords scans those files' INI text for each record's Id and Locked keys.
 * DemoChampionshipTableFiles then filters the ids and derives the leagues, their races and the
 * championships from the constants of the header. Race, league and championship ids are numbered
 * from 1 in the order the records are built, and the id lists in one table refer to those numbers
 * in the next. So the loops must keep the order of places and championships that the Championship
 * records assume.
 */
#include "tools/demodata/PelvorDemoChampionships.h"

#include <cstdlib>
#include <sstream>
#include <utility>

#include "tools/demodata/PelvorDemoData.h"
#include "tools/demodata/PelvorDemoDatabase.h"
#include "tools/demodata/PelvorDemoMenuCars.h"
#include "tools/menudata/PelvorChampionshipTexts.h"

namespace PelvorDemoData {

namespace {


struct TableRecord {
    int m_iId = 0;
    bool m_bLocked = false;
};

// The records of the table's file: each section's Id and Locked keys.
std::vector<TableRecord> ReadRecords(const std::vector<DemoTableFile>& kTables, const std::string& kTable) {
    std::vector<TableRecord> kRecords;
    for (const DemoTableFile& kFile : kTables) {
        if (kTable != kFile.m_pcTable) continue;
        std::istringstream kIn(kFile.m_kText);
        std::string kLine;
        bool bRecord = false;
        while (std::getline(kIn, kLine)) {
            // The files use CRLF line ends, and std::getline leaves the '\r' on, so it is removed
            // here. Without that, a bracket line would be one character longer.
            if (!kLine.empty() && kLine.back() == '\r') kLine.pop_back();
            if (!kLine.empty() && kLine.front() == '[') {
                // "[Track]" heads the count; "[Track<n>]" each record.
                bRecord = kLine.size() > kTable.size() + 2;
                if (bRecord) kRecords.push_back(TableRecord{});
            } else if (bRecord && kLine.rfind("Id=", 0) == 0) {
                // std::atoi gives 0 for a value that is not a number. A record with no Id key
                // keeps the default 0 as well.
                kRecords.back().m_iId = std::atoi(kLine.c_str() + 3);
            } else if (bRecord && kLine.rfind("Locked=", 0) == 0) {
                kRecords.back().m_bLocked = std::atoi(kLine.c_str() + 7) != 0;
            }
        }
    }
    return kRecords;
}

// For example, {3, 5, 7} gives "3,5,7", and an empty list gives an empty text.
std::string IdList(const std::vector<int>& kIds) {
    std::string kText;
    for (const int iId : kIds) kText += (kText.empty() ? "" : ",") + std::to_string(iId);
    return kText;
}

}  // namespace

std::vector<DemoTableFile> DemoChampionshipTableFiles(const std::vector<DemoTableFile>& kTables) {
    // Races go to the open tracks but the traffic track; leagues offer the open player cars.
    std::vector<int> kTracks;
    for (const TableRecord& kTrack : ReadRecords(kTables, "Track"))
        if (!kTrack.m_bLocked && kTrack.m_iId != kTrafficTrackId) kTracks.push_back(kTrack.m_iId);
    std::vector<int> kCars;
    for (const TableRecord& kCar : ReadRecords(kTables, "Cars"))
        if (!kCar.m_bLocked) kCars.push_back(kCar.m_iId);
    // Falling back to id 1 keeps both lists from being empty. The modulo over kTracks below and
    // the opponent and choice lists need at least one entry.
    if (kTracks.empty()) kTracks.push_back(1);
    if (kCars.empty()) kCars.push_back(1);
    // The opponents are every open car but the first, or that one car when it is the only one. For
    // example, open cars {1, 2, 4} give opponents {2, 4}.
    const std::vector<int> kOpponents = kCars.size() > 1 ? std::vector<int>(kCars.begin() + 1, kCars.end()) : kCars;
    // The player chooses among the cars the car window can show, those with menu images and
    // models: a car without them would stand in the carousel as an empty slot.
    std::vector<int> kChoices;
    // The choices keep the order of kCars. An id appears once for each MenuCar entry that has it.
    for (const int iId : kCars)
        for (const MenuCar& kMenuCar : MenuCars())
            if (kMenuCar.m_iId == iId) kChoices.push_back(iId);
    if (kChoices.empty()) kChoices = kCars;

    const int iLeagueCount = kDemoChampionshipCount * kDemoLeaguesPerChampionship;
    std::vector<DemoColumns> kRaces;
    std::vector<DemoColumns> kLeagues;
    for (int i = 0; i < iLeagueCount; ++i) {
        // i counts the leagues across all championships, and iPlace is the league's position
        // within its championship. For example, i = 7 gives place 3, the chase league, which runs
        // kDemoChaseLaps laps.
        const int iPlace = i % kDemoLeaguesPerChampionship;
        const int iLaps = iPlace == kDemoChaseLeague ? kDemoChaseLaps : kDemoLapCount;
        std::vector<int> kRaceIds;
        for (int r = 0; r < kDemoLeagueRaceCounts[iPlace]; ++r) {
            // The race id is read before the push, and the track uses the same count. For example,
            // with open tracks {2, 4, 9}, race ids 1, 2 and 3 run on tracks 2, 4 and 9, and race 4
            // wraps back to track 2. With counts {2, 1, 2, 1} over four championships, this gives
            // 24 races.
            kRaceIds.push_back(static_cast<int>(kRaces.size()) + 1);
            kRaces.push_back({{"TrackId", std::to_string(kTracks[kRaces.size() % kTracks.size()])},
                              {"TimeOfDay", "0"},
                              {"Laps", std::to_string(iLaps)}});
        }
        const int iPlayMode = kDemoLeaguePlayModes[iPlace];
        kLeagues.push_back({{"DescriptionID", std::to_string(PelvorMenuData::DemoLeagueDescriptionTextId(i + 1))},
                            {"RaceType", std::to_string(iPlayMode)},
                            {"AvailableCarIds", IdList(kChoices)},
                            {"OpponentCarIds", IdList(kOpponents)},
                            {"RaceIds", IdList(kRaceIds)},
                            {"Target", std::to_string(kDemoLeagueTargets[iPlace])},
                            {"Police", iPlayMode == 3 ? "1" : "0"},
                            {"Traffic", "0"},
                            {"UnlockCarId", "0"},
                            {"UnlockTrackId", "0"},
                            {"UnlockThumbnailMovieId", "0"},
                            {"UnlockThumbnailPictureId", "0"}});
    }

    std::vector<DemoColumns> kChampionships;
    for (int c = 0; c < kDemoChampionshipCount; ++c) {
        // League ids are 1-based: championship c takes leagues 4c + 1 to 4c + 4, for example
        // leagues 5 to 8 for c = 1. The four League keys below match kDemoLeaguesPerChampionship
        // being 4.
        const int iFirst = c * kDemoLeaguesPerChampionship + 1;
        kChampionships.push_back({{"League1Id", std::to_string(iFirst)},
                                  {"League2Id", std::to_string(iFirst + 1)},
                                  {"League3Id", std::to_string(iFirst + 2)},
                                  {"League4Id", std::to_string(iFirst + 3)},
                                  {"UnlockCarId", c == 0 ? std::to_string(kDemoChampionshipUnlockCarId) : "0"},
                                  {"UnlockTrackId", c == 1 ? std::to_string(kDemoChampionshipUnlockTrackId) : "0"},
                                  {"UnlockThumbnailMovieId", c == 2 ? std::to_string(kDemoChampionshipUnlockMediaId) : "0"},
                                  {"UnlockThumbnailPictureId", "0"}});
    }
    // The table names and file names are given together with the text that DemoTableText builds
    // from the columns.
    return {{"LeagueRace", "LeagueRace.ini", DemoTableText("LeagueRace", kRaces)},
            {"League", "League.ini", DemoTableText("League", kLeagues)},
            {"Championship", "Championship.ini", DemoTableText("Championship", kChampionships)}};
}

}  // namespace PelvorDemoData
