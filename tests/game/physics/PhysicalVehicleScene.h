/*
 * Gives the vehicle tests a physics world with a fixed floor and a body geometry for the default
 * car. It also provides FakeCarSystem, a car system whose speed, wheel spins and contacts are set
 * by the test and which keeps what the vehicle sends it. VehicleWorldTest builds the world in
 * SetUp, and DefaultCar, MakeCar and MakeFakeCar rely on m_pkBodyGeometry being set by then.
 * MakeFakeCar creates a real vehicle, swaps its car system for a fake, and returns the fake
 * through an out-pointer so tests can script it and read its records. TearDown shuts the world
 * down and destroys the global options after each test.
 */
#pragma once
// A physics world with a flat floor and the game's default car (its built-in tuning, wheels of
// radius 5.5 at (+-8, +-15) game units), for the vehicle tests; and a scripted car system that
// records what the vehicle asks of it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/physics/CPhysicalCarSystem.h"
#include "game/physics/CPhysicalGeometry.h"
#include "game/physics/CPhysicalGlobalOptions.h"
#include "game/physics/CPhysicalMaterial.h"
#include "game/physics/CPhysicalVehicle.h"
#include "game/physics/CPhysicalVehicleTemplate.h"
#include "game/physics/CPhysicalWorldManager.h"
#include "game/physics/CVehicleControls.h"
#include "game/physics/CVehicleDriveTrain.h"
#include "game/physics/CWheelInfo.h"

// The built-in default car of the vehicle game object, as a template.
inline void FillDefaultCar(CPhysicalVehicleTemplate& kTemplate, CPhysicalGeometry* pkBody) {
    kTemplate.m_pkGeometry = pkBody;
    kTemplate.mass = 1500.0f;
    kTemplate.linearDamping = 0.05f;
    kTemplate.angularDamping = 0.1f;
    kTemplate.m_ucCollisionEnabled = 1;
    kTemplate.m_kMassCentreShift = SgPoint3(0.0f, 1.5f, -1.0f);
    kTemplate.m_iInertiaFlag = 1;
    kTemplate.m_afInertia[0] = 1.0f;
    kTemplate.m_afInertia[1] = 1.8f;
    kTemplate.m_afInertia[2] = 1.7f;
    kTemplate.m_fMaxSteerLo = kTemplate.m_fMaxSteerHi = 200.0f;
    kTemplate.m_fMaxTurboBoostFactor = 1.0f;
    kTemplate.m_fBodyExtraG = -1.5f;
    kTemplate.m_fDfOffset = 2.0f;
    kTemplate.m_fFrontBrake = 50.5f;
    kTemplate.m_fRearBrake = 1.5f;
    kTemplate.m_fHandBrake = 2.5f;
    kTemplate.m_fMaxSpeed = 400.0f;
    kTemplate.m_fEngineHP = 250.0f;
    kTemplate.m_fMaxRPM = 5500.0f;
    kTemplate.m_fMinRPM = 1500.0f;
    kTemplate.m_fAxleRatio = 3.8f;
    kTemplate.m_iGearCount = 6;
    // Gear index 0 is reverse (-2.8); gear 2 (2.2) is the forward gear the tests select.
    const float afGears[6] = {-2.8f, 2.8f, 2.2f, 1.3f, 1.0f, 0.8f};
    for (int i = 0; i < 6; ++i) kTemplate.m_afGears[i] = afGears[i];
    for (int i = 0; i < 4; ++i) {
        kTemplate.m_afSpringConst[i] = 80000.0f;
        kTemplate.m_afDamping[i] = 8000.0f;
        kTemplate.m_afCompressionDamping[i] = 6400.0f;
        kTemplate.m_afMaxSuspensionForce[i] = 80000.0f;
        kTemplate.m_akWheelTemplates[i].m_ucIsBall = 1;
        kTemplate.m_akWheelTemplates[i].m_fBallRadius = 5.5f;
        kTemplate.m_akWheelTemplates[i].mass = 150.0f;
        kTemplate.m_akWheelTemplates[i].m_ucCollisionEnabled = 1;
    }
    kTemplate.m_afStabilizer[0] = kTemplate.m_afStabilizer[1] = 75000.0f;
    const float afWheelPar[10] = {0.01f, 0.18f, 0.8f, 0.5f, 5.0f, 0.01f, 0.18f, 0.8f, 0.5f, 7.0f};
    for (int i = 0; i < 10; ++i) kTemplate.m_afWheelPar[i] = afWheelPar[i];
    kTemplate.m_fFWheelFricFactor = 4.0f;
    kTemplate.m_fRWheelFricFactor = 6.5f;
    // Each spline point i gets x = 0.1 × i and y = 0.5 on all three curves.
    for (int i = 0; i < CPhysicalVehicleTemplate::kSplinePoints; ++i) {
        for (auto* pafSpline : {kTemplate.m_afFrontWheelFriction, kTemplate.m_afRearWheelFriction, kTemplate.m_afEnginePower}) {
            pafSpline[i][0] = 0.1f * static_cast<float>(i);
            pafSpline[i][1] = 0.5f;
        }
    }
    // Front wheels 0 and 1 sit at y = +15 and rear wheels 2 and 3 at y = -15.
    kTemplate.m_akWheelPositions[0] = SgPoint3(-8.0f, 15.0f, 0.0f);
    kTemplate.m_akWheelPositions[1] = SgPoint3(8.0f, 15.0f, 0.0f);
    kTemplate.m_akWheelPositions[2] = SgPoint3(-8.0f, -15.0f, 0.0f);
    kTemplate.m_akWheelPositions[3] = SgPoint3(8.0f, -15.0f, 0.0f);
}

// Scripted wheels and body speed; records the torques, locks, steering and loads it is given.
class FakeCarSystem : public CPhysicalCarSystem {
public:
    // Each getter returns the scripted array entry for the wheel; indices are used unchecked, so
    // only 0 to 3 are valid.
    float GetBodySpeed() const override { return m_fSpeed; }
    float GetWheelSpin(int iWheel) const override { return m_afSpin[iWheel]; }
    float GetWheelAngle(int iWheel) const override { return m_afAngle[iWheel]; }
    float GetContactValue(int iWheel) const override { return m_afContact[iWheel]; }
    float GetWheelRadius(int iWheel) const override { return m_afRadius[iWheel]; }
    float GetWheelFriction(int iWheel) const override { return m_afFriction[iWheel]; }
    void SetWheelFriction(int iWheel, float fFriction) override { m_afFriction[iWheel] = fFriction; }
    // Torques stay pending until CommitTorques, so m_afTorque shows only what a step committed.
    void SetWheelTorque(int iWheel, float fTorque) override { m_afPendingTorque[iWheel] = fTorque; }
    void CommitTorques() override {
        ++m_iCommits;
        // All four pending values are copied, including any left from an earlier step.
        for (int i = 0; i < 4; ++i) m_afTorque[i] = m_afPendingTorque[i];
    }
    // Locks and unlocks are both recorded in m_kLog, so a test can see repeated or missing calls,
    // in order.
    void LockWheel(int iWheel) override {
        m_abLocked[iWheel] = true;
        m_kLog.push_back("lock " + std::to_string(iWheel));
    }
    void UnlockWheel(int iWheel) override {
        m_abLocked[iWheel] = false;
        m_kLog.push_back("unlock " + std::to_string(iWheel));
    }
    bool IsWheelLocked(int iWheel) const override { return m_abLocked[iWheel]; }
    void SetSteering(float fRadians) override { m_fSteering = fRadians; }
    void SetSteeringAid(float fValue) override { m_fSteeringAid = fValue; }
    void SetDownforce(float fNewtons) override { m_fDownforce = fNewtons; }
    void SetStaticLoad(int iWheel, float fCompression) override { m_afStaticLoad[iWheel] = fCompression; }
    // Only counted; no state of the fake changes on an update.
    void Update() override { ++m_iUpdates; }
    void GetWheelPose(int iWheel, SgPoint3& kPoint, SgMatrix3& kRotation) const override {
        // Each wheel is placed at x equal to its index, unrotated, so the poses are distinct and
        // fixed.
        kPoint = SgPoint3(static_cast<float>(iWheel), 0.0f, 0.0f);
        kRotation = SgMatrix3::IDENTITY;
    }
    void Reset() override { ++m_iResets; }

    // Every wheel rolling with the body at the speed.
    void Roll(float fSpeed) {
        m_fSpeed = fSpeed;
        // Spin = speed / radius makes each wheel's surface speed match the body: speed 10 on
        // radius 0.55 gives about 18.18 rad/s.
        for (int i = 0; i < 4; ++i) m_afSpin[i] = fSpeed / m_afRadius[i];
    }

    float m_fSpeed = 0.0f;
    float m_afSpin[4] = {};
    float m_afAngle[4] = {};
    // A contact of 1000 on every wheel means all four start on the ground; tests set 0 for a wheel
    // in the air.
    float m_afContact[4] = {1000.0f, 1000.0f, 1000.0f, 1000.0f};
    float m_afRadius[4] = {0.55f, 0.55f, 0.55f, 0.55f};
    float m_afFriction[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_afPendingTorque[4] = {};
    float m_afTorque[4] = {};
    bool m_abLocked[4] = {};
    float m_fSteering = 0.0f;
    float m_fSteeringAid = 0.0f;
    float m_fDownforce = 0.0f;
    float m_afStaticLoad[4] = {};
    int m_iCommits = 0;
    int m_iUpdates = 0;
    int m_iResets = 0;
    std::vector<std::string> m_kLog;
};

// A world of 1/60 s steps with the game's gravity and a floor of the given friction whose top is
// at z = 0.
class VehicleWorldTest : public ::testing::Test {
protected:
    // Every step in these tests is one 1/60 s frame.
    static constexpr float kFrame = 1.0f / 60.0f;

    // The default world has a floor friction of 1.
    void SetUp() override { BuildWorld(1.0f); }
    void TearDown() override {
        m_kWorld.Shutdown();
        CPhysicalGlobalOptions::Destroy();
    }

    void BuildWorld(float fFloorFriction) {
        m_kWorld.Init(kFrame);
        m_kWorld.SetGravity(0.0f, 0.0f, -9.81f);
        // An 18 × 40 × 6 box, kept so that DefaultCar can put it in every car template.
        m_pkBodyGeometry =
            m_kWorld.AddPrimitiveGeometry("CarBody", CPhysicalGeometry::KIND_BOX, SgPoint3(18, 40, 6), SgPoint3());
        // A 10-thick box centred at z = -5, so its top lies at z = 0.
        CPhysicalGeometry* pkFloor = m_kWorld.AddPrimitiveGeometry("Floor", CPhysicalGeometry::KIND_BOX,
                                                                   SgPoint3(20000, 20000, 10), SgPoint3());
        m_pkFloorMaterial = m_kWorld.CreateMaterial("Floor", fFloorFriction, 0.0f);
        CPhysicalObjectTemplate kFloor;
        kFloor.m_pkGeometry = pkFloor;
        kFloor.fixed = true;
        kFloor.material = m_pkFloorMaterial;
        kFloor.m_ucCollisionEnabled = 1;
        m_pkFloor = m_kWorld.CreateObjectFromTemplate("MapObject", kFloor, SgPoint3(0, 0, -5));
    }

    CPhysicalVehicleTemplate DefaultCar() {
        CPhysicalVehicleTemplate kTemplate;
        FillDefaultCar(kTemplate, m_pkBodyGeometry);
        return kTemplate;
    }

    // A car at (x, y) standing a little above its rest height.
    CPhysicalVehicle* MakeCar(const CPhysicalVehicleTemplate& kTemplate, const SgPoint3& kPosition = SgPoint3(0, 0, 7)) {
        // A null from the cast and a failed CreateVehicle both give nullptr, which callers check.
        auto* pkVehicle = dynamic_cast<CPhysicalVehicle*>(m_kWorld.CreateObject("VehicleObject"));
        if (!pkVehicle || !pkVehicle->CreateVehicle(&kTemplate, kPosition)) return nullptr;
        // The start pose is then set explicitly, using the template's rotation.
        pkVehicle->SetTransform(kPosition, kTemplate.m_kRotation);
        return pkVehicle;
    }

    // Controls applied, then one world step, each frame.
    void Drive(CPhysicalVehicle* pkVehicle, const CVehicleControls& kControls, float fSeconds) {
        // Seconds are rounded to whole frames: 1 s gives 60 frames, and 0.01 s gives lround(0.6) =
        // 1.
        const int iFrames = static_cast<int>(std::lround(fSeconds / kFrame));
        for (int i = 0; i < iFrames; ++i) {
            pkVehicle->ApplyControls(&kControls, kFrame);
            m_kWorld.Simulate(kFrame);
        }
    }

    // A vehicle whose car system is a fake, not stepped.
    CPhysicalVehicle* MakeFakeCar(FakeCarSystem** ppkFake, const CPhysicalVehicleTemplate* pkTemplate = nullptr) {
        // The default template is built even when one is passed, so m_pkBodyGeometry has to be set
        // in any case.
        const CPhysicalVehicleTemplate kDefault = DefaultCar();
        CPhysicalVehicle* pkVehicle = MakeCar(pkTemplate ? *pkTemplate : kDefault);
        if (!pkVehicle) return nullptr;
        auto pkFake = std::make_unique<FakeCarSystem>();
        *ppkFake = pkFake.get();
        pkVehicle->SetCarSystem(std::move(pkFake));
        return pkVehicle;
    }

    // The geometry, material and floor pointers below are all created through this world.
    CPhysicalWorldManager m_kWorld;
    CPhysicalGeometry* m_pkBodyGeometry = nullptr;
    CPhysicalMaterial* m_pkFloorMaterial = nullptr;
    CPhysicalObject* m_pkFloor = nullptr;
};
