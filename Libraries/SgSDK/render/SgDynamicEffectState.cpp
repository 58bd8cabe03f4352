/*
 * Keeps the set of dynamic effects that reach an object, as singly linked lists of
 * VeskMem-allocated items sorted by effect index. AddEffect sends a light to the light list and a
 * texture effect to the list for its mode. RemoveEffect does the reverse, and both keep the
 * environment map, the fog map and the texture-effects flag in step. The copy constructor
 * duplicates each list item by item, the destructor frees them, and IsEqual compares the maps and
 * the lists in order.
 */
#include "Libraries/SgSDK/render/SgDynamicEffectState.h"

#include "Libraries/SgSDK/render/SgDynamicEffect.h"
#include "Libraries/vesksupport2/VeskMem.h"

namespace {

// Items are raw VeskMem blocks of ListItem size, so both fields must be set here, and FreeItem
// frees each block with that same size.
SgDynamicEffectState::ListItem* NewItem(SgDynamicEffect* pkEffect, SgDynamicEffectState::ListItem* pkNext) {
    auto* pkItem = static_cast<SgDynamicEffectState::ListItem*>(VeskMem::Alloc(sizeof(SgDynamicEffectState::ListItem)));
    if (!pkItem) return nullptr;
    pkItem->m_pkNext = pkNext;
    pkItem->m_pkEffect = pkEffect;
    return pkItem;
}

void FreeItem(SgDynamicEffectState::ListItem* pkItem) { VeskMem::Free(pkItem, sizeof(SgDynamicEffectState::ListItem)); }

}  // namespace

SgDynamicEffectState::SgDynamicEffectState(const SgDynamicEffectState& kState)
    : SgRefObject(),
      m_bTextureEffects(kState.m_bTextureEffects),
      m_pkLightList(CopyList(kState.m_pkLightList)),
      m_pkProjLightList(CopyList(kState.m_pkProjLightList)),
      m_pkProjShadowList(CopyList(kState.m_pkProjShadowList)),
      m_pkEnvMapList(CopyList(kState.m_pkEnvMapList)),
      m_pkEnvironmentMap(kState.m_pkEnvironmentMap),
      m_pkFogMap(kState.m_pkFogMap) {}

SgDynamicEffectState::~SgDynamicEffectState() {
    FreeList(m_pkLightList);
    FreeList(m_pkProjLightList);
    FreeList(m_pkProjShadowList);
    FreeList(m_pkEnvMapList);
}

// The head is advanced before each item is freed, so the list ends up null and no item is freed
// twice.
void SgDynamicEffectState::FreeList(ListItem*& rpkList) {
    while (ListItem* pkItem = rpkList) {
        rpkList = pkItem->m_pkNext;
        FreeItem(pkItem);
    }
}

SgDynamicEffectState::ListItem* SgDynamicEffectState::CopyList(const ListItem* pkList) {
    ListItem* pkHead = nullptr;
    // ppkTail always points at the link to fill next, which keeps the original order without
    // walking to the tail. For example, copying 3, 7 yields 3 then 7.
    ListItem** ppkTail = &pkHead;
    for (; pkList; pkList = pkList->m_pkNext) {
        ListItem* pkItem = NewItem(pkList->m_pkEffect, nullptr);
        // When an allocation fails, the copy stops there and keeps the items made so far, giving a
        // shorter list.
        if (!pkItem) break;
        *ppkTail = pkItem;
        ppkTail = &pkItem->m_pkNext;
    }
    return pkHead;
}

bool SgDynamicEffectState::ListsEqual(const ListItem* pkA, const ListItem* pkB) {
    for (; pkA && pkB; pkA = pkA->m_pkNext, pkB = pkB->m_pkNext) {
        if (pkA->m_pkEffect != pkB->m_pkEffect) return false;
    }
    // The lists are equal only when both run out together, so a list that is a strict prefix of
    // the other compares unequal.
    return !pkA && !pkB;
}

bool SgDynamicEffectState::AddEffectSorted(ListItem*& rpkList, SgDynamicEffect* pkEffect) {
    const int iIndex = pkEffect->GetIndex();
    // The walk stops at the first item whose index is not smaller. For example, adding 5 to 2, 4,
    // 8 stops at 8 and links 5 in front of it.
    ListItem** ppkLink = &rpkList;
    while (*ppkLink && (*ppkLink)->m_pkEffect->GetIndex() < iIndex) ppkLink = &(*ppkLink)->m_pkNext;
    // An index already in the list returns false and leaves the list unchanged.
    if (*ppkLink && (*ppkLink)->m_pkEffect->GetIndex() == iIndex) return false;
    ListItem* pkItem = NewItem(pkEffect, *ppkLink);
    if (!pkItem) return false;
    *ppkLink = pkItem;
    return true;
}

void SgDynamicEffectState::RemoveEffectSorted(ListItem*& rpkList, const SgDynamicEffect* pkEffect) {
    const int iIndex = pkEffect->GetIndex();
    ListItem** ppkLink = &rpkList;
    while (*ppkLink && (*ppkLink)->m_pkEffect->GetIndex() < iIndex) ppkLink = &(*ppkLink)->m_pkNext;
    ListItem* pkItem = *ppkLink;
    // Nothing changes when no item carries that index.
    if (!pkItem || pkItem->m_pkEffect->GetIndex() != iIndex) return;
    *ppkLink = pkItem->m_pkNext;
    FreeItem(pkItem);
}

void SgDynamicEffectState::AddEffect(SgDynamicEffect* pkEffect) {
    if (!pkEffect) return;
    if (pkEffect->IsLight()) {
        AddEffectSorted(m_pkLightList, pkEffect);
        return;
    }
    // Non-light effects are routed by mode. A mode outside these four joins no list but still sets
    // the texture-effects flag below.
    switch (pkEffect->GetTextureMode()) {
        case PROJECTED_LIGHT:
            AddEffectSorted(m_pkProjLightList, pkEffect);
            break;
        case PROJECTED_SHADOW:
            AddEffectSorted(m_pkProjShadowList, pkEffect);
            break;
        case ENVIRONMENT_MAP:
            AddEffectSorted(m_pkEnvMapList, pkEffect);
            // The newest environment map added replaces the current one, even if an earlier one
            // has a lower index.
            m_pkEnvironmentMap = pkEffect;
            break;
        case FOG_MAP:
            // A fog map is kept only as this single pointer, never in a list, and a later fog map
            // replaces it.
            m_pkFogMap = pkEffect;
            break;
        default:
            break;
    }
    m_bTextureEffects = true;
}

void SgDynamicEffectState::RemoveEffect(SgDynamicEffect* pkEffect) {
    if (!pkEffect) return;
    if (pkEffect->IsLight()) {
        RemoveEffectSorted(m_pkLightList, pkEffect);
        return;
    }
    // Effect indices are unique, so the effect goes from whichever list holds it; its mode is not
    // asked, because a dying texture effect can no longer answer for its class.
    RemoveEffectSorted(m_pkProjLightList, pkEffect);
    RemoveEffectSorted(m_pkProjShadowList, pkEffect);
    RemoveEffectSorted(m_pkEnvMapList, pkEffect);
    if (m_pkEnvironmentMap == pkEffect) m_pkEnvironmentMap = nullptr;
    if (m_pkFogMap == pkEffect) m_pkFogMap = nullptr;
    // The flag is recomputed from what remains, because other texture effects may still be
    // present.
    m_bTextureEffects = m_pkProjLightList || m_pkProjShadowList || m_pkEnvMapList || m_pkFogMap;
}

bool SgDynamicEffectState::IsEqual(const SgDynamicEffectState* pkOther) const {
    if (!pkOther) return false;
    // Because the lists are sorted, the same effects added in any order give equal lists. The
    // environment map, however, is whichever was added last, and the texture-effects flag is not
    // compared.
    return m_pkEnvironmentMap == pkOther->m_pkEnvironmentMap && m_pkFogMap == pkOther->m_pkFogMap &&
           ListsEqual(m_pkLightList, pkOther->m_pkLightList) &&
           ListsEqual(m_pkProjLightList, pkOther->m_pkProjLightList) &&
           ListsEqual(m_pkProjShadowList, pkOther->m_pkProjShadowList) &&
           ListsEqual(m_pkEnvMapList, pkOther->m_pkEnvMapList);
}
