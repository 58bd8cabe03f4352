#pragma once
// The main menu's values in the menu data and the quick race settings, in one place: the main
// menu group and the current item of each of its four carousels, the
// championship flag, and the quick race's player mode and play mode.
#include <cstdint>

#include "game/gamedata/CAppGameDataQuickRace.h"
#include "game/gamedata/CAppMenuData.h"

namespace MainMenuData {

// The four carousels of the main menu, in the order the group is looked for.
enum Group : int32_t { GROUP_SINGLE = 0, GROUP_MULTI = 1, GROUP_OPTIONS = 2, GROUP_EXTRAS = 3, GROUP_COUNT = 4 };

inline int32_t& MainMenuGroup(CAppMenuData& kData) { return kData.m_iMainMenuGroup; }
// The item of the group's carousel; iGroup is 0 to 3.
inline int32_t& MainMenuItem(CAppMenuData& kData, int iGroup) { return kData.m_aiMainMenuItems[iGroup]; }
// 1 while the championship entry is chosen.
inline uint8_t& ChampionshipFlag(CAppMenuData& kData) { return kData.m_byChampionshipFlag; }

// CAppGameDataQuickRace::kOnePlayer or two players.
inline int32_t& PlayerMode(CAppGameDataQuickRace& kQuickRace) { return kQuickRace.m_iPlayerMode; }
// 0 Race, 1 TimeTrial, 2 Duel, 3 VersusCop.
inline int32_t& PlayMode(CAppGameDataQuickRace& kQuickRace) { return kQuickRace.m_iPlayMode; }
// The first player's role: CAppGameDataQuickRace::kRoleNone, kRoleCop or kRoleFugitive.
inline int32_t& Role(CAppGameDataQuickRace& kQuickRace) { return kQuickRace.m_iRole; }

}  // namespace MainMenuData
