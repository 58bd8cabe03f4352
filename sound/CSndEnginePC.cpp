#include "sound/CSndEnginePC.h"

#include "sound/CSndState.h"

CSndEnginePC::~CSndEnginePC() {
    CSndState& rkState = CSndState::Get();
    if (rkState.m_pkEngine == this) rkState.m_pkEngine = nullptr;
    if (rkState.m_pkInstance == this) rkState.m_pkInstance = nullptr;
}

CSndEnginePC* CSndEnginePC::GetInstance() {
    CSndState& rkState = CSndState::Get();
    if (rkState.m_pkEngine) return rkState.m_pkEngine;
    if (!rkState.m_pkInstance) rkState.m_pkInstance = new CSndEnginePC;
    return rkState.m_pkInstance;
}

CSndEnginePC* GetSndEngine() { return CSndEnginePC::GetInstance(); }

void DestroySndEngine() {
    CSndState& rkState = CSndState::Get();
    if (CSndEnginePC* pkInstalled = rkState.m_pkEngine) {
        rkState.m_pkEngine = nullptr;
        pkInstalled->OnDestroySndEngine();
    }
    delete rkState.m_pkInstance;
    rkState.m_pkInstance = nullptr;
}
