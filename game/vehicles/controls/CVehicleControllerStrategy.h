#pragma once
// Keeps a driver's inputs, lets its steering, gearbox, braking and drive-system strategies refine
// them, and once per frame writes them into the vehicle: as given into its raw-input fields, clamped
// into the control record its physics receives.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/physics/CVehicleControls.h"
#include "game/vehicles/controls/CBrakingStrategy.h"
#include "game/vehicles/controls/CDriveSystemStrategy.h"
#include "game/vehicles/controls/CGearboxStrategy.h"
#include "game/vehicles/controls/CSteeringStrategy.h"
#include "game/vehicles/controls/CVehicleControlTarget.h"

class CVehicleController;
class CVehicleControlTarget;
struct CVeskGameFrameInfo;

class CVehicleControllerStrategy : public CVeskRC {
public:
    enum { kSteeringAdvanced = 0, kSteeringAided = 2 };
    enum { kGearboxManual = 0, kGearboxAutomatic = 1 };
    enum { kDriveSystemDefault = 0, kDriveSystemTCS = 1, kDriveSystemCount = 2 };

    // A steering or gearbox choice other than the named ones leaves that strategy out; a
    // drive-system index without a strategy falls back to traction control.
    CVehicleControllerStrategy(CVehicleController* pkController, int iSteering, int iGearbox,
                               bool bDefaultBraking, int iDriveSystem);
    ~CVehicleControllerStrategy() override;

    virtual void Update(const CVeskGameFrameInfo& kInfo);
    // None of the setters clamps: the clamps apply to what reaches the vehicle.
    virtual void SetSteering(float fValue) { m_kInputs.m_fSteering = fValue; }
    virtual void SetCatchUpFactor(float fValue) { m_kInputs.m_fCatchUpFactor = fValue; }
    virtual void SetThrottle(float fValue) { m_kInputs.m_fThrottle = fValue; }
    virtual void SetBrake(float fValue);
    virtual void SetTurboActive(bool bActive) { SetTurbo(bActive ? 1.0f : 0.0f); }
    virtual void SetTurbo(float fValue) { m_kInputs.m_fTurbo = fValue; }
    virtual void SetDriveFactor(float fValue) { m_kInputs.m_fDriveFactor = fValue; }
    virtual void SetGear(int iGear) { m_kInputs.m_iGear = iGear; }
    virtual void SetSiren(bool bOn) { m_kInputs.m_ucSiren = bOn ? 1 : 0; }
    virtual void SetHeadlights(bool bOn) { m_kInputs.m_ucHeadlights = bOn ? 1 : 0; }
    virtual void SetStopRequest(bool bOn) { m_kInputs.m_ucStopRequest = bOn ? 1 : 0; }
    virtual bool IsHumanControlled() const { return false; }

    float GetSteering() const { return m_kInputs.m_fSteering; }
    float GetCatchUpFactor() const { return m_kInputs.m_fCatchUpFactor; }
    float GetThrottle() const { return m_kInputs.m_fThrottle; }
    float GetBrake() const { return m_kInputs.m_fBrake; }
    float GetTurbo() const { return m_kInputs.m_fTurbo; }
    float GetDriveFactor() const { return m_kInputs.m_fDriveFactor; }
    int GetGear() const { return m_kInputs.m_iGear; }
    bool GetSiren() const { return m_kInputs.m_ucSiren != 0; }
    bool GetHeadlights() const { return m_kInputs.m_ucHeadlights != 0; }
    bool GetStopRequest() const { return m_kInputs.m_ucStopRequest != 0; }

    CVehicleController* GetController() const { return m_pkController; }
    // Null without a controller or vehicle.
    CVehicleControlTarget* GetVehicle() const;
    // The strategy's own record, which the sub-strategies refine.
    CVehicleControls& GetControls() { return m_kControls; }

    CSteeringStrategy* GetSteeringStrategy() const { return m_spSteering.Get(); }
    CGearboxStrategy* GetGearboxStrategy() const { return m_spGearbox.Get(); }
    CBrakingStrategy* GetBrakingStrategy() const { return m_spBraking.Get(); }
    int GetDriveSystemIndex() const { return m_iDriveSystem; }
    CDriveSystemStrategy* GetDriveSystemStrategy() const { return m_aspDriveSystems[m_iDriveSystem].Get(); }

private:
    CVehicleRawInputs m_kInputs;
    CVehicleController* m_pkController;
    CVehicleControls m_kControls;
    CVeskRCPtr<CSteeringStrategy> m_spSteering;
    CVeskRCPtr<CGearboxStrategy> m_spGearbox;
    CVeskRCPtr<CBrakingStrategy> m_spBraking;
    int m_iDriveSystem = kDriveSystemTCS;
    CVeskRCPtr<CDriveSystemStrategy> m_aspDriveSystems[kDriveSystemCount];
};
