#include "game/gamedata/CAppDataState.h"

#include "game/gamedata/CAppDataManager.h"

CAppDataState& CAppDataState::Get() {
    static CAppDataState s_kState;
    return s_kState;
}

void CAppDataState::Release() {
    CAppDataState& kState = Get();
    delete kState.m_pkDataManager;
    kState.m_pkDataManager = nullptr;
}

void CAppDataState::ResetForTests() {
    Release();
    Get() = CAppDataState();
}
