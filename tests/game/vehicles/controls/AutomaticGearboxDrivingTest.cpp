#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/physics/CPhysicalVehicle.h"
#include "game/physics/CVehicleDriveTrain.h"
#include "game/vehicles/controls/CVehicleControlTarget.h"
#include "game/vehicles/controls/CVehicleController.h"
#include "game/vehicles/controls/CVehicleControllerStrategy.h"
#include "tests/game/physics/PhysicalVehicleScene.h"
#include "tools/demodata/PelvorDemoData.h"

namespace gearbox_driving_test {

// The controller strategy's view of a physics car, read the way the race vehicle reads it.
class PhysicsTarget : public CVehicleControlTarget {
public:
    explicit PhysicsTarget(CPhysicalVehicle* pkCar) : m_pkCar(pkCar) {}
    CVehicleRawInputs& GetRawInputs() override { return m_kRaw; }
    CVehicleControls& GetControls() override { return m_kControls; }
    float GetSpeed() const override { return m_pkCar->GetSpeed(); }
    float GetMaxSpeedKmh() const override { return m_pkCar->GetMaxForwardSpeed(); }
    float GetMaxReverseSpeedKmh() const override { return -std::fabs(m_pkCar->GetMaxReverseSpeed()); }
    float GetEngineRpm() const override { return m_pkCar->GetDriveTrain()->GetEngineRevs(); }
    float GetMaxRpm() const override { return m_pkCar->m_fMaxRPM; }
    float GetMinRpm() const override { return m_pkCar->m_fMinRPM; }
    int GetGearCount() const override { return m_pkCar->m_iGearCount; }
    float GetPhysicsWheelSlip(int i) const override { return m_pkCar->GetLongitudinalSlip(i); }
    float GetWheelStateSlip(int i) const override { return m_pkCar->GetLongitudinalSlip(i); }
    void GetDriveDistribution(float& fL, float& fH, float& fS, float& fE) const override {
        fL = m_pkCar->m_fLowSpeedRatio;
        fH = m_pkCar->m_fHighSpeedRatio;
        fS = m_pkCar->m_fStartChangeRatio;
        fE = m_pkCar->m_fStopChangeRatio;
    }
    int CurrentGear() const { return m_pkCar->GetDriveTrain()->GetCurrentGear(); }

    CPhysicalVehicle* m_pkCar;
    CVehicleRawInputs m_kRaw;
    CVehicleControls m_kControls;
};

class AutomaticGearboxDrivingTest : public VehicleWorldTest {
protected:
    // The demo car's tuning: three forward gears, a 6,000 rpm limit and a 220 km/h rating.
    CPhysicalVehicleTemplate DemoCar() {
        CPhysicalVehicleTemplate kTemplate = DefaultCar();
        kTemplate.mass = 1400.0f;
        kTemplate.m_fMaxSpeed = 220.0f;
        kTemplate.m_fMaxRevSpeed = -40.0f;
        kTemplate.m_fMaxRPM = 6000.0f;
        kTemplate.m_fMinRPM = 1500.0f;
        kTemplate.m_iGearCount = 5;
        const float afGears[5] = {-2.8f, 0.0f, 2.8f, 1.6f, 1.0f};
        for (int i = 0; i < 5; ++i) kTemplate.m_afGears[i] = afGears[i];
        kTemplate.m_fLowSpeedRatio = kTemplate.m_fHighSpeedRatio = 0.5f;
        kTemplate.m_fStartChangeRatio = 0.3f;
        kTemplate.m_fStopChangeRatio = 0.7f;
        for (int i = 0; i < 10; ++i) {
            kTemplate.m_afFrontWheelFriction[i][1] = kTemplate.m_afRearWheelFriction[i][1] =
                PelvorDemoData::kDemoCarWheelFriction[i];
            kTemplate.m_afEnginePower[i][1] = PelvorDemoData::kDemoCarEnginePower[i];
        }
        for (auto& kWheel : kTemplate.m_akWheelTemplates) kWheel.m_fBallRadius = 5.0f;
        return kTemplate;
    }
};

}  // namespace gearbox_driving_test

using gearbox_driving_test::AutomaticGearboxDrivingTest;
using gearbox_driving_test::PhysicsTarget;

// The human driver's path at the headless race's step: the pedal held down, the gear assist
// keeping the physics car's own gear, the automatic gearbox and ABS on the default drive system.
// Tyres with little grip straight ahead fail it: the driven wheels break loose at full throttle,
// their revs trip the top gear's rev cut and the throttle flips between full and nothing far
// below the rating.
TEST_F(AutomaticGearboxDrivingTest, FullThrottleFromStandstillReachesTheRatedTopSpeed) {
    CPhysicalVehicle* pkCar = MakeCar(DemoCar());
    ASSERT_NE(pkCar, nullptr);
    Drive(pkCar, CVehicleControls(), 1.0f);
    PhysicsTarget kTarget(pkCar);
    CVeskRCPtr<CVehicleController> spController(new CVehicleController(&kTarget));
    auto* pkStrategy = new CVehicleControllerStrategy(spController.Get(), 0, 1, false, 0);
    spController->SetStrategy(pkStrategy);
    CVeskGameFrameInfo kInfo;
    float fTopSpeed = 0.0f;
    const float kStep = 0.05f;
    kInfo.m_fFrameStep = kStep;
    for (int i = 0; i < 20 * 40; ++i) {
        kInfo.m_fTime = static_cast<float>(i) * kStep;
        // As the gear assist: the physics car's gear, the first forward gear from standstill.
        pkStrategy->SetGear(i == 0 ? 2 : kTarget.CurrentGear());
        pkStrategy->SetDriveFactor(1.0f);
        pkStrategy->SetThrottle(1.0f);
        pkStrategy->Update(kInfo);
        pkCar->ApplyControls(&kTarget.m_kControls, kStep);
        m_kWorld.Simulate(kStep);
        fTopSpeed = std::max(fTopSpeed, pkCar->GetSpeed());
    }
    EXPECT_GT(fTopSpeed, 0.9f * KmhToPhysicsSpeed(220.0f));
}
