#pragma once
// The chain of per-renderer data that textures, blit sources and palettes carry: singly linked through each
// entry's m_pkNext, owned by the chain (entries are deleted when removed).

// Appends an entry at the end; null is ignored.
template <class T>
void SgAppendRendererData(T*& rpkHead, T* pkData) {
    if (!pkData) return;
    T** ppkLink = &rpkHead;
    while (*ppkLink) ppkLink = &(*ppkLink)->m_pkNext;
    *ppkLink = pkData;
}

// Unlinks and deletes the entry; false when it is not in the chain.
template <class T>
bool SgRemoveRendererData(T*& rpkHead, T* pkData) {
    if (!pkData) return false;
    for (T** ppkLink = &rpkHead; *ppkLink; ppkLink = &(*ppkLink)->m_pkNext) {
        if (*ppkLink != pkData) continue;
        *ppkLink = pkData->m_pkNext;
        pkData->m_pkNext = nullptr;
        delete pkData;
        return true;
    }
    return false;
}

// Deletes the chain that starts at rpkFirst, front to back without recursion however long it is,
// and leaves rpkFirst null. Entries reach their followers through pmNext.
template <class T>
void SgDeleteRendererDataChain(T*& rpkFirst, T* T::*pmNext) {
    T* pkNext = rpkFirst;
    rpkFirst = nullptr;
    while (pkNext) {
        T* pkAfter = pkNext->*pmNext;
        pkNext->*pmNext = nullptr;
        delete pkNext;
        pkNext = pkAfter;
    }
}
