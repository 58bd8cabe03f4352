/*
 * Builds the quick race's track data: the name text of each track Id, Track records 3 to 38, the
 * default best laps, the track window's order line and the pictures of its tracks. Records and
 * order line are plain column lists and text for the database and INI writers. WriteTrackPictures
 * picks each picture's maker by Id: DemoTrackOutline traces the demo track's centre line through
 * TrackPoint, and IdCard draws the Id in digits read through IsTrackDigitPixel. Both return
 * 0xRRGGBB rows that are copied into an RGBA32 pixel object and written as a scene file.
 */
#include "tools/demodata/PelvorDemoTracks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Libraries/SgSDK/render/SgPixelData.h"
#include "tools/demodata/PelvorDemoData.h"
#include "tools/demodata/PelvorDemoDatabase.h"
#include "tools/demodata/PelvorDemoTrack.h"
#include "tools/menudata/PelvorMenuWindows.h"
#include "tools/menudata/PelvorRaceTexts.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace PelvorDemoData {

namespace {

// Digits of three by five cells, a row of three bits each, top row first.
constexpr uint8_t kTrackDigitRows[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};
constexpr int kTrackDigitCell = 4;
constexpr int kTrackDigitGap = 4;

// Places two digits centred in the picture. With 64 by 32 pixels, 4-pixel cells and a 4-pixel gap,
// each digit is 12 wide, the first starts at x 18 and the second at 34, and the rows run from y 6
// to 25. Only the tens and units of the Id are drawn, so Id 14 shows "1" and "4".
bool IsTrackDigitPixel(int iTrackId, int x, int y) {
    const int iDigitWidth = 3 * kTrackDigitCell;
    const int iLeft = (kTrackPictureWidth - 2 * iDigitWidth - kTrackDigitGap) / 2;
    const int iTop = (kTrackPictureHeight - 5 * kTrackDigitCell) / 2;
    const int iRow = (y - iTop) / kTrackDigitCell;
    // The y < iTop test is needed because integer division truncates toward zero: y = 5 gives (5 -
    // 6) / 4 = 0, which would otherwise count as the top row.
    if (y < iTop || iRow >= 5) return false;
    for (int d = 0; d < 2; ++d) {
        const int iDigit = d == 0 ? iTrackId / 10 % 10 : iTrackId % 10;
        const int iX = x - iLeft - d * (iDigitWidth + kTrackDigitGap);
        if (iX < 0 || iX >= iDigitWidth) continue;
        const int iColumn = iX / kTrackDigitCell;
        // Bit 2 of a row is the left column and bit 0 the right, so a column is read by shifting
        // the row right by 2 - iColumn.
        if ((kTrackDigitRows[iDigit][iRow] >> (2 - iColumn)) & 1) return true;
    }
    return false;
}

// The demo track's picture: its ring seen from above, drawn from the centre line it is built on,
// with the start line across it. Colours 0xRRGGBB, top row first.
std::vector<unsigned int> DemoTrackOutline(unsigned int uiGround) {
    std::vector<unsigned int> kPixels(static_cast<size_t>(kTrackPictureWidth * kTrackPictureHeight), uiGround);
    // 16 samples per chunk make 24 x 16 = 384 points on the closed centre line, enough that
    // neighbouring points land on the same or adjacent pixels.
    constexpr int kSamplesPerChunk = 16;
    std::vector<SgPoint3> kPath;
    for (int i = 0; i < kTrackChunks * kSamplesPerChunk; ++i)
        kPath.push_back(TrackPoint(static_cast<float>(i) / static_cast<float>(kSamplesPerChunk)));
    float fMinX = kPath[0].x, fMaxX = kPath[0].x, fMinY = kPath[0].y, fMaxY = kPath[0].y;
    for (const SgPoint3& kPoint : kPath) {
        fMinX = std::min(fMinX, kPoint.x);
        fMaxX = std::max(fMaxX, kPoint.x);
        fMinY = std::min(fMinY, kPoint.y);
        fMaxY = std::max(fMaxY, kPoint.y);
    }
    // The path fills the picture's height less a margin, north up, its proportions kept as the
    // track window's frame shows the picture: wider than the picture is, the frame squeezes it
    // across, so the path is drawn that much wider.
    constexpr float kMargin = 4.0f;
    const float fStretch = (static_cast<float>(kTrackPictureWidth) / static_cast<float>(kTrackPictureHeight)) /
                           (static_cast<float>(PelvorMenuData::kTrackFrameWidth) / static_cast<float>(PelvorMenuData::kTrackFrameHeight));
    // The smaller of the two fits wins, so the path fits both ways; the max with 1 guards against
    // a zero extent dividing by zero.
    const float fScale =
        std::min((static_cast<float>(kTrackPictureWidth) - 2.0f * kMargin) / std::max((fMaxX - fMinX) * fStretch, 1.0f),
                 (static_cast<float>(kTrackPictureHeight) - 2.0f * kMargin) / std::max(fMaxY - fMinY, 1.0f));
    const float fLeft = (static_cast<float>(kTrackPictureWidth) - (fMaxX - fMinX) * fScale * fStretch) * 0.5f;
    const float fTop = (static_cast<float>(kTrackPictureHeight) - (fMaxY - fMinY) * fScale) * 0.5f;
    auto Put = [&kPixels](float fX, float fY, unsigned int uiColor) {
        const int x = static_cast<int>(std::floor(fX)), y = static_cast<int>(std::floor(fY));
        if (x >= 0 && x < kTrackPictureWidth && y >= 0 && y < kTrackPictureHeight)
            kPixels[static_cast<size_t>(y * kTrackPictureWidth + x)] = uiColor;
    };
    // The y axis is flipped (fMaxY - y) so that larger world y is drawn higher in the picture.
    auto ToPicture = [&](const SgPoint3& kPoint) {
        return SgPoint3(fLeft + (kPoint.x - fMinX) * fScale * fStretch, fTop + (fMaxY - kPoint.y) * fScale, 0.0f);
    };
    // The road two pixels wide.
    for (const SgPoint3& kPoint : kPath) {
        const SgPoint3 kAt = ToPicture(kPoint);
        // Each sample paints the 2 by 2 block whose lower right pixel holds the point (offsets -1
        // and 0, plus 0.5 to land inside the pixel).
        for (int dy = -1; dy <= 0; ++dy)
            for (int dx = -1; dx <= 0; ++dx) Put(kAt.x + static_cast<float>(dx) + 0.5f, kAt.y + static_cast<float>(dy) + 0.5f, kTrackPictureRoadColor);
    }
    // The start line: a bar across the road where the path begins.
    const SgPoint3 kStart = ToPicture(kPath[0]);
    // The first two samples give the direction of travel at the start; its perpendicular (-y, x)
    // runs across the road. If both samples fall on one spot, the bar falls back to horizontal.
    const SgPoint3 kAlong = ToPicture(kPath[1]) - kStart;
    const float fLength = std::sqrt(kAlong.x * kAlong.x + kAlong.y * kAlong.y);
    const float fAcrossX = fLength > 0.0f ? -kAlong.y / fLength : 1.0f;
    const float fAcrossY = fLength > 0.0f ? kAlong.x / fLength : 0.0f;
    // t from -3 to 3 in steps of 0.5 gives 13 points, a bar about 6 pixels long centred on the
    // road.
    for (float t = -3.0f; t <= 3.0f; t += 0.5f) Put(kStart.x + fAcrossX * t, kStart.y + fAcrossY * t, kTrackPictureStartColor);
    return kPixels;
}

std::vector<unsigned int> IdCard(int iTrackId, unsigned int uiGround) {
    std::vector<unsigned int> kPixels(static_cast<size_t>(kTrackPictureWidth * kTrackPictureHeight), uiGround);
    for (int y = 0; y < kTrackPictureHeight; ++y)
        for (int x = 0; x < kTrackPictureWidth; ++x)
            if (IsTrackDigitPixel(iTrackId, x, y)) kPixels[static_cast<size_t>(y * kTrackPictureWidth + x)] = 0xFFFFFFu;
    return kPixels;
}

std::string Text(int iValue) { return std::to_string(iValue); }

}  // namespace

int TrackNameTextId(int iTrackId) {
    // Ids above the offset 20 are reverse tracks and take their forward track's text: 34 becomes
    // 14, giving 2800 + 2 x 14 = 2828. Id 20 itself is not above the offset and stays forward.
    const int iForward = iTrackId > kReverseTrackIdOffset ? iTrackId - kReverseTrackIdOffset : iTrackId;
    // The traffic track shares the demo track's name.
    if (iForward == kTrafficTrackId) return PelvorMenuData::kDemoTrackTextId;
    return iForward == 18 ? 2847 : 2800 + 2 * iForward;
}

std::vector<DemoColumns> AddedTrackRecords() {
    std::vector<DemoColumns> kRecords;
    // Ids 3 to 38 all point at the same scene folder, scene and INI; only Id 16 starts locked.
    for (int iId = 3; iId <= kTrackRecordCount; ++iId) {
        kRecords.push_back({{"TextIdName", Text(TrackNameTextId(iId))},
                            {"VRFFolder", kTrackVrfFolder},
                            {"VRFName", kTrackVrfName},
                            {"IniFilename", kTrackIniName},
                            {"Locked", iId == kLockedTrackId ? "1" : "0"}});
    }
    return kRecords;
}

std::vector<DemoColumns> QuickRaceBestLapRecords() {
    std::vector<DemoColumns> kRecords;
    for (const DemoBestLap& kLap : kDemoQuickRaceBestLaps)
        kRecords.push_back({{"TrackId", Text(kLap.m_iTrackKey)}, {"BestLapTime", Text(kLap.m_iTime)}, {"Name", kLap.m_pcName}});
    return kRecords;
}

std::string TrackOrderLine() {
    std::string kList;
    // A comma goes before each Id but the first, so the result is "tracks=1,14,15,16,18" followed
    // by CRLF.
    for (const int iId : kMenuTrackIds) kList += (kList.empty() ? "" : ",") + Text(iId);
    return "tracks=" + kList + "\r\n";
}

std::string TrackPicturePath(int iTrackId) {
    char acName[64];
    // %02d pads Ids below 10, so Id 1 gives "ImgTrack01.vrf".
    std::snprintf(acName, sizeof acName, "data/menu/ImgTrack%02d.vrf", iTrackId);
    return acName;
}

unsigned int TrackPictureColor(int iTrackId) {
    switch (iTrackId) {
        case kDemoTrackId: return 0x2E7A34u;
        case 14: return 0x2050C0u;
        case 15: return 0x20A040u;
        case 16: return 0xD07020u;
        // Ids without a case of their own, 18 among those pictured, take the default colour.
        default: return 0x8030B0u;
    }
}

bool WriteTrackPictures(const std::string& kRoot) {
    bool bAll = true;
    for (const int iId : kPictureTrackIds) {
        SgPointer<SgPixelData> spPixels = new SgPixelData(kTrackPictureWidth, kTrackPictureHeight, SgPixelFormat::RGBA32, 1);
        const unsigned int uiGround = TrackPictureColor(iId);
        const std::vector<unsigned int> kPicture = iId == kDemoTrackId ? DemoTrackOutline(uiGround) : IdCard(iId, uiGround);
        for (int y = 0; y < kTrackPictureHeight; ++y) {
            for (int x = 0; x < kTrackPictureWidth; ++x) {
                const unsigned int uiColor = kPicture[static_cast<size_t>(y * kTrackPictureWidth + x)];
                unsigned char* pucPixel = spPixels->GetPixel(static_cast<unsigned int>(x), static_cast<unsigned int>(y));
                // The 0xRRGGBB value is split into bytes R, G, B in order, and alpha is set fully
                // opaque.
                pucPixel[0] = static_cast<unsigned char>(uiColor >> 16);
                pucPixel[1] = static_cast<unsigned char>(uiColor >> 8);
                pucPixel[2] = static_cast<unsigned char>(uiColor);
                pucPixel[3] = 0xFF;
            }
        }
        SgSceneFileWriter kWriter;
        kWriter.AddTopLevelObject(spPixels);
        // WriteFile is called before && bAll so that every picture is still written after an
        // earlier one fails; the result is true only if all succeeded.
        bAll = WriteFile(kRoot, TrackPicturePath(iId), kWriter.Write()) && bAll;
    }
    return bAll;
}

}  // namespace PelvorDemoData
