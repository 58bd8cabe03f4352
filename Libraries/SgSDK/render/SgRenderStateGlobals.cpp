/*
 * Holds the single process-wide render-state record and resets it for tests. The reset keeps the
 * parts that the engine's start-up and shutdown own.
 */
#include "Libraries/SgSDK/render/SgRenderStateGlobals.h"

#include "Libraries/SgSDK/render/SgFadeProperty.h"
#include "Libraries/SgSDK/render/SgPropertyState.h"

namespace {
// Constant-initialised, so that objects made before main see a valid state.
constinit SgRenderStateGlobals g_kRenderStateGlobals;
}  // namespace

SgRenderStateGlobals& SgRenderStateGlobals::Get() { return g_kRenderStateGlobals; }

void SgRenderStateGlobals::ResetForTests() {
    // Both are released through their own classes before the record is overwritten, because the
    // overwrite only nulls the pointers and would leave the held references unreleased.
    SgFadeProperty::ReleaseFadedState();
    SgPropertyState::ReleaseDefaultProperties();
    // A default-built record restores every other field: materials number from 1 again, the fade
    // factors are 7 and 10, and the renderer list is empty.
    SgRenderStateGlobals kKept;
    kKept.m_kLiveBltSources = g_kRenderStateGlobals.m_kLiveBltSources;
    kKept.m_pkImageConverter = g_kRenderStateGlobals.m_pkImageConverter;
    kKept.m_pfnDiagnostic = g_kRenderStateGlobals.m_pfnDiagnostic;
    g_kRenderStateGlobals = kKept;
}
