#include "tools/menudata/PelvorChampionshipTexts.h"

#include <string>

#include "tools/menudata/PelvorRaceTexts.h"

namespace PelvorMenuData {

int32_t DemoLeagueDescriptionTextId(int iLeagueId) {
    return iLeagueId == 1 ? kDemoLeagueTextId : kDemoLeagueDescriptionTextId + iLeagueId - 1;
}

MenuTextTable ChampionshipTextTable() {
    // The league window names the cup and the league above the description: it says what is raced
    // (a time trial's and a chase's league is one race).
    static const char* const kKinds[4] = {"RACES", "TIME TRIAL", "HARDER RACES", "COP CHASE"};
    MenuTextTable kTable{MenuTextFile::LANGSTRINGS, {}};
    for (int iId = 2; iId <= kDemoLeagueTotal; ++iId) {
        const int iCup = (iId - 1) / 4 + 1;
        const int iLeague = (iId - 1) % 4;
        kTable.m_kTexts.push_back(
            MenuText{DemoLeagueDescriptionTextId(iId), std::string(kKinds[iLeague]) + ", CUP " + std::to_string(iCup)});
    }
    return kTable;
}

}  // namespace PelvorMenuData
