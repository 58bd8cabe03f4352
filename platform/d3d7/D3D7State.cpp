/*
 * Get returns one function-local static built on first call; the reset assigns a fresh value.
 */
#include "platform/d3d7/D3D7State.h"

#include "platform/d3d7/D3D7Driver.h"

D3D7State& D3D7State::Get() {
    static D3D7State s_kState;
    return s_kState;
}

void D3D7State::ResetForTests() {
    Get() = D3D7State();
}
