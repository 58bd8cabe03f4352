/*
 * Keeps the renderer list as a singly linked chain threaded through each renderer's
 * m_pkNextRenderer, with the head, tail and count held in the shared render-state globals. Add
 * appends at the tail, and Remove walks the chain to find the predecessor. Purges and palette
 * preparation reach every listed renderer, while texture and blit-source preparation stop at the
 * first refusal.
 */
#include "Libraries/SgSDK/render/SgRendererList.h"

#include "Libraries/SgSDK/render/SgRenderStateGlobals.h"
#include "Libraries/SgSDK/render/SgRenderer.h"

namespace {

// Calls the operation on every listed renderer. The successor is taken before each call, so that
// a renderer may leave the list during its own call.
template <class Call>
void ForEachRenderer(Call kCall) {
    SgRenderer* pkRenderer = SgRenderStateGlobals::Get().m_pkFirstRenderer;
    while (pkRenderer) {
        SgRenderer* pkNext = SgRendererList::GetNext(pkRenderer);
        kCall(pkRenderer);
        pkRenderer = pkNext;
    }
}

// Stops at the first false: renderers after it are not asked, and those before it keep whatever
// they already prepared.
template <class Call>
bool AllRenderersSucceed(Call kCall) {
    SgRenderer* pkRenderer = SgRenderStateGlobals::Get().m_pkFirstRenderer;
    while (pkRenderer) {
        SgRenderer* pkNext = SgRendererList::GetNext(pkRenderer);
        if (!kCall(pkRenderer)) return false;
        pkRenderer = pkNext;
    }
    return true;
}

}  // namespace

// Kept by Add and Remove rather than counted, so it is correct only while every change goes
// through them.
unsigned int SgRendererList::GetCount() { return SgRenderStateGlobals::Get().m_uiRendererCount; }

SgRenderer* SgRendererList::GetHead() { return SgRenderStateGlobals::Get().m_pkFirstRenderer; }

SgRenderer* SgRendererList::GetNext(const SgRenderer* pkRenderer) {
    return pkRenderer ? pkRenderer->m_pkNextRenderer : nullptr;
}

// Follows uiIndex links from the head. For a list A, B: index 1 gives B, while index 2 steps to B
// and then off the end, giving null.
SgRenderer* SgRendererList::GetAt(unsigned int uiIndex) {
    SgRenderer* pkRenderer = GetHead();
    for (; pkRenderer && uiIndex > 0; --uiIndex) pkRenderer = pkRenderer->m_pkNextRenderer;
    return pkRenderer;
}

// A linear walk comparing pointers; null is never found, since the loop stops before reaching a
// null entry.
bool SgRendererList::Contains(const SgRenderer* pkRenderer) {
    for (const SgRenderer* pkListed = GetHead(); pkListed; pkListed = pkListed->m_pkNextRenderer) {
        if (pkListed == pkRenderer) return true;
    }
    return false;
}

void SgRendererList::Add(SgRenderer* pkRenderer) {
    // Refusing a listed renderer keeps it from being linked twice, which would turn the chain into
    // a loop.
    if (!pkRenderer || Contains(pkRenderer)) return;
    SgRenderStateGlobals& kGlobals = SgRenderStateGlobals::Get();
    // Cleared before the renderer becomes the tail, so the chain ends at it.
    pkRenderer->m_pkNextRenderer = nullptr;
    if (kGlobals.m_pkLastRenderer) {
        kGlobals.m_pkLastRenderer->m_pkNextRenderer = pkRenderer;
    } else {
        kGlobals.m_pkFirstRenderer = pkRenderer;
    }
    kGlobals.m_pkLastRenderer = pkRenderer;
    ++kGlobals.m_uiRendererCount;
}

void SgRendererList::Remove(SgRenderer* pkRenderer) {
    if (!pkRenderer) return;
    SgRenderStateGlobals& kGlobals = SgRenderStateGlobals::Get();
    // Found by walking rather than trusted from the renderer's own link: the list may have been
    // reset since the renderer entered it.
    SgRenderer* pkPrevious = nullptr;
    SgRenderer* pkListed = kGlobals.m_pkFirstRenderer;
    while (pkListed && pkListed != pkRenderer) {
        pkPrevious = pkListed;
        pkListed = pkListed->m_pkNextRenderer;
    }
    // Not listed (for example after a test reset): the list and its count stay unchanged.
    if (!pkListed) return;
    if (pkPrevious) {
        pkPrevious->m_pkNextRenderer = pkRenderer->m_pkNextRenderer;
    } else {
        kGlobals.m_pkFirstRenderer = pkRenderer->m_pkNextRenderer;
    }
    // When the tail leaves, its predecessor becomes the tail, or null once the list is empty.
    if (kGlobals.m_pkLastRenderer == pkRenderer) kGlobals.m_pkLastRenderer = pkPrevious;
    // Cleared so the renderer keeps no stale link into the list.
    pkRenderer->m_pkNextRenderer = nullptr;
    --kGlobals.m_uiRendererCount;
}

void SgRendererList::PurgeGeometryData(SgGeometryData* pkData) {
    ForEachRenderer([pkData](SgRenderer* pkRenderer) { pkRenderer->PurgeGeometryData(pkData); });
}

void SgRendererList::PurgeMaterial(SgMaterialProperty* pkMaterial) {
    ForEachRenderer([pkMaterial](SgRenderer* pkRenderer) { pkRenderer->PurgeMaterial(pkMaterial); });
}

void SgRendererList::PurgeEffect(SgDynamicEffect* pkEffect) {
    ForEachRenderer([pkEffect](SgRenderer* pkRenderer) { pkRenderer->PurgeEffect(pkEffect); });
}

void SgRendererList::ReleaseScreenTexture(SgScreenTexture* pkTexture) {
    ForEachRenderer([pkTexture](SgRenderer* pkRenderer) { pkRenderer->ReleaseScreenTexture(pkTexture); });
}

void SgRendererList::PurgeSkinPartition(SgSkinPartition* pkPartition) {
    ForEachRenderer([pkPartition](SgRenderer* pkRenderer) { pkRenderer->PurgeSkinPartition(pkPartition); });
}

void SgRendererList::PurgeScreenPolygon(SgScreenPolygon* pkPolygon) {
    ForEachRenderer([pkPolygon](SgRenderer* pkRenderer) { pkRenderer->PurgeScreenPolygon(pkPolygon); });
}

bool SgRendererList::PrepareTexture(SgSourceTexture* pkTexture) {
    // True with no renderers, so a texture can be prepared before any renderer exists.
    return AllRenderersSucceed([pkTexture](SgRenderer* pkRenderer) { return pkRenderer->PrepareTexture(pkTexture); });
}

bool SgRendererList::PrepareBltSource(SgBltSource* pkSource) {
    return AllRenderersSucceed([pkSource](SgRenderer* pkRenderer) { return pkRenderer->PrepareBltSource(pkSource); });
}

void SgRendererList::PreparePalette(SgPalette* pkPalette) {
    ForEachRenderer([pkPalette](SgRenderer* pkRenderer) { pkRenderer->PreparePalette(pkPalette); });
}
