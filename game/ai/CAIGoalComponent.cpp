/*
 * A component's best goal is the goal of its best evaluation, or null if there is none.
 */
#include "game/ai/CAIGoalComponent.h"

CAIGoalComponent::~CAIGoalComponent() = default;

CAIGoal* CAIGoalComponent::GetBestGoal(const CVeskGameFrameInfo& kInfo) { return EvaluateBest(kInfo).m_pkGoal; }
