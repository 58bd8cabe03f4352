#pragma once
// "Cutoff": move into the path of a car coming up from behind, aiming ahead of it on the side it
// is on.
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "game/ai/CAIGoalDriverSpecific.h"

class CAIVehicleDriver;
class CVehicle;
class CVehicleDriver;

class CAIGoalCutoff : public CAIGoalDriverSpecific<CAIVehicleDriver> {
public:
    static constexpr const char* SECTION = "GoalCutoff";

    // Reads section "GoalCutoff" of the driver's settings file and saves it.
    CAIGoalCutoff(CAIVehicleDriver* pkDriver, float fWeight);
    ~CAIGoalCutoff() override;

    // The best score of the racers in the area behind, 0 without one; the best becomes the target.
    float Evaluate(const CVeskGameFrameInfo& kInfo) override;
    void ProcessForDriver(const CVeskGameFrameInfo& kInfo) override;
    const char* GetName() const override { return SECTION; }

    // The score of another car, negative when it is outside the area.
    float Score(const CVehicle* pkOwn, const CVehicle* pkOther) const;
    // Where to aim for the target's car, from the own car's point of view.
    SgPoint3 AimPoint(const CVehicle* pkOwn, const CVehicle* pkTarget) const;

    CVehicleDriver* GetTarget() const;

    float m_fVerticalRange = 100.0f;
    float m_fHorizontalRange = 100.0f;
    float m_fSideOffset = 30.0f;
    float m_fSideFrontOffset = -40.0f;
    float m_fFrontOffset = -200.0f;
    float m_fFrontSideOffset = 10.0f;

private:
    CVeskObjectRef m_kTarget;
};
