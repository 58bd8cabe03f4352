#pragma once
// The root of a computer driver's goals: a single goal or a composite of them. Asked once per
// racing frame for its best goal and that goal's weighted value.
#include "Libraries/vesksupport2/CVeskObject.h"

class CAIGoal;
struct CVeskGameFrameInfo;

// A goal and its weighted value; no goal when a composite holds none.
struct CAIGoalEvaluation {
    CAIGoal* m_pkGoal = nullptr;
    float m_fValue = 0.0f;
};

class CAIGoalComponent : public CVeskObjectVirtualNoCopy {
public:
    CAIGoalComponent() = default;
    ~CAIGoalComponent() override;

    virtual CAIGoal* GetBestGoal(const CVeskGameFrameInfo& kInfo);
    virtual CAIGoalEvaluation EvaluateBest(const CVeskGameFrameInfo& kInfo) = 0;
};
