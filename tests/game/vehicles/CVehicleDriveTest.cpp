#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/physics/CPhysicalVehicle.h"
#include "game/physics/CVehicleDriveTrain.h"
#include "game/vehicles/controls/CBrakingStrategy.h"
#include "game/vehicles/controls/CVehicleControlTarget.h"
#include "game/vehicles/controls/CVehicleController.h"
#include "game/vehicles/controls/CVehicleControllerStrategy.h"
#include "tests/game/physics/PhysicalVehicleScene.h"

namespace {

// The physical vehicle seen through the controller's eyes, as the race vehicle will show it: its
// readings straight from the physics, its raw inputs and control record kept here.
class PhysicalVehicleTarget : public CVehicleControlTarget {
public:
    explicit PhysicalVehicleTarget(CPhysicalVehicle* pkCar) : m_pkCar(pkCar) {}

    CVehicleRawInputs& GetRawInputs() override { return m_kRaw; }
    CVehicleControls& GetControls() override { return m_kControls; }
    float GetSpeed() const override { return m_pkCar->GetSpeed(); }
    float GetMaxSpeedKmh() const override { return m_pkCar->GetMaxForwardSpeed(); }
    float GetMaxReverseSpeedKmh() const override { return m_pkCar->GetMaxReverseSpeed(); }
    float GetEngineRpm() const override { return m_pkCar->GetDriveTrain()->GetEngineRevs(); }
    float GetMaxRpm() const override { return m_pkCar->m_fMaxRPM; }
    float GetMinRpm() const override { return m_pkCar->m_fMinRPM; }
    int GetGearCount() const override { return m_pkCar->m_iGearCount; }
    float GetPhysicsWheelSlip(int iWheel) const override { return m_pkCar->GetLongitudinalSlip(iWheel); }
    float GetWheelStateSlip(int iWheel) const override { return m_pkCar->GetLongitudinalSlip(iWheel); }
    void GetDriveDistribution(float& fLow, float& fHigh, float& fStart, float& fStop) const override {
        fLow = m_pkCar->m_fLowSpeedRatio;
        fHigh = m_pkCar->m_fHighSpeedRatio;
        fStart = m_pkCar->m_fStartChangeRatio;
        fStop = m_pkCar->m_fStopChangeRatio;
    }

private:
    CPhysicalVehicle* m_pkCar;
    CVehicleRawInputs m_kRaw;
    CVehicleControls m_kControls;
};

class ControlledCarTest : public VehicleWorldTest {
protected:
    // The player's choices: advanced steering, automatic gearbox, ABS and traction control.
    void Build(CPhysicalVehicle* pkCar) {
        m_pkTarget = std::make_unique<PhysicalVehicleTarget>(pkCar);
        m_spController = new CVehicleController(m_pkTarget.get());
        m_spController->SetStrategy(new CVehicleControllerStrategy(
            m_spController.Get(), CVehicleControllerStrategy::kSteeringAdvanced,
            CVehicleControllerStrategy::kGearboxAutomatic, false, CVehicleControllerStrategy::kDriveSystemTCS));
        m_pkCar = pkCar;
    }
    // One frame as the race runs it: the controls of the last frame reach the physics, the world
    // steps, then the driver's strategy decides the next controls from what the car reads now.
    void Frame() {
        m_pkCar->ApplyControls(&m_pkTarget->GetControls(), kFrame);
        m_kWorld.Simulate(kFrame);
        m_fTime += kFrame;
        CVeskGameFrameInfo kInfo;
        kInfo.m_fTime = m_fTime;
        kInfo.m_fFrameStep = kFrame;
        // The driver gives its pedals afresh every frame: the gearbox's limiter writes over the
        // throttle it was given.
        m_spController->SetThrottle(m_fThrottle);
        m_spController->SetBrake(m_fBrake);
        m_spController->GetStrategy()->Update(kInfo);
    }
    bool AbsActive() const {
        return m_spController->GetStrategy()->GetBrakingStrategy()->IsActive();
    }

    CPhysicalVehicle* m_pkCar = nullptr;
    std::unique_ptr<PhysicalVehicleTarget> m_pkTarget;
    CVeskRCPtr<CVehicleController> m_spController;
    float m_fTime = 0.0f;
    float m_fThrottle = 0.0f;
    float m_fBrake = 0.0f;
};

}  // namespace

TEST_F(ControlledCarTest, TheDefaultCarShiftsUpUntilItsLimiterHoldsItNearTopSpeedAndBrakesToAStopWithAbs) {
    CPhysicalVehicleTemplate kTemplate = DefaultCar();
    kTemplate.m_fMaxSpeed = 180.0f;
    CPhysicalVehicle* pkCar = MakeCar(kTemplate);
    ASSERT_NE(pkCar, nullptr);
    Drive(pkCar, CVehicleControls(), 1.0f);
    Build(pkCar);
    const float fTop = 180.0f * 0.2777778f;

    m_spController->SetGear(2);
    m_fThrottle = 1.0f;
    int iGear = 2;
    float fLow = 1e9f, fHigh = -1e9f;
    for (int i = 0; i < 40 * 60; ++i) {
        Frame();
        const int iNow = m_pkTarget->GetControls().m_iGear;
        if (iNow != iGear) {
            SCOPED_TRACE(m_fTime);
            EXPECT_EQ(iNow, iGear + 1);
            // The revs the gearbox decided on: the control step that ran this frame set them.
            EXPECT_GT(m_pkTarget->GetEngineRpm(), pkCar->m_fMaxRPM - 200.0f);
            iGear = iNow;
        }
        // The last twenty seconds: held at the limiter.
        if (i >= 20 * 60) {
            fLow = std::min(fLow, pkCar->GetSpeed());
            fHigh = std::max(fHigh, pkCar->GetSpeed());
        }
    }
    // At the top speed the third gear (ratio 1.3) turns the engine at about 4160 rpm, under the
    // shift point of 5300: the limiter holds the car there before a further shift is due.
    EXPECT_EQ(iGear, 3);
    EXPECT_LT(m_pkTarget->GetEngineRpm(), pkCar->m_fMaxRPM - 200.0f);
    EXPECT_GE(fLow, fTop - 3.0f);
    EXPECT_LE(fHigh, fTop);

    m_fThrottle = 0.0f;
    m_fBrake = 1.0f;
    bool bAbsSeen = false;
    float fStopTime = 0.0f;
    while (std::fabs(pkCar->GetSpeed()) > 0.1f && fStopTime < 30.0f) {
        Frame();
        bAbsSeen = bAbsSeen || AbsActive();
        fStopTime += kFrame;
    }
    EXPECT_LT(fStopTime, 10.0f);
    EXPECT_TRUE(bAbsSeen);
}
