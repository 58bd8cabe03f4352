#include "game/objects/CVeskGameObjectsState.h"

#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "shell/CVeskSgApplication.h"

CVeskGameObjectsState& CVeskGameObjectsState::Get() {
    static CVeskGameObjectsState s_kState;
    return s_kState;
}

void CVeskGameObjectsState::ResetForTests() { Get() = CVeskGameObjectsState(); }

CVeskIniFile* CVeskGameObjectsState::GetApplicationIni() {
    // The running application knows where its INI lives; without one (tools, tests) the path here.
    if (CVeskSgApplication* pkApplication = GetVeskApplication()) return pkApplication->GetApplicationIni();
    return CVeskIniFileSystem::Open(Get().m_kApplicationIniPath.GetText());
}
