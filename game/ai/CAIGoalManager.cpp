/*
 * Owns the goal tree's root and asks it for the best goal each frame.
 */
#include "game/ai/CAIGoalManager.h"

#include "game/ai/CAIGoalComposite.h"

CAIGoalManagerBase::~CAIGoalManagerBase() = default;

CAIGoalManager::~CAIGoalManager() { delete m_pkRoot; }

CAIGoal* CAIGoalManager::SelectGoal(const CVeskGameFrameInfo& kInfo) {
    return m_pkRoot ? m_pkRoot->GetBestGoal(kInfo) : nullptr;
}

void CAIGoalManager::SetRoot(CAIGoalComposite* pkRoot) {
    // Passing the installed root again must not delete it.
    if (pkRoot == m_pkRoot) return;
    // The current goal belonged to the old tree, so it is cleared before that tree is deleted.
    m_pkCurrent = nullptr;
    delete m_pkRoot;
    m_pkRoot = pkRoot;
}
