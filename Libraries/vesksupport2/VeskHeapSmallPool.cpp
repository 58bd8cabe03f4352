/*
 * Hands out small slots of whole 4-byte words, carved from pages that are blocks of the owning
 * heap, and keeps one free list per word count. A request first takes a listed slot, then carves
 * from the current page, and gives null when the page runs short. Pages and slots are linked
 * through their first word as offsets from the heap's base, where 0 ends a list. When the last
 * live slot is freed, the pool can give back every page.
 */
#include "Libraries/vesksupport2/VeskHeapSmallPool.h"

#include "Libraries/vesksupport2/VeskHeap.h"
#include "Libraries/vesksupport2/VeskHeapMemory.h"
#include "Libraries/vesksupport2/VeskHeapUsedBlock.h"

using VeskHeapMemory::Load;
using VeskHeapMemory::Store;

VeskHeapSmallPool::VeskHeapSmallPool(uint32_t pageSize)
    : m_uiPageList(0),
      m_uiListCount(kListCount),
      m_auiLists{},
      m_uiCarve(0),
      m_uiWordsRemaining(0),
      m_uiLiveCount(0),
      m_uiPageSize(pageSize),
      m_bResetWhenEmpty(true),
      m_uiFirstPageSize(0),
      m_uiResetCount(0) {}

void* VeskHeapSmallPool::Alloc(VeskHeap& heap, uint32_t words) {
    uint8_t* base = heap.GetBase();
    if (void* listed = AllocFromList(base, words)) return listed;
    if (words > m_uiWordsRemaining) return nullptr;
    // Slots start 16-byte aligned; the words before that point become one-word slots.
    while (m_uiCarve % 16 != 0 && m_uiWordsRemaining > 0) {
        // Example: carving at offset 100 pushes one-word slots at 100, 104 and 108, and carving
        // moves on to 112.
        Push(base, 1, m_uiCarve);
        m_uiCarve += 4;
        --m_uiWordsRemaining;
    }
    // The alignment loop may have used up the words that the first test counted on.
    if (words > m_uiWordsRemaining) return nullptr;
    const uint32_t slot = m_uiCarve;
    m_uiCarve += words * 4;
    m_uiWordsRemaining -= words;
    // Up to three more slots of the same size go onto its list, so the next requests for that size
    // skip carving.
    for (int i = 0; i < 3 && m_uiWordsRemaining >= words; ++i) {
        Push(base, words, m_uiCarve);
        m_uiCarve += words * 4;
        m_uiWordsRemaining -= words;
    }
    ++m_uiLiveCount;
    // Only the slot handed out is unpoisoned; the listed slots stay poisoned.
    VeskHeapMemory::Unpoison(base + slot, words * 4);
    return base + slot;
}

bool VeskHeapSmallPool::AddPage(VeskHeap& heap, uint32_t heapId) {
    uint8_t* base = heap.GetBase();
    // Leftover words would be lost once m_uiCarve moves to the new page, so they become one-word
    // slots first.
    while (m_uiWordsRemaining > 0) {
        Push(base, 1, m_uiCarve);
        m_uiCarve += 4;
        --m_uiWordsRemaining;
    }
    // The first-page size applies only while no slot is live.
    const uint32_t size = (m_uiLiveCount == 0 && m_uiFirstPageSize != 0) ? m_uiFirstPageSize : m_uiPageSize;
    void* data = heap.AllocBytes(size, heapId);
    if (!data) return false;
    const uint32_t usable = VeskHeapUsedBlock::UsableBytes(VeskHeapUsedBlock::Units(VeskHeap::ReadHeader(data)));
    // The page is the pool's own until slots are handed out of it.
    VeskHeapMemory::Poison(data, usable);
    const uint32_t page = static_cast<uint32_t>(static_cast<uint8_t*>(data) - base);
    Store(base + page, m_uiPageList);
    Store(base + page + 4, heapId);
    // The heap word: a heap is found through its region, so it names none.
    Store(base + page + 8, 0);
    m_uiPageList = page;
    m_uiCarve = page + kPageHeaderBytes;
    // Rounds down to whole words after the page header.
    m_uiWordsRemaining = (usable - kPageHeaderBytes) / 4;
    return true;
}

void VeskHeapSmallPool::Free(VeskHeap& heap, void* slot, uint32_t words, uint32_t heapId) {
    uint8_t* base = heap.GetBase();
    if (FreeKeepingPages(base, slot, words)) return;
    VeskHeapMemory::Poison(slot, words * 4);
    Push(base, words, static_cast<uint32_t>(static_cast<uint8_t*>(slot) - base));
    if (m_uiLiveCount > 0) --m_uiLiveCount;
    if (m_uiLiveCount == 0 && m_bResetWhenEmpty) ReleasePages(heap, heapId);
}

void VeskHeapSmallPool::ReleasePages(VeskHeap& heap, uint32_t heapId) {
    uint8_t* base = heap.GetBase();
    for (uint32_t page = m_uiPageList; page;) {
        // The link lies inside the block about to be freed, so it is read first.
        const uint32_t next = Load(base + page);
        heap.FreeBlock(base + page, heapId);
        page = next;
    }
    m_uiPageList = 0;
    m_uiCarve = 0;
    m_uiWordsRemaining = 0;
    // No list may keep offsets into the freed pages.
    for (uint32_t& head : m_auiLists) head = 0;
    ++m_uiResetCount;
}

uint32_t VeskHeapSmallPool::ListLength(const VeskHeap& heap, uint32_t words) const {
    // Word counts outside 1 to kListCount have no list and give 0.
    if (words == 0 || words > kListCount) return 0;
    uint32_t n = 0;
    for (uint32_t slot = m_auiLists[words]; slot; slot = Load(heap.GetBase() + slot)) ++n;
    return n;
}

uint32_t VeskHeapSmallPool::PageCount(const VeskHeap& heap) const {
    uint32_t n = 0;
    for (uint32_t page = m_uiPageList; page; page = Load(heap.GetBase() + page)) ++n;
    return n;
}
