/*
 * Default goal behaviour: a lone goal's best evaluation is itself at its evaluation times weight;
 * activation hooks do nothing and every switch is allowed.
 */
#include "game/ai/CAIGoal.h"

CAIGoal::~CAIGoal() = default;

CAIGoalEvaluation CAIGoal::EvaluateBest(const CVeskGameFrameInfo& kInfo) {
    return CAIGoalEvaluation{this, Evaluate(kInfo) * m_fWeight};
}

void CAIGoal::Deactivate(const CVeskGameFrameInfo&) {}
void CAIGoal::Activate(const CVeskGameFrameInfo&) {}
bool CAIGoal::CanSwitchTo(const CAIGoal*) const { return true; }
const char* CAIGoal::GetName() const { return "Goal"; }
