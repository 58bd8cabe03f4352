#pragma once
// The goals of a driver, in the order of its settings lines. It owns them; its best goal is the
// first whose weighted value is strictly above every earlier one, so ties keep the earlier goal.
#include "Libraries/vesksupport2/CVeskArray.h"
#include "game/ai/CAIGoalComponent.h"

class CAIGoalComposite : public CAIGoalComponent {
public:
    CAIGoalComposite() = default;
    ~CAIGoalComposite() override;

    // No goal, value 0, without children.
    CAIGoalEvaluation EvaluateBest(const CVeskGameFrameInfo& kInfo) override;

    // The composite takes the child; false (the child deleted) when the list is full.
    bool Add(CAIGoalComponent* pkChild);
    int GetCount() const { return m_kChildren.GetCount(); }
    CAIGoalComponent* GetChild(int i) const { return m_kChildren[i]; }

private:
    CVeskArray<CAIGoalComponent*> m_kChildren;
};
