/*
 * Holds the shell state in a function-local static; ResetForTests overwrites it with a
 * default-constructed value, clearing the current application and the quit flag.
 */
#include "shell/SgAppState.h"

SgAppState& SgAppState::Get() {
    static SgAppState state;
    return state;
}

void SgAppState::ResetForTests() { Get() = SgAppState(); }
