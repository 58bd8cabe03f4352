#include "tools/demodata/PelvorDemoTracks.h"

#include <cstdint>
#include <cstdio>

#include "Libraries/SgSDK/render/SgPixelData.h"
#include "tools/demodata/PelvorDemoData.h"
#include "tools/demodata/PelvorDemoDatabase.h"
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

bool IsTrackDigitPixel(int iTrackId, int x, int y) {
    const int iDigitWidth = 3 * kTrackDigitCell;
    const int iLeft = (kTrackPictureWidth - 2 * iDigitWidth - kTrackDigitGap) / 2;
    const int iTop = (kTrackPictureHeight - 5 * kTrackDigitCell) / 2;
    const int iRow = (y - iTop) / kTrackDigitCell;
    if (y < iTop || iRow >= 5) return false;
    for (int d = 0; d < 2; ++d) {
        const int iDigit = d == 0 ? iTrackId / 10 % 10 : iTrackId % 10;
        const int iX = x - iLeft - d * (iDigitWidth + kTrackDigitGap);
        if (iX < 0 || iX >= iDigitWidth) continue;
        const int iColumn = iX / kTrackDigitCell;
        if ((kTrackDigitRows[iDigit][iRow] >> (2 - iColumn)) & 1) return true;
    }
    return false;
}

std::string Text(int iValue) { return std::to_string(iValue); }

}  // namespace

int TrackNameTextId(int iTrackId) {
    const int iForward = iTrackId > kReverseTrackIdOffset ? iTrackId - kReverseTrackIdOffset : iTrackId;
    // The traffic track shares the demo track's name.
    if (iForward == kTrafficTrackId) return PelvorMenuData::kDemoTrackTextId;
    return iForward == 18 ? 2847 : 2800 + 2 * iForward;
}

std::vector<DemoColumns> AddedTrackRecords() {
    std::vector<DemoColumns> kRecords;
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
    for (const int iId : kMenuTrackIds) kList += (kList.empty() ? "" : ",") + Text(iId);
    return "tracks=" + kList + "\r\n";
}

std::string TrackPicturePath(int iTrackId) {
    char acName[64];
    std::snprintf(acName, sizeof acName, "data/menu/ImgTrack%02d.vrf", iTrackId);
    return acName;
}

unsigned int TrackPictureColor(int iTrackId) {
    switch (iTrackId) {
        case 14: return 0x2050C0u;
        case 15: return 0x20A040u;
        case 16: return 0xD07020u;
        default: return 0x8030B0u;
    }
}

bool WriteTrackPictures(const std::string& kRoot) {
    bool bAll = true;
    for (const int iId : kPictureTrackIds) {
        SgPointer<SgPixelData> spPixels = new SgPixelData(kTrackPictureWidth, kTrackPictureHeight, SgPixelFormat::RGBA32, 1);
        const unsigned int uiGround = TrackPictureColor(iId);
        for (int y = 0; y < kTrackPictureHeight; ++y) {
            for (int x = 0; x < kTrackPictureWidth; ++x) {
                const unsigned int uiColor = IsTrackDigitPixel(iId, x, y) ? 0xFFFFFFu : uiGround;
                unsigned char* pucPixel = spPixels->GetPixel(static_cast<unsigned int>(x), static_cast<unsigned int>(y));
                pucPixel[0] = static_cast<unsigned char>(uiColor >> 16);
                pucPixel[1] = static_cast<unsigned char>(uiColor >> 8);
                pucPixel[2] = static_cast<unsigned char>(uiColor);
                pucPixel[3] = 0xFF;
            }
        }
        SgSceneFileWriter kWriter;
        kWriter.AddTopLevelObject(spPixels);
        bAll = WriteFile(kRoot, TrackPicturePath(iId), kWriter.Write()) && bAll;
    }
    return bAll;
}

}  // namespace PelvorDemoData
