#pragma once
// The generated demo track with the demo car's files, loaded as the program's demo race loads it
// on a recording renderer: the lap tests drive a car round it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Libraries/SgSDK/core/SgPoint2.h"
#include "tests/tools/DemoTrackRace.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/physics/CPhysicsDataSet.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/track/CVeskWaypointSystem.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/CVehicleType.h"
#include "game/world/CRaceGameLevel.h"
#include "shell/CVeskSgSceneUtil.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"
#include "tests/game/objects/GameSceneFileTest.h"
#include "tools/demodata/PelvorDemoData.h"
#include "tools/demodata/PelvorDemoTrack.h"

class DemoTrackLapTest : public GameSceneFileTest {
protected:
    void SetUp() override {
        GameSceneFileTest::SetUp();
        const std::string kGame = m_kRoots.Game();
        std::filesystem::create_directories(kGame + "/data/tracks/demo");
        std::filesystem::create_directories(kGame + "/data/ini");
        WriteSceneFile(m_kRoots, PelvorDemoData::kTrackScenePath, {PelvorDemoData::BuildDemoTrackScene()});
        WriteVrf(PelvorDemoData::kSkySceneName, {PelvorDemoData::BuildDemoSkyScene()});
        WriteVrf(PelvorDemoData::kPropsSceneName, {PelvorDemoData::BuildDemoPropScene()});
        std::ofstream(kGame + "/" + PelvorDemoData::kTrackIniPath) << PelvorDemoData::DemoTrackIniText();
        std::ofstream(kGame + "/" + PelvorDemoData::kMaterialIniPath) << PelvorDemoData::DemoMaterialIniText();
        ASSERT_TRUE(PelvorDemoData::WriteVehiclePhysics(kGame));
        ASSERT_TRUE(PelvorDemoData::WriteVehicleScene(kGame));
        ASSERT_TRUE(PelvorDemoData::WriteVehicleGraphicsIni(kGame));
    }
    void TearDown() override {
        m_spRenderer = nullptr;
        CPhysicsDataSet::Release();
        GameSceneFileTest::TearDown();
    }

    // Loads the race into kRace; its level and the "Vehicle" type it registers, or a failed test
    // and null.
    CVehicleType* LoadRace(DemoTrackRace& kRace, CRaceGameLevel*& rpkLevel) {
        VeskString kError;
        m_spRenderer = new RecordingRenderer;
        EXPECT_TRUE(kRace.Load(m_pkApplication, PelvorDemoData::kTrackScenePath, PelvorDemoData::kTrackIniPath,
                               m_spRenderer, kError))
            << kError.GetText();
        rpkLevel = dynamic_cast<CRaceGameLevel*>(kRace.GetLevel());
        if (!rpkLevel) return nullptr;
        auto* pkType = dynamic_cast<CVehicleType*>(rpkLevel->FindObjectType(VeskString("Vehicle")));
        EXPECT_NE(pkType, nullptr);
        return pkType;
    }

    // The demo car dropped onto the waypoint (the first by default) facing the next, added to the
    // level and enabled; null with a failed test.
    CVehicle* CreateCarAtWaypoint(CRaceGameLevel* pkLevel, CVehicleType* pkType, int iWaypoint = 0) {
        const CVeskGameObjectWaypoint* pkStart = pkLevel->GetWaypointSystem()->GetWaypoint(iWaypoint);
        const SgPoint3 kAhead = pkStart->m_pkNext->m_kPosition - pkStart->m_kPosition;
        CVehicleType::CCreateArgs kArgs;
        kArgs.m_kVehicleName = PelvorDemoData::kDemoCarName;
        kArgs.m_kPosition = pkStart->m_kPosition + SgPoint3(0.0f, 0.0f, 8.0f);
        kArgs.m_kRotation.MakeZRotation(SignedAngle2D(SgPoint2(0.0f, 1.0f), SgPoint2(kAhead.x, kAhead.y)));
        CVeskGameObjectDescription kContext;
        kContext.m_pkLevel = pkLevel;
        kContext.m_pkApplication = m_pkApplication;
        CVehicle* pkCar = pkType->CreateVehicle(kArgs, kContext);
        EXPECT_NE(pkCar, nullptr);
        if (!pkCar) return nullptr;
        pkLevel->AddObject(pkCar);
        pkCar->SetEnabled(true);
        return pkCar;
    }

    // One fixed step of the level, ending at the time; the frame it ran.
    CVeskGameFrameInfo UpdateLevel(CRaceGameLevel* pkLevel, float fTime, float fStep) {
        CVeskGameFrameInfo kInfo;
        kInfo.m_fTime = fTime;
        kInfo.m_fFrameStep = fStep;
        kInfo.m_pkApplication = m_pkApplication;
        kInfo.m_pkLevel = pkLevel;
        pkLevel->Update(kInfo);
        return kInfo;
    }

    SgPointer<RecordingRenderer> m_spRenderer;
};
