#include "platform/miles/MilesState.h"

#include "platform/miles/MilesBackend.h"

MilesState& MilesState::Get() {
    static MilesState s_kState;
    return s_kState;
}

void MilesState::ResetForTests() {
    MilesState& rkState = Get();
    // The backend closes its output as it goes, before anything else of the state is touched.
    rkState.m_spDefaultBackend.reset();
    rkState = MilesState();
}
