#pragma once
// The demo data set's fixed database: the table files of folder "data/Common", each with its count
// key and one section per record holding every column, so that loading adds no key.
//   Race       one race of two laps and two cars on the demo track
//   Track      the demo track: folder "demo", scene "demotrack.opt.vrf", settings "demotrack.ini";
//              then the traffic track, then the quick race's tracks 3 to 38 (PelvorDemoTracks.h)
//   Cars       the two demo cars, then the chase's police car of Id 20 (PelvorDemoData.h), then the
//              menu cars of Ids 3 to 7 (PelvorDemoMenuCars.h)
//   Preset     the keyboard preset (written by PelvorDemoData::WritePresets)
//   TrackBestLapTime  the demo track's best lap, then the quick race's highscores (PelvorDemoTracks.h)
//   LeagueRace, League, Championship   the championships (PelvorDemoChampionships.h)
//   Controller   one record, every key bound to a record that exists
//   Picture, ThumbnailPicture, ThumbnailMovie, Media   the media gallery's (PelvorDemoMedia.h)
// The names are texts of the language tables (tools/menudata/PelvorRaceTexts.h).
#include <string>
#include <utility>
#include <vector>

namespace PelvorDemoData {

// One record's columns, key and value, in the order written.
using DemoColumns = std::vector<std::pair<const char*, std::string>>;
// A table file: the count, then the records' sections "<table><i>", each starting with its Id: the
// one the list gives, else its place from 1.
std::string DemoTableText(const char* pcTable, const std::vector<DemoColumns>& kRecords, const std::vector<int>& kIds = {});

inline constexpr const char* kTrackVrfFolder = "demo";
inline constexpr const char* kTrackVrfName = "demotrack.opt.vrf";
inline constexpr const char* kTrackIniName = "demotrack.ini";
// The demo track's record in the track table.
inline constexpr int kDemoTrackId = 1;
// The traffic track (PelvorDemoTrafficTrack.h), the track table's second record: no race of the
// table uses it; a run that wants it points a race's "TrackId" there.
inline constexpr const char* kTrafficTrackVrfFolder = "traffic";
inline constexpr const char* kTrafficTrackVrfName = "traffictrack.opt.vrf";
inline constexpr const char* kTrafficTrackIniName = "traffictrack.ini";
inline constexpr int kTrafficTrackId = 2;
inline constexpr int kDemoLapCount = 2;
inline constexpr int kDemoRacerCount = 2;
// The default best lap of the demo track, hundredths of a second.
inline constexpr int kDemoBestLapTime = 2000;

struct DemoTableFile {
    const char* m_pcTable;  // the table's name and INI section
    const char* m_pcFile;   // below data/Common/
    std::string m_kText;
};

// Every table file but the Preset table's, in the database's order of loading.
std::vector<DemoTableFile> DemoTableFiles();

bool WriteDatabaseTables(const std::string& kRoot);

}  // namespace PelvorDemoData
