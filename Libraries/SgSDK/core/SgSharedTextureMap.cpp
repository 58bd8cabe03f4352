/*
 * The shared texture map lives in SgStreamState and is made by SgGetSharedTextureMap on first
 * call, so every function here reaches it through that accessor. Purging walks the map once to
 * collect names, then removes them.
 */
#include "Libraries/SgSDK/core/SgSharedTextureMap.h"

#include "Libraries/SgSDK/core/SgStreamState.h"
#include "Libraries/SgSDK/core/SgTPrimitiveArray.h"
#include "Libraries/SgSDK/render/SgTexture.h"

SgSharedTextureMap& SgGetSharedTextureMap() {
    SgStreamState& kState = SgStreamState::Get();
    // The map is made on the first call and kept in the stream state.
    if (!kState.m_pkSharedTextures) {
        kState.m_pkSharedTextures = new SgSharedTextureMap(37, true, SG_STRINGMAP_PATH);
    }
    return *kState.m_pkSharedTextures;
}

void SgAddSharedTexture(const char* pcFileName, SgTexture* pkTexture) {
    SgGetSharedTextureMap().SetAt(pcFileName, pkTexture);
}

SgTexture* SgFindSharedTexture(const char* pcFileName) {
    SgPointer<SgTexture> spTexture;
    if (!SgGetSharedTextureMap().GetAt(pcFileName, spTexture)) return nullptr;
    // The map keeps its own reference after spTexture goes, so the returned pointer lives as long
    // as the entry.
    return spTexture;
}

void SgPurgeSharedTextures() {
    SgSharedTextureMap& kMap = SgGetSharedTextureMap();
    // The names are collected first: removing an entry while walking the map would lose the walk.
    SgTPrimitiveArray<const char*> kUnused;
    for (SgSharedTextureMap::Position pos = kMap.GetFirstPos(); pos;) {
        const char* pcName = nullptr;
        SgPointer<SgTexture> spTexture;
        kMap.GetNext(pos, pcName, spTexture);
        // The map's reference and the one just taken.
        if (!spTexture || spTexture->GetRefCount() == 2) kUnused.Add(pcName);
    }
    for (unsigned int i = 0; i < kUnused.GetSize(); ++i) kMap.RemoveAt(kUnused.GetAt(i));
}
