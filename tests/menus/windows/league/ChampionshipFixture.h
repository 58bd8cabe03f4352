#pragma once
// The harness of the championship and league window tests: the menu harness over the demo data
// with the database loaded, and the unlock fixture: a Cars table with the locked car 5, whose menu
// model is a white body painted by its colour sets (red first, blue second), and a Track table with
// the locked track 16, whose menu image is plain green. The demo data need not hold them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/render/SgPixelData.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "Libraries/vesksupport2/CVeskMemoryCardPC.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "game/gamedata/CAppDataManager.h"
#include "game/gamedata/CAppLeagueData.h"
#include "menu/controls/CVeskMenuControlLabel.h"
#include "menus/CAppStateWindow.h"
#include "tests/menus/MenuStateFixture.h"
#include "tools/demodata/PelvorDemoData.h"
#include "tools/demodata/PelvorDemoDatabase.h"
#include "tools/menudata/PelvorRaceTexts.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace ChampionshipFixture {

using Lines = std::vector<std::string>;

inline constexpr int32_t kCarId = 5;
inline constexpr int32_t kTrackId = 16;
inline constexpr const char* kCarName = "UnlockTestCar";
// The colour sets' first colours, 0xRRGGBBAA.
inline constexpr uint32_t kFirstColor = 0xFF0000FFu;
inline constexpr uint32_t kSecondColor = 0x0000FFFFu;
inline constexpr uint32_t kImageColor = 0x00FF00FFu;
inline constexpr float kBodyHalfSize = 1.0f;

// A box of the half size, white on every vertex and unlit, so that its paint shows as it is.
inline SgPointer<SgTriShape> MakeWhiteBox(float fHalf) {
    auto* pkVertex = static_cast<SgPoint3*>(VeskMem::AllocObject(sizeof(SgPoint3) * 8));
    auto* pkColor = static_cast<SgColorA*>(VeskMem::AllocObject(sizeof(SgColorA) * 8));
    for (int i = 0; i < 8; ++i) {
        pkVertex[i] = SgPoint3((i & 1) ? fHalf : -fHalf, (i & 2) ? fHalf : -fHalf, (i & 4) ? fHalf : -fHalf);
        pkColor[i] = SgColorA(1, 1, 1, 1);
    }
    constexpr unsigned short kTriangles[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                               2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    auto* pusList = static_cast<unsigned short*>(VeskMem::AllocObject(sizeof(unsigned short) * 36));
    for (int i = 0; i < 36; ++i) pusList[i] = kTriangles[i];
    SgPointer<SgTriShape> spBox = new SgTriShape(8, pkVertex, nullptr, pkColor, nullptr, 12, pusList);
    auto* pkUnlit = new SgVertexColorProperty;
    pkUnlit->SetSourceMode(SgVertexColorProperty::SOURCE_EMISSIVE);
    pkUnlit->SetLightingMode(SgVertexColorProperty::LIGHTING_E);
    spBox->AttachProperty(pkUnlit);
    return spBox;
}

inline void WriteText(const std::filesystem::path& kPath, const std::string& kText) {
    std::filesystem::create_directories(kPath.parent_path());
    std::ofstream(kPath, std::ios::binary) << kText;
}

// The unlock fixture's tables and files in the data folder.
inline void WriteUnlockFixture(const std::filesystem::path& kData) {
    using namespace PelvorDemoData;
    std::string kCars = "[Cars]\r\nCarsCount=" + std::to_string(kDemoCarCount + 1) + "\r\n";
    for (int i = 0; i < kDemoCarCount; ++i)
        kCars += "[Cars" + std::to_string(i) + "]\r\nId=" + std::to_string(i + 1) + "\r\nTextIdName=" +
                 std::to_string(PelvorMenuData::kDemoCarTextIds[i]) + "\r\nVehicleName=" + kDemoCars[i].m_pcName + "\r\nLocked=0\r\n";
    kCars += "[Cars" + std::to_string(kDemoCarCount) + "]\r\nId=" + std::to_string(kCarId) + "\r\nTextIdName=" +
             std::to_string(PelvorMenuData::kDemoCarTextIds[0]) + "\r\nVehicleName=" + kCarName + "\r\nLocked=1\r\n";
    WriteText(kData / "data/Common/Cars.ini", kCars);
    WriteText(kData / "data/Common/Track.ini",
              "[Track]\r\nTrackCount=2\r\n[Track0]\r\nId=1\r\nTextIdName=" + std::to_string(PelvorMenuData::kDemoTrackTextId) +
                  "\r\nVRFFolder=" + kTrackVrfFolder + "\r\nVRFName=" + kTrackVrfName + "\r\nIniFilename=" + kTrackIniName +
                  "\r\nLocked=0\r\n[Track1]\r\nId=" + std::to_string(kTrackId) + "\r\nTextIdName=" +
                  std::to_string(PelvorMenuData::kDemoTrackTextId) + "\r\nVRFFolder=" + kTrackVrfFolder + "\r\nVRFName=" +
                  kTrackVrfName + "\r\nIniFilename=" + kTrackIniName + "\r\nLocked=1\r\n");
    WriteText(kData / (std::string("data/vehicle/") + kCarName + "_0.ini"),
              "[colorsets]\r\nsetcount=2\r\n[colorset_0]\r\narraycount=1\r\ncolor_1=255,0,0\r\n"
              "[colorset_1]\r\narraycount=1\r\ncolor_1=0,0,255\r\n");

    SgPointer<SgNode> spCar = new SgNode;
    spCar->SetName(kCarName);
    SgPointer<SgNode> spBody = new SgNode;
    spBody->SetName("Body");
    spBody->AddExtraData(new SgStringExtraData("[CarLook]\r\nColorIndex=1\r\n"));
    spBody->AttachChild(MakeWhiteBox(kBodyHalfSize));
    spCar->AttachChild(spBody);
    spCar->Update(0.0f);
    SgSceneFileWriter kModel;
    kModel.AddTopLevelObject(spCar);
    std::filesystem::create_directories(kData / "data/vehicle");
    ASSERT_TRUE(kModel.WriteFile((kData / "data/vehicle/MenuRacer05.vrf").string().c_str()));

    SgPointer<SgPixelData> spPixels = new SgPixelData(8, 8, SgPixelFormat::RGB24, 1);
    for (unsigned int y = 0; y < 8; ++y)
        for (unsigned int x = 0; x < 8; ++x) {
            unsigned char* pucPixel = spPixels->GetPixel(x, y, 0);
            pucPixel[0] = 0x00;
            pucPixel[1] = 0xFF;
            pucPixel[2] = 0x00;
        }
    SgSceneFileWriter kImage;
    kImage.AddTopLevelObject(spPixels);
    std::filesystem::create_directories(kData / "data/menu");
    ASSERT_TRUE(kImage.WriteFile((kData / "data/menu/ImgTrack16.vrf").string().c_str()));
}

class ChampionshipTest : public MenuStateTest::WindowTest {
protected:
    // The fixture's tables stand in for the demo data's; the database is loaded either way.
    void LoadData(bool bUnlockFixture) {
        if (bUnlockFixture) {
            ASSERT_NO_FATAL_FAILURE(WriteUnlockFixture(data.Path()));
        }
        ASSERT_TRUE(CAppDataManager::Get().Initialize());
    }
    void TearDown() override {
        window.Release();
        Run().Unload();
        Run().Reset();
        CAppDataManager::Get().Shutdown();
        WindowTest::TearDown();
    }
    static CAppLeagueData& Run() { return CAppDataManager::Get().GetLeagueData(); }
    static CAppGameData& Saved() { return CAppDataManager::Get().GetGameData(); }
    static CAppMenuData& MenuData() { return CAppDataManager::Get().GetMenuData(); }

    // A window of the class on the started menu (started now when there is none), opened.
    template <class Window>
    void OpenNew() {
        if (!menu.IsValid()) StartMenu(false);
        ASSERT_NO_FATAL_FAILURE(Open(new Window(menu.Get())));
    }
    // What the error log gained since it read as the text given (the log starts again with the first
    // message of a run).
    static std::string LogSince(const std::string& kBefore) {
        const std::string kNow = ReadWholeFile("Error.log");
        return kNow.rfind(kBefore, 0) == 0 ? kNow.substr(kBefore.size()) : kNow;
    }
    static bool Shown(const CVeskMenuControl* pkControl) { return pkControl && pkControl->GetVisibleProperty()->Get(2); }
    // The saved game written to a save and read back from it; what the loading logged.
    static std::string SaveAndLoad() {
        CVeskMemoryCardPC::CSaveGamePC kSave(nullptr);
        EXPECT_TRUE(Saved().Save(kSave));
        Saved().Reset();
        const std::string kLogBefore = ReadWholeFile("Error.log");
        EXPECT_TRUE(Saved().Load(kSave));
        return LogSince(kLogBefore);
    }

    // The pixels that change when the control is hidden, as a mask; it is shown again.
    std::vector<bool> ControlPixels(CVeskMenuControl* pkControl) {
        MenuShot::Picture kWith;
        MenuShot::Picture kWithout;
        Shot(kWith);
        CAppMenuLevel* pkLevel = menu->GetMenuLevel();
        pkLevel->SetImmediateMode(true);
        pkControl->SetVisible(false);
        pkLevel->SetImmediateMode(false);
        Shot(kWithout);
        pkLevel->SetImmediateMode(true);
        pkControl->SetVisible(true);
        pkLevel->SetImmediateMode(false);
        std::vector<bool> kMask(kWith.size(), false);
        for (size_t i = 0; i < kWith.size() && i < kWithout.size(); ++i) kMask[i] = kWith[i] != kWithout[i];
        return kMask;
    }
};

}  // namespace ChampionshipFixture
