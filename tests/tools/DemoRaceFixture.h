#pragma once
// The game over the generated demo data set and a race controller that loads the demo track
// through the load sub-state's steps; the game draws on the OpenGL device offscreen when a test
// starts its shots before it sets the race up.
#include <gtest/gtest.h>

#include "Libraries/SgSDK/dx7/SgDX7Renderer.h"
#include "game/app/CGame.h"
#include "game/physics/CPhysicsDataSet.h"
#include "game/race/CAppGameCtrl1PlayerRace.h"
#include "tests/game/race/RaceControllerFixture.h"
#include "tests/game/shadows/OffscreenGL.h"
#include "tools/demodata/PelvorDemoData.h"
#include "tools/demodata/PelvorDemoDatabase.h"

class DemoRaceDataTest : public RaceControllerTest {
protected:
    static constexpr int kShotWidth = 160;
    static constexpr int kShotHeight = 120;

    // The game with the renderer of the shots in place of one made from a window.
    class ShotGame : public CGame {
    public:
        explicit ShotGame(SgRenderer* pkRenderer) { m_spRenderer = pkRenderer; }
        ~ShotGame() override { m_spRenderer = nullptr; }
    };

    void SetUp() override {
        RaceControllerTest::SetUp();
        // The fixture's own track table gives way to the generated one.
        ASSERT_TRUE(PelvorDemoData::WriteAll(data.Path()));
    }
    void TearDown() override {
        if (m_spRace.IsValid()) {
            m_spRace->Shutdown();
            m_spRace->ReleaseLevel();
        }
        m_spRace = nullptr;
        CPhysicsDataSet::Release();
        // Everything that holds the renderer goes before the device.
        if (m_spShotRenderer) {
            delete game;
            game = nullptr;
            m_spShotRenderer = nullptr;
            m_kOffscreen.Stop();
        }
        RaceControllerTest::TearDown();
    }
    // Before the game is made: it then draws on the OpenGL device.
    void StartShots() {
        m_spShotRenderer = m_kOffscreen.Start();
        ASSERT_NE(m_spShotRenderer, nullptr) << SgDX7Renderer::GetLastErrorText();
    }
    // The race the generated application INI asks for: the demo race's track and two cars.
    // The demo track by morning, without traffic or police, for the demo's laps; no players yet.
    CGameRunSettings& DemoRunSettings(int32_t iPlayMode) {
        game = m_spShotRenderer ? new ShotGame(m_spShotRenderer) : new CGame;
        EXPECT_TRUE(game->GetDataManager().Initialize());
        CGameRunSettings& kSettings = *game->GetDataManager().GetRunSettings();
        kSettings.m_iRunMode = 0;
        kSettings.m_iPlayMode = iPlayMode;
        kSettings.SetTrack(1);
        kSettings.m_iTimeOfDay = 0;
        kSettings.m_byTraffic = 0;
        kSettings.m_byPolice = 0;
        kSettings.m_byDemoRun = 0;
        kSettings.m_iLapCount = PelvorDemoData::kDemoLapCount;
        return kSettings;
    }
    CGameRunSettings& StartDemoRace() {
        CGameRunSettings& kSettings = DemoRunSettings(0);
        // The player on the pole, the computer's car beside it.
        for (int i = 0; i < PelvorDemoData::kDemoRacerCount; ++i) {
            CPlayerInfo kPlayer;
            kPlayer.m_iPlayerId = i == 0 ? 1 : 3;
            kPlayer.m_iPlayerSlot = i;
            kPlayer.m_iCarId = i + 1;
            kSettings.AddPlayer(kPlayer);
        }
        return kSettings;
    }
    // The player alone in the demo car, in its first colour set.
    CGameRunSettings& StartAlone(int32_t iPlayMode) {
        CGameRunSettings& kSettings = DemoRunSettings(iPlayMode);
        CPlayerInfo kPlayer;
        kPlayer.m_iPlayerId = 1;
        kPlayer.m_iPlayerSlot = 0;
        kPlayer.m_iCarId = 1;
        kSettings.AddPlayer(kPlayer);
        return kSettings;
    }
    CAppGameCtrl1PlayerRace& LoadRace() {
        m_spRace = new CAppGameCtrl1PlayerRace;
        LoadTrack(*m_spRace);
        FinishTrack(*m_spRace);
        return *m_spRace;
    }

    CVeskRCPtr<CAppGameCtrl1PlayerRace> m_spRace;
    OffscreenGL m_kOffscreen{kShotWidth, kShotHeight};
    SgPointer<SgDX7Renderer> m_spShotRenderer;
};
