/*
 * Keeps one process-wide effects state in a function-local static; the test reset deletes any
 * leftover probe and restores every default.
 */
#include "game/shadows/CVeskSgEffectsState.h"

#include "game/shadows/CVeskSgCoronaProbe.h"

CVeskSgEffectsState& CVeskSgEffectsState::Get() {
    static CVeskSgEffectsState s_kState;
    return s_kState;
}

void CVeskSgEffectsState::ResetForTests() {
    delete Get().m_pkCoronaProbe;
    Get() = CVeskSgEffectsState();
}
