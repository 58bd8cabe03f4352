#include "Libraries/SgSDK/animation/SgKeyFunctionTables.h"

namespace {
constinit SgKeyFunctionTables g_kTables;
}  // namespace

SgKeyFunctionTables& SgKeyFunctionTables::Get() { return g_kTables; }

const SgKeyFunctions* SgKeyFunctionTables::Find(unsigned int uiKindIndex) {
    // Every kind registers its loader, the none kinds' included, so it tells a filled entry.
    if (uiKindIndex >= SG_KEY_KIND_COUNT || !g_kTables.m_akKinds[uiKindIndex].m_pfnLoadKeys) return nullptr;
    return &g_kTables.m_akKinds[uiKindIndex];
}

void SgKeyFunctionTables::Set(unsigned int uiKindIndex, const SgKeyFunctions& kFunctions) {
    if (uiKindIndex < SG_KEY_KIND_COUNT) g_kTables.m_akKinds[uiKindIndex] = kFunctions;
}

void SgKeyFunctionTables::ResetForTests() { g_kTables = SgKeyFunctionTables(); }
