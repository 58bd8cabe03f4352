// The generated demo car on the demo track's ground: its wheels read the road, the grass and the
// pond under them, and in the time trial its ghost is drawn over the road so that the road shows
// through it while the car itself stays solid.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "Libraries/SgSDK/render/SgCamera.h"
#include "game/effects/VehicleEffectKind.h"
#include "game/physics/CPhysicalObject.h"
#include "game/track/CVeskRaceGameObjectVizInfo.h"
#include "game/vehicles/CAppGhostVehicleType.h"
#include "game/vehicles/CAppPlayerVehicle.h"
#include "game/vehicles/CVehicleMotionRecorderType.h"
#include "game/vehicles/CVehicleUpdateState.h"
#include "game/vehicles/graphics/CGraphicalWheel.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicle.h"
#include "game/world/CRaceGameLevel.h"
#include "tests/tools/DemoRaceFixture.h"
#include "tools/demodata/PelvorDemoTrack.h"

namespace {

constexpr float kStep = 1.0f / 30.0f;

// The point of the ring at the chunk position, the radius from the ring's centre.
SgPoint3 RingAt(float fChunk, float fRadius) {
    return PelvorDemoData::TrackPoint(fChunk) * (fRadius / PelvorDemoData::kTrackRadius);
}

class DemoGroundTest : public DemoRaceDataTest {
protected:
    // The level's frames at the physics' pace, from the race's clock on.
    void Frames(int iCount) {
        for (int i = 0; i < iCount; ++i) {
            m_kInfo.m_fTime += kStep;
            m_kInfo.m_fFrameStep = kStep;
            m_spRace->GetLevel()->Update(m_kInfo);
        }
    }
    // The car put down above the point, facing along +y, and left to settle on its wheels. Its
    // body simulated as its driver has it once the race runs, so that the car's node follows it.
    void PutDown(CAppPlayerVehicle* pkCar, const SgPoint3& kAt) {
        pkCar->GetPhysicalObject()->SetEnabled(true);
        pkCar->GetPhysicalObject()->SetTransform(kAt + SgPoint3(0.0f, 0.0f, 10.0f), SgMatrix3::IDENTITY);
        Frames(60);
    }

    CVeskGameFrameInfo m_kInfo;
};

// Put down on the road, on the outer grass band and in the pond, a car's rear wheels read tarmac,
// grass and water under them, and the water's spray of those wheels starts only in the pond.
TEST_F(DemoGroundTest, ACarOnTheRoadOnTheGrassAndInThePondReadsTarmacGrassAndWater) {
    StartAlone(0);
    CAppGameCtrl1PlayerRace& kRace = LoadRace();
    CRaceGameLevel* pkLevel = kRace.GetLevel();
    CAppPlayerVehicle* pkCar = kRace.GetPlayerVehicle(0);
    ASSERT_NE(pkCar, nullptr);
    CVeskGameObjectGraphicalVehicle* pkPart = pkCar->GetGraphicalPart();
    ASSERT_NE(pkPart, nullptr);
    ASSERT_NE(pkCar->GetUpdateState(), nullptr);
    pkLevel->SetPhysicsRunning(true);
    m_kInfo = kRace.ClockFrameInfo();
    const float fOuterGrass = PelvorDemoData::kTrackRadius + PelvorDemoData::kRoadHalfWidth + 0.5f * PelvorDemoData::kGrassWidth;
    struct Place {
        const char* pcName;
        SgPoint3 kAt;
        bool bWater, bGrass, bTarmac;
    };
    const Place kPlaces[] = {
        {"road", RingAt(15.0f, PelvorDemoData::kTrackRadius), false, false, true},
        {"grass", RingAt(15.0f, fOuterGrass), false, true, false},
        {"pond", RingAt(10.5f, PelvorDemoData::kTrackRadius + PelvorDemoData::kRoadHalfWidth + 40.0f), true, false, false},
        {"road again", RingAt(15.0f, PelvorDemoData::kTrackRadius), false, false, true},
    };
    SgPointer<SgCamera> spCamera = new SgCamera;
    for (const Place& k : kPlaces) {
        SCOPED_TRACE(k.pcName);
        PutDown(pkCar, k.kAt);
        // The frame's transforms, then a camera close by that the car is culled against, which
        // runs its probes.
        pkLevel->GetScene()->GetRoot()->Update(m_kInfo.m_fTime);
        spCamera->SetTranslate(pkCar->m_kPosition + SgPoint3(0.0f, -60.0f, 20.0f));
        spCamera->Update(0.0f);
        pkCar->GetUpdateState()->UpdateDetail(spCamera);
        for (int w : {LEFT_REAR, RIGHT_REAR}) {
            EXPECT_EQ(pkPart->IsInWater(w), k.bWater) << w;
            EXPECT_EQ(pkPart->IsOnGrass(w), k.bGrass) << w;
            EXPECT_EQ(pkPart->IsOnTarmac(w), k.bTarmac) << w;
            EXPECT_FALSE(pkPart->IsOnDust(w)) << w;
        }
        pkPart->UpdateSurfaceEffects();
        int iSprays = 0;
        for (int i = 0; i < pkPart->GetAdapters().GetCount(); ++i) {
            const CVehicleAbstractSFXAdapter* pkAdapter = pkPart->GetAdapters()[i].Get();
            if (pkAdapter->GetKind() != kEffectWaterSplash) continue;
            ++iSprays;
            EXPECT_EQ(pkAdapter->IsActive(), k.bWater) << pkAdapter->GetWheelPosition();
        }
        EXPECT_EQ(iSprays, 2) << "one spray on each rear wheel";
    }
}

// The time trial's second lap: the ghost replays the first where the car stood, over the road.
// Seen from above, the road shows through its body, one part road to three parts car; the road
// there before the ghost came is the road alone, and the player's car elsewhere on the road is
// solid in its paint.
TEST_F(DemoGroundTest, InTheTimeTrialsSecondLapTheRoadShowsThroughTheGhost) {
    StartShots();
    StartAlone(1);
    CAppGameCtrl1PlayerRace& kRace = LoadRace();
    CRaceGameLevel* pkLevel = kRace.GetLevel();
    CAppPlayerVehicle* pkCar = kRace.GetPlayerVehicle(0);
    CAppGhostVehicle* pkGhost = kRace.GetGhost();
    ASSERT_NE(pkCar, nullptr);
    ASSERT_NE(pkGhost, nullptr);
    pkLevel->SetPhysicsRunning(true);
    m_kInfo = kRace.ClockFrameInfo();

    SgPointer<SgCamera> spCamera = new SgCamera;
    spCamera->SetFrustum(SgFrustum(-0.5f, 0.5f, 0.375f, -0.375f, 1.0f, 3000.0f));
    spCamera->SetRenderer(m_spShotRenderer);
    spCamera->SetScene(pkLevel->GetScene()->GetRoot());
    CVeskRCPtr<CVeskRaceGameObjectVizInfo> spCameraInfo = new CVeskRaceGameObjectVizInfo;
    // The mean colour of the middle of the picture taken from above the point, over a car's roof.
    const auto kShotAbove = [&](const SgPoint3& kAt) {
        spCamera->SetTranslate(kAt + SgPoint3(0.0f, 0.0f, 60.0f));
        spCamera->Update(0.0f);
        EXPECT_TRUE(spCamera->LookAtWorldPoint(kAt, SgPoint3(0.0f, 1.0f, 0.0f)));
        m_spShotRenderer->SetBackgroundColor(SgColor(0.0f, 0.0f, 0.0f));
        EXPECT_TRUE(m_spShotRenderer->ClearBuffer(nullptr, SgRenderer::CLEAR_BACKBUFFER | SgRenderer::CLEAR_ZBUFFER));
        CVeskGameLevelVizMgr* pkViz = pkLevel->GetVizMgr();
        pkViz->CullForCamera(spCamera, spCameraInfo.Get(), &m_kInfo);
        pkViz->PrepareCamera(spCamera, &m_kInfo);
        pkViz->RenderForCamera(spCamera, &m_kInfo);
        std::array<double, 3> kMean{};
        constexpr int kHalf = 3;
        for (int y = kShotHeight / 2 - kHalf; y < kShotHeight / 2 + kHalf; ++y) {
            for (int x = kShotWidth / 2 - kHalf; x < kShotWidth / 2 + kHalf; ++x) {
                const uint32_t uiPixel = m_kOffscreen.Pixel(x, y);
                for (int c = 0; c < 3; ++c) kMean[c] += static_cast<double>((uiPixel >> (16 - 8 * c)) & 0xFF) / (4 * kHalf * kHalf);
            }
        }
        return kMean;
    };

    // The first lap, standing on the road: recorded.
    PutDown(pkCar, RingAt(3.0f, PelvorDemoData::kTrackRadius));
    const SgPoint3 kLapSpot = pkCar->m_kPosition;
    pkCar->GetInfo().m_iLapsCompleted = 1;
    kRace.UpdateGhost();
    Frames(40);
    // On to the second lap elsewhere; where the car stood is road alone.
    PutDown(pkCar, RingAt(6.0f, PelvorDemoData::kTrackRadius));
    const std::array<double, 3> kRoad = kShotAbove(kLapSpot);
    // The first lap is the best: the ghost drives it.
    pkCar->GetInfo().m_iLapsCompleted = 2;
    pkCar->GetInfo().m_iBestLap = 1;
    kRace.UpdateGhost();
    Frames(2);
    ASSERT_TRUE(pkGhost->IsShown());
    ASSERT_LT((pkGhost->GetNode()->GetWorldTranslate() - kLapSpot).Length(), 1.0f);
    const std::array<double, 3> kBlend = kShotAbove(kLapSpot);
    const std::array<double, 3> kSolid = kShotAbove(pkCar->m_kPosition);

    const int* piPaint = PelvorDemoData::kDemoCars[0].m_aiColors[0];
    double dFromCar = 0.0;
    double dFromRoad = 0.0;
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        EXPECT_NEAR(kSolid[c], piPaint[c], 8.0) << "the player's car in its paint";
        EXPECT_NEAR(kBlend[c], 0.75 * kSolid[c] + 0.25 * kRoad[c], 4.0);
        dFromCar = std::max(dFromCar, std::fabs(kBlend[c] - kSolid[c]));
        dFromRoad = std::max(dFromRoad, std::fabs(kBlend[c] - kRoad[c]));
    }
    EXPECT_GT(dFromCar, 20.0) << "the ghost is not in the car's colour";
    EXPECT_GT(dFromRoad, 60.0) << "the ghost is not in the road's colour";
}

}  // namespace
