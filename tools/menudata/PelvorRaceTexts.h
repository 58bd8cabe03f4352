#pragma once
// The race data's language texts: the names of the demo track and cars and of the database's other
// records, the loading screen's lines and the head-up display's labels, worded by us. They join the
// menu's texts in the one language writer (PelvorMenuTexts.h).
#include <cstdint>
#include <vector>

#include "tools/menudata/PelvorMenuTexts.h"

namespace PelvorMenuData {

// The demo track's name is the menu's first track name.
inline constexpr int32_t kDemoTrackTextId = 2802;
inline constexpr int32_t kDemoCarTextIds[2] = {2901, 2902};
inline constexpr int32_t kDemoPoliceCarTextId = 2903;
inline constexpr int32_t kDemoLeagueTextId = 2911;
inline constexpr int32_t kDemoPictureTextId = 2912;
inline constexpr int32_t kDemoThumbnailPictureTextId = 2913;
inline constexpr int32_t kDemoThumbnailMovieTextId = 2914;

// The main table's race texts.
MenuTextTable RaceTextTable();

}  // namespace PelvorMenuData
