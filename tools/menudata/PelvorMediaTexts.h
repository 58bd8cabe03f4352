#pragma once
// The media gallery's language texts, worded by us: the titles of the demo data's thumbnails,
// pictures and movies and the pictures' information pages. They join the one language writer
// (PelvorMenuTexts.h). The first record of each table keeps the race texts' demo name.
#include <cstdint>

#include "tools/menudata/PelvorMenuTexts.h"

namespace PelvorMenuData {

inline constexpr int kDemoMediaThumbnailPictureCount = 8;
inline constexpr int kDemoMediaPictureCount = 9;
inline constexpr int kDemoMediaMovieCount = 3;
// Title text ids of record i + 1 of each table.
inline constexpr int32_t kDemoMediaThumbnailPictureTextIds[kDemoMediaThumbnailPictureCount] = {2913, 6102, 6103, 6104,
                                                                                               6105, 6106, 6107, 6108};
inline constexpr int32_t kDemoMediaPictureTextIds[kDemoMediaPictureCount] = {2912, 6202, 6203, 6204, 6205,
                                                                             6206, 6207, 6208, 6209};
inline constexpr int32_t kDemoMediaMovieTextIds[kDemoMediaMovieCount] = {2914, 6302, 6303};
// Information page j of picture i + 1 has the text id kDemoMediaInformationTextBase + 10 i + j.
inline constexpr int32_t kDemoMediaInformationTextBase = 6400;
inline constexpr int kDemoMediaInformationCounts[kDemoMediaPictureCount] = {2, 1, 3, 1, 2, 3, 1, 2, 3};
inline constexpr int32_t DemoMediaInformationTextId(int iPicture, int iPage) {
    return kDemoMediaInformationTextBase + 10 * iPicture + iPage;
}

// The main table's media texts.
MenuTextTable MediaTextTable();

}  // namespace PelvorMenuData
