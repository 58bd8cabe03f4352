// Traffic cars built from the demo traffic files and driven on real physics over a flat floor.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskFileSystem.h"
#include "game/ai/traffic/CAICheapTrafficVehicle.h"
#include "game/ai/traffic/CAICheapTrafficVehicleType.h"
#include "game/ai/traffic/CAICheapTrafficVehicleUpdateState.h"
#include "game/gamedata/AppTextureQuality.h"
#include "game/physics/CPhysicalCollision.h"
#include "game/physics/CPhysicalObject.h"
#include "game/physics/CPhysicalWorldManager.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/track/CVeskWaypointSystem.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicle.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicleType.h"
#include "platform/physkit/PkBody.h"
#include "tests/game/objects/PhysicsFixtures.h"
#include "tools/demodata/PelvorDemoData.h"
#include "tools/demodata/PelvorDemoTraffic.h"

namespace TrafficCarPhysicsTestFile {

namespace {

constexpr float kStep = 1.0f / 60.0f;
// Game units per metre in a level without a scene.
constexpr float kUnits = 10.0f;
// The box's half height: placed so that it rests on the floor.
const float kRestZ = PelvorDemoData::kDemoTrafficHalfSize[2];

class TrafficCarPhysicsTest : public PhysicsLevelTest {
protected:
    void SetUp() override {
        PhysicsLevelTest::SetUp();
        ASSERT_TRUE(PelvorDemoData::WriteTrafficCar(game));
        ASSERT_TRUE(PelvorDemoData::WriteVehicleGraphicsIni(game));
        World()->CreateMaterial(VeskString(PelvorDemoData::kDemoTrafficMaterial), 0.0f, 0.1f);
        m_spLevel->RegisterObjectType(new CVeskGameObjectGraphicalVehicleType);
        m_pkType = new CAICheapTrafficVehicleType;
        m_spLevel->RegisterObjectType(m_pkType);
        // A floor 2 km wide under the lane.
        AddProp(MakeShapeNode("floor", "[Physics]\r\nfeed=triangles\r\ntype=floor\r\n",
                              MakeCubeData(10000.0f, SgPoint3(0, 0, -10000.0f))));
        Rescan();
    }
    void Rescan() {
        Restart();
        ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
    }
    CAICheapTrafficVehicle* Create(const SgPoint3& kAt, const char* pcName = PelvorDemoData::kDemoTrafficName) {
        CVeskGameObjectDescription kContext;
        kContext.m_pkLevel = m_spLevel.Get();
        CAICheapTrafficVehicle* pkCar =
            m_pkType->CreateCar(VeskString(pcName), VeskString("TrafficEngine"), kAt, SgMatrix3::IDENTITY, 2, kContext);
        if (pkCar) m_spLevel->AddObject(pkCar);
        return pkCar;
    }
    // Waypoints every 100 units along +x at y = 0, open to traffic.
    void Lane(int iCount) {
        CVeskWaypointSystem* pkSystem = m_spLevel->GetWaypointSystem();
        for (int i = 0; i < iCount; ++i) {
            auto* pkWaypoint = new CVeskGameObjectWaypoint;
            pkWaypoint->m_iIndex = i;
            pkWaypoint->m_iRoadSide = 0;
            pkWaypoint->m_iRouteMask = 1 << CAICheapTrafficVehicle::TRAFFIC_ROUTE_BIT;
            pkWaypoint->m_kPosition = SgPoint3(100.0f * static_cast<float>(i), 0, 0);
            pkWaypoint->m_fTurnRadiusNext = CVeskGameObjectWaypoint::STRAIGHT_TURN_RADIUS;
            if (i > 0) {
                pkSystem->GetWaypoint(i - 1)->m_pkNext = pkWaypoint;
                pkWaypoint->m_pkPrevious = pkSystem->GetWaypoint(i - 1);
            }
            pkSystem->AddWaypoint(pkWaypoint);
        }
    }
    CAICheapTrafficVehicle* DriveOnLane(float fX, float fCruise) {
        CAICheapTrafficVehicle* pkCar = Create(SgPoint3(fX, 0, kRestZ));
        if (!pkCar) return nullptr;
        pkCar->Place(SgPoint3(fX, 0, kRestZ), SgPoint3(fX + 100.0f, 0, kRestZ));
        pkCar->m_fCruisingSpeed = fCruise;
        return pkCar;
    }

    CAICheapTrafficVehicleType* m_pkType = nullptr;
};

// What culling asks the car about when its model is drawn.
SgAVObject* ModelOf(const CAICheapTrafficVehicle* pkCar) {
    return pkCar->GetGraphicalPart() ? pkCar->GetGraphicalPart()->GetRoot() : nullptr;
}

}  // namespace

TEST_F(TrafficCarPhysicsTest, CreationTakesTheBoxAndItsForcePointsAndSavesTheFile) {
    const int iQuality = GetTextureQuality();
    CAICheapTrafficVehicle* pkCar = Create(SgPoint3(30, 40, 50));
    ASSERT_NE(pkCar, nullptr);
    EXPECT_EQ(GetTextureQuality(), iQuality);
    EXPECT_STREQ(pkCar->GetName().GetText(), "TrafficBox_0");
    ASSERT_NE(pkCar->GetNode(), nullptr);
    EXPECT_EQ(pkCar->GetNode()->GetTranslate(), SgPoint3(30, 40, 50));
    EXPECT_FALSE(pkCar->IsActive());

    CCheapPhysicalVehicle* pkPhysics = pkCar->GetCheapPhysics();
    ASSERT_NE(pkPhysics, nullptr);
    CPhysicalObject* pkBody = pkPhysics->GetPhysicalObject();
    ASSERT_NE(pkBody, nullptr);
    CPhysicalActuatorForce* pkFront = pkBody->GetForceActuator(pkPhysics->GetFrontActuator());
    CPhysicalActuatorForce* pkRear = pkBody->GetForceActuator(pkPhysics->GetRearActuator());
    ASSERT_NE(pkFront, nullptr);
    ASSERT_NE(pkRear, nullptr);
    const PkVec3 kFront = GameToPhysicsUnits(SgPoint3(0, PelvorDemoData::kDemoTrafficFront, 5));
    const PkVec3 kRear = GameToPhysicsUnits(SgPoint3(0, PelvorDemoData::kDemoTrafficRear, 5));
    EXPECT_FLOAT_EQ(pkFront->GetAnchor().y, kFront.y);
    EXPECT_FLOAT_EQ(pkFront->GetAnchor().z, kFront.z);
    EXPECT_FLOAT_EQ(pkRear->GetAnchor().y, kRear.y);

    // No sound engine runs in the tests: the car goes without its source.
    EXPECT_EQ(pkCar->GetEngineSound(), nullptr);
    EXPECT_STREQ(pkCar->GetSoundTypeName().GetText(), "TrafficEngine");
    pkCar->Place(SgPoint3(0, 0, kRestZ), SgPoint3(100, 0, kRestZ));
    Frames(2, kStep);
    pkCar->Deactivate();

    // A second car counts on.
    CAICheapTrafficVehicle* pkSecond = Create(SgPoint3(0, 300, kRestZ));
    ASSERT_NE(pkSecond, nullptr);
    EXPECT_STREQ(pkSecond->GetName().GetText(), "TrafficBox_1");

    // Once the level's objects are made the type lets go of the boxes it kept.
    EXPECT_EQ(m_pkType->GetGeometryCount(), 2);
    m_pkType->OnObjectsCreated(FrameInfo(m_spLevel.Get()));
    EXPECT_TRUE(m_pkType->AreObjectsCreated());
    EXPECT_EQ(m_pkType->GetGeometryCount(), 0);
}

TEST_F(TrafficCarPhysicsTest, MissingFilesAreToleratedOrRefused) {
    // A graphics file that is not there leaves the car with its box.
    Put(game + "/data/vehicle/Bare_0.ini",
        std::string("[high]\r\ngraphicsinifilename=nothere.ini\r\n[physics]\r\nphysicscheapfilename=") +
            PelvorDemoData::kDemoTrafficScene + "\r\n");
    // A physics scene without its box makes no car.
    Put(game + "/data/vehicle/NoBox_0.ini", "[physics]\r\nphysicscheapfilename=nothere.vrf\r\n");
    Rescan();
    const int iQuality = GetTextureQuality();
    CAICheapTrafficVehicle* pkBare = Create(SgPoint3(0, 0, kRestZ), "Bare");
    ASSERT_NE(pkBare, nullptr);
    EXPECT_EQ(pkBare->GetGraphicalPart(), nullptr);
    EXPECT_NE(pkBare->GetCheapPhysics()->GetPhysicalObject(), nullptr);
    // Without a model its box is what is drawn, and culling asks the car about the box.
    ASSERT_EQ(pkBare->GetExtraNodeCount(), 1);
    EXPECT_EQ(pkBare->GetExtraNode(0), pkBare->GetNode());
    pkBare->Place(SgPoint3(0, 0, kRestZ), SgPoint3(100, 0, kRestZ));
    Frames(1, kStep);
    SgPointer<SgCamera> spCamera = new SgCamera;
    spCamera->SetTranslate(pkBare->m_kPosition + SgPoint3(0, -100, 30));
    spCamera->Update(0.0f);
    EXPECT_TRUE(pkBare->IsInViewRange(pkBare->GetNode(), spCamera));
    EXPECT_TRUE(pkBare->IsSeen());
    EXPECT_EQ(Create(SgPoint3(0, 100, kRestZ), "NoBox"), nullptr);
    EXPECT_EQ(GetTextureQuality(), iQuality);

    // Reading added every key with its default.
    CVeskIniFileSystem::DestroyDefault();
    CVeskRCPtr<CVeskIniFile> spSaved;
    CVeskIniFileSystem::OpenRef(spSaved, "data/vehicle/NoBox_0.ini");
    ASSERT_TRUE(spSaved.Get());
    ASSERT_NE(spSaved->FindSection("high"), nullptr);
    EXPECT_TRUE(spSaved->FindSection("high")->FindEntry("graphicsinifilename") != nullptr);
}

TEST_F(TrafficCarPhysicsTest, ACarOnAStraightLaneReachesItsCruiseAndKeepsToTheLane) {
    Lane(20);
    // The throttle is proportional to the missing speed, so the body's own speed damping keeps it
    // a little below the cruise, more the faster it is.
    CAICheapTrafficVehicle* pkCar = DriveOnLane(0.0f, 5.0f);
    ASSERT_NE(pkCar, nullptr);
    float fWorstOffset = 0.0f;
    for (int i = 0; i < 10 * 60; ++i) {
        Frames(1, kStep);
        fWorstOffset = std::max(fWorstOffset, std::fabs(pkCar->m_kPosition.y));
    }
    EXPECT_NEAR(pkCar->GetLocalVelocity().y, 5.0f, 0.5f);
    EXPECT_LT(fWorstOffset, 1.0f * kUnits);
    EXPECT_LT(pkCar->m_kPosition.x, 1500.0f);
}

TEST_F(TrafficCarPhysicsTest, ASecondCarStopsBehindAHeldOne) {
    Lane(10);
    CAICheapTrafficVehicle* pkFront = DriveOnLane(300.0f, 0.0f);
    CAICheapTrafficVehicle* pkBehind = DriveOnLane(0.0f, 8.0f);
    ASSERT_NE(pkFront, nullptr);
    ASSERT_NE(pkBehind, nullptr);
    for (int i = 0; i < 12 * 60; ++i) Frames(1, kStep);
    EXPECT_NEAR(pkFront->m_kPosition.x, 300.0f, 0.5f * kUnits);
    EXPECT_LT(pkBehind->m_kPosition.x, 300.0f - 2.0f * PelvorDemoData::kDemoTrafficHalfSize[1]);
    EXPECT_GT(pkBehind->m_kPosition.x, 100.0f);
    EXPECT_LT(std::fabs(pkBehind->GetLocalVelocity().y), 0.3f);
    EXPECT_TRUE(pkBehind->IsBrakeLightOn());
}

TEST_F(TrafficCarPhysicsTest, ACarOnItsSideSlidesToRestWithoutDriving) {
    Lane(10);
    CAICheapTrafficVehicle* pkCar = DriveOnLane(0.0f, 8.0f);
    ASSERT_NE(pkCar, nullptr);
    // On its side: the up axis lies along -y, and it slides along +x.
    CPhysicalObject* pkBody = pkCar->GetCheapPhysics()->GetPhysicalObject();
    const SgMatrix3 kOnSide(0, 1, 0, 0, 0, -1, -1, 0, 0);
    pkBody->SetTransform(SgPoint3(0, 0, PelvorDemoData::kDemoTrafficHalfSize[0] + 1.0f), kOnSide);
    Frames(30, kStep);
    // Sliding along the lane at 5 m/s.
    pkBody->GetKitObject()->SetVelocity(PkVec3(5, 0, 0), PkVec3(0, 0, 0));
    const auto HorizontalSpeed = [pkBody] {
        const SgPoint3& kV = pkBody->GetVelocity();
        return std::sqrt(kV.x * kV.x + kV.y * kV.y);
    };
    Frames(1, kStep);
    float fLastSpeed = HorizontalSpeed();
    // The box rocks a little as it slides: second by second it only slows, until the contact's
    // own jitter is all that is left.
    for (int iSecond = 0; iSecond < 10; ++iSecond) {
        Frames(60, kStep);
        const float fSpeed = HorizontalSpeed();
        if (fLastSpeed > 0.2f) {
            ASSERT_LT(fSpeed, fLastSpeed) << "second " << iSecond;
        }
        fLastSpeed = fSpeed;
    }
    // The drag falls with the square of the speed, so it creeps the last part; it never drives.
    EXPECT_LT(fLastSpeed, 0.1f);
    EXPECT_LT(pkCar->m_kPosition.x, 10.0f * kUnits);
    EXPECT_GT(pkCar->GetThrottle(), 0.5f);
}

TEST_F(TrafficCarPhysicsTest, TwoRunsAreIdentical) {
    std::vector<SgPoint3> kRuns[2];
    for (auto& kRun : kRuns) {
        // A fresh level and folder for each run.
        TearDown();
        m_kParts.clear();
        m_kPartObjects.clear();
        m_spLevel = new CVeskGameLevel(true, nullptr);
        m_fTime = 0.0f;
        SetUp();
        Lane(10);
        CAICheapTrafficVehicle* pkCar = DriveOnLane(0.0f, 8.0f);
        ASSERT_NE(pkCar, nullptr);
        for (int i = 0; i < 120; ++i) {
            Frames(1, kStep);
            kRun.push_back(pkCar->m_kPosition);
        }
    }
    ASSERT_EQ(kRuns[0].size(), kRuns[1].size());
    for (size_t i = 0; i < kRuns[0].size(); ++i) EXPECT_EQ(kRuns[0][i], kRuns[1][i]) << "frame " << i;
}

TEST(CAICheapTrafficVehicleUpdateState, FarCarsAtTheLowestDetailCountAsUnseenWithTheZoom) {
    struct Case {
        float fDistance;
        float fZoom;
        int iLevel;
        bool bUnseen;
    };
    const Case kCases[] = {
        {2001.0f, 1.0f, CVehicleUpdateStateBase::LEVEL_MIN, true},
        {2000.0f, 1.0f, CVehicleUpdateStateBase::LEVEL_MIN, true},
        {1999.0f, 1.0f, CVehicleUpdateStateBase::LEVEL_MIN, false},
        // Only the lowest level lets a far car go unseen.
        {2001.0f, 1.0f, CVehicleUpdateStateBase::LEVEL_LOW, false},
        // A zoom of 2 halves the distance; zooms outside (0.05, 5) are ignored.
        {2001.0f, 2.0f, CVehicleUpdateStateBase::LEVEL_MIN, false},
        {4001.0f, 2.0f, CVehicleUpdateStateBase::LEVEL_MIN, true},
        {2001.0f, 5.0f, CVehicleUpdateStateBase::LEVEL_MIN, true},
        {2001.0f, 0.05f, CVehicleUpdateStateBase::LEVEL_MIN, true},
    };
    for (const Case& kCase : kCases) {
        EXPECT_EQ(CAICheapTrafficVehicleUpdateState::CountsUnseen(kCase.fDistance * kCase.fDistance, kCase.fZoom, kCase.iLevel),
                  kCase.bUnseen)
            << kCase.fDistance << " zoom " << kCase.fZoom << " level " << kCase.iLevel;
    }
}

TEST_F(TrafficCarPhysicsTest, ASeenCarClearsItsUnseenTimersAndAnInactiveOneIsNeverDrawn) {
    Lane(10);
    CAICheapTrafficVehicle* pkCar = DriveOnLane(0.0f, 5.0f);
    ASSERT_NE(pkCar, nullptr);
    ASSERT_NE(pkCar->GetUpdateState(), nullptr);
    EXPECT_EQ(pkCar->GetUpdateState()->GetNodeCullingCount(), 4);
    Frames(30, kStep);
    EXPECT_NEAR(pkCar->GetUnseenTime(), 0.5f, 1e-3f);
    EXPECT_FALSE(pkCar->IsSeen());

    SgPointer<SgCamera> spCamera = new SgCamera;
    spCamera->SetTranslate(pkCar->m_kPosition + SgPoint3(0, -100, 30));
    spCamera->Update(0.0f);
    // The box is the physics shape: with a model it is never drawn, and it marks nothing.
    ASSERT_NE(ModelOf(pkCar), nullptr);
    EXPECT_FALSE(pkCar->IsInViewRange(pkCar->GetNode(), spCamera));
    EXPECT_FALSE(pkCar->IsSeen());
    EXPECT_TRUE(pkCar->IsInViewRange(ModelOf(pkCar), spCamera));
    EXPECT_TRUE(pkCar->IsSeen());
    EXPECT_FLOAT_EQ(pkCar->GetUnseenTime(), 0.0f);
    EXPECT_FLOAT_EQ(pkCar->GetTimeOnWaypoint(), 0.0f);

    pkCar->Deactivate();
    EXPECT_FALSE(pkCar->IsInViewRange(ModelOf(pkCar), spCamera));
}

TEST_F(TrafficCarPhysicsTest, TouchingAnotherCarMarksBothAndTheFloorDoesNot) {
    Lane(10);
    CAICheapTrafficVehicle* pkStanding = DriveOnLane(300.0f, 0.0f);
    CAICheapTrafficVehicle* pkRunning = Create(SgPoint3(300.0f, 200.0f, kRestZ));
    ASSERT_NE(pkStanding, nullptr);
    ASSERT_NE(pkRunning, nullptr);
    // Off the lane: it has no waypoint to drive to and only slides where it is pushed.
    pkRunning->Place(SgPoint3(300.0f, 200.0f, kRestZ), SgPoint3(300.0f, 0.0f, kRestZ));
    Frames(30, kStep);
    EXPECT_FALSE(pkStanding->HasCollided());
    EXPECT_FALSE(pkRunning->HasCollided());
    pkRunning->GetCheapPhysics()->GetPhysicalObject()->GetKitObject()->SetVelocity(PkVec3(0, -30, 0), PkVec3(0, 0, 0));
    for (int i = 0; i < 120 && !pkRunning->HasCollided(); ++i) Frames(1, kStep);
    EXPECT_LT(pkRunning->m_kPosition.y - pkStanding->m_kPosition.y, 2.0f * PelvorDemoData::kDemoTrafficHalfSize[1] + 1.0f);
    EXPECT_TRUE(pkRunning->HasCollided());
    EXPECT_TRUE(pkStanding->HasCollided());
    // A new placement starts clean.
    pkRunning->Place(SgPoint3(0.0f, 400.0f, kRestZ), SgPoint3(100.0f, 400.0f, kRestZ));
    EXPECT_FALSE(pkRunning->HasCollided());
}

TEST_F(TrafficCarPhysicsTest, TheDetailStateSwitchesLightsTheCarOncePerFrameAndTurnsItsWheels) {
    Lane(10);
    CAICheapTrafficVehicle* pkCar = DriveOnLane(0.0f, 5.0f);
    ASSERT_NE(pkCar, nullptr);
    ASSERT_NE(pkCar->GetGraphicalPart(), nullptr);
    CAICheapTrafficVehicleUpdateState* pkState = pkCar->GetUpdateState();
    EXPECT_EQ(pkState->GetDetailSwitch(CAICheapTrafficVehicleUpdateState::SWITCH_EFFECTS), -1);
    EXPECT_EQ(pkState->GetDetailSwitch(CAICheapTrafficVehicleUpdateState::SWITCH_LIGHTING), -1);
    EXPECT_TRUE(pkState->IsFirstUpdate());
    Frames(60, kStep);

    // Close by: the highest level, both switches on; the light of the time of day is taken once
    // a frame however many cullings there are, the wheels turn and the first-update reset is done.
    SgPointer<SgCamera> spCamera = new SgCamera;
    spCamera->SetTranslate(pkCar->m_kPosition + SgPoint3(0, -50, 20));
    spCamera->Update(0.0f);
    EXPECT_TRUE(pkCar->IsInViewRange(ModelOf(pkCar), spCamera));
    EXPECT_TRUE(pkCar->IsInViewRange(ModelOf(pkCar), spCamera));
    EXPECT_EQ(pkState->GetDetailLevel(), CVehicleUpdateStateBase::LEVEL_MAX);
    EXPECT_EQ(pkState->GetDetailSwitch(CAICheapTrafficVehicleUpdateState::SWITCH_EFFECTS), 1);
    EXPECT_EQ(pkState->GetDetailSwitch(CAICheapTrafficVehicleUpdateState::SWITCH_LIGHTING), 1);
    EXPECT_EQ(pkState->GetLightingCount(), 1);
    EXPECT_FLOAT_EQ(pkState->GetLastLightingTime(), pkState->GetGameTime());
    EXPECT_EQ(pkState->GetWheelTurnCount(), 1);
    EXPECT_FALSE(pkState->IsFirstUpdate());
    Frames(1, kStep);
    EXPECT_TRUE(pkCar->IsInViewRange(ModelOf(pkCar), spCamera));
    EXPECT_EQ(pkState->GetLightingCount(), 2);

    // Far off (still seen below 2000 units): the lowest level turns both switches off, and
    // neither the lighting nor the wheels run.
    spCamera->SetTranslate(pkCar->m_kPosition + SgPoint3(0, -1500, 20));
    spCamera->Update(0.0f);
    Frames(1, kStep);
    EXPECT_TRUE(pkCar->IsInViewRange(ModelOf(pkCar), spCamera));
    EXPECT_EQ(pkState->GetDetailLevel(), CVehicleUpdateStateBase::LEVEL_MIN);
    EXPECT_EQ(pkState->GetDetailSwitch(CAICheapTrafficVehicleUpdateState::SWITCH_EFFECTS), 0);
    EXPECT_EQ(pkState->GetDetailSwitch(CAICheapTrafficVehicleUpdateState::SWITCH_LIGHTING), 0);
    EXPECT_EQ(pkState->GetLightingCount(), 2);
    EXPECT_EQ(pkState->GetWheelTurnCount(), 2);
}

TEST(CAICheapTrafficVehicleUpdateState, WheelsTurnWithTheSpeedOverTheWheelSizeInMetres) {
    // 5 m/s for 0.1 s on a wheel of 3 units at 10 units a metre: 0.5 m over 0.3 m.
    EXPECT_FLOAT_EQ(CAICheapTrafficVehicleUpdateState::WheelTurn(5.0f, 0.1f, 3.0f, 10.0f), 0.5f / 0.3f);
    EXPECT_FLOAT_EQ(CAICheapTrafficVehicleUpdateState::WheelTurn(-5.0f, 0.1f, 3.0f, 10.0f), -0.5f / 0.3f);
    EXPECT_FLOAT_EQ(CAICheapTrafficVehicleUpdateState::WheelTurn(5.0f, 0.1f, 0.0f, 10.0f), 0.0f);
    EXPECT_FLOAT_EQ(CAICheapTrafficVehicleUpdateState::WheelTurn(5.0f, 0.1f, 3.0f, 0.0f), 0.0f);
}

}  // namespace TrafficCarPhysicsTestFile
