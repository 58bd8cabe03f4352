#pragma once
// A goal that picks another car of the race as its target: every racer is scored, the best one
// becomes the goal's target, and the driver claims it as the one it chases, registering itself
// as one of the target's pursuers so that no car is chased by more drivers than the goal allows.
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "game/ai/CAIGoalDriverSpecific.h"

class CAppAIVehicleDriver;
class CVehicle;
class CVehicleDriver;

class CAIGoalWithTarget : public CAIGoalDriverSpecific<CAppAIVehicleDriver> {
public:
    static constexpr const char* SECTION = "GoalWithTarget";

    CAIGoalWithTarget(CAppAIVehicleDriver* pkDriver, float fWeight);
    ~CAIGoalWithTarget() override;

    // The best score of the candidates; the best one becomes the goal's target. 0 while the goal
    // has no target.
    float Evaluate(const CVeskGameFrameInfo& kInfo) override;
    // Drops the goal's target and the driver's, and the driver's place among its pursuers.
    void Deactivate(const CVeskGameFrameInfo& kInfo) override;
    const char* GetName() const override { return SECTION; }

    // How much the candidate (dist game units away) is worth as a target.
    virtual float RateTarget(const CVeskGameFrameInfo& kInfo, float fDistance, CVehicleDriver* pkCandidate) = 0;
    // The race's racers; null outside a race level.
    virtual CVeskArray<CVeskObjectRef>* GetCandidates(const CVeskGameFrameInfo& kInfo);
    virtual bool IsTargetAllowed(CVehicleDriver* pkCandidate, const CVeskGameFrameInfo& kInfo);
    // Whether another candidate must come within the take-over distance to replace the target.
    virtual bool KeepsSameTarget() const;
    // Metres.
    virtual float GetTakeoverDistance() const;
    // Pursuers a target may have.
    virtual int GetMaxTargetedCount() const;

    // Makes the goal's target the driver's target while the target has room for another pursuer;
    // in every other case the goal lets go of its target and the driver keeps its own.
    void ClaimTarget(const CVeskGameFrameInfo& kInfo);

    // Null when none was picked or it has gone.
    CVehicleDriver* GetTarget() const;
    void SetTarget(CVehicleDriver* pkTarget);

protected:
    // The driver's car and the car it chases; false when either is missing.
    bool GetCars(CVehicle*& pkOwn, CVehicle*& pkTarget) const;

private:
    // A handle, since the goal may outlive its target's driver.
    CVeskObjectRef m_kTarget;
};
