#pragma once
// The physical body of a car ("VehicleObject"): a physical object carried and driven by a car
// system, the game's raycast car by default or the kit's real-wheel car over four (or two) wheel
// bodies. Built once from a CPhysicalVehicleTemplate; each frame the vehicle hands its controls to
// ApplyControls before the world steps.
//
// Units: positions game units; speeds physics units per second; speed limits km/h.
#include <cstdint>
#include <memory>

#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskInterpolatedFormula.h"
#include "game/physics/CPhysicalObject.h"
#include "game/physics/CPhysicalVehicleTemplate.h"

class CPhysicalCarSystem;
class CVehicleBasicControls;
class CVehicleControls;
class CVehicleDriveTrain;
class CWheelInfo;

// km/h to physics units per second.
float KmhToPhysicsSpeed(float fKmh);

class CPhysicalVehicle : public CPhysicalObject {
public:
    static constexpr int kMaxWheels = 4;
    static constexpr float kKmhToPhysics = 0.2777778f;
    // Raycast wheels turn at any speed; this keeps the top speed to what the tuning asks.
    static constexpr float kRayCastWheelLimitedSpeed = 848.23f;

    CPhysicalVehicle();
    ~CPhysicalVehicle() override;

    bool SetEnabled(bool bEnabled) override;
    // Resets the car system, stops the body and its wheels and places them.
    void SetTransform(const SgPoint3& kPosition, const SgMatrix3& kRotation) override;
    void SetTransformFromAngles(const SgPoint3& kPosition, const SgPoint3& kAngles) override;
    // Builds body, wheels, car system, drive train and push actuator; false when the body or the
    // car system cannot be made (the object then stays without them).
    virtual bool CreateVehicle(const CPhysicalVehicleTemplate* pkTemplate, const SgPoint3& kPosition);

    // The control step, once per frame before the world steps.
    bool ApplyControls(const CVehicleControls* pkControls, float fDt);
    bool ApplyBasicControls(const CVehicleBasicControls* pkControls, float fDt);
    // Pushes the body forward while active, fading out towards the boosted top speed.
    void Push(bool bActive, float fDt, float fAmount);

    // Replaces the car system (the vehicle takes it); the kit's own stays with its environment.
    void SetCarSystem(std::unique_ptr<CPhysicalCarSystem> pkCarSystem);
    CPhysicalCarSystem* GetCarSystem() const { return m_pkCarSystem.get(); }
    CWheelInfo* GetWheelInfo(int iWheel) const { return IsWheel(iWheel) ? m_apkWheelInfos[iWheel] : nullptr; }
    CPhysicalObject* GetWheelBody(int iWheel) const { return IsWheel(iWheel) ? m_apkWheelBodies[iWheel] : nullptr; }
    CVehicleDriveTrain* GetDriveTrain() const { return m_pkDriveTrain; }
    CPhysicalActuatorForce* GetPushActuator() const { return GetForceActuator(m_iPushActuator); }
    int GetWheelCount() const { return m_iWheelCount; }
    bool IsRayCast() const { return m_bRayCast; }
    bool IsFrontWheel(int iWheel) const { return m_iWheelCount == 4 ? iWheel < 2 : iWheel < 1; }
    float GetBodyMass() const;

    float GetSpeed() const { return m_fSpeed; }
    float GetMaxForwardSpeed() const { return m_fMaxForwardSpeed; }
    float GetMaxReverseSpeed() const { return m_fMaxReverseSpeed; }
    float GetWheelLimitedSpeed() const { return m_fWheelLimitedSpeed; }
    int GetWheelsOnGround() const { return m_iWheelsOnGround; }
    float GetSteering() const { return m_fSteering; }
    float GetAverageWheelRadius() const { return m_fAverageWheelRadius; }
    float GetLongitudinalSlip(int iWheel) const { return IsWheel(iWheel) ? m_afLongitudinalSlip[iWheel] : 0.0f; }
    float GetSkidAmount(int iWheel) const { return IsWheel(iWheel) ? m_afSkidAmount[iWheel] : 0.0f; }
    float GetFrontSlipAngle() const { return m_fFrontSlipAngle; }
    float GetRearSlipAngle() const { return m_fRearSlipAngle; }
    float GetFrontFriction() const { return m_fFrontFriction; }
    float GetRearFriction() const { return m_fRearFriction; }
    const float* GetTransClipSpeed() const { return m_afTransClipSpeed; }
    const float* GetTransClipAccel() const { return m_afTransClipAccel; }
    float GetSuspensionSpring(int iWheel) const { return IsWheel(iWheel) ? m_afSpringConst[iWheel] : 0.0f; }

    float GetSlipAngle(int iWheel);
    float GetSlipFriction(float fSlipAngle, int iWheel) const;
    void UpdateFriction();
    void UpdateLongitudinalSlip();
    void UpdateSkidAmounts();
    void ApplyDownforce(float fDt);
    void ClipBodyVelocity(float fDt);

    // Tuning kept for the drivers and the controller strategies.
    float m_fMaxSteerLo = 0.0f, m_fMaxSteerHi = 0.0f, m_fMaxTurboBoostFactor = 0.0f;
    float m_fMaxSteerAngleLo = 1.0f, m_fMaxSteerAngleHi = 1.0f;
    float m_fMinSteerAngleLo = 0.0f, m_fMinSteerAngleHi = 0.0f;
    float m_afSteeringParam[4] = {};
    float m_fEngineHP = 0.0f, m_fMaxRPM = 0.0f, m_fMinRPM = 0.0f;
    int m_iGearCount = 0;
    float m_afGears[CPhysicalVehicleTemplate::kMaxGears] = {};
    float m_fAxleTorqueRatio = 0.0f, m_fAxleRatio = 0.0f;
    float m_fLowSpeedRatio = 0.0f, m_fHighSpeedRatio = 0.0f, m_fStartChangeRatio = 0.0f, m_fStopChangeRatio = 0.0f;
    float m_fFrontBrake = 0.0f, m_fRearBrake = 0.0f, m_fHandBrake = 0.0f;
    float m_fFWheelFricFactor = 0.0f, m_fRWheelFricFactor = 0.0f, m_fFWheelFricOffset = 0.0f,
          m_fRWheelFricOffset = 0.0f;
    float m_fDownforceA = 0.0f, m_fDownforceB = 0.0f;
    float m_fBodyDamping = 0.0f;
    float m_afWheelPar[10] = {};

private:
    bool IsWheel(int iWheel) const { return iWheel >= 0 && iWheel < m_iWheelCount; }
    void UpdateSpeedAndContacts();
    void SetStaticLoads(const CPhysicalVehicleTemplate& kTemplate);
    void ApplyControlStep(const CVehicleControls& kControls, float fDt, bool bCatchUp, bool bTurbo);

    std::unique_ptr<CPhysicalCarSystem> m_pkCarSystem;
    CPhysicalObject* m_apkWheelBodies[kMaxWheels] = {};
    CWheelInfo* m_apkWheelInfos[kMaxWheels] = {};
    SgPoint3 m_akWheelOffsets[kMaxWheels];
    CVehicleDriveTrain* m_pkDriveTrain = nullptr;
    bool m_bRayCast = true;
    float m_fSpeed = 0.0f;
    float m_fMaxForwardSpeed = 0.0f;
    float m_fMaxReverseSpeed = 0.0f;
    float m_fWheelLimitedSpeed = 0.0f;
    int m_iWheelsOnGround = 0;
    float m_fSteering = 0.0f;
    int m_iWheelCount = 4;
    float m_fAverageWheelRadius = 0.0f;
    float m_fFrontSlipAngle = 0.0f, m_fFrontFriction = 0.0f, m_fRearSlipAngle = 0.0f, m_fRearFriction = 0.0f;
    float m_afLongitudinalSlip[kMaxWheels] = {};
    float m_afSkidAmount[kMaxWheels] = {};
    CVeskInterpolatedFormula m_kFrontFrictionCurve;
    CVeskInterpolatedFormula m_kRearFrictionCurve;
    float m_afSpringConst[kMaxWheels] = {};
    float m_afDamping[kMaxWheels] = {};
    float m_afCompressionDamping[kMaxWheels] = {};
    float m_afStabilizer[2] = {};
    SgPoint3 m_kPreviousLocalVelocity;
    float m_afTransClipSpeed[3] = {};
    float m_afTransClipAccel[3] = {};
    float m_afRotClipSpeed[3] = {};
    float m_afRotClipAccel[3] = {};
    int m_iPushActuator = -1;
};
