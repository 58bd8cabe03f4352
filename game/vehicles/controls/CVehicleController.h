#pragma once
// A driver's handle on one vehicle: every input goes through it to the controller strategy, which
// alone writes the vehicle's controls.
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"

class CVehicleControlTarget;
class CVehicleControllerStrategy;

class CVehicleController : public CVeskRC {
public:
    explicit CVehicleController(CVehicleControlTarget* pkVehicle);
    ~CVehicleController() override;

    CVehicleControlTarget* GetVehicle() const { return m_pkVehicle; }
    CVehicleControllerStrategy* GetStrategy() const { return m_spStrategy.Get(); }
    void SetStrategy(CVehicleControllerStrategy* pkStrategy) { m_spStrategy = pkStrategy; }

    // Without a strategy the inputs go nowhere.
    void SetSteering(float fValue);
    void SetCatchUpFactor(float fValue);
    void SetThrottle(float fValue);
    void SetBrake(float fValue);
    void SetTurboActive(bool bActive);
    void SetTurbo(float fValue);
    void SetDriveFactor(float fValue);
    void SetGear(int iGear);
    void SetSiren(bool bOn);
    void SetHeadlights(bool bOn);
    void SetStopRequest(bool bOn);

    // Back to neutral and no pedals; the headlights stay as the driver left them.
    void Reset();
    bool IsHumanControlled() const;

private:
    CVehicleControlTarget* m_pkVehicle;
    CVeskRCPtr<CVehicleControllerStrategy> m_spStrategy;
};
