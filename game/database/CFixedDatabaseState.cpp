/*
 * Keeps one process-wide instance, made on first use, and lets tests restore its default texts.
 */
#include "game/database/CFixedDatabaseState.h"

CFixedDatabaseState& CFixedDatabaseState::Get() {
    static CFixedDatabaseState s_kState;
    return s_kState;
}

void CFixedDatabaseState::ResetForTests() { Get() = CFixedDatabaseState(); }
