#pragma once
// The demo data set's championships: the Championship, League and LeagueRace tables over the Track
// and Cars records the database already holds.
//   Championship  four records; championship n races leagues 4n-3 to 4n; the first unlocks car 5,
//                 the second track 16, the third media item 1 (cars and tracks a new game locks)
//   League        sixteen records: per championship a Race, a TimeTrial, a Race and a VersusCop
//                 league, each over every open player car; a Race league has two races, a
//                 TimeTrial and a VersusCop league one (the post-race menu judges them after it)
//   LeagueRace    twenty-four records, by league in turn, over the open race tracks in turn; the
//                 first runs on the demo track, which the run takes in its league modes
// The league descriptions are texts of the language tables (tools/menudata/PelvorChampionshipTexts.h).
#include <string>
#include <vector>

#include "tools/demodata/PelvorDemoDatabase.h"

namespace PelvorDemoData {

inline constexpr int kDemoChampionshipCount = 4;
inline constexpr int kDemoLeaguesPerChampionship = 4;
inline constexpr int kDemoChampionshipUnlockCarId = 5;
inline constexpr int kDemoChampionshipUnlockTrackId = 16;
inline constexpr int kDemoChampionshipUnlockMediaId = 1;
// The league's play mode by its place in the championship: Race, TimeTrial, Race, VersusCop.
inline constexpr int kDemoLeaguePlayModes[kDemoLeaguesPerChampionship] = {0, 1, 0, 3};
inline constexpr int kDemoChaseLeague = 3;
// The chase league's time limit in seconds (a league keeps it in a byte) and its race's laps: the
// fugitives need longer for their laps than the limit, so that the cop wins only by stopping one.
inline constexpr int kDemoChaseTimeLimit = 120;
inline constexpr int kDemoChaseLaps = 16;
// The races of a league by its place: after a TimeTrial's or a chase's race the post-race menu
// judges the league at once, so a second one would never be driven.
inline constexpr int kDemoLeagueRaceCounts[kDemoLeaguesPerChampionship] = {2, 1, 2, 1};
// A Race league's target is a standing rank, a TimeTrial's a lap time in seconds, a VersusCop's the
// player's time limit in seconds (the player is the cop and has to stop a fugitive within it).
inline constexpr int kDemoLeagueTargets[kDemoLeaguesPerChampionship] = {1, 90, 2, kDemoChaseTimeLimit};

// The LeagueRace, League and Championship table files, in that order, over the Track and Cars
// records of the tables given (the other tables of the set).
std::vector<DemoTableFile> DemoChampionshipTableFiles(const std::vector<DemoTableFile>& kTables);

}  // namespace PelvorDemoData
