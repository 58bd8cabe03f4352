#pragma once
// "Hinder": drive just in front of a faster car close behind to block it. Worth most when the car
// already goes about as fast as the road allows and the other one is catching up quickly.
#include "game/ai/CAIGoalDriverSpecific.h"

class CAIVehicleDriver;
class CVehicle;
class CVehicleDriver;

class CAIGoalHinder : public CAIGoalDriverSpecific<CAIVehicleDriver> {
public:
    static constexpr const char* SECTION = "GoalHinder";

    // Reads section "GoalHinder" of the driver's settings file and saves it.
    CAIGoalHinder(CAIVehicleDriver* pkDriver, float fWeight);
    ~CAIGoalHinder() override;

    // The best score of the racers around, 0 without one; the best becomes the target.
    float Evaluate(const CVeskGameFrameInfo& kInfo) override;
    // Aims "PositionOffset" ahead of the target, a little faster than it.
    void ProcessForDriver(const CVeskGameFrameInfo& kInfo) override;
    const char* GetName() const override { return SECTION; }

    // The score of another racer's car: lateral and longitudinal window, own speed near the curve
    // speed, the other closing in. Negative when outside the window.
    float Score(const CVehicle* pkOwn, const CVehicle* pkOther, float fCurveSpeed) const;

    CVehicleDriver* GetTarget() const { return m_pkTarget; }

    float m_fRearRange = 300.0f;
    float m_fFrontRange = 30.0f;
    float m_fSideRange = 100.0f;
    float m_fSpeedRange = 20.0f;
    float m_fMaxRelativeSpeed = 20.0f;
    float m_fMinRelativeSpeed = 5.0f;
    float m_fPositionOffset = 30.0f;
    float m_fSpeedOffset = -5.0f;

private:
    CVehicleDriver* m_pkTarget = nullptr;
};
