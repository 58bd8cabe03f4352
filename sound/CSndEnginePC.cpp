#include "sound/CSndEnginePC.h"

#include "sound/CSndState.h"

CSndEnginePC::~CSndEnginePC() = default;

CSndEnginePC* GetSndEngine() {
    static CSndEnginePC s_kOffEngine;
    CSndEnginePC* pkInstalled = CSndState::Get().m_pkEngine;
    return pkInstalled ? pkInstalled : &s_kOffEngine;
}
