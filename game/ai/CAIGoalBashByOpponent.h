#pragma once
// "BashByOpponent": a racer rams a car close by that has hit it often enough.
#include <cstdint>

#include "game/ai/CAIGoalBash.h"

class CAIGoalBashByOpponent : public CAIGoalBash {
public:
    static constexpr const char* NAME = "GoalBashByOpponent";

    // Also reads section "GoalBashByOpponent" of the driver's settings file and saves it.
    CAIGoalBashByOpponent(CAppAIVehicleDriver* pkDriver, float fWeight);
    ~CAIGoalBashByOpponent() override;

    // The closeness times how far the candidate's hits lie between the two thresholds; nothing
    // outside the box of "BashRange" ahead and behind and "SideRange" aside. The first call caps
    // the driver's hit counts at the upper threshold.
    float RateTarget(const CVeskGameFrameInfo& kInfo, float fDistance, CVehicleDriver* pkCandidate) override;
    const char* GetName() const override { return NAME; }

    bool HasSetMaxCount() const { return m_bMaxCountSet; }

    int m_iMinIrritationThreshold = 2;
    int m_iMaxIrritationThreshold = 3;
    float m_fBashRange = 800.0f;
    float m_fSideRange = 100.0f;

private:
    // Wide enough for the difference of any two thresholds.
    int64_t m_lIrritationRange = 1;
    bool m_bMaxCountSet = false;
};
