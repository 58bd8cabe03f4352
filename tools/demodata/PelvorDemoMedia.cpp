/*
 * Produces the records for the media gallery's tables and writes one plain-colour image for each
 * thumbnail and picture. Each record builder walks its image table in order and pairs entry i with
 * the text Id at index i in PelvorMenuData's arrays, so those arrays and the tables here must keep
 * the same order. A record's VRFName and the file written for it both come from the same entry,
 * mapped to a path by DemoMediaImagePath.
 */
#include "tools/demodata/PelvorDemoMedia.h"

#include <algorithm>
#include <cctype>

#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgPixelData.h"
#include "tools/demodata/PelvorDemoData.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace PelvorDemoData {

namespace {

constexpr const char* kThumbnailFolder = "data/menu/thumbs/";
constexpr const char* kPictureFolder = "data/menu/Pictures/";

std::string Number(int iValue) { return std::to_string(iValue); }

// One plain opaque colour.
bool WritePlainImage(const std::string& kRoot, const std::string& kPath, uint32_t uiColor) {
    // A square image kDemoMediaImageSize pixels on each side, 16 by 16, in RGBA.
    SgPointer<SgPixelData> spPixels = new SgPixelData(kDemoMediaImageSize, kDemoMediaImageSize, SgPixelFormat::RGBA32, 1);
    for (unsigned int y = 0; y < kDemoMediaImageSize; ++y) {
        for (unsigned int x = 0; x < kDemoMediaImageSize; ++x) {
            unsigned char* pucPixel = spPixels->GetPixel(x, y);
            // The colour is given as 0xRRGGBB; the bytes are R, G, B, and alpha is always 0xFF.
            pucPixel[0] = static_cast<unsigned char>(uiColor >> 16);
            pucPixel[1] = static_cast<unsigned char>(uiColor >> 8);
            pucPixel[2] = static_cast<unsigned char>(uiColor);
            pucPixel[3] = 0xFF;
        }
    }
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(spPixels);
    return WriteFile(kRoot, kPath, kWriter.Write());
}

}  // namespace

std::vector<DemoColumns> DemoPictureRecords() {
    std::vector<DemoColumns> kRecords;
    for (int i = 0; i < kDemoPictureCount; ++i) {
        // Joins picture i's information text Ids with commas and no leading comma: three pages
        // give "a,b,c", and none give an empty string.
        std::string kInformation;
        for (int j = 0; j < PelvorMenuData::kDemoMediaInformationCounts[i]; ++j)
            kInformation += (j ? "," : "") + Number(PelvorMenuData::DemoMediaInformationTextId(i, j));
        // Each record is a list of column name and text value pairs; numbers go in as decimal
        // strings.
        kRecords.push_back({{"TitleID", Number(PelvorMenuData::kDemoMediaPictureTextIds[i])},
                            {"InformationList", kInformation},
                            {"VRFName", kDemoPictures[i].m_pcVRFName}});
    }
    return kRecords;
}

std::vector<DemoColumns> DemoThumbnailPictureRecords() {
    std::vector<DemoColumns> kRecords;
    for (int i = 0; i < kDemoThumbnailPictureCount; ++i)
        kRecords.push_back({{"TitleID", Number(PelvorMenuData::kDemoMediaThumbnailPictureTextIds[i])},
                            {"VRFName", kDemoThumbnailPictures[i].m_pcVRFName},
                            {"PictureListIds", kDemoThumbnailPictureLists[i]},
                            {"Locked", "0"}});
    return kRecords;
}

std::vector<DemoColumns> DemoThumbnailMovieRecords() {
    std::vector<DemoColumns> kRecords;
    // Every movie thumbnail plays the same movie file. Only index kDemoLockedMovieItem (1, the
    // second movie) is marked Locked=1.
    for (int i = 0; i < kDemoThumbnailMovieCount; ++i)
        kRecords.push_back({{"TitleID", Number(PelvorMenuData::kDemoMediaMovieTextIds[i])},
                            {"VRFName", kDemoMovieThumbnails[i].m_pcVRFName},
                            {"MovieName", kDemoMediaMovieName},
                            {"Locked", i == kDemoLockedMovieItem ? "1" : "0"}});
    return kRecords;
}

std::vector<DemoColumns> DemoMediaRecords() {
    // A single record that holds the four Id lists.
    return {{{"MovieIds", kDemoMediaMovieIds},
             {"CastIds", kDemoMediaCastIds},
             {"SeriesIds", kDemoMediaSeriesIds},
             {"ExtraIds", kDemoMediaExtraIds}}};
}

std::string DemoMediaImagePath(const char* pcFolder, const char* pcVRFName) {
    std::string kName = pcVRFName;
    // For example "Cast\Cast01.TGA" becomes "cast/cast01.tga" here and ends up as
    // "data/menu/thumbs/cast/cast01.vrf".
    std::replace(kName.begin(), kName.end(), '\\', '/');
    std::transform(kName.begin(), kName.end(), kName.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const size_t uiDot = kName.rfind('.');
    // The extension is cut only when no '/' follows the last dot, so a dot inside a folder name
    // stays. "cast04.vrf" loses ".vrf" and gets it back, and a name without a dot just gains
    // ".vrf".
    if (uiDot != std::string::npos && kName.find('/', uiDot) == std::string::npos) kName.erase(uiDot);
    return std::string(pcFolder) + kName + ".vrf";
}

bool WriteMediaImages(const std::string& kRoot) {
    bool bAll = true;
    // The call comes before "&& bAll", so each image is still written after an earlier failure.
    for (const DemoMediaImage& kImage : kDemoThumbnailPictures)
        bAll = WritePlainImage(kRoot, DemoMediaImagePath(kThumbnailFolder, kImage.m_pcVRFName), kImage.m_uiColor) && bAll;
    for (const DemoMediaImage& kImage : kDemoMovieThumbnails)
        bAll = WritePlainImage(kRoot, DemoMediaImagePath(kThumbnailFolder, kImage.m_pcVRFName), kImage.m_uiColor) && bAll;
    for (const DemoMediaImage& kImage : kDemoPictures)
        bAll = WritePlainImage(kRoot, DemoMediaImagePath(kPictureFolder, kImage.m_pcVRFName), kImage.m_uiColor) && bAll;
    return bAll;
}

}  // namespace PelvorDemoData
