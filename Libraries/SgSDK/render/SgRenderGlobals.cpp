/*
 * Holds the single process-wide render globals and restores them to a fresh state for tests.
 */
#include "Libraries/SgSDK/render/SgRenderGlobals.h"

#include "Libraries/SgSDK/render/SgImageConverter.h"

namespace {
constinit SgRenderGlobals g_kRenderGlobals;
}  // namespace

SgRenderGlobals& SgRenderGlobals::Get() { return g_kRenderGlobals; }

void SgRenderGlobals::ResetForTests() {
    // The converter is cleared through its own setter first, because the reassignment below only
    // overwrites the pointer.
    SgImageConverter::SetImageConverter(nullptr);
    g_kRenderGlobals = SgRenderGlobals();
}
