#include "Libraries/SgSDK/core/SgStreamState.h"

#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/core/SgTStringMap.h"
#include "Libraries/SgSDK/render/SgTexture.h"

namespace {
// Constant-initialised, so that registrations made before main find a valid state.
constinit SgStreamState g_kStreamState;
}  // namespace

SgStreamState& SgStreamState::Get() { return g_kStreamState; }

void SgStreamState::FreeTables() {
    // Detached first: a texture's destructor may look at the map.
    SgTStringMap<SgPointer<SgTexture>>* pkTextures = g_kStreamState.m_pkSharedTextures;
    g_kStreamState.m_pkSharedTextures = nullptr;
    delete pkTextures;
    delete g_kStreamState.m_pkRegistry;
    g_kStreamState.m_pkRegistry = nullptr;
}

void SgStreamState::ResetForTests() {
    FreeTables();
    g_kStreamState = SgStreamState();
}
