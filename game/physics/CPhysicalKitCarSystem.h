/*
 * Declares the adapter that puts a kit car behind the game's car system interface. m_pkCar is set
 * by both constructors and carries every forwarded call. Each constructor sets exactly one of
 * m_pkController and m_pkRealWheelCar, and that choice decides how Update and GetWheelPose behave.
 * No destructor is declared, so none of the three pointers is deleted here.
 */
#pragma once
// The vehicle's car system over a kit car, which its environment owns: the game's raycast car, or
// the kit's real-wheel car whose wheels are bodies of their own.
#include "game/physics/CPhysicalCarSystem.h"

class CPhysicalRayController;
class PkCar;
class PkRealWheelCar;

class CPhysicalKitCarSystem : public CPhysicalCarSystem {
public:
    // Keeps the controller both as the kit car and as the raycast controller.
    explicit CPhysicalKitCarSystem(CPhysicalRayController* pkController);
    explicit CPhysicalKitCarSystem(PkRealWheelCar* pkCar);

    float GetBodySpeed() const override;
    float GetWheelSpin(int iWheel) const override;
    float GetWheelAngle(int iWheel) const override;
    float GetContactValue(int iWheel) const override;
    float GetWheelRadius(int iWheel) const override;
    float GetWheelFriction(int iWheel) const override;
    void SetWheelFriction(int iWheel, float fFriction) override;
    void SetWheelTorque(int iWheel, float fTorque) override;
    void CommitTorques() override;
    void LockWheel(int iWheel) override;
    void UnlockWheel(int iWheel) override;
    bool IsWheelLocked(int iWheel) const override;
    void SetSteering(float fRadians) override;
    void SetSteeringAid(float fValue) override;
    void SetDownforce(float fNewtons) override;
    void SetStaticLoad(int iWheel, float fCompression) override;
    void Update() override;
    void GetWheelPose(int iWheel, SgPoint3& kPoint, SgMatrix3& kRotation) const override;
    void Reset() override;
    PkCar* GetKitCar() const override { return m_pkCar; }

    // Null when the system was built over a real-wheel car.
    CPhysicalRayController* GetRayController() const { return m_pkController; }

private:
    // Never null after construction unless a null pointer was passed in.
    PkCar* m_pkCar;
    CPhysicalRayController* m_pkController = nullptr;
    // Null for the raycast car, which makes GetWheelPose read poses from the controller instead.
    PkRealWheelCar* m_pkRealWheelCar = nullptr;
};
