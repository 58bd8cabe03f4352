#pragma once
// Fills the league run from the menu choices once the main menu accepts the last window of a race
// path: the races to drive and the racers to start, opponents first and the players last. The data
// manager then turns the run into the race's run settings.
//
// The three set-ups read the saved quick-race choices, the options, the menu data's selected
// league and the application INI's opponent lists ("QuickRaceGroup" and "order"). Lists that hold
// fewer cars than opponents are drawn start as many as they hold, with a log line.
#include <cstdint>
#include <vector>

class CAppDataManager;
class CAppLeagueData;
class CVeskIniFile;

class CAppMenuRaceSetup {
public:
    // Racer roles.
    static constexpr int32_t kRoleRacer = 0;
    static constexpr int32_t kRoleTimeTrial = 1;
    static constexpr int32_t kRoleDuel = 2;
    static constexpr int32_t kRoleCop = 3;
    static constexpr int32_t kRoleFugitive = 4;
    // The players' grid position in a one-player race; opponents take 0 upwards.
    static constexpr int32_t kPlayerGrid = 3;
    static constexpr int kQuickRaceGroupCount = 4;
    static constexpr int kQuickRaceOpponents = 3;

    // The single race, time trial, chase against the police and the two-player duel. The INI may
    // be null (no opponent groups).
    static void SetupQuickRace(CAppDataManager& kData, const CVeskIniFile* pkIni);
    // The menu data's selected league of the selected championship; nothing but the reset without
    // one.
    static void SetupChampionshipLeague(CAppDataManager& kData);
    static void SetupTwoPlayerChase(CAppDataManager& kData);

    // Laps of the quick race's laps choice; the two-player chase gives 8 for choice 5.
    static int32_t QuickRaceLaps(int32_t iChoice);
    static int32_t ChaseLaps(int32_t iChoice);
    // By difficulty in a chase, else the best time of the track's highscore table (0 without one).
    static float QuickRaceTime(CAppDataManager& kData);

    // count opponents drawn at random out of the list (which loses them): ids 3 upwards, grid 0
    // upwards, colour 0 except in the player's car, where each takes the colour after the last.
    static void AddRandomOpponents(CAppLeagueData& kLeague, int iCount, std::vector<int32_t> kCars, int32_t iPlayerCar,
                                   int32_t iColorBase);
    // count (at least 1) fugitives from the "CopCar%d" list of the player's car in [order], from a
    // random start index onwards, wrapping.
    static void AddChaseOpponents(CAppLeagueData& kLeague, int iCount, const CVeskIniFile* pkIni, int32_t iPlayerCar);
    // A value in [min(a, b), max(a, b)] from the shared generator.
    static int32_t RandomInRange(int32_t a, int32_t b);

    // The car Ids of "QuickRaceGroup" key "group%d"; items that are no numbers are left out with a
    // log line.
    static std::vector<int32_t> ReadQuickRaceGroup(const CVeskIniFile* pkIni, int iGroup);
};
