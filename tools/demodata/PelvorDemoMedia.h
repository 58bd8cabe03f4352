#pragma once
// The media gallery's demo data: the records of the database's Picture, ThumbnailPicture,
// ThumbnailMovie and Media tables (PelvorDemoDatabase.h writes them) and their images, written by
// the demo data generator as small images of the engine's own kind, one plain colour each:
//   "data/menu/thumbs/..."     the eight picture thumbnails and the three movie thumbnails
//   "data/menu/Pictures/..."   the nine pictures
// A record's "VRFName" names its file the game's way: some with a folder and an upper-case image
// extension ("Cast\Cast01.TGA" is the file "cast/cast01.vrf"). The Media record lists cast
// thumbnails 1-4, series thumbnails 7 and 8, extras 5 and 6 and the movies 1-3, of which the second
// is locked in a new game. Thumbnail 7 opens pictures 7 and 8 (picture 7 with one information
// page), thumbnail 8 picture 9 (three pages). Every movie plays "DemoMovie.avi" (PelvorDemoVideo.h).
// The titles and information texts are PelvorMediaTexts.h's.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/demodata/PelvorDemoDatabase.h"
#include "tools/menudata/PelvorMediaTexts.h"

namespace PelvorDemoData {

struct DemoMediaImage {
    const char* m_pcVRFName;  // as the record names it
    uint32_t m_uiColor;       // 0xRRGGBB
};

inline constexpr int kDemoThumbnailPictureCount = PelvorMenuData::kDemoMediaThumbnailPictureCount;
inline constexpr int kDemoPictureCount = PelvorMenuData::kDemoMediaPictureCount;
inline constexpr int kDemoThumbnailMovieCount = PelvorMenuData::kDemoMediaMovieCount;
inline constexpr DemoMediaImage kDemoThumbnailPictures[kDemoThumbnailPictureCount] = {
    {"Cast\\Cast01.TGA", 0xE02020}, {"Cast\\Cast02.TGA", 0x20C020}, {"cast03.tga", 0x2040E0}, {"cast04.vrf", 0xE0C020},
    {"extra05.tga", 0x20C0C0},      {"extra06.tga", 0xC020C0},      {"Series\\Series07.TGA", 0xE08020}, {"series08.tga", 0x808080},
};
inline constexpr DemoMediaImage kDemoPictures[kDemoPictureCount] = {
    {"Pictures\\Pic01.TGA", 0x902020}, {"pic02.tga", 0x209020}, {"pic03.tga", 0x202090},
    {"PIC04.BMP", 0x909020},           {"pic05.tga", 0x209090}, {"pic06.tga", 0x902090},
    {"Series\\Pic07.TGA", 0xF0A0A0},   {"pic08.tga", 0xA0F0A0}, {"pic09.tga", 0xA0A0F0},
};
inline constexpr DemoMediaImage kDemoMovieThumbnails[kDemoThumbnailMovieCount] = {
    {"Movies\\Movie01.TGA", 0xF06000}, {"movie02.tga", 0x00A060}, {"Movie03.Tga", 0x6000F0},
};
// The pictures (Ids) each thumbnail opens, as the record's list.
inline constexpr const char* kDemoThumbnailPictureLists[kDemoThumbnailPictureCount] = {"1,2,3", "4", "5,6", "2",
                                                                                      "3",     "4", "7,8", "9"};
inline constexpr const char* kDemoMediaCastIds = "1,2,3,4";
inline constexpr const char* kDemoMediaSeriesIds = "7,8";
inline constexpr const char* kDemoMediaExtraIds = "5,6";
inline constexpr const char* kDemoMediaMovieIds = "1,2,3";
inline constexpr int kDemoLockedMovieItem = 1;
inline constexpr const char* kDemoMediaMovieName = "DemoMovie.avi";
inline constexpr int kDemoMediaImageSize = 16;

std::vector<DemoColumns> DemoPictureRecords();
std::vector<DemoColumns> DemoThumbnailPictureRecords();
std::vector<DemoColumns> DemoThumbnailMovieRecords();
std::vector<DemoColumns> DemoMediaRecords();

// The file below the data folder that the record's name stands for in the image folder.
std::string DemoMediaImagePath(const char* pcFolder, const char* pcVRFName);
// Every thumbnail and picture.
bool WriteMediaImages(const std::string& kRoot);

}  // namespace PelvorDemoData
