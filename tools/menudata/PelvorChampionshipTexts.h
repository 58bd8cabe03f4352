#pragma once
// The demo championships' language texts: one description per league, which the league window shows
// under its buttons. They join the menu's texts in the one language writer (PelvorMenuTexts.h).
#include <cstdint>

#include "tools/menudata/PelvorMenuTexts.h"

namespace PelvorMenuData {

inline constexpr int kDemoLeagueTotal = 16;
// League record n (from 1) is described by text kDemoLeagueDescriptionTextId + n - 1; the first
// league keeps the demo league's own name.
inline constexpr int32_t kDemoLeagueDescriptionTextId = 2961;

int32_t DemoLeagueDescriptionTextId(int iLeagueId);

MenuTextTable ChampionshipTextTable();

}  // namespace PelvorMenuData
