#include "tools/menudata/PelvorChampionshipTexts.h"

#include <string>

#include "tools/menudata/PelvorRaceTexts.h"

namespace PelvorMenuData {

int32_t DemoLeagueDescriptionTextId(int iLeagueId) {
    return iLeagueId == 1 ? kDemoLeagueTextId : kDemoLeagueDescriptionTextId + iLeagueId - 1;
}

MenuTextTable ChampionshipTextTable() {
    static const char* const kKinds[4] = {"RACE", "TIME TRIAL", "RACE", "COPS AND RACERS"};
    MenuTextTable kTable{MenuTextFile::LANGSTRINGS, {}};
    for (int iId = 2; iId <= kDemoLeagueTotal; ++iId) {
        const int iCup = (iId - 1) / 4 + 1;
        const int iLeague = (iId - 1) % 4;
        kTable.m_kTexts.push_back(MenuText{DemoLeagueDescriptionTextId(iId), "CUP " + std::to_string(iCup) + " LEAGUE " +
                                                                               std::to_string(iLeague + 1) + ": " + kKinds[iLeague]});
    }
    return kTable;
}

}  // namespace PelvorMenuData
