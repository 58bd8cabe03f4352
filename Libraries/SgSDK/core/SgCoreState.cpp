#include "Libraries/SgSDK/core/SgCoreState.h"

namespace {
// Constant-initialised, so that objects made before main see a valid state.
constinit SgCoreState g_kCoreState;
}  // namespace

SgCoreState& SgCoreState::Get() { return g_kCoreState; }

void SgCoreState::ResetForTests() {
    const unsigned int uiLive = g_kCoreState.m_uiLiveObjectCount;
    g_kCoreState = SgCoreState();
    g_kCoreState.m_uiLiveObjectCount = uiLive;
}
