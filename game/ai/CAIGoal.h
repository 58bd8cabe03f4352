#pragma once
// One goal of a computer driver: how desirable it is now (its evaluation, normally 0..1), the
// fixed weight its settings line gave it, and the driving it does while it is the current goal.
// Only the driver's goal selection sets and clears the active flag.
#include <cstdint>

#include "game/ai/CAIGoalComponent.h"

class CAIGoal : public CAIGoalComponent {
public:
    explicit CAIGoal(float fWeight) : m_fWeight(fWeight) {}
    ~CAIGoal() override;

    // This goal with its evaluation times its weight.
    CAIGoalEvaluation EvaluateBest(const CVeskGameFrameInfo& kInfo) override;

    virtual float Evaluate(const CVeskGameFrameInfo& kInfo) = 0;
    virtual void Deactivate(const CVeskGameFrameInfo& kInfo);
    virtual void Activate(const CVeskGameFrameInfo& kInfo);
    // Drives the car for one frame.
    virtual void Process(const CVeskGameFrameInfo& kInfo) = 0;
    // Whether the selection may leave this goal for the other one.
    virtual bool CanSwitchTo(const CAIGoal* pkOther) const;
    // The goal's settings section.
    virtual const char* GetName() const;

    float GetWeight() const { return m_fWeight; }
    bool IsActive() const { return m_ucActive != 0; }
    void SetActive(bool bActive) { m_ucActive = bActive ? 1 : 0; }
    bool GetDebugFlag() const { return m_ucDebug != 0; }
    void SetDebugFlag(bool bDebug) { m_ucDebug = bDebug ? 1 : 0; }

private:
    float m_fWeight;
    uint8_t m_ucActive = 0;
    uint8_t m_ucDebug = 0;
};
