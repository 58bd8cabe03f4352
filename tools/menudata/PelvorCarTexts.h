#pragma once
// The names of the menu cars of the demo data (Cars records 3 to 7, tools/demodata/PelvorDemoMenuCars.h),
// worded by us; they join the other tables in the one language writer (PelvorMenuTexts.h).
#include <cstdint>

#include "tools/menudata/PelvorMenuTexts.h"

namespace PelvorMenuData {

// In the order of the cars' Ids, from Id 3 on.
inline constexpr int kMenuCarNameCount = 5;
inline constexpr int32_t kMenuCarTextIds[kMenuCarNameCount] = {2904, 2905, 2906, 2907, 2908};

MenuTextTable CarTextTable();

}  // namespace PelvorMenuData
