#include "game/objects/CVeskGameObjectsState.h"

#include "Libraries/vesksupport2/CVeskIniFileSystem.h"

CVeskGameObjectsState& CVeskGameObjectsState::Get() {
    static CVeskGameObjectsState s_kState;
    return s_kState;
}

void CVeskGameObjectsState::ResetForTests() { Get() = CVeskGameObjectsState(); }

CVeskIniFile* CVeskGameObjectsState::GetApplicationIni() {
    return CVeskIniFileSystem::Open(Get().m_kApplicationIniPath.GetText());
}
