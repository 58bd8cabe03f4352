/*
 * Keeps one physics state in a function-local static; the test reset frees the data set before the
 * assignment clears its pointer.
 */
#include "game/physics/CPhysicsState.h"

#include "game/physics/CPhysicsDataSet.h"

CPhysicsState& CPhysicsState::Get() {
    static CPhysicsState s_kState;
    return s_kState;
}

void CPhysicsState::ResetForTests() {
    CPhysicsDataSet::Release();
    Get() = CPhysicsState();
}
