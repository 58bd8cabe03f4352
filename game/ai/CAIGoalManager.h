#pragma once
// A driver's goal tree and its current goal. The manager owns the tree; the current goal is one of
// its goals, null until the first selection.
#include "game/ai/CAIGoalManagerBase.h"

class CAIGoalComposite;

class CAIGoalManager : public CAIGoalManagerBase {
public:
    CAIGoalManager() = default;
    ~CAIGoalManager() override;

    // The root's best goal; null without a root or goals.
    CAIGoal* SelectGoal(const CVeskGameFrameInfo& kInfo) override;

    // Takes the root, deleting the old one; the current goal, which the old tree held, is
    // forgotten with it.
    void SetRoot(CAIGoalComposite* pkRoot);
    CAIGoalComposite* GetRoot() const { return m_pkRoot; }
    CAIGoal* GetCurrentGoal() const { return m_pkCurrent; }
    void SetCurrentGoal(CAIGoal* pkGoal) { m_pkCurrent = pkGoal; }

private:
    CAIGoal* m_pkCurrent = nullptr;
    CAIGoalComposite* m_pkRoot = nullptr;
};
