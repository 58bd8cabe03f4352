#pragma once
// The game application over a data folder with one track in the track table ("testtrack", in the
// folder "test": its INI and its scene "testtrack.opt", each test's own) and a race controller
// that loads it through its steps as the load sub-state does, without players.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/app/CGame.h"
#include "game/gamedata/CAppDataManager.h"
#include "game/objects/CVeskGameLevelStateCreateObjects.h"
#include "game/physics/CPhysicalGlobalOptions.h"
#include "game/race/CAppGameCtrl1PlayerRace.h"
#include "game/race/CAppLevel.h"
#include "tests/shell/VeskAppTestSupport.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

class RaceControllerTest : public CVeskSgApplicationTest {
protected:
    static constexpr const char* kTrackIni = "data/tracks/test/testtrack.ini";
    static constexpr const char* kTrackScene = "data/tracks/test/testtrack.opt";

    void SetUp() override {
        CVeskSgApplicationTest::SetUp();
        Write("data/Common/Track.ini",
              "[Track]\nTrackCount=1\n[Track0]\nId=1\nVRFFolder=test\nVRFName=testtrack.opt\nIniFilename=testtrack.ini\n");
    }
    void TearDown() override {
        m_spController = nullptr;
        delete game;
        game = nullptr;
        CPhysicalGlobalOptions::Destroy();
        CVeskSgApplicationTest::TearDown();
    }

    void Write(const std::string& kRelative, const std::string& kText) {
        const size_t uiSlash = kRelative.rfind('/');
        if (uiSlash != std::string::npos) std::filesystem::create_directories(data / kRelative.substr(0, uiSlash));
        ASSERT_TRUE(WriteWholeFile(data / kRelative, kText));
    }
    void WriteScene(const std::string& kRelative, std::initializer_list<SgObject*> kTop) {
        SgSceneFileWriter kWriter;
        for (SgObject* pkObject : kTop) kWriter.AddTopLevelObject(pkObject);
        Write(kRelative, kWriter.Write());
    }
    // The game with its tables read, and the run on the test track.
    CGameRunSettings& Start(const std::string& kApplicationIni = "") {
        if (!kApplicationIni.empty()) {
            Write("Pelvor.ini", kApplicationIni);
            // An earlier game saved its INI in the user folder, which is read first.
            std::filesystem::remove(user / "Pelvor.ini");
        }
        game = new CGame;
        EXPECT_TRUE(game->GetDataManager().Initialize());
        CGameRunSettings& kSettings = *game->GetDataManager().GetRunSettings();
        kSettings.m_iRunMode = 0;
        kSettings.SetTrack(1);
        kSettings.m_iTimeOfDay = 0;
        kSettings.m_byTraffic = 0;
        kSettings.m_byDemoRun = 0;
        return kSettings;
    }
    // Loading steps 1 to 5 of the load sub-state: the level, the sound lists, the track, the
    // preload list and the objects ("Physics" first).
    void LoadTrack(CGameControllerBase& kController) {
        int iSteps = 0;
        while (kController.LoadLevelStep() && ++iSteps < 100) {
        }
        kController.LoadSound();
        kController.LoadTrackSettings();
        kController.Preload();
        CAppLevel* pkLevel = kController.GetAppLevel();
        ASSERT_NE(pkLevel, nullptr);
        const CVeskGameFrameInfo kInfo = kController.ClockFrameInfo();
        CVeskGameLevelStateCreateObjects kCreate(pkLevel);
        CVeskArray<VeskString> kOrder;
        kOrder.Add(VeskString("Physics"));
        kCreate.SetCreationOrder(kOrder);
        kCreate.CreateAllNow(kInfo);
        pkLevel->FinishObjectCreation(kInfo);
    }
    // Steps 6 to 8.
    static void FinishTrack(CGameControllerBase& kController) {
        kController.CreatePlayers();
        kController.CreateVisibility();
        kController.FinishLoading();
    }
    std::string ReadData(const std::string& kRelative) { return ReadWholeFile(data / kRelative); }

    CGame* game = nullptr;
    CVeskRCPtr<CAppGameCtrl1PlayerRace> m_spController = new CAppGameCtrl1PlayerRace;
};
