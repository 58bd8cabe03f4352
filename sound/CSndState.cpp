/*
 * Holds the single process-wide sound state and resets it between tests, keeping the exit-hook
 * count.
 */
#include "sound/CSndState.h"

#include "sound/CSndEnginePC.h"

CSndState& CSndState::Get() {
    static CSndState s_kState;
    return s_kState;
}

void CSndState::ResetForTests() {
    CSndState& rkState = Get();
    delete rkState.m_pkInstance;
    const int iExitHooks = rkState.m_iExitHooks;
    rkState = CSndState();
    rkState.m_iExitHooks = iExitHooks;
}
