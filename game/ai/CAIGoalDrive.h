#pragma once
// "Drive": the goal of following the road. For now it is worth 0.35 and leaves the car on neutral
// controls; following the waypoints comes with the path-following goals.
#include "game/ai/CAIGoalDriverSpecific.h"

class CAIVehicleDriver;

class CAIGoalDrive : public CAIGoalDriverSpecific<CAIVehicleDriver> {
public:
    static constexpr float BASE_VALUE = 0.35f;

    CAIGoalDrive(CAIVehicleDriver* pkDriver, float fWeight) : CAIGoalDriverSpecific(pkDriver, fWeight) {}
    ~CAIGoalDrive() override;

    float Evaluate(const CVeskGameFrameInfo& kInfo) override;
    void ProcessForDriver(const CVeskGameFrameInfo& kInfo) override;
    const char* GetName() const override { return "GoalDrive"; }
};
