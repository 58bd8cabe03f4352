/*
 * Holds the process-wide vehicle state in one static object, and can reset every field so it is
 * read again.
 */
#include "game/vehicles/CVehiclesState.h"

#include "game/vehicles/CVehicleGlobalOptions.h"
#include "game/vehicles/CVehicleUpdateStateSettings.h"

CVehiclesState::CVehiclesState() = default;

CVehiclesState::~CVehiclesState() = default;

// A function-local static, constructed on the first call.
CVehiclesState& CVehiclesState::Get() {
    static CVehiclesState s_kState;
    return s_kState;
}

// Puts each field back to its initial value, so later reads start fresh.
void CVehiclesState::Release() {
    Get().m_pkGlobalOptions.reset();
    Get().m_iEffectHullType = -1;
    Get().m_fLastMorphTime = -1.0f;
    Get().m_uiPlayerRecordsCreated = 0;
    Get().m_iImpactSoundsPlaying = 0;
    Get().m_spUpdateStateSettings = nullptr;
}
