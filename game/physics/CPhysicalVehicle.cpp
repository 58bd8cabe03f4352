/*
 * Builds a car's physical body from a vehicle template and runs its per-frame control step.
 * CreateVehicle creates the body, optional real wheel bodies, the kit car (the game's raycast
 * controller or the kit's real-wheel car) wrapped in a car system, wheel infos, static suspension
 * loads, tuning copies, friction curves, clipping limits, a drive train and a push actuator.
 * ApplyControls and ApplyBasicControls both run ApplyControlStep: clear the push force, read speed
 * and contacts (refreshing axle friction), feed and step the drive train, push, steer, update the
 * car system, then apply downforce, clip velocity and derive slip and skid values. The wheel infos
 * and the slip, friction and speed fields are shared state read between these steps, so their
 * order matters.
 */
#include "game/physics/CPhysicalVehicle.h"

#include <algorithm>
#include <cmath>

#include "game/physics/CPhysicalCarSystem.h"
#include "game/physics/CPhysicalCollision.h"
#include "game/physics/CPhysicalKitCarSystem.h"
#include "game/physics/CPhysicalRayController.h"
#include "game/physics/CPhysicalWorldManager.h"
#include "game/physics/CRayCastWheelInfo.h"
#include "game/physics/CRealWheelInfo.h"
#include "game/physics/CVehicleControls.h"
#include "game/physics/CVehicleDriveTrain.h"
#include "platform/physkit/PkBody.h"
#include "platform/physkit/PkEnvironment.h"
#include "platform/physkit/PkMaterial.h"
#include "platform/physkit/PkRealWheelCar.h"

namespace {

// Real wheels turn no faster than this many km/h per unit of average wheel radius (physics units).
constexpr float kRealWheelSpeedPerRadius = 565.4867f;
// Used whenever the template's reverse speed is exactly 0.
constexpr float kDefaultReverseSpeed = -75.0f;
// Per body-local axis x, y, z; these four default tables replace the template's whole set when any
// of its values is zero.
constexpr float kDefaultTransClipSpeed[3] = {80.0f, 80.0f, 30.0f};
constexpr float kDefaultTransClipAccel[3] = {12.5f, 12.5f, 10.0f};
constexpr float kDefaultRotClipSpeed[3] = {10.0f, 10.0f, 10.0f};
constexpr float kDefaultRotClipAccel[3] = {0.45f, 0.45f, 0.0825f};

// A single zero among the six values makes AllNonZero false, so the caller falls back to all
// defaults.
bool AllNonZero(const float* pfA, const float* pfB) {
    for (int i = 0; i < 3; ++i) {
        if (pfA[i] == 0.0f || pfB[i] == 0.0f) return false;
    }
    return true;
}

// Each key's x is doubled, so spline points from 0 to 1 cover slip angles 0 to 2; a point (0.5,
// 0.8) becomes a key at 1.0. The range call clamps both ends, which suits GetSlipFriction capping
// the angle at 2.
void BuildFrictionCurve(CVeskInterpolatedFormula& kCurve, const float (*pafPoints)[2]) {
    kCurve.ClearKeys();
    for (int i = 0; i < CPhysicalVehicleTemplate::kSplinePoints; ++i) {
        kCurve.AddKey(2.0f * pafPoints[i][0], pafPoints[i][1]);
    }
    kCurve.Prepare();
    kCurve.SetRanges(0.0f, 2.0f, 0.0f, 1.0f, CVeskInterpolatedFormula::RANGE_CLAMP,
                     CVeskInterpolatedFormula::RANGE_CLAMP);
}

PkVec3 ToKit(const SgPoint3& kPoint) { return PkVec3(kPoint.x, kPoint.y, kPoint.z); }
SgPoint3 ToGame(const PkVec3& kVector) { return SgPoint3(kVector.x, kVector.y, kVector.z); }

}  // namespace

// Example: 100 km/h times 0.2777778 gives about 27.78 units per second.
float KmhToPhysicsSpeed(float fKmh) { return fKmh * CPhysicalVehicle::kKmhToPhysics; }

CPhysicalVehicle::CPhysicalVehicle() = default;

// With no world, or one shutting down, neither the kit car nor the wheel bodies are deleted here;
// wheel infos and the drive train are always deleted.
CPhysicalVehicle::~CPhysicalVehicle() {
    CPhysicalWorldManager* pkWorld = GetWorld();
    const bool bWorldGoes = !pkWorld || pkWorld->IsShuttingDown();
    // The kit car is removed from the environment before the car system is reset, since the
    // pointer comes from the car system.
    if (!bWorldGoes && m_pkCarSystem && m_pkCarSystem->GetKitCar() && pkWorld->GetEnvironment()) {
        pkWorld->GetEnvironment()->DeleteCar(m_pkCarSystem->GetKitCar());
    }
    m_pkCarSystem.reset();
    // While the world shuts down it deletes the wheel bodies itself, with every other object.
    for (CPhysicalObject*& pkWheel : m_apkWheelBodies) {
        if (!bWorldGoes) delete pkWheel;
        pkWheel = nullptr;
    }
    for (CWheelInfo*& pkInfo : m_apkWheelInfos) {
        delete pkInfo;
        pkInfo = nullptr;
    }
    delete m_pkDriveTrain;
    m_pkDriveTrain = nullptr;
}

float CPhysicalVehicle::GetBodyMass() const {
    const PkBody* pkBody = GetKitObject();
    return pkBody ? pkBody->GetMass() : 0.0f;
}

void CPhysicalVehicle::SetCarSystem(std::unique_ptr<CPhysicalCarSystem> pkCarSystem) {
    m_pkCarSystem = std::move(pkCarSystem);
}

bool CPhysicalVehicle::CreateVehicle(const CPhysicalVehicleTemplate* pkTemplate, const SgPoint3& kPosition) {
    // Refuses a null template, a vehicle that already has a body, or a world without an
    // environment, returning false with nothing changed.
    if (!pkTemplate || GetKitObject() || !GetWorld() || !GetWorld()->GetEnvironment()) return false;
    const CPhysicalVehicleTemplate& kTemplate = *pkTemplate;
    CPhysicalWorldManager* pkWorld = GetWorld();
    PkEnvironment& kEnvironment = *pkWorld->GetEnvironment();
    const float fScale = CPhysicalWorldManager::GetInputUnitsScale();

    // 1. The body.
    m_bRayCast = kTemplate.m_bRayCast;
    // An inertia flag of 0 means the template's inertia is set directly after creation; any other
    // value passes it as axis factors into the body template instead.
    CPhysicalObjectTemplate kBodyTemplate = kTemplate;
    const bool bGivenInertia = kTemplate.m_iInertiaFlag == 0;
    if (!bGivenInertia) {
        kBodyTemplate.inertiaAxisFactors = PkVec3(kTemplate.m_afInertia[0], kTemplate.m_afInertia[1], kTemplate.m_afInertia[2]);
    }
    if (!CreateFromTemplate(kBodyTemplate, kPosition)) return false;
    PkBody& kBody = *GetKitObject();
    if (bGivenInertia) kBody.SetInertia(PkVec3(kTemplate.m_afInertia[0], kTemplate.m_afInertia[1], kTemplate.m_afInertia[2]));
    // Any count other than 2 is treated as 4.
    m_iWheelCount = kTemplate.m_iWheelCount == 2 ? 2 : 4;

    // 2. Wheel places.
    SgPoint3 akWorld[kMaxWheels];
    for (int i = 0; i < m_iWheelCount; ++i) {
        m_akWheelOffsets[i] = kTemplate.m_akWheelPositions[i];
        // World place = template rotation times the body-local offset, plus the spawn position.
        akWorld[i] = kTemplate.m_kRotation * m_akWheelOffsets[i] + kPosition;
    }

    // 3. Real wheel bodies; a two-wheeled car takes the front and the rear template.
    if (!m_bRayCast) {
        for (int i = 0; i < m_iWheelCount; ++i) {
            // With two wheels, slot 0 takes template 0 and slot 1 takes template 2.
            const int iTemplate = m_iWheelCount == 4 ? i : i * 2;
            m_apkWheelBodies[i] =
                pkWorld->CreateObjectFromTemplate("RealObject", kTemplate.m_akWheelTemplates[iTemplate], akWorld[i]);
        }
    }

    // 4. The kit's car template.
    float afRadius[kMaxWheels] = {};
    float fRadiusSum = 0.0f;
    for (int i = 0; i < m_iWheelCount; ++i) {
        // A raycast car takes every wheel's radius from template 0.
        const int iTemplate = m_bRayCast ? 0 : (m_iWheelCount == 4 ? i : i * 2);
        afRadius[i] = kTemplate.m_akWheelTemplates[iTemplate].m_fBallRadius * fScale;
        fRadiusSum += afRadius[i];
    }
    // Example: radii 0.3, 0.3, 0.35 and 0.35 average to 0.325.
    m_fAverageWheelRadius = fRadiusSum / static_cast<float>(m_iWheelCount);
    // 5. Speed limits.
    m_fWheelLimitedSpeed =
        m_bRayCast ? kRayCastWheelLimitedSpeed : m_fAverageWheelRadius * kRealWheelSpeedPerRadius - 5.0f;
    m_fMaxForwardSpeed = std::min(m_fWheelLimitedSpeed, kTemplate.m_fMaxSpeed);
    m_fMaxReverseSpeed = kTemplate.m_fMaxRevSpeed == 0.0f ? kDefaultReverseSpeed : kTemplate.m_fMaxRevSpeed;

    PkCarTemplate kCar;
    kCar.wheelCount = m_iWheelCount;
    kCar.body = &kBody;
    for (int i = 0; i < m_iWheelCount; ++i) {
        PkCarWheelTemplate& kWheel = kCar.wheels[i];
        // Offsets are body-local and scaled into physics units like the radii.
        kWheel.hardPoint = ToKit(m_akWheelOffsets[i] * fScale);
        kWheel.radius = afRadius[i];
        kWheel.springConstant = kTemplate.m_afSpringConst[i];
        kWheel.relaxationDamping = kTemplate.m_afDamping[i];
        kWheel.compressionDamping = kTemplate.m_afCompressionDamping[i];
        kWheel.maxSuspensionForce = kTemplate.m_afMaxSuspensionForce[i];
        // Friction stays 1 unless a real wheel body's material supplies one.
        kWheel.friction = 1.0f;
        if (!m_bRayCast && m_apkWheelBodies[i]) {
            const PkMaterial* pkMaterial = m_apkWheelBodies[i]->GetKitObject()
                                               ? m_apkWheelBodies[i]->GetKitObject()->GetMaterial()
                                               : nullptr;
            if (pkMaterial) kWheel.friction = pkMaterial->GetFriction();
            kWheel.wheelBody = m_apkWheelBodies[i]->GetKitObject();
        }
        m_afSpringConst[i] = kTemplate.m_afSpringConst[i];
        m_afDamping[i] = kTemplate.m_afDamping[i];
        m_afCompressionDamping[i] = kTemplate.m_afCompressionDamping[i];
    }
    for (int iAxle = 0; iAxle < 2; ++iAxle) {
        kCar.antiRoll[iAxle] = kTemplate.m_afStabilizer[iAxle];
        m_afStabilizer[iAxle] = kTemplate.m_afStabilizer[iAxle];
        // Axle radius comes from slots 0 and 2 with four wheels, or 0 and 1 with two. maxSpin is
        // the limited speed in physics units over that radius: 848.23 km/h is about 235.6 units
        // per second, over a 0.35 radius about 673 per second. A zero radius leaves maxSpin at the
        // kit's default.
        const float fAxleRadius = afRadius[m_iWheelCount == 4 ? iAxle * 2 : iAxle];
        if (fAxleRadius > 0.0f) kCar.maxSpin[iAxle] = m_fWheelLimitedSpeed * kKmhToPhysics / fAxleRadius;
    }
    kCar.holdSpeed = 0.1f;
    kCar.downforceOffset = kTemplate.m_fDfOffset;
    // Extra G times the world's z gravity times the template mass.
    kCar.extraForce = kTemplate.m_fBodyExtraG * pkWorld->GetGravity()[2] * kTemplate.mass;
    if (m_bRayCast) kCar.suspensionTravel = 0.25f;
    // 12. The raycast car's torque factors.
    kCar.torquePitchFactor = kTemplate.m_fTorquePitchFactor;
    kCar.torqueRollFactor = kTemplate.m_fTorqueRollFactor;
    kCar.torqueYawFactor = kTemplate.m_fTorqueYawFactor;

    // 6. The car system and the wheel infos.
    if (m_bRayCast) {
        // AddCar takes ownership of the controller; a null result fails creation and leaves the
        // body without a car system.
        auto* pkController = static_cast<CPhysicalRayController*>(
            kEnvironment.AddCar(std::make_unique<CPhysicalRayController>(kEnvironment, kCar)));
        if (!pkController) return false;
        m_pkCarSystem = std::make_unique<CPhysicalKitCarSystem>(pkController);
        for (int i = 0; i < m_iWheelCount; ++i) m_apkWheelInfos[i] = new CRayCastWheelInfo(this, i);
        m_pkCarSystem->SetSteering(0.0f);
    } else {
        auto* pkCar =
            static_cast<PkRealWheelCar*>(kEnvironment.AddCar(std::make_unique<PkRealWheelCar>(kEnvironment, kCar)));
        if (!pkCar) return false;
        m_pkCarSystem = std::make_unique<CPhysicalKitCarSystem>(pkCar);
        // Each real wheel info receives its wheel body pointer, which is null if that body was not
        // created.
        for (int i = 0; i < m_iWheelCount; ++i) m_apkWheelInfos[i] = new CRealWheelInfo(this, i, m_apkWheelBodies[i]);
    }

    // 7. Static suspension load.
    SetStaticLoads(kTemplate);

    // 8. Tuning.
    m_fMaxSteerLo = kTemplate.m_fMaxSteerLo;
    m_fMaxSteerHi = kTemplate.m_fMaxSteerHi;
    m_fMaxTurboBoostFactor = kTemplate.m_fMaxTurboBoostFactor;
    // A zero steer angle is replaced by 1; the minimum angles are copied unchanged.
    m_fMaxSteerAngleLo = kTemplate.m_fMaxSteerAngleLo == 0.0f ? 1.0f : kTemplate.m_fMaxSteerAngleLo;
    m_fMaxSteerAngleHi = kTemplate.m_fMaxSteerAngleHi == 0.0f ? 1.0f : kTemplate.m_fMaxSteerAngleHi;
    m_fMinSteerAngleLo = kTemplate.m_fMinSteerAngleLo;
    m_fMinSteerAngleHi = kTemplate.m_fMinSteerAngleHi;
    std::copy(std::begin(kTemplate.m_afSteeringParam), std::end(kTemplate.m_afSteeringParam), m_afSteeringParam);
    m_fEngineHP = kTemplate.m_fEngineHP;
    m_fMaxRPM = kTemplate.m_fMaxRPM;
    m_fMinRPM = kTemplate.m_fMinRPM;
    // The gear table has eight places; a larger count would read past it.
    m_iGearCount = std::clamp(kTemplate.m_iGearCount, 0, CPhysicalVehicleTemplate::kMaxGears);
    // The whole gear table is copied; only m_iGearCount entries are counted by the drive train
    // below.
    std::copy(std::begin(kTemplate.m_afGears), std::end(kTemplate.m_afGears), m_afGears);
    m_fAxleTorqueRatio = kTemplate.m_fAxleTorqueRatio;
    m_fAxleRatio = kTemplate.m_fAxleRatio;
    m_fLowSpeedRatio = kTemplate.m_fLowSpeedRatio;
    m_fHighSpeedRatio = kTemplate.m_fHighSpeedRatio;
    m_fStartChangeRatio = kTemplate.m_fStartChangeRatio;
    m_fStopChangeRatio = kTemplate.m_fStopChangeRatio;
    m_fFrontBrake = kTemplate.m_fFrontBrake;
    m_fRearBrake = kTemplate.m_fRearBrake;
    m_fHandBrake = kTemplate.m_fHandBrake;
    m_fFWheelFricFactor = kTemplate.m_fFWheelFricFactor;
    m_fRWheelFricFactor = kTemplate.m_fRWheelFricFactor;
    m_fFWheelFricOffset = kTemplate.m_fFWheelFricOffset;
    m_fRWheelFricOffset = kTemplate.m_fRWheelFricOffset;
    std::copy(std::begin(kTemplate.m_afWheelPar), std::end(kTemplate.m_afWheelPar), m_afWheelPar);

    // 9. Friction over slip angle.
    BuildFrictionCurve(m_kFrontFrictionCurve, kTemplate.m_afFrontWheelFriction);
    BuildFrictionCurve(m_kRearFrictionCurve, kTemplate.m_afRearWheelFriction);

    // 10. Downforce and damping.
    m_fDownforceA = kTemplate.m_fDownforceA;
    m_fDownforceB = kTemplate.m_fDownforceB;
    m_fBodyDamping = kTemplate.linearDamping;
    kBody.SetDamping(kTemplate.linearDamping, kTemplate.angularDamping);

    // 11. Speed clipping.
    const bool bTransClip = AllNonZero(kTemplate.m_afTransClipSpeed, kTemplate.m_afTransClipAccel);
    std::copy_n(bTransClip ? kTemplate.m_afTransClipSpeed : kDefaultTransClipSpeed, 3, m_afTransClipSpeed);
    std::copy_n(bTransClip ? kTemplate.m_afTransClipAccel : kDefaultTransClipAccel, 3, m_afTransClipAccel);
    const bool bRotClip = AllNonZero(kTemplate.m_afRotClipSpeed, kTemplate.m_afRotClipAccel);
    std::copy_n(bRotClip ? kTemplate.m_afRotClipSpeed : kDefaultRotClipSpeed, 3, m_afRotClipSpeed);
    std::copy_n(bRotClip ? kTemplate.m_afRotClipAccel : kDefaultRotClipAccel, 3, m_afRotClipAccel);
    kBody.SetRotationClipping(PkVec3(m_afRotClipSpeed[0], m_afRotClipSpeed[1], m_afRotClipSpeed[2]),
                              PkVec3(m_afRotClipAccel[0], m_afRotClipAccel[1], m_afRotClipAccel[2]));

    // 13. Drive train.
    m_pkDriveTrain = new CVehicleDriveTrain(this, kTemplate.m_afEnginePower, m_iGearCount, m_afGears, m_fAxleRatio,
                                            m_iWheelCount);

    // 14. The push actuator at the mass centre's forward place.
    m_iPushActuator = AddForceActuator(SgPoint3(0.0f, kTemplate.m_kMassCentreShift.y, 0.0f));
    return true;
}

void CPhysicalVehicle::SetStaticLoads(const CPhysicalVehicleTemplate& kTemplate) {
    // Per wheel, the numerator is half the axle's share of gravity from a moment balance about the
    // mass centre, divided by spring constant times wheelbase L. Example: front y 1.5, rear y -1,
    // centre 0, g -9.81 gives L -2.5 and a front numerator of -0.5 times -9.81 times -1, so
    // -4.905.
    const float fG = GetWorld()->GetGravity()[2];
    const float fCMy = kTemplate.m_kMassCentreShift.y;
    const float fScale = CPhysicalWorldManager::GetInputUnitsScale();
    // A two-wheeled car has its front wheel in slot 0 and its rear wheel in slot 1.
    const int iFront = 0;
    const int iRear = m_iWheelCount == 4 ? 2 : 1;
    const float fFrontY = m_akWheelOffsets[iFront].y * fScale;
    const float fRearY = m_akWheelOffsets[iRear].y * fScale;
    const float fL = fRearY - fFrontY;
    const auto SetLoad = [&](int iWheel, float fNumerator, int iSpringWheel) {
        const float fK = m_afSpringConst[iSpringWheel];
        // A spring without stiffness or axles in one place carry no defined load.
        if (fK == 0.0f || fL == 0.0f) return;
        m_pkCarSystem->SetStaticLoad(iWheel, fNumerator / (fK * fL));
    };
    if (m_iWheelCount == 4) {
        // Both front wheels take wheel 1's spring constant and both rear wheels take wheel 3's; a
        // two-wheeled car uses each wheel's own.
        for (int i = 0; i < 2; ++i) SetLoad(i, -0.5f * fG * (fCMy + fRearY), 1);
        for (int i = 2; i < 4; ++i) SetLoad(i, 0.5f * fG * (fCMy + fFrontY), 3);
    } else {
        SetLoad(0, -0.5f * fG * (fCMy + fRearY), 0);
        SetLoad(1, 0.5f * fG * (fCMy + fFrontY), 1);
    }
}

bool CPhysicalVehicle::SetEnabled(bool bEnabled) {
    // Real wheel bodies follow the body's enabled state; the result is the body's alone.
    const bool bResult = CPhysicalObject::SetEnabled(bEnabled);
    if (!m_bRayCast) {
        for (int i = 0; i < m_iWheelCount; ++i) {
            if (m_apkWheelBodies[i]) m_apkWheelBodies[i]->SetEnabled(bEnabled);
        }
    }
    return bResult;
}

void CPhysicalVehicle::SetTransform(const SgPoint3& kPosition, const SgMatrix3& kRotation) {
    // The car system is reset before the move and, for a raycast car, updated after it so the
    // wheel infos start from the new place rather than old hits.
    if (m_pkCarSystem) m_pkCarSystem->Reset();
    CPhysicalObject::SetTransform(kPosition, kRotation);
    if (!m_pkCarSystem) return;
    if (m_bRayCast) {
        m_pkCarSystem->Update();
        for (int i = 0; i < m_iWheelCount; ++i) {
            if (!m_apkWheelInfos[i]) continue;
            m_apkWheelInfos[i]->SetPose(kRotation * m_akWheelOffsets[i] + kPosition, kRotation);
            m_apkWheelInfos[i]->Invalidate();
        }
    } else {
        for (int i = 0; i < m_iWheelCount; ++i) {
            if (m_apkWheelBodies[i]) m_apkWheelBodies[i]->SetTransform(kRotation * m_akWheelOffsets[i] + kPosition, kRotation);
        }
    }
}

void CPhysicalVehicle::SetTransformFromAngles(const SgPoint3& kPosition, const SgPoint3& kAngles) {
    SgMatrix3 kRotation;
    // Angles are passed in z, x, y order.
    kRotation.FromEulerAnglesZXY(kAngles.z, kAngles.x, kAngles.y);
    SetTransform(kPosition, kRotation);
}

void CPhysicalVehicle::UpdateSpeedAndContacts() {
    // Body speed comes from the car system, and axle friction is refreshed from the current slip
    // before contacts are counted.
    m_fSpeed = m_pkCarSystem->GetBodySpeed();
    UpdateFriction();
    m_iWheelsOnGround = 0;
    for (int i = 0; i < m_iWheelCount; ++i) {
        if (m_apkWheelInfos[i] && m_apkWheelInfos[i]->IsInContact()) ++m_iWheelsOnGround;
    }
}

bool CPhysicalVehicle::ApplyControls(const CVehicleControls* pkControls, float fDt) {
    if (!pkControls) return false;
    // The full record allows catch-up pushing and switches turbo on at 0.5 or more.
    ApplyControlStep(*pkControls, fDt, true, pkControls->m_fTurbo >= 0.5f);
    return true;
}

bool CPhysicalVehicle::ApplyBasicControls(const CVehicleBasicControls* pkControls, float fDt) {
    if (!pkControls) return false;
    CVehicleControls kControls;
    kControls.m_fSteering = pkControls->m_fSteering;
    kControls.m_fSteeringAid = pkControls->m_fSteeringAid;
    kControls.m_fThrottle = pkControls->m_fThrottle;
    kControls.m_fDriveFactor = pkControls->m_fDriveFactor;
    kControls.m_iGear = pkControls->m_iGear;
    kControls.m_fTurbo = pkControls->m_fTurbo;
    kControls.m_ucStopRequest = pkControls->m_ucStopRequest;
    for (int i = 0; i < kMaxWheels; ++i) {
        kControls.m_afBrake[i] = pkControls->m_fBrake;
        // Each brake slot gets the single brake value and each drive share 0.25, even on a
        // two-wheeled car.
        kControls.m_afDriveShare[i] = 0.25f;
    }
    // The basic record's turbo switches on only above one half.
    ApplyControlStep(kControls, fDt, false, pkControls->m_fTurbo > 0.5f);
    return true;
}

void CPhysicalVehicle::ApplyControlStep(const CVehicleControls& kControls, float fDt, bool bCatchUp, bool bTurbo) {
    // Does nothing until CreateVehicle has made both the car system and the drive train.
    if (!m_pkCarSystem || !m_pkDriveTrain) return;
    // 1.
    if (CPhysicalActuatorForce* pkPush = GetPushActuator()) pkPush->SetForce(SgPoint3());
    // 2.
    UpdateSpeedAndContacts();
    // 3.
    m_pkDriveTrain->SetControls(kControls.m_fThrottle, kControls.m_ucStopRequest != 0, kControls.m_afBrake,
                                kControls.m_fDriveFactor, kControls.m_iGear, bTurbo,
                                kControls.m_afDriveShare);
    m_pkCarSystem->SetSteeringAid(kControls.m_fSteeringAid);
    // 4.
    m_pkDriveTrain->Step(fDt);
    // 5. Catch-up needs the driver on the throttle in a forward gear, and gives way to the turbo.
    if (bCatchUp && kControls.m_fCatchUpFactor >= 0.001f && kControls.m_fTurbo < 0.5f && m_fSpeed > 0.18f &&
        m_pkDriveTrain->GetGearRatio() > 0.0f && kControls.m_fThrottle > 0.5f) {
        // Catch-up pushes at a quarter of its factor. A turbo between 0.05 and 0.5 still activates
        // the next Push, whose force replaces this one.
        Push(true, fDt, kControls.m_fCatchUpFactor * 0.25f);
    }
    // 6.
    Push(kControls.m_fTurbo > 0.05f, fDt, kControls.m_fTurbo);
    // 7.
    m_fSteering = kControls.m_fSteering;
    m_pkCarSystem->SetSteering(m_fSteering);
    // Update runs after the new steering is set; the wheel infos are then invalidated so they read
    // the updated car.
    m_pkCarSystem->Update();
    // 8.
    for (int i = 0; i < m_iWheelCount; ++i) {
        if (m_apkWheelInfos[i]) m_apkWheelInfos[i]->Invalidate();
    }
    // 9.
    ApplyDownforce(fDt);
    ClipBodyVelocity(fDt);
    UpdateLongitudinalSlip();
    UpdateSkidAmounts();
}

void CPhysicalVehicle::Push(bool bActive, float fDt, float fAmount) {
    (void)fDt;
    // No force when inactive, when the boosted top speed is not positive, when the speed has
    // reached it in physics units, or with more than one wheel off the ground. Example: mass 1000,
    // amount 1, speed 10, boosted top 200 gives 1000 times 20 times 0.95 times 0.9, so 17100.
    const float fM = m_fMaxForwardSpeed * m_fMaxTurboBoostFactor;
    // Without a top speed there is nothing to fade towards (and the fade would divide by 0).
    if (!bActive || !(fM > 0.0f) || !(fM * kKmhToPhysics > m_fSpeed) || m_iWheelsOnGround < m_iWheelCount - 1) return;
    // A reversing car counts as speed 0, so the fade factor never exceeds 1.
    const float fS = std::max(m_fSpeed, 0.0f);
    // The fade divides a physics speed by km/h; the turbo's feel was tuned on it.
    const float fForce = GetBodyMass() * fAmount * 20.0f * (1.0f - fS / fM) * 0.9f;
    if (CPhysicalActuatorForce* pkPush = GetPushActuator()) pkPush->SetForce(SgPoint3(0.0f, fForce, 0.0f));
}

float CPhysicalVehicle::GetSlipAngle(int iWheel) {
    CWheelInfo* pkWheel = GetWheelInfo(iWheel);
    if (!pkWheel) return 0.0f;
    // The transpose brings the wheel's world velocity into its own frame, where x lies along the
    // axle.
    const SgPoint3 kLocal = pkWheel->GetRotation().TransposeTimes(pkWheel->GetVelocity());
    // The wheel's rotation carries its roll about the axle; the way it rolls is what remains of
    // its velocity across the axle.
    const float fSpeed = std::sqrt(kLocal.y * kLocal.y + kLocal.z * kLocal.z);
    if (fSpeed == 0.0f || std::fabs(fSpeed) < 0.01f) return 0.0f;
    // Example: 1 unit across the axle and 1 along the roll gives atan(1), about 0.785; rolling
    // speed under 0.01 gives 0.
    return std::fabs(std::atan(kLocal.x / fSpeed));
}

float CPhysicalVehicle::GetSlipFriction(float fSlipAngle, int iWheel) const {
    // The angle is capped at 2, the end of the curve's domain.
    const float fAngle = std::min(fSlipAngle, 2.0f);
    if (IsFrontWheel(iWheel)) {
        // The absolute value keeps friction non-negative even with a negative offset.
        return std::fabs(m_kFrontFrictionCurve.EvaluateClamped(fAngle) * m_fFWheelFricFactor + m_fFWheelFricOffset);
    }
    return std::fabs(m_kRearFrictionCurve.EvaluateClamped(fAngle) * m_fRWheelFricFactor + m_fRWheelFricOffset);
}

void CPhysicalVehicle::UpdateFriction() {
    // Each axle is sampled at its first wheel, and the result goes to every wheel of that axle.
    // While the slip stays within 0.01 of the stored angle (initially 0), friction is not pushed
    // to the wheels at all.
    const float fFront = GetSlipAngle(0);
    if (std::fabs(fFront - m_fFrontSlipAngle) >= 0.01f) {
        m_fFrontSlipAngle = fFront;
        m_fFrontFriction = GetSlipFriction(fFront, 0);
        for (int i = 0; i < (m_iWheelCount == 4 ? 2 : 1); ++i) {
            if (!m_apkWheelInfos[i]) continue;
            m_apkWheelInfos[i]->SetFriction(m_fFrontFriction);
            m_apkWheelInfos[i]->ApplyFriction();
        }
    }
    const int iRear = m_iWheelCount == 4 ? 2 : 1;
    const float fRear = GetSlipAngle(iRear);
    if (std::fabs(fRear - m_fRearSlipAngle) >= 0.01f) {
        m_fRearSlipAngle = fRear;
        m_fRearFriction = GetSlipFriction(fRear, iRear);
        for (int i = iRear; i < m_iWheelCount; ++i) {
            if (!m_apkWheelInfos[i]) continue;
            m_apkWheelInfos[i]->SetFriction(m_fRearFriction);
            m_apkWheelInfos[i]->ApplyFriction();
        }
    }
}

void CPhysicalVehicle::UpdateLongitudinalSlip() {
    for (int i = 0; i < m_iWheelCount; ++i) {
        m_afLongitudinalSlip[i] = 0.0f;
        CWheelInfo* pkWheel = m_apkWheelInfos[i];
        if (!pkWheel || !pkWheel->IsInContact()) continue;
        // Negated because forward rolling turns the wheel the negative way about its axle.
        const float fWheelSpeed = -(pkWheel->GetAngularSpeed() * pkWheel->GetRadius());
        const float fDifference = std::fabs(m_fSpeed - fWheelSpeed);
        if (fDifference < 0.15f) continue;
        // Differences under 0.15 count as none; above that the slip grows 0.2 per unit up to 1 at
        // 5. Example: car 10, wheel 8 gives 0.4, negative because the car outruns the wheel; a
        // wheel spinning faster gives a positive value.
        const float fMagnitude = fDifference > 5.0f ? 1.0f : fDifference * 0.2f;
        m_afLongitudinalSlip[i] = m_fSpeed > fWheelSpeed ? -fMagnitude : fMagnitude;
    }
}

void CPhysicalVehicle::UpdateSkidAmounts() {
    for (int i = 0; i < m_iWheelCount; ++i) {
        m_afSkidAmount[i] = 0.0f;
        if (!m_apkWheelInfos[i] || !m_apkWheelInfos[i]->IsInContact()) continue;
        const float fAxleSlip = IsFrontWheel(i) ? m_fFrontSlipAngle : m_fRearSlipAngle;
        // Example: axle slip 0.6 halves to 0.3 and long slip 0.4 to 0.2, giving 0.35; anything
        // under 0.15 is cleared to 0.
        const float fA = std::min(fAxleSlip / 2.0f, 1.0f);
        const float fValue = std::fabs(m_afLongitudinalSlip[i]) * 0.5f + fA * 0.5f;
        m_afSkidAmount[i] = fValue < 0.15f ? 0.0f : fValue;
    }
}

void CPhysicalVehicle::ApplyDownforce(float fDt) {
    (void)fDt;
    const float fMass = GetBodyMass();
    int iInContact = 0;
    for (int i = 0; i < m_iWheelCount; ++i) {
        if (m_apkWheelInfos[i] && m_apkWheelInfos[i]->IsInContact()) ++iInContact;
    }
    if (iInContact > 0) {
        // With B non-negative the downforce is a parabola in speed ratio r peaking at A times r
        // equal to 1. Example: A 1, r 0.5, B 2, mass 1000 gives x -0.5 and 0.75 times 2 times
        // 1000, so 1500. A negative B uses the same shape only with every wheel down; otherwise it
        // scales with the count of airborne wheels.
        const float fTop = m_fMaxForwardSpeed * kKmhToPhysics;
        // Without a top speed (an upgrade lacking MaxSpeed) the speed counts as none of it.
        const float fRatio = fTop > 0.0f ? std::fabs(m_fSpeed / fTop) : 0.0f;
        const float fX = m_fDownforceA * fRatio - 1.0f;
        float fDownforce;
        if (m_fDownforceB >= 0.0f) {
            fDownforce = (1.0f - fX * fX) * m_fDownforceB * fMass;
        } else if (iInContact == m_iWheelCount) {
            fDownforce = (1.0f - fX * fX) * -m_fDownforceB * fMass;
        } else {
            fDownforce = static_cast<float>(m_iWheelCount - iInContact) * -m_fDownforceB * fMass;
        }
        m_pkCarSystem->SetDownforce(fDownforce);
        return;
    }
    // With no wheel in contact the kit downforce is zeroed and the push actuator instead gets
    // world straight down, 6 times mass, turned into the body frame and scaled by 0.9; mass 1000
    // gives 5400.
    m_pkCarSystem->SetDownforce(0.0f);
    if (CPhysicalActuatorForce* pkPush = GetPushActuator()) {
        const PkBody* pkBody = GetKitObject();
        const PkVec3 kLocal = pkBody ? pkBody->GetPose().rotation.Transposed() * PkVec3(0.0f, 0.0f, -6.0f * fMass)
                                     : PkVec3(0.0f, 0.0f, -6.0f * fMass);
        pkPush->SetForce(ToGame(kLocal * 0.9f));
    }
}

// Per body-local axis, the change from the previous clipped velocity is limited to accel times dt,
// then the result is clamped to plus or minus the clip speed. Example: previous y 10, new 11,
// accel 12.5, dt 0.02 gives a step of 0.25 and a result of 10.25. The clipped value becomes the
// next call's previous.
void CPhysicalVehicle::ClipBodyVelocity(float fDt) {
    PkBody* pkBody = GetKitObject();
    if (!pkBody) return;
    const PkMat3 kRotation = pkBody->GetPose().rotation;
    const PkVec3 kWorld = pkBody->GetVelocity();
    const PkVec3 kLocal = kRotation.Transposed() * kWorld;
    float afLocal[3] = {kLocal.x, kLocal.y, kLocal.z};
    float afPrevious[3] = {m_kPreviousLocalVelocity.x, m_kPreviousLocalVelocity.y, m_kPreviousLocalVelocity.z};
    for (int k = 0; k < 3; ++k) {
        const float fStep = m_afTransClipAccel[k] * fDt;
        if (afLocal[k] - afPrevious[k] >= fStep) {
            afLocal[k] = afPrevious[k] + fStep;
        } else if (afPrevious[k] - afLocal[k] >= fStep) {
            afLocal[k] = afPrevious[k] - fStep;
        }
        afLocal[k] = std::clamp(afLocal[k], -m_afTransClipSpeed[k], m_afTransClipSpeed[k]);
    }
    m_kPreviousLocalVelocity = SgPoint3(afLocal[0], afLocal[1], afLocal[2]);
    // Added rather than set, so that a car at rest may still fall asleep.
    const PkVec3 kClipped = kRotation * PkVec3(afLocal[0], afLocal[1], afLocal[2]);
    const PkVec3 kChange = kClipped - kWorld;
    if (kChange != PkVec3()) pkBody->AddVelocity(kChange, PkVec3());
}
