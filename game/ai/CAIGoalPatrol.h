#pragma once
// "Patrol": a police car drives its round along the road at a share of its top speed, siren off.
#include "game/ai/CAIGoalDriverSpecific.h"

class CAppCopVehicleDriver;

class CAIGoalPatrol : public CAIGoalDriverSpecific<CAppCopVehicleDriver> {
public:
    static constexpr const char* SECTION = "GoalPatrol";

    // Reads section "GoalPatrol" of the driver's settings file and saves it.
    CAIGoalPatrol(CAppCopVehicleDriver* pkDriver, float fWeight);
    ~CAIGoalPatrol() override;

    // "StaticWeight".
    float Evaluate(const CVeskGameFrameInfo& kInfo) override;
    // Until the first chase the route is the driving side's; afterwards it stays as it was.
    void Activate(const CVeskGameFrameInfo& kInfo) override;
    void ProcessForDriver(const CVeskGameFrameInfo& kInfo) override;
    const char* GetName() const override { return SECTION; }

    // Metres per second: the car's top speed times "SpeedFactor".
    float GetMaxSpeed() const;
    int GetRouteKey() const { return m_iRouteKey; }

    float m_fSpeedFactor = 0.5f;
    float m_fStaticWeight = 0.35f;

private:
    int m_iRouteKey = -1;
};
