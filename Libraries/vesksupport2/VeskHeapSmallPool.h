#pragma once
// The small pool of a VeskHeap: slots of 1 to 11 four-byte words, without headers, carved from
// pages that are ordinary blocks of the heap. Requests of 44 bytes or less made through the sized
// entry points come from here and never touch the block lists.
#include <cstdint>

#include "Libraries/vesksupport2/VeskHeapMemory.h"

class VeskHeap;

class VeskHeapSmallPool {
public:
    static constexpr uint32_t kListCount = 11;
    static constexpr uint32_t kMaxBytes = kListCount * 4;
    // A page starts with {next page, heap id, heap word}; the words to carve follow.
    static constexpr uint32_t kPageHeaderBytes = 12;

    explicit VeskHeapSmallPool(uint32_t pageSize);

    // A slot of the given number of words from the lists or the current page; null when neither
    // has one (the caller then adds a page and tries once more).
    void* Alloc(VeskHeap& heap, uint32_t words);
    // The head of the list for the words, or null when the list is empty (nothing changes then).
    void* AllocFromList(uint8_t* base, uint32_t words) {
        const uint32_t slot = m_auiLists[words];
        if (!slot) return nullptr;
        const uint32_t next = VeskHeapMemory::Load(base + slot);
        m_auiLists[words] = next;
        // Freed slots are listed in the order of their release, scattered over the pages: the
        // next request of these words reads the new head's link.
        __builtin_prefetch(base + next);
        ++m_uiLiveCount;
        VeskHeapMemory::Unpoison(base + slot, words * 4);
        return base + slot;
    }
    // Free when other slots stay live, so that no page goes back; false (nothing changes) when the
    // slot is the last live one.
    bool FreeKeepingPages(uint8_t* base, void* slot, uint32_t words) {
        if (m_uiLiveCount <= 1) return false;
        VeskHeapMemory::Poison(slot, words * 4);
        Push(base, words, static_cast<uint32_t>(static_cast<uint8_t*>(slot) - base));
        --m_uiLiveCount;
        return true;
    }
    // Takes a new page from the heap; false when the heap has no block for it.
    bool AddPage(VeskHeap& heap, uint32_t heapId);
    // Puts a slot back; the last live slot returns every page to the heap (when reset-when-empty
    // is on).
    void Free(VeskHeap& heap, void* slot, uint32_t words, uint32_t heapId);

    void SetFirstPageSize(uint32_t bytes) { m_uiFirstPageSize = bytes; }
    void SetResetWhenEmpty(bool on) { m_bResetWhenEmpty = on; }

    // Inspection.
    uint32_t ListLength(const VeskHeap& heap, uint32_t words) const;
    uint32_t PageCount(const VeskHeap& heap) const;
    uint32_t GetLiveCount() const { return m_uiLiveCount; }
    uint32_t GetWordsRemaining() const { return m_uiWordsRemaining; }
    uint32_t GetCarveOffset() const { return m_uiCarve; }
    uint32_t GetPageSize() const { return m_uiPageSize; }
    uint32_t GetResetCount() const { return m_uiResetCount; }
    // Offset of the newest page's data (0 = no page).
    uint32_t GetPageList() const { return m_uiPageList; }

private:
    // A free slot keeps the next slot of its list in its first word.
    void Push(uint8_t* base, uint32_t words, uint32_t slot) {
        VeskHeapMemory::Store(base + slot, m_auiLists[words]);
        m_auiLists[words] = slot;
    }
    void ReleasePages(VeskHeap& heap, uint32_t heapId);

    // Offsets from the heap's region base; 0 = none.
    uint32_t m_uiPageList;
    uint32_t m_uiListCount;
    uint32_t m_auiLists[kListCount + 1];  // index = words; 0 unused
    uint32_t m_uiCarve;
    uint32_t m_uiWordsRemaining;
    uint32_t m_uiLiveCount;
    uint32_t m_uiPageSize;
    bool m_bResetWhenEmpty;
    uint32_t m_uiFirstPageSize;
    uint32_t m_uiResetCount;
};
