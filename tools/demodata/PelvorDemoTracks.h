#pragma once
// The quick race's tracks in the demo data set: the Track table grown to the 38 records that the
// menus and the highscores name, the track window's list and pictures, and the default highscores.
//   Track records 1 and 2   the demo track and the traffic track (PelvorDemoDatabase.h)
//   Track records 3 to 20   the demo track's files under the name text of their Id (2800 + 2 x Id,
//                           track 18's 2847); track 16 is locked in a new game
//   Track records 21 to 38  the reverse directions of tracks 1 to 18: the demo track's files under
//                           the name text of their forward track
//   "data/menu/ImgTrack%02d.vrf"  the pictures of the track window's tracks: the demo track's ring
//                           seen from above (drawn from its centre line, the start line across
//                           it) and for 14, 15, 16 and 18 the Id in white digits, each on a colour
//                           of the track's own
//   Pelvor.ini [order] "tracks"   the tracks the track window offers
//   TrackBestLapTime        the demo track's best lap, then five entries for track 14, two for 15
//                           and one for 34 (14 reversed)
#include <string>
#include <utility>
#include <vector>

#include "tools/demodata/PelvorDemoDatabase.h"

namespace PelvorDemoData {

inline constexpr int kTrackRecordCount = 38;
inline constexpr int kReverseTrackIdOffset = 20;
inline constexpr int kLockedTrackId = 16;
inline constexpr int kMenuTrackIds[] = {1, 14, 15, 16, 18};
inline constexpr int kPictureTrackIds[] = {kDemoTrackId, 14, 15, 16, 18};
inline constexpr int kTrackPictureWidth = 64;
inline constexpr int kTrackPictureHeight = 32;
// The demo track's picture: the road and the start line, 0xRRGGBB.
inline constexpr unsigned int kTrackPictureRoadColor = 0xE8E8E8u;
inline constexpr unsigned int kTrackPictureStartColor = 0xF0C020u;

// One default highscore: the track key, the time in hundredths of a second, the name.
struct DemoBestLap {
    int m_iTrackKey;
    int m_iTime;
    const char* m_pcName;
};
inline constexpr DemoBestLap kDemoQuickRaceBestLaps[] = {
    {14, 6125, "ARIA"}, {14, 6340, "BRUNO"}, {14, 6512, "CLEO"}, {14, 6795, "DAX"},  {14, 7020, "EDDA"},
    {15, 8450, "FINN"}, {15, 8715, "GALA"},  {34, 6630, "HUGO"},
};

// The name text of a track: 2800 + 2 x Id, track 18's 2847, the traffic track the demo track's; a
// reverse Id takes its forward track's.
int TrackNameTextId(int iTrackId);
// Track records 3 to 38.
std::vector<DemoColumns> AddedTrackRecords();
// The TrackBestLapTime records after the demo track's.
std::vector<DemoColumns> QuickRaceBestLapRecords();
// The [order] line of the track window's list.
std::string TrackOrderLine();
// "data/menu/ImgTrack<Id>.vrf".
std::string TrackPicturePath(int iTrackId);
// The picture's background, 0xRRGGBB.
unsigned int TrackPictureColor(int iTrackId);
bool WriteTrackPictures(const std::string& kRoot);

}  // namespace PelvorDemoData
