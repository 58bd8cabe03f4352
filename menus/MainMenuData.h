#pragma once
// The main menu's values in the menu data and the quick race settings, in one place: the menu
// context, the main menu group and the current item of each of its four carousels, the
// championship flag, and the quick race's player mode and play mode.
#include <cstdint>

#include "game/gamedata/CAppGameDataQuickRace.h"
#include "game/gamedata/CAppMenuData.h"

namespace MainMenuData {

// The four carousels of the main menu, in the order the group is looked for.
enum Group : int32_t { GROUP_SINGLE = 0, GROUP_MULTI = 1, GROUP_OPTIONS = 2, GROUP_EXTRAS = 3, GROUP_COUNT = 4 };

// 0 boot, 1 main menu, 2 post-race, 3 pause.
inline int32_t& MenuContext(CAppMenuData& kData) { return kData.m_aiSelectionValues[2]; }
inline int32_t& MainMenuGroup(CAppMenuData& kData) { return kData.m_aiSelectionValues[4]; }
// The item of the group's carousel; iGroup is 0 to 3.
inline int32_t& MainMenuItem(CAppMenuData& kData, int iGroup) { return kData.m_aiSelectionValues[9 + iGroup]; }
// 1 while the championship entry is chosen.
inline int32_t& ChampionshipFlag(CAppMenuData& kData) { return kData.m_aiSelectionValues[6]; }

// 0 one player, 1 two players.
inline int32_t& PlayerMode(CAppGameDataQuickRace& kQuickRace) { return kQuickRace.m_iQuickRace1; }
// 0 Race, 1 TimeTrial, 2 Duel, 3 VersusCop.
inline int32_t& PlayMode(CAppGameDataQuickRace& kQuickRace) { return kQuickRace.m_iQuickRace2; }

}  // namespace MainMenuData
