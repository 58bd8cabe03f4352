/*
 * Builds the media gallery's language table: titles numbered from 2 for the thumbnail, picture and
 * movie records after the first, then every picture's information pages.
 */
#include "tools/menudata/PelvorMediaTexts.h"

#include <string>

namespace PelvorMenuData {

MenuTextTable MediaTextTable() {
    MenuTextTable kTable{MenuTextFile::LANGSTRINGS, {}};
    // The first records' titles are the race texts' (PelvorRaceTexts.h).
    for (int i = 1; i < kDemoMediaThumbnailPictureCount; ++i)
        kTable.m_kTexts.push_back({kDemoMediaThumbnailPictureTextIds[i], "GALLERY " + std::to_string(i + 1)});
    for (int i = 1; i < kDemoMediaPictureCount; ++i)
        kTable.m_kTexts.push_back({kDemoMediaPictureTextIds[i], "PICTURE " + std::to_string(i + 1)});
    for (int i = 1; i < kDemoMediaMovieCount; ++i)
        kTable.m_kTexts.push_back({kDemoMediaMovieTextIds[i], "MOVIE " + std::to_string(i + 1)});
    // This covers every picture, the first included; picture index 2, page index 1 gets id 6400 +
    // 20 + 1 = 6421 and the text "PICTURE 3 PAGE 2".
    for (int i = 0; i < kDemoMediaPictureCount; ++i)
        for (int j = 0; j < kDemoMediaInformationCounts[i]; ++j)
            kTable.m_kTexts.push_back({DemoMediaInformationTextId(i, j),
                                       "PICTURE " + std::to_string(i + 1) + " PAGE " + std::to_string(j + 1)});
    return kTable;
}

}  // namespace PelvorMenuData
