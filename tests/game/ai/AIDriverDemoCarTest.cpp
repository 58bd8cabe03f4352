// A computer driver's Drive on the real physics car: the generated demo car on a flat floor with a
// controller and strategy as the race set-up gives a computer car, a fixed 1/60 s clock, and a
// test driver that calls Drive every frame. Also the demo "CurveData.INI" read for that car.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskFileSystem.h"
#include "game/ai/CAIVehicleDriver.h"
#include "game/objects/CVeskGameObjectDescription.h"
#include "game/physics/CPhysicsDataSet.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/CVehicleType.h"
#include "game/vehicles/CVeskGameObjectWithVehiclePhysicsWheelType.h"
#include "game/vehicles/controls/CVehicleController.h"
#include "game/vehicles/controls/CVehicleControllerStrategy.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicleType.h"
#include "shell/CVeskSgApplication.h"
#include "tests/game/ai/AIDriverFixtures.h"
#include "tests/game/objects/PhysicsFixtures.h"
#include "tools/demodata/PelvorDemoData.h"
#include "tools/demodata/PelvorDemoTrack.h"
#include "tools/demodata/PelvorDemoTrack.h"

namespace AIDriverDemoCarTestFile {

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Drives at the target along the direction, whatever the race phase.
class TargetDriver : public CAIVehicleDriver {
public:
    TargetDriver() : CAIVehicleDriver(VeskString("Driver1"), nullptr, 1) {}
    void UpdateBeforeStart(const CVeskGameFrameInfo& kInfo) override { DriveOn(kInfo); }
    void UpdateRacing(const CVeskGameFrameInfo& kInfo) override { DriveOn(kInfo); }
    void UpdateFinished(const CVeskGameFrameInfo& kInfo) override { DriveOn(kInfo); }
    void UpdateRaceOver(const CVeskGameFrameInfo& kInfo) override { DriveOn(kInfo); }
    void UpdateWrecked(const CVeskGameFrameInfo& kInfo) override { DriveOn(kInfo); }

    SgPoint3 m_kTarget{0, 0, 0};
    SgPoint3 m_kDirection{0, 1, 0};
    float m_fWanted = 0.0f;

private:
    void DriveOn(const CVeskGameFrameInfo& kInfo) {
        Drive(kInfo, m_kTarget, m_kDirection, 0.0f, m_fWanted, true, false, 1.0f, 1.0f);
    }
};

struct Pose {
    SgPoint3 kPosition;
    SgPoint3 kForward;
    float fSpeed;
};

class AIDriverDemoCarTest : public PhysicsLevelTest {
protected:
    void SetUp() override {
        PhysicsLevelTest::SetUp();
        ASSERT_TRUE(PelvorDemoData::WriteVehiclePhysics(game));
        ASSERT_TRUE(PelvorDemoData::WriteVehicleScene(game));
        ASSERT_TRUE(PelvorDemoData::WriteVehicleGraphicsIni(game));
        ASSERT_TRUE(PelvorDemoData::WriteCurveData(game));
        Restart();
        ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
    }
    // A new level with its physics world, the vehicle types and a floor 4000 units wide whose
    // top is z = 0: every run starts from the same world.
    void NewLevel() {
        m_kParts.clear();
        m_kPartObjects.clear();
        m_spLevel = new CVeskGameLevel(true, nullptr);
        m_spLevel->SetUpMaterials(FrameInfo(m_spLevel.Get()));
        m_spLevel->SetPhysicsRunning(true);
        m_fTime = 0.0f;
        m_spLevel->RegisterObjectType(new CVeskGameObjectWithVehiclePhysicsWheelType);
        m_spLevel->RegisterObjectType(new CVeskGameObjectGraphicalVehicleType);
        m_pkType = new CVehicleType(VeskString("Vehicle"));
        m_spLevel->RegisterObjectType(m_pkType);
        AddProp(MakeShapeNode("floor", "[Physics]\r\nfeed=triangles\r\ntype=floor\r\n",
                              MakeCubeData(2000.0f, SgPoint3(0, 0, -2000.0f))));
    }
    void TearDown() override {
        m_kParts.clear();
        m_kPartObjects.clear();
        m_spLevel = nullptr;
        CPhysicsDataSet::Release();
        PhysicsLevelTest::TearDown();
    }

    // The demo car at the origin facing +y, its driver set up as the race does it, then driven
    // for the frames; the pose after each frame.
    std::vector<Pose> Run(const SgPoint3& kTarget, const SgPoint3& kDirection, float fWanted, int iFrames) {
        std::vector<Pose> kPoses;
        NewLevel();
        CVehicleType::CCreateArgs kArgs;
        kArgs.m_kVehicleName = PelvorDemoData::kDemoCarName;
        kArgs.m_kPosition = SgPoint3(0, 0, 8);
        CVeskGameObjectDescription kContext;
        kContext.m_pkLevel = m_spLevel.Get();
        CVehicle* pkCar = m_pkType->CreateVehicle(kArgs, kContext);
        EXPECT_NE(pkCar, nullptr);
        if (!pkCar) return kPoses;
        m_spLevel->AddObject(pkCar);
        pkCar->SetEnabled(true);
        // Its tuning's boost factor of 1.5 makes it a car with a turbo.
        EXPECT_TRUE(pkCar->HasTurbo());
        EXPECT_FLOAT_EQ(pkCar->GetStraightLineSpeedFactor(), 1.5f);

        auto* pkDriver = new TargetDriver;
        pkDriver->ReadDrivingModel(PelvorDemoData::kDemoCarName);
        auto* pkController = new CVehicleController(pkCar);
        pkController->SetStrategy(new GearAssistStrategy(pkController, pkCar, pkDriver->GetDriveSystemType()));
        pkDriver->SetController(pkController);
        pkDriver->m_kTarget = kTarget;
        pkDriver->m_kDirection = kDirection;
        pkDriver->m_fWanted = fWanted;
        m_spLevel->AddObject(pkDriver);
        for (int i = 0; i < iFrames; ++i) {
            Frames(1, kStep);
            SgPoint3 kForward;
            pkCar->GetRotation().GetCol(1, kForward);
            kPoses.push_back({pkCar->m_kPosition, kForward, pkCar->GetSpeed()});
        }
        return kPoses;
    }

    CVehicleType* m_pkType = nullptr;
};

float FlatDistance(const SgPoint3& kA, const SgPoint3& kB) { return std::hypot(kA.x - kB.x, kA.y - kB.y); }

}  // namespace

TEST_F(AIDriverDemoCarTest, TheDemoCurveDataIsCompleteAndItsSpeedsRiseWithTheCurve) {
    const VeskString kPath = CVeskSgApplication::DataPath("INI", CAIVehicleDriver::CURVE_DATA_FILE);
    CVeskRCPtr<CVeskIniFile> spIni;
    CVeskIniFileSystem::GetDefault()->GetFileRef(spIni, kPath);
    ASSERT_NE(spIni->FindSection(PelvorDemoData::kDemoCarName), nullptr);
    const int iKeys = spIni->FindSection(PelvorDemoData::kDemoCarName)->GetEntryCount();
    TargetDriver kDriver;
    kDriver.ReadDrivingModel(PelvorDemoData::kDemoCarName);
    EXPECT_EQ(spIni->FindSection(PelvorDemoData::kDemoCarName)->GetEntryCount(), iKeys);
    ASSERT_EQ(kDriver.GetCurveSpeedCount(), PelvorDemoData::kDemoCurveSpeedCount);
    for (int i = 1; i < kDriver.GetCurveSpeedCount(); ++i) EXPECT_GT(kDriver.GetCurveSpeed(i), kDriver.GetCurveSpeed(i - 1));
    EXPECT_NEAR(kDriver.GetCurveSpeed(0), PelvorDemoData::kDemoCurveSpeedFirstKmh * 0.2777778f, 1e-4f);
    // In the bends of the demo ring and of wider curves the speed asks for no more sideways pull
    // than the demo car holds on the road: about 1 g (v^2 / r, r in metres).
    const float fUnitsPerMetre = CAIVehicleDriver::UnitsPerMetre(nullptr);
    for (const float fRadius : {PelvorDemoData::kTrackRadius, 500.0f, 1000.0f, 2000.0f}) {
        const float fSpeed = kDriver.GetCurveSpeed(kDriver.CurveSpeedIndex(fRadius, true));
        EXPECT_LE(fSpeed * fSpeed / (fRadius / fUnitsPerMetre), 1.1f * 9.81f) << fRadius;
        EXPECT_GE(fSpeed * fSpeed / (fRadius / fUnitsPerMetre), 0.5f * 9.81f) << fRadius;
    }
}

TEST_F(AIDriverDemoCarTest, TowardsAPointAheadTheCarPassesItNearTheWantedSpeed) {
    const SgPoint3 kTarget(0, 300, 0);
    const std::vector<Pose> kPoses = Run(kTarget, SgPoint3(0, 1, 0), 15.0f, 20 * 60);
    // The first frame within 40 units: the car comes by at speed (it turns back and settles on
    // the point afterwards).
    const auto it = std::find_if(kPoses.begin(), kPoses.end(),
                                 [&](const Pose& kPose) { return FlatDistance(kPose.kPosition, kTarget) < 40.0f; });
    ASSERT_NE(it, kPoses.end());
    EXPECT_GE(it->fSpeed, 10.0f) << "frame " << (it - kPoses.begin());
    EXPECT_LE(it->fSpeed, 20.0f) << "frame " << (it - kPoses.begin());
    EXPECT_NEAR(it->kPosition.x, 0.0f, 1.0f);
}

TEST_F(AIDriverDemoCarTest, APointToTheLeftTurnsTheCarLeft) {
    const std::vector<Pose> kPoses = Run(SgPoint3(-300, 0, 0), SgPoint3(-1, 0, 0), 15.0f, 90);
    ASSERT_FALSE(kPoses.empty());
    // Left of +y is towards -x: the heading turns counter-clockwise.
    const SgPoint3& kForward = kPoses.back().kForward;
    EXPECT_GT(std::atan2(kForward.y, kForward.x), 1.5707964f + 1.0f);
    EXPECT_LT(kPoses.back().kPosition.x, -5.0f);
}

TEST_F(AIDriverDemoCarTest, ADirectionBehindTheCarBacksItUp) {
    const std::vector<Pose> kPoses = Run(SgPoint3(0, -300, 0), SgPoint3(0, -1, 0), 15.0f, 3 * 60);
    ASSERT_FALSE(kPoses.empty());
    float fSlowest = 0.0f;
    for (const Pose& kPose : kPoses) fSlowest = std::min(fSlowest, kPose.fSpeed);
    EXPECT_LT(fSlowest, -1.0f);
}

TEST_F(AIDriverDemoCarTest, TwoRunsGiveTheSamePoses) {
    const std::vector<Pose> kFirst = Run(SgPoint3(-100, 300, 0), SgPoint3(0, 1, 0), 15.0f, 4 * 60);
    const std::vector<Pose> kSecond = Run(SgPoint3(-100, 300, 0), SgPoint3(0, 1, 0), 15.0f, 4 * 60);
    ASSERT_EQ(kFirst.size(), kSecond.size());
    for (size_t i = 0; i < kFirst.size(); i += 30) {
        EXPECT_EQ(kFirst[i].kPosition, kSecond[i].kPosition) << i;
        EXPECT_EQ(kFirst[i].kForward, kSecond[i].kForward) << i;
    }
}

TEST_F(AIDriverDemoCarTest, TheDriversUpdateWakesTheCarsPhysicsAndStartsTheHandbrakeWindow) {
    NewLevel();
    CVehicleType::CCreateArgs kArgs;
    kArgs.m_kVehicleName = PelvorDemoData::kDemoCarName;
    kArgs.m_kPosition = SgPoint3(0, 0, 8);
    CVeskGameObjectDescription kContext;
    kContext.m_pkLevel = m_spLevel.Get();
    CVehicle* pkCar = m_pkType->CreateVehicle(kArgs, kContext);
    ASSERT_NE(pkCar, nullptr);
    m_spLevel->AddObject(pkCar);
    ASSERT_FALSE(pkCar->GetPhysicalObject()->IsEnabled());
    auto* pkDriver = new TargetDriver;
    pkDriver->SetVehicle(pkCar);
    m_spLevel->AddObject(pkDriver);
    Frames(1, kStep);
    EXPECT_TRUE(pkCar->GetPhysicalObject()->IsEnabled());
    EXPECT_FLOAT_EQ(pkDriver->GetHandbrakeWindow().m_fEndTime, m_fTime);
}

}  // namespace AIDriverDemoCarTestFile
