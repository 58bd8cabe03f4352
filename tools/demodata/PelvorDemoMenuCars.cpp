/*
 * Defines the menu's selectable cars and writes each one's files: a small car model, a selection
 * image and a locked selection image. Cars whose Id is at least kFirstMenuCarRecordId also get a
 * car file and a graphics INI. MenuCars is the one list that WriteMenuCars walks.
 * MenuCarImagePixels draws each image as 0xRRGGBBAA values, using Rgba and the digit table, and
 * WriteImage packs them into pixel data that WriteScene saves. A car file is the first demo car's
 * text with its graphics INI line swapped for the car's own, followed by the car's colour sets.
 */
#include "tools/demodata/PelvorDemoMenuCars.h"

#include <cstdio>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "Libraries/SgSDK/render/SgPixelData.h"
#include "tools/demodata/PelvorDemoData.h"
#include "tools/menudata/PelvorCarTexts.h"
#include "tools/menudata/PelvorRaceTexts.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace PelvorDemoData {

namespace {

// Digits 3 x 5, a row of three bits each, the top row first.
constexpr int kDigitRows[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};
// Each lit cell of a digit is drawn as a 4 by 4 block, so one digit covers 12 by 20 pixels.
constexpr int kDigitScale = 4;
constexpr uint32_t kDigitColor = 0xFFFFFFFFu;
// Like the other colours here, the value is 0xRRGGBBAA.
constexpr uint32_t kLockedColor = 0x5A5A5AFFu;
constexpr uint32_t kLockedBarColor = 0xC81E1EFFu;
// The menu model's half sizes: the window shows it eight times as large.
constexpr float kBodyHalf[3] = {2.0f, 0.5f, 0.45f};
constexpr float kWheelHalf = 0.35f;

// Packs the first three values into 0xRRGGBBAA with opaque alpha. The vector needs at least three
// entries, and values are expected in 0 to 255, since nothing clamps them.
uint32_t Rgba(const std::vector<int>& kColor) {
    return static_cast<uint32_t>(kColor[0]) << 24 | static_cast<uint32_t>(kColor[1]) << 16 | static_cast<uint32_t>(kColor[2]) << 8 | 0xFFu;
}

bool WriteScene(const std::string& kRoot, const std::string& kPath, SgObject* pkTop) {
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(pkTop);
    return WriteFile(kRoot, kPath, kWriter.Write());
}

// An image of the engine's own kind: pixel data as a scene file's only object.
bool WriteImage(const std::string& kRoot, const std::string& kPath, const std::vector<uint32_t>& kPixels) {
    SgPointer<SgPixelData> spPixels = new SgPixelData(kMenuCarImageSize, kMenuCarImageSize, SgPixelFormat::RGBA32, 1);
    for (int y = 0; y < kMenuCarImageSize; ++y) {
        for (int x = 0; x < kMenuCarImageSize; ++x) {
            // Row-major order: kPixels must hold kMenuCarImageSize squared values.
            const uint32_t uiColor = kPixels[static_cast<size_t>(y * kMenuCarImageSize + x)];
            unsigned char* pucPixel = spPixels->GetPixel(static_cast<unsigned int>(x), static_cast<unsigned int>(y));
            // c from 0 to 3 shifts by 24, 16, 8 and 0, giving the bytes R, G, B, A.
            for (int c = 0; c < 4; ++c) pucPixel[c] = static_cast<unsigned char>(uiColor >> (24 - 8 * c));
        }
    }
    return WriteScene(kRoot, kPath, spPixels);
}

// A small car: the body white for the colour sets to paint, dark wheels below it.
SgPointer<SgNode> MenuCarModel(const MenuCar& kCar) {
    char acName[32];
    // The Id as two digits with a leading zero: car 3 gives "MenuRacer03", the same as the model's
    // file name in WriteMenuCars.
    std::snprintf(acName, sizeof acName, "MenuRacer%02d", kCar.m_iId);
    SgPointer<SgNode> spCar = new SgNode;
    spCar->SetName(acName);
    SgPointer<SgNode> spBody = new SgNode;
    spBody->SetName("Body");
    // The body's extra data names colour index 1, and its white box is named "Color #1", so a
    // colour set can tint it.
    spBody->AddExtraData(new SgStringExtraData("[CarLook]\r\nColorIndex=1\r\n"));
    spBody->AttachChild(MakeColoredBox("Color #1", SgPoint3(kBodyHalf[0], kBodyHalf[1], kBodyHalf[2]), SgPoint3(0, 0, 0),
                                       SgColorA(1, 1, 1, 1)));
    spCar->AttachChild(spBody);
    // Two tyres at x -1.3 and 1.3, centred on the body's bottom face (z -0.45). Each is 0.55 wide
    // on either side in y, just wider than the body's 0.5.
    for (float fX : {-1.3f, 1.3f}) {
        spCar->AttachChild(MakeColoredBox("Tyre", SgPoint3(kWheelHalf, kBodyHalf[1] + 0.05f, kWheelHalf),
                                          SgPoint3(fX, 0, -kBodyHalf[2]), SgColorA(0.1f, 0.1f, 0.1f, 1)));
    }
    // Updates the tree at time zero before the model is returned for writing.
    spCar->Update(0.0f);
    return spCar;
}

}  // namespace

std::vector<MenuCar> MenuCars() {
    // Car 2 takes the second demo car's name, text Id and colour sets; the other cars have fixed
    // sets of four RGB colours each.
    const DemoCar& kRoadster = kDemoCars[1];
    return {
        {2, kRoadster.m_pcName, PelvorMenuData::kDemoCarTextIds[1], false, DemoColorSets(kRoadster)},
        {3, "DemoSaloon", PelvorMenuData::kMenuCarTextIds[0], false, {{30, 160, 60}, {240, 240, 240}, {20, 20, 20}, {170, 30, 50}}},
        {4, "DemoPickup", PelvorMenuData::kMenuCarTextIds[1], false, {{200, 110, 30}, {90, 60, 30}, {60, 110, 160}, {220, 220, 200}}},
        {5, "DemoRally", PelvorMenuData::kMenuCarTextIds[2], true, {{30, 200, 200}, {250, 120, 160}, {120, 120, 240}, {250, 250, 120}}},
        {6, "DemoPatrol", PelvorMenuData::kMenuCarTextIds[3], false, {{40, 40, 160}, {230, 230, 230}, {20, 20, 30}, {200, 40, 40}}},
        {7, "DemoRunner", PelvorMenuData::kMenuCarTextIds[4], false, {{160, 30, 200}, {250, 140, 0}, {60, 60, 60}, {40, 180, 110}}},
    };
}

std::string ColorSetsText(const std::vector<std::vector<int>>& kColorSets) {
    // setcount is the number of sets. Section colorset_i holds the set's first three values as
    // color_1, so {30,160,60} gives color_1=30,160,60.
    std::string kText = "[colorsets]\r\nsetcount=" + std::to_string(kColorSets.size()) + "\r\n";
    for (size_t i = 0; i < kColorSets.size(); ++i) {
        const std::vector<int>& kColor = kColorSets[i];
        kText += "[colorset_" + std::to_string(i) + "]\r\narraycount=1\r\ncolor_1=" + std::to_string(kColor[0]) + "," +
                 std::to_string(kColor[1]) + "," + std::to_string(kColor[2]) + "\r\n";
    }
    return kText;
}

// A single-player chase in the cop car (6) hunts the fugitive car (7): without "CopCar6" the chase
// would draw its fugitive from a missing list, car Id 0.
std::string MenuCarOrderLines() { return "vehicles=2,3,4,5\r\nCopVehicles=6\r\nFugitiveVehicles=7\r\nCopCar6=7\r\n"; }

std::string QuickRaceGroupLines() { return "[QuickRaceGroup]\r\ngroup0=1,2,3,4,5\r\n\r\n"; }

std::vector<uint32_t> MenuCarImagePixels(const MenuCar& kCar, bool bLocked) {
    const int n = kMenuCarImageSize;
    // The background is the first colour set, or grey when locked, so m_kColorSets must not be
    // empty.
    std::vector<uint32_t> kPixels(static_cast<size_t>(n * n), bLocked ? kLockedColor : Rgba(kCar.m_kColorSets.front()));
    auto Put = [&](int x, int y, uint32_t uiColor) {
        // Put drops any pixel outside the image, so the bar and the digits may run over the edges
        // without harm.
        if (x >= 0 && x < n && y >= 0 && y < n) kPixels[static_cast<size_t>(y * n + x)] = uiColor;
    };
    if (bLocked) {
        // A bar from corner to corner, under the number.
        for (int i = 0; i < n; ++i)
            for (int w = -2; w <= 2; ++w) Put(i + w, n - 1 - i, kLockedBarColor);
    }
    // Tens and units: Id 7 draws "07", and an Id above 99 keeps only its last two digits.
    const int aiDigits[2] = {kCar.m_iId / 10 % 10, kCar.m_iId % 10};
    // Two digits of three columns plus one gap column make 7 columns of 4 pixels, 28 in all,
    // centred across the image. The 5 rows of 4 pixels, 20 in all, are centred down it.
    const int iLeft = (n - (2 * 3 + 1) * kDigitScale) / 2;
    const int iTop = (n - 5 * kDigitScale) / 2;
    for (int d = 0; d < 2; ++d) {
        for (int iRow = 0; iRow < 5; ++iRow) {
            for (int iColumn = 0; iColumn < 3; ++iColumn) {
                // Bit 2 is the left column, so a row value of 5 (binary 101) lights the left and
                // right cells; d * 4 moves the second digit four columns to the right.
                if (!(kDigitRows[aiDigits[d]][iRow] >> (2 - iColumn) & 1)) continue;
                for (int dy = 0; dy < kDigitScale; ++dy)
                    for (int dx = 0; dx < kDigitScale; ++dx)
                        Put(iLeft + (d * 4 + iColumn) * kDigitScale + dx, iTop + iRow * kDigitScale + dy, kDigitColor);
            }
        }
    }
    return kPixels;
}

bool WriteMenuCars(const std::string& kRoot) {
    bool bAll = true;
    // The demo car's car file: its tuning and scene, with a graphics INI of the car's own that
    // paints the race car in the colour sets the car window shows (the race reads them there).
    const std::string kDemoGraphics = std::string("graphicsinifilename=") + kDemoCars[0].m_pcGraphicsIni + "\r\n";
    for (const MenuCar& kCar : MenuCars()) {
        // Cars below kFirstMenuCarRecordId get only the model and the two images.
        if (kCar.m_iId >= kFirstMenuCarRecordId) {
            const std::string kGraphics = std::string(kCar.m_pcName) + "_gfx.ini";
            std::string kCarFile = CarFileText(kDemoCars[0]);
            // If the line is not found, the car file keeps the demo car's own graphics INI line.
            const size_t uiAt = kCarFile.find(kDemoGraphics);
            if (uiAt != std::string::npos)
                kCarFile.replace(uiAt, kDemoGraphics.size(), "graphicsinifilename=" + kGraphics + "\r\n");
            // "<name>_0.ini" is the demo car's file with this car's colour sets appended.
            bAll = WriteFile(kRoot, std::string("data/vehicle/") + kCar.m_pcName + "_0.ini", kCarFile + ColorSetsText(kCar.m_kColorSets)) && bAll;
            bAll = WriteFile(kRoot, "data/vehicle/" + kGraphics, GraphicsIniText(kCar.m_kColorSets)) && bAll;
        }
        char acFile[48];
        // 48 bytes hold the longest of these paths with a two-digit Id.
        std::snprintf(acFile, sizeof acFile, "data/vehicle/MenuRacer%02d.vrf", kCar.m_iId);
        bAll = WriteScene(kRoot, acFile, MenuCarModel(kCar)) && bAll;
        std::snprintf(acFile, sizeof acFile, "data/menu/ImgCarSelect%02d.vrf", kCar.m_iId);
        bAll = WriteImage(kRoot, acFile, MenuCarImagePixels(kCar, false)) && bAll;
        std::snprintf(acFile, sizeof acFile, "data/menu/ImgCarSelect%02dLocked.vrf", kCar.m_iId);
        bAll = WriteImage(kRoot, acFile, MenuCarImagePixels(kCar, true)) && bAll;
    }
    return bAll;
}

}  // namespace PelvorDemoData
