#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/physics/CPhysicalCarSystem.h"
#include "game/physics/CVehicleControls.h"
#include "game/vehicles/CVehicleCollisionHandler.h"
#include "game/vehicles/CVehicleGlobalOptions.h"
#include "game/vehicles/graphics/CVehicleEffect.h"
#include "game/vehicles/graphics/CVehicleMorph.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicle.h"
#include "game/vehicles/graphics/CVeskGameObjectSkidMark.h"
#include "game/vehicles/graphics/CVeskGameObjectSkidMarkType.h"
#include "game/vehicles/graphics/CVeskVehicleLODInfo.h"
#include "platform/physkit/PkBody.h"
#include "tests/game/vehicles/VehicleDamageFixtures.h"

namespace {

// A race car whose contacts reach its collision handler, as the vehicle's frame passes them on.
class CrashCar : public CAppPlayerVehicle {
public:
    using CAppPlayerVehicle::CAppPlayerVehicle;
    void OnCollision(CPhysicalCollisionInfo* pkInfo) override {
        ++m_iContacts;
        if (GetCollisionHandler()) GetCollisionHandler()->OnCollision(pkInfo);
    }
    int m_iContacts = 0;
};

class CrashCarType : public RaceCarType {
public:
    CrashCarType() : RaceCarType("CrashCar") {}
    CVeskGameObject* NewInstance(const VeskString& kName) override { return new CrashCar(kName, this); }
};

constexpr float kFrame = 1.0f / 60.0f;

// A car on a wide floor of the friction, with a fixed wall across its way ahead when asked.
class VehicleDamageEndToEndTest : public VehicleDamageLevelTest {
protected:
    void SetUp() override {
        VehicleDamageLevelTest::SetUp();
        // Cars come from a type whose cars pass their contacts on.
        m_pkType = new CrashCarType;
        ASSERT_TRUE(m_spLevel->RegisterObjectType(m_pkType));
    }
    void AddGround(float fFriction) {
        World()->CreateMaterial("Ice", fFriction, 0.0f);
        AddProp(MakeShapeNode("ground", "[Physics]\r\nfeed=triangles\r\ntype=floor\r\nmaterial=Ice\r\n",
                              MakeCubeData(2000.0f, SgPoint3(0, 0, -2000.0f))));
    }
    void Drive(CVehicle* pkCar, const CVehicleControls& kControls, int iFrames) {
        for (int i = 0; i < iFrames; ++i) {
            pkCar->GetPhysicsPart()->GetPhysicalVehicle()->ApplyControls(&kControls, kFrame);
            Frames(1, kFrame);
        }
    }
    static float Speed(CVehicle* pkCar) {
        return pkCar->GetPhysicsPart()->GetPhysicalVehicle()->GetCarSystem()->GetBodySpeed();
    }
    // Full throttle in the gear (0 reverse, 1 neutral) until the car runs at the speed, in game units
    // per second.
    void Accelerate(CVehicle* pkCar, float fSpeed, int iGear = 2) {
        CVehicleControls kThrottle;
        kThrottle.m_fThrottle = 1.0f;
        kThrottle.m_iGear = iGear;
        for (int i = 0; i < 1200 && Speed(pkCar) * 10.0f < fSpeed; ++i) Drive(pkCar, kThrottle, 1);
    }
    // A car at the origin facing a fixed wall 60 units ahead on a gripping floor, its damage on:
    // 20 units a second against the wall's 2000 units of mass make 4000 of 10000, more as it
    // rebounds. As the race set-up does, its body takes part in the simulation and its node
    // follows the body, so that a contact point is found in the car's own frame.
    CVehicle* AddCarBeforeAWall() {
        AddGround(0.9f);
        AddProp(MakeShapeNode("wall", "[Physics]\r\nfeed=triangles\r\ntype=floor\r\n",
                              MakeCubeData(40.0f, SgPoint3(0, 120.0f, 20.0f))));
        GetVehicleGlobalOptions().m_bUseUnmovableMassForDamageCalculations = true;
        CVehicle* pkCar = AddCar(SgPoint3(0, 0, 10));
        if (!pkCar) return nullptr;
        pkCar->SetEnabled(true);
        pkCar->SetDamageEnabled(true);
        pkCar->GetCollisionHandler()->ReadSettings(
            DamageIni("MinImpulse=1000\r\nMaxImpulse=10000\r\nMinTimeBetweenCollisions=0.5\r\n").Get(), 0);
        return pkCar;
    }
};

}  // namespace

TEST_F(VehicleDamageEndToEndTest, ACarDrivenIntoAWallGainsDamageOncePerImpact) {
    CVehicle* pkCar = AddCarBeforeAWall();
    ASSERT_NE(pkCar, nullptr);
    pkCar->m_bPlayer = true;
    CVehicleCollisionHandler* pkHandler = pkCar->GetCollisionHandler();
    // Rolling free, the clutch out.
    CVehicleControls kCoast;
    kCoast.m_fDriveFactor = 0.0f;
    kCoast.m_iGear = 1;
    Drive(pkCar, kCoast, 60);
    ASSERT_EQ(pkHandler->GetRegistration().GetDamagingCount(), 0);

    for (int iImpact = 1; iImpact <= 2; ++iImpact) {
        SCOPED_TRACE(iImpact);
        const float fBefore = pkCar->GetDamage();
        Accelerate(pkCar, 20.0f);
        ASSERT_GE(Speed(pkCar) * 10.0f, 20.0f);
        int iFrames = 0;
        while (pkHandler->GetRegistration().GetDamagingCount() < iImpact && iFrames < 300) {
            Drive(pkCar, kCoast, 1);
            ++iFrames;
        }
        ASSERT_EQ(pkHandler->GetRegistration().GetDamagingCount(), iImpact)
            << static_cast<CrashCar*>(pkCar)->m_iContacts << " contacts";
        // The rest of the impact adds nothing.
        Drive(pkCar, kCoast, 30);
        EXPECT_EQ(pkHandler->GetRegistration().GetDamagingCount(), iImpact);
        // The newest damaging contact of the ring.
        float fFraction = 0.0f;
        for (int i = 0; const CVehicleCollisionRecord* pkRecord = pkHandler->GetRegistration().GetRecentCollision(i); ++i) {
            if (!pkRecord->m_bDamaging) continue;
            fFraction = pkRecord->m_fDamageFraction;
            break;
        }
        EXPECT_GT(fFraction, 0.2f);
        EXPECT_LE(fFraction, 1.0f);
        EXPECT_NEAR(pkCar->GetDamage() - fBefore, fFraction * 0.1f, 1e-5f);
        // Hit at the front, in the car's frame.
        EXPECT_GT(pkHandler->GetRegistration().GetRecentCollision(0)->m_kLocalPoint.y, 10.0f);
        EXPECT_LT(pkHandler->GetRegistration().GetRecentCollision(0)->m_kLocalPoint.y, 25.0f);
        // Back to the start for the next run, no faster than the approach, so that the car stops
        // near the start and the next approach is as long as the first.
        CVehicleControls kBack;
        kBack.m_iGear = 0;
        while (BodyOf(pkCar)->GetPosition().y > 0.0f && iFrames++ < 2000) {
            kBack.m_fThrottle = Speed(pkCar) * 10.0f > -20.0f ? 0.5f : 0.0f;
            Drive(pkCar, kBack, 1);
        }
        CVehicleControls kStop = kCoast;
        for (float& fBrake : kStop.m_afBrake) fBrake = 1.0f;
        Drive(pkCar, kStop, 120);
    }
}

// The demo car with its model and damage model: driven into a wall, its body's mesh comes out
// dented at the nose, towards the damage model's body, and the car shows that mesh.
TEST_F(VehicleDamageEndToEndTest, ACarRammedIntoAWallShowsItsBodyDentedAtTheNose) {
    ASSERT_TRUE(PelvorDemoData::WriteVehicleGraphicsScene(game));
    CVehicleGlobalOptions& kOptions = GetVehicleGlobalOptions();
    kOptions.m_bMorphing = true;
    kOptions.m_bUseDamageModel = true;
    kOptions.m_bUsePhysicsSkin = false;
    kOptions.m_fGlobalMorphDelay = 0.0f;
    CVehicle* pkCar = AddCarBeforeAWall();
    ASSERT_NE(pkCar, nullptr);
    ASSERT_NE(pkCar->GetGraphicalPart(), nullptr);
    CVehicleCollisionHandler* pkHandler = pkCar->GetCollisionHandler();
    const CVeskVehicleLODInfo* pkLOD = pkCar->GetGraphicalPart()->GetLODInfo();
    ASSERT_EQ(pkLOD->m_iDamageModel, 1);
    CVehicleMorph* pkMorph = pkLOD->m_spMorph.Get();
    ASSERT_NE(pkMorph, nullptr);
    ASSERT_EQ(pkMorph->GetRegions().size(), 4u);
    // The body is what the morph moves, and the model on show holds its mesh.
    ASSERT_EQ(pkMorph->GetTargets().size(), 1u);
    const CVehicleMorph::CMorphTarget& kBody = pkMorph->GetTargets()[0];
    EXPECT_STREQ(kBody.m_kName.GetText(), "Body");
    EXPECT_EQ(pkLOD->m_spModelNode->GetObjectByName("Color #1"), kBody.m_spDisplayed.Get());
    const int iCount = kBody.m_spSource->GetModelData()->GetVertexCount();
    ASSERT_EQ(kBody.m_spDisplayed->GetModelData()->GetVertexCount(), iCount);
    const std::vector<SgPoint3> kBefore(kBody.m_spDisplayed->GetVertices(), kBody.m_spDisplayed->GetVertices() + iCount);

    CVehicleControls kCoast;
    kCoast.m_fDriveFactor = 0.0f;
    kCoast.m_iGear = 1;
    Drive(pkCar, kCoast, 60);
    for (int i = 0; i < iCount; ++i) EXPECT_EQ(kBody.m_spDisplayed->GetVertices()[i], kBefore[i]) << "untouched " << i;
    Accelerate(pkCar, 40.0f);
    int iFrames = 0;
    while (pkHandler->GetRegistration().GetDamagingCount() < 1 && iFrames++ < 300) Drive(pkCar, kCoast, 1);
    ASSERT_EQ(pkHandler->GetRegistration().GetDamagingCount(), 1);
    // The frames after the hit morph the body.
    Drive(pkCar, kCoast, 10);

    const float fNose = PelvorDemoData::kDemoCarHalfSize[1];
    int iDented = 0;
    for (int i = 0; i < iCount; ++i) {
        SCOPED_TRACE(i);
        const SgPoint3 kWas = kBefore[i];
        const SgPoint3 kNow = kBody.m_spDisplayed->GetVertices()[i];
        if (kWas.y == fNose) {
            // Pushed back, no further than the damage model's nose.
            EXPECT_LT(kNow.y, kWas.y - 0.1f);
            EXPECT_GE(kNow.y, fNose - PelvorDemoData::kDemoCarDentNose - 1e-4f);
            iDented += kNow.y < kWas.y;
        } else {
            // The tail, far from the wall, at most follows the struck flank a little inwards.
            EXPECT_GE(kNow.y, kWas.y);
            EXPECT_LT(kNow.y, kWas.y + 1.0f);
        }
        // Nothing swells out of the body.
        EXPECT_LE(std::fabs(kNow.x), std::fabs(kWas.x) + 1e-4f);
        EXPECT_LE(std::fabs(kNow.z), std::fabs(kWas.z) + 1e-4f);
    }
    EXPECT_EQ(iDented, iCount / 2);
    // The source stays the whole body to morph from.
    for (int i = 0; i < iCount; ++i) EXPECT_EQ(kBody.m_spSource->GetVertices()[i], kBefore[i]) << i;
}

TEST_F(VehicleDamageEndToEndTest, ACarBrakingHardOnALowFrictionFloorLeavesMarksThatFadeOnceItStops) {
    AddGround(0.3f);
    auto* pkSkids = new CVeskGameObjectSkidMarkType;
    ASSERT_TRUE(m_spLevel->RegisterObjectType(pkSkids));
    pkSkids->Initialize(FrameInfo(m_spLevel.Get()));
    pkSkids->OnObjectsCreated(FrameInfo(m_spLevel.Get()));
    CVehicle* pkCar = AddCar(SgPoint3(0, -500, 10));
    ASSERT_NE(pkCar, nullptr);
    CVehicleEffect* pkEffect = pkCar->GetVehicleEffect();
    ASSERT_NE(pkEffect, nullptr);
    pkEffect->SetWheelEffectsEnabled(true);
    const CVehicleTireSettings& kTires = pkCar->GetGraphicalPart()->GetTireSettings();
    Drive(pkCar, CVehicleControls(), 60);

    // The front brakes and the handbrake: the rear brakes are too weak to stop a wheel that grips,
    // so the handbrake locks the rear wheels (it acts on the wheels without brake input).
    CVehicleControls kBrake;
    kBrake.m_iGear = 2;
    kBrake.m_fDriveFactor = 0.0f;
    kBrake.m_afBrake[0] = kBrake.m_afBrake[1] = 1.0f;
    kBrake.m_ucStopRequest = 1;
    Accelerate(pkCar, 80.0f);
    ASSERT_GE(Speed(pkCar) * 10.0f, 80.0f);
    int iMostMarks = 0;
    int iFrames = 0;
    CPhysicalCarSystem* pkSystem = pkCar->GetPhysicsPart()->GetPhysicalVehicle()->GetCarSystem();
    // Until the car stands, then a second more. The first 20 frames only go on with marks, of which
    // there are none; once every wheel has one, 5 frames more go on with them.
    int iStill = 0;
    int iGoingOn = 0;
    while (iStill < 60 && iFrames < 1200) {
        Drive(pkCar, kBrake, 1);
        const bool bGoOnOnly = iFrames < 20 || (iMostMarks == 4 && iGoingOn < 5);
        const int iMarks = pkEffect->UpdateWheels(FrameInfo(m_spLevel.Get(), m_fTime, kFrame), pkCar,
                                                  bGoOnOnly ? CVehicleEffect::kMarksContinue : CVehicleEffect::kMarksStart,
                                                  kTires);
        if (iFrames < 20) {
            EXPECT_EQ(iMarks, 0) << iFrames;
        }
        if (bGoOnOnly && iFrames >= 20) {
            EXPECT_EQ(iMarks, 4) << iFrames;
            ++iGoingOn;
        }
        iMostMarks = std::max(iMostMarks, iMarks);
        iStill = std::fabs(pkSystem->GetBodySpeed()) < 0.05f ? iStill + 1 : 0;
        ++iFrames;
    }
    ASSERT_LT(iFrames, 1200);
    // Every wheel skidded long enough to leave a mark, and it grew along the way.
    EXPECT_EQ(iMostMarks, 4);
    int iLaid = 0;
    for (int i = 0; i < pkSkids->GetMarkCount(); ++i) {
        CVeskGameObjectSkidMark* pkMark = pkSkids->GetMarkAt(i);
        if (pkMark->IsFree()) continue;
        ++iLaid;
        EXPECT_TRUE(pkMark->IsFading()) << i;
        EXPECT_GE(pkMark->GetVertexCount(), 6) << i;
        // Every cross-section lies flat across the track, as wide as the tire.
        const SgPoint3* pkVertices = pkMark->GetStrip()->GetTriStripData()->GetVertices();
        for (int v = 0; v + 1 < pkMark->GetVertexCount(); v += 2) {
            const SgPoint3 kAcross = pkVertices[v + 1] - pkVertices[v];
            EXPECT_NEAR(kAcross.Length(), kTires.m_fWidth, 0.01f) << i << " " << v;
            EXPECT_LT(std::fabs(kAcross.z), 0.1f) << i << " " << v;
            EXPECT_LT(std::fabs(kAcross.y), 0.2f) << i << " " << v;
        }
    }
    EXPECT_GE(iLaid, 4);
    EXPECT_EQ(iGoingOn, 5);
    EXPECT_EQ(pkEffect->UpdateWheels(FrameInfo(m_spLevel.Get(), m_fTime, kFrame), pkCar, CVehicleEffect::kMarksStart, kTires), 0);
    // Faded out over their 15 s, they are back in the pool.
    Drive(pkCar, kBrake, 60 * 15);
    EXPECT_EQ(pkSkids->GetFreeCount(), 20);
}
