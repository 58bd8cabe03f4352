#pragma once
// "StandStill": a police car waits where it stands until the first racer comes near; after that,
// or once the car has chased anyone, the goal never scores again.
#include "game/ai/CAIGoalDriverSpecific.h"

class CAppCopVehicleDriver;

class CAIGoalStandStill : public CAIGoalDriverSpecific<CAppCopVehicleDriver> {
public:
    static constexpr const char* SECTION = "GoalStandStill";

    // Reads section "GoalStandStill" of the driver's settings file and saves it.
    CAIGoalStandStill(CAppCopVehicleDriver* pkDriver, float fWeight);
    ~CAIGoalStandStill() override;

    // "StaticWeight" while enabled, else 0.
    float Evaluate(const CVeskGameFrameInfo& kInfo) override;
    void Activate(const CVeskGameFrameInfo& kInfo) override;
    void Deactivate(const CVeskGameFrameInfo& kInfo) override;
    // Sets no controls: the car keeps its last inputs. A racer within "ScanDistance" metres ends
    // the waiting for good.
    void ProcessForDriver(const CVeskGameFrameInfo& kInfo) override;
    const char* GetName() const override { return SECTION; }

    bool IsEnabled() const { return m_bEnabled; }

    // Metres.
    float m_fScanDistance = 50.0f;
    float m_fStaticWeight = 0.55f;

private:
    bool m_bEnabled = true;
};
