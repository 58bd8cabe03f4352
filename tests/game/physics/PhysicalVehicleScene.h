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
#include "tests/game/physics/DefaultVehicleTemplate.h"

// Scripted wheels and body speed; records the torques, locks, steering and loads it is given.
class FakeCarSystem : public CPhysicalCarSystem {
public:
    float GetBodySpeed() const override { return m_fSpeed; }
    float GetWheelSpin(int iWheel) const override { return m_afSpin[iWheel]; }
    float GetWheelAngle(int iWheel) const override { return m_afAngle[iWheel]; }
    float GetContactValue(int iWheel) const override { return m_afContact[iWheel]; }
    float GetWheelRadius(int iWheel) const override { return m_afRadius[iWheel]; }
    float GetWheelFriction(int iWheel) const override { return m_afFriction[iWheel]; }
    void SetWheelFriction(int iWheel, float fFriction) override { m_afFriction[iWheel] = fFriction; }
    void SetWheelTorque(int iWheel, float fTorque) override { m_afPendingTorque[iWheel] = fTorque; }
    void CommitTorques() override {
        ++m_iCommits;
        for (int i = 0; i < 4; ++i) m_afTorque[i] = m_afPendingTorque[i];
    }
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
    void Update() override { ++m_iUpdates; }
    void GetWheelPose(int iWheel, SgPoint3& kPoint, SgMatrix3& kRotation) const override {
        kPoint = SgPoint3(static_cast<float>(iWheel), 0.0f, 0.0f);
        kRotation = SgMatrix3::IDENTITY;
    }
    void Reset() override { ++m_iResets; }

    // Every wheel rolling with the body at the speed.
    void Roll(float fSpeed) {
        m_fSpeed = fSpeed;
        for (int i = 0; i < 4; ++i) m_afSpin[i] = fSpeed / m_afRadius[i];
    }

    float m_fSpeed = 0.0f;
    float m_afSpin[4] = {};
    float m_afAngle[4] = {};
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
    static constexpr float kFrame = 1.0f / 60.0f;
    // Three abreast (x from -6000 to 6000), thirty long (y from -2000 to 118000).
    static constexpr int kFloorTiles = 90;

    void SetUp() override { BuildWorld(1.0f); }
    void TearDown() override {
        m_kWorld.Shutdown();
        CPhysicalGlobalOptions::Destroy();
    }

    void BuildWorld(float fFloorFriction) {
        m_kWorld.Init(kFrame);
        m_kWorld.SetGravity(0.0f, 0.0f, -9.81f);
        m_pkBodyGeometry =
            m_kWorld.AddPrimitiveGeometry("CarBody", CPhysicalGeometry::KIND_BOX, SgPoint3(18, 40, 6), SgPoint3());
        // Tiles of 4000 x 4000 game units: the kit's boxes stay precise at that size, where one
        // box large enough for two minutes of driving makes the wheels' rays jitter.
        CPhysicalGeometry* pkFloor = m_kWorld.AddPrimitiveGeometry("Floor", CPhysicalGeometry::KIND_BOX,
                                                                   SgPoint3(4000, 4000, 10), SgPoint3());
        m_pkFloorMaterial = m_kWorld.CreateMaterial("Floor", fFloorFriction, 0.0f);
        CPhysicalObjectTemplate kFloor;
        kFloor.m_pkGeometry = pkFloor;
        kFloor.fixed = true;
        kFloor.material = m_pkFloorMaterial;
        kFloor.m_ucCollisionEnabled = 1;
        for (int i = 0; i < kFloorTiles; ++i) {
            const SgPoint3 kPlace(4000.0f * static_cast<float>(i % 3 - 1), 4000.0f * static_cast<float>(i / 3), -5);
            CPhysicalObject* pkTile = m_kWorld.CreateObjectFromTemplate("MapObject", kFloor, kPlace);
            if (i == 1) m_pkFloor = pkTile;
        }
    }

    CPhysicalVehicleTemplate DefaultCar() {
        CPhysicalVehicleTemplate kTemplate;
        FillDefaultCar(kTemplate, m_pkBodyGeometry);
        return kTemplate;
    }

    // A car at (x, y) standing a little above its rest height.
    CPhysicalVehicle* MakeCar(const CPhysicalVehicleTemplate& kTemplate, const SgPoint3& kPosition = SgPoint3(0, 0, 7)) {
        auto* pkVehicle = dynamic_cast<CPhysicalVehicle*>(m_kWorld.CreateObject("VehicleObject"));
        if (!pkVehicle || !pkVehicle->CreateVehicle(&kTemplate, kPosition)) return nullptr;
        pkVehicle->SetTransform(kPosition, kTemplate.m_kRotation);
        return pkVehicle;
    }

    // Controls applied, then one world step, each frame.
    void Drive(CPhysicalVehicle* pkVehicle, const CVehicleControls& kControls, float fSeconds) {
        const int iFrames = static_cast<int>(std::lround(fSeconds / kFrame));
        for (int i = 0; i < iFrames; ++i) {
            pkVehicle->ApplyControls(&kControls, kFrame);
            m_kWorld.Simulate(kFrame);
        }
    }

    // A vehicle whose car system is a fake, not stepped.
    CPhysicalVehicle* MakeFakeCar(FakeCarSystem** ppkFake, const CPhysicalVehicleTemplate* pkTemplate = nullptr) {
        const CPhysicalVehicleTemplate kDefault = DefaultCar();
        CPhysicalVehicle* pkVehicle = MakeCar(pkTemplate ? *pkTemplate : kDefault);
        if (!pkVehicle) return nullptr;
        auto pkFake = std::make_unique<FakeCarSystem>();
        *ppkFake = pkFake.get();
        pkVehicle->SetCarSystem(std::move(pkFake));
        return pkVehicle;
    }

    CPhysicalWorldManager m_kWorld;
    CPhysicalGeometry* m_pkBodyGeometry = nullptr;
    CPhysicalMaterial* m_pkFloorMaterial = nullptr;
    CPhysicalObject* m_pkFloor = nullptr;
};
