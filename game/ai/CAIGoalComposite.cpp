/*
 * Holds and owns the child components; the best goal is chosen by a linear scan of the children's
 * own best evaluations.
 */
#include "game/ai/CAIGoalComposite.h"

CAIGoalComposite::~CAIGoalComposite() {
    // Children are owned and deleted here, so they must not be deleted elsewhere.
    for (int i = 0; i < m_kChildren.GetCount(); ++i) delete m_kChildren[i];
    m_kChildren.Clear(true);
}

CAIGoalEvaluation CAIGoalComposite::EvaluateBest(const CVeskGameFrameInfo& kInfo) {
    CAIGoalEvaluation kBest;
    for (int i = 0; i < m_kChildren.GetCount(); ++i) {
        const CAIGoalEvaluation kChild = m_kChildren[i]->EvaluateBest(kInfo);
        // An empty nested composite offers nothing to choose.
        if (!kChild.m_pkGoal) continue;
        // The first real goal is taken whatever its value; after that only a strictly higher value
        // replaces it.
        if (!kBest.m_pkGoal || kChild.m_fValue > kBest.m_fValue) kBest = kChild;
    }
    return kBest;
}

bool CAIGoalComposite::Add(CAIGoalComponent* pkChild) {
    if (!pkChild) return false;
    // A refused child is deleted, so the caller's pointer is invalid after a false return.
    if (!m_kChildren.Add(pkChild)) {
        delete pkChild;
        return false;
    }
    return true;
}
