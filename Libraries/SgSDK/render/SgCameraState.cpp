#include "Libraries/SgSDK/render/SgCameraState.h"

#include "Libraries/SgSDK/core/SgTArray.h"

namespace {
// Constant-initialised, so that objects made before main see a valid state.
constinit SgCameraState g_kCameraState;
}  // namespace

SgCameraState& SgCameraState::Get() { return g_kCameraState; }

void SgCameraState::ResetForTests() {
    delete g_kCameraState.m_pkCameras;
    g_kCameraState = SgCameraState();
}
