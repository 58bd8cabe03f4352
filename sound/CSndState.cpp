#include "sound/CSndState.h"

#include "sound/CSndEnginePC.h"

CSndState& CSndState::Get() {
    static CSndState s_kState;
    return s_kState;
}

void CSndState::ResetForTests() {
    delete Get().m_pkInstance;
    Get() = CSndState();
}
