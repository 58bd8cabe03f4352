/*
 * Keeps the one geometry state for the process and gives tests a reset that releases its held
 * effect state.
 */
#include "Libraries/SgSDK/geometry/SgGeometryState.h"

#include "Libraries/SgSDK/render/SgDynamicEffectState.h"

namespace {
constinit SgGeometryState g_kGeometryState;
}  // namespace

SgGeometryState& SgGeometryState::Get() { return g_kGeometryState; }

void SgGeometryState::ClearLastEffectState() {
    SgDynamicEffectState* pkState = g_kGeometryState.m_pkLastEffectState;
    g_kGeometryState.m_pkLastEffectState = nullptr;
    if (pkState) pkState->Release();
}

void SgGeometryState::ResetForTests() {
    ClearLastEffectState();
    // The effect state is released first, because plain assignment would drop the pointer without
    // releasing its reference.
    g_kGeometryState = SgGeometryState();
}
