/*
 * Routes the scene-file loader's texture questions through a table of functions kept in the shared
 * stream state. Install and Reset each replace the whole table. Install fills every null entry
 * from the default table, so the forwarding calls below never test an entry for null. The preload
 * switch is stored apart from the table, and neither Install nor Reset touches it.
 * GetFileSearchOptions also falls back to the default options when an installed function returns
 * null.
 */
#include "Libraries/SgSDK/core/SgTextureHooks.h"

#include "Libraries/SgSDK/core/SgStreamState.h"

namespace {

// constinit makes this table constant-initialised, so it holds its functions before any dynamic
// initialisation runs.
constinit const SgTextureHooks::Table g_kDefaultTable = {
    &SgTextureHooks::DefaultLoadPendingTextures,        &SgTextureHooks::DefaultGetFileSearchOptions,
    &SgTextureHooks::DefaultGetSearchFolderCount,       &SgTextureHooks::DefaultGetSearchFolder,
    &SgTextureHooks::DefaultGetAlternateExtensionCount, &SgTextureHooks::DefaultGetAlternateExtension,
};

// The loader reads only the first word; 0xFF sets bits 0 to 7, so every candidate path of the
// search is chosen.
constinit const SgFileSearchOptions g_kDefaultOptions = {{0xFFu, 0u, 0u, 0u}};

template <class F>
F Pick(F pfnInstalled, F pfnDefault) {
    return pfnInstalled ? pfnInstalled : pfnDefault;
}

}  // namespace

void SgTextureHooks::Install(const Table& kTable) {
    const Table& kDefault = g_kDefaultTable;
    // A second Install does not merge with the first: an entry left null here goes back to the
    // default, not to what an earlier Install put there.
    SgStreamState::Get().m_kTextureHooks = {
        Pick(kTable.m_pfnLoadPendingTextures, kDefault.m_pfnLoadPendingTextures),
        Pick(kTable.m_pfnGetFileSearchOptions, kDefault.m_pfnGetFileSearchOptions),
        Pick(kTable.m_pfnGetSearchFolderCount, kDefault.m_pfnGetSearchFolderCount),
        Pick(kTable.m_pfnGetSearchFolder, kDefault.m_pfnGetSearchFolder),
        Pick(kTable.m_pfnGetAlternateExtensionCount, kDefault.m_pfnGetAlternateExtensionCount),
        Pick(kTable.m_pfnGetAlternateExtension, kDefault.m_pfnGetAlternateExtension),
    };
}

void SgTextureHooks::SetPreloadSwitch(PreloadSwitch pfnSwitch) { SgStreamState::Get().m_pfnPreloadSwitch = pfnSwitch; }

bool SgTextureHooks::SwapPreloadTextures(bool bPreload) {
    const PreloadSwitch pfnSwitch = SgStreamState::Get().m_pfnPreloadSwitch;
    // Without a switch, the old state is reported as off.
    return pfnSwitch ? pfnSwitch(bPreload) : false;
}

void SgTextureHooks::Reset() { SgStreamState::Get().m_kTextureHooks = g_kDefaultTable; }

const SgTextureHooks::Table& SgTextureHooks::GetDefaultTable() { return g_kDefaultTable; }

int SgTextureHooks::LoadPendingTextures() { return SgStreamState::Get().m_kTextureHooks.m_pfnLoadPendingTextures(); }

const SgFileSearchOptions& SgTextureHooks::GetFileSearchOptions() {
    const SgFileSearchOptions* pkOptions = SgStreamState::Get().m_kTextureHooks.m_pfnGetFileSearchOptions();
    return pkOptions ? *pkOptions : g_kDefaultOptions;
}

int SgTextureHooks::GetSearchFolderCount() { return SgStreamState::Get().m_kTextureHooks.m_pfnGetSearchFolderCount(); }

const char* SgTextureHooks::GetSearchFolder(int iIndex) {
    return SgStreamState::Get().m_kTextureHooks.m_pfnGetSearchFolder(iIndex);
}

int SgTextureHooks::GetAlternateExtensionCount() {
    return SgStreamState::Get().m_kTextureHooks.m_pfnGetAlternateExtensionCount();
}

const char* SgTextureHooks::GetAlternateExtension(int iIndex) {
    return SgStreamState::Get().m_kTextureHooks.m_pfnGetAlternateExtension(iIndex);
}

int SgTextureHooks::DefaultLoadPendingTextures() { return 0; }

const SgFileSearchOptions* SgTextureHooks::DefaultGetFileSearchOptions() { return &g_kDefaultOptions; }

int SgTextureHooks::DefaultGetSearchFolderCount() { return 0; }

const char* SgTextureHooks::DefaultGetSearchFolder(int) { return ""; }

int SgTextureHooks::DefaultGetAlternateExtensionCount() { return 0; }

const char* SgTextureHooks::DefaultGetAlternateExtension(int) { return ""; }
