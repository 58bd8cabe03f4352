/*
 * Holds the single process-wide cameras state, which tests can reset.
 */
#include "game/cameras/CCamerasState.h"

CCamerasState& CCamerasState::Get() {
    static CCamerasState s_kState;
    return s_kState;
}

void CCamerasState::ResetForTests() { Get() = CCamerasState(); }
