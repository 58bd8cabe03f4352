#include "sound/CSndState.h"

CSndState& CSndState::Get() {
    static CSndState s_kState;
    return s_kState;
}

void CSndState::ResetForTests() { Get() = CSndState(); }
