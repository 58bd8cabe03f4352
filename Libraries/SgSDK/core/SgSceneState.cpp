#include "Libraries/SgSDK/core/SgSceneState.h"

namespace {
// Constant-initialised, so that objects made before main see a valid state.
constinit SgSceneState g_kSceneState;
}  // namespace

SgSceneState& SgSceneState::Get() { return g_kSceneState; }

void SgSceneState::ResetForTests() { g_kSceneState = SgSceneState(); }
