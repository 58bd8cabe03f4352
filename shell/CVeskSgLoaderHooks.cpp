/*
 * Serves the scene loader's texture hooks from one process-wide CVeskSgLoaderHooksState.
 * LoadPendingTextures gathers the source textures of the shared map that carry no renderer data,
 * orders them by file name ignoring case, and asks each to prepare itself on all renderers. The
 * folder, extension and option functions only read the state's lists. InstallSceneLoaderHooks
 * copies their addresses into the table it hands to SgTextureHooks::Install.
 */
#include "shell/CVeskSgLoaderHooks.h"

#include <algorithm>

#include "Libraries/SgSDK/core/SgSharedTextureMap.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"

CVeskSgLoaderHooksState& CVeskSgLoaderHooksState::Get() {
    // A function-local static, built on the first call and shared by every later one.
    static CVeskSgLoaderHooksState s_kState;
    return s_kState;
}

// Assigns a default-built state over the static instead of destroying it, so references returned
// by Get stay usable.
void CVeskSgLoaderHooksState::Release() { Get() = CVeskSgLoaderHooksState(); }

namespace {

struct PendingTexture {
    const char* pcFileName;
    SgSourceTexture* pkTexture;
};

}  // namespace

int LoadPendingTextures() {
    const SgSharedTextureMap& kMap = SgGetSharedTextureMap();
    std::vector<PendingTexture> kPending;
    // GetNext moves kPos on; the loop ends when it reaches a null position.
    for (SgSharedTextureMap::Position kPos = kMap.GetFirstPos(); kPos;) {
        const char* pcName = nullptr;
        SgPointer<SgTexture> spTexture;
        kMap.GetNext(kPos, pcName, spTexture);
        SgSourceTexture* pkSource = SgDynamicCast<SgSourceTexture>(spTexture.Get());
        // A null map name is stored as an empty text so the sort comparator never receives null.
        if (pkSource && !pkSource->GetRendererData()) kPending.push_back({pcName ? pcName : "", pkSource});
    }
    // Stable, so textures whose names differ only in letter case or are equal keep the map's
    // order.
    std::stable_sort(kPending.begin(), kPending.end(), [](const PendingTexture& a, const PendingTexture& b) {
        return PathCompareNoCase(a.pcFileName, b.pcFileName) < 0;
    });
    int iFailed = 0;
    for (const PendingTexture& kTexture : kPending) {
        if (!kTexture.pkTexture->PrepareOnAllRenderers()) ++iFailed;
    }
    return iFailed;
}

int GetSearchFolderCount() { return static_cast<int>(CVeskSgLoaderHooksState::Get().m_kSearchFolders.size()); }

// The index must lie between 0 and GetSearchFolderCount() - 1.
const char* GetSearchFolder(int iIndex) { return CVeskSgLoaderHooksState::Get().m_kSearchFolders[iIndex].GetText(); }

int GetAlternateExtensionCount() {
    return static_cast<int>(CVeskSgLoaderHooksState::Get().m_kAlternateExtensions.size());
}

const char* GetAlternateExtension(int iIndex) {
    return CVeskSgLoaderHooksState::Get().m_kAlternateExtensions[iIndex].GetText();
}

const SgFileSearchOptions* GetFileSearchOptions() {
    static const SgFileSearchOptions s_kDefault = {{0xFFu, 0u, 0u, 0u}};
    const std::vector<SgFileSearchOptions>& kStack = CVeskSgLoaderHooksState::Get().m_kOptionStack;
    // The pointer into the stack is valid only until the stack is next changed.
    return kStack.empty() ? &s_kDefault : &kStack.back();
}

void InstallSceneLoaderHooks() {
    SgTextureHooks::Table kTable{};
    kTable.m_pfnLoadPendingTextures = LoadPendingTextures;
    kTable.m_pfnGetFileSearchOptions = GetFileSearchOptions;
    kTable.m_pfnGetSearchFolderCount = GetSearchFolderCount;
    kTable.m_pfnGetSearchFolder = GetSearchFolder;
    kTable.m_pfnGetAlternateExtensionCount = GetAlternateExtensionCount;
    kTable.m_pfnGetAlternateExtension = GetAlternateExtension;
    SgTextureHooks::Install(kTable);
}
