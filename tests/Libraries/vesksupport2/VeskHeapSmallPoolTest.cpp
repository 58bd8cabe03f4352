/*
 * Tests the heap's small-slot pool, which serves sized requests of 1 to 44 bytes from pages that
 * are ordinary blocks of the same heap. A page is carved into word-aligned slots that are kept on
 * lists by word count, and spare words go to list 1. The pool counts live slots, and when the last
 * live slot is freed it gives every page back, unless reset-when-empty is switched off. The tests
 * read the pool's page list, list lengths, live count, words remaining and reset count, and use
 * CheckHeap to check the heap's blocks afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Libraries/vesksupport2/VeskHeap.h"
#include "Libraries/vesksupport2/VeskHeapSmallPool.h"
#include "tests/Libraries/vesksupport2/VeskHeapTestSupport.h"

TEST(VeskHeapSmallPoolTest, TheFirstRequestAddsAPageAndPreparesThreeMoreSlots) {
    TestHeap t;
    VeskHeap& heap = t.Heap();
    const VeskHeapSmallPool& pool = heap.GetSmallPool();
    uint8_t* p = static_cast<uint8_t*>(heap.AllocSized(8, t.Id()));
    ASSERT_NE(p, nullptr);

    ASSERT_EQ(pool.PageCount(heap), 1u);
    uint8_t* page = heap.GetBase() + pool.GetPageList();
    // A page of 10,000 bytes is an ordinary block of the heap: 626 units, 10,012 usable bytes.
    EXPECT_EQ(UnitsOf(page), 626u);
    EXPECT_EQ(VeskHeapUsedBlock::HeapId(VeskHeap::ReadHeader(page)), t.Id());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(page) % 16, 0u);
    // Carving starts 12 bytes into the page: one word goes to list 1, the slot is 16-aligned.
    EXPECT_EQ(p, page + 16);
    EXPECT_EQ(pool.ListLength(heap, 1), 1u);
    EXPECT_EQ(pool.ListLength(heap, 2), 3u);
    EXPECT_EQ(pool.GetLiveCount(), 1u);
    // A 10,000-byte page is 2,500 words: 1 goes to list 1, and four 2-word slots are carved, so
    // 2,500 - 1 - 8 = 2,491 remain.
    EXPECT_EQ(pool.GetWordsRemaining(), 2500u - 1 - 4 * 2);

    // The prepared slots serve the next requests without carving.
    std::vector<uint8_t*> slots{p};
    for (int i = 0; i < 3; ++i) slots.push_back(static_cast<uint8_t*>(heap.AllocSized(5 + i, t.Id())));
    // The requests of 5, 6 and 7 bytes take the three prepared 2-word slots, so words remaining
    // does not change.
    EXPECT_EQ(pool.GetWordsRemaining(), 2491u);
    std::sort(slots.begin(), slots.end());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(slots[i], page + 16 + 8 * i);
    EXPECT_EQ(pool.GetLiveCount(), 4u);
    // Slots asked for with 5 to 7 bytes are freed as 8-byte slots, since all of them take 2 words.
    for (uint8_t* s : slots) heap.FreeSized(s, 8, t.Id());
}

TEST(VeskHeapSmallPoolTest, FreeingTheLastLiveSlotReturnsEveryPage) {
    TestHeap t;
    VeskHeap& heap = t.Heap();
    const VeskHeapSmallPool& pool = heap.GetSmallPool();
    std::vector<std::pair<void*, size_t>> slots;
    // Each round of sizes 1 to 44 needs 4 × (1 + … + 11) = 264 words, and 40 rounds need 10,560
    // words, which is more than one 2,500-word page holds.
    for (size_t bytes = 1; bytes <= 44; ++bytes) {
        for (int i = 0; i < 40; ++i) slots.emplace_back(heap.AllocSized(bytes, t.Id()), bytes);
    }
    ASSERT_GT(pool.PageCount(heap), 1u);
    EXPECT_EQ(pool.GetLiveCount(), slots.size());

    // With one slot still live, no page is given back and no reset happens, however many slots
    // have been freed.
    for (size_t i = 0; i + 1 < slots.size(); ++i) heap.FreeSized(slots[i].first, slots[i].second, t.Id());
    EXPECT_GT(pool.PageCount(heap), 1u);
    EXPECT_EQ(pool.GetResetCount(), 0u);
    heap.FreeSized(slots.back().first, slots.back().second, t.Id());

    EXPECT_EQ(pool.PageCount(heap), 0u);
    EXPECT_EQ(pool.GetResetCount(), 1u);
    EXPECT_EQ(pool.GetWordsRemaining(), 0u);
    for (uint32_t n = 1; n <= VeskHeapSmallPool::kListCount; ++n) EXPECT_EQ(pool.ListLength(heap, n), 0u);
    // Once the pages are given back, no used block remains and the heap shows a single free block.
    const HeapCensus census = CheckHeap(heap);
    EXPECT_EQ(census.usedBlocks, 0u);
    EXPECT_EQ(census.freeBlocks, 1u);

    // The pool starts over with a fresh page.
    void* p = heap.AllocSized(4, t.Id());
    EXPECT_EQ(pool.PageCount(heap), 1u);
    heap.FreeSized(p, 4, t.Id());
}

TEST(VeskHeapSmallPoolTest, APageThatRunsOutGivesItsLastWordsToListOne) {
    TestHeap t(ScratchParams());
    VeskHeap& heap = t.Heap();
    const VeskHeapSmallPool& pool = heap.GetSmallPool();
    std::vector<void*> slots;
    slots.push_back(heap.AllocSized(44, t.Id()));
    // A 512-byte page: 33 units, (524 - 12) / 4 = 128 words.
    EXPECT_EQ(UnitsOf(heap.GetBase() + pool.GetPageList()), 33u);
    while (pool.PageCount(heap) == 1) slots.push_back(heap.AllocSized(44, t.Id()));
    // 1 word before the first aligned slot, 11 slots of 11 words, 6 words left over; the 12th
    // slot comes from the new page, which gives its own first word to list 1 too.
    EXPECT_EQ(slots.size(), 12u);
    EXPECT_EQ(pool.ListLength(heap, 1), 1u + 6u + 1u);
    // Freeing all twelve slots brings the live count to zero, so both pages are given back.
    for (void* s : slots) heap.FreeSized(s, 44, t.Id());
    EXPECT_EQ(pool.PageCount(heap), 0u);
}

TEST(VeskHeapSmallPoolTest, SlotsOfAllSizesDoNotOverlap) {
    TestHeap t(ScratchParams());
    VeskHeap& heap = t.Heap();
    struct Slot {
        uint8_t* p;
        size_t bytes;
    };
    std::vector<Slot> slots;
    for (int round = 0; round < 6; ++round) {
        for (size_t bytes = 1; bytes <= 44; bytes += 1 + round) {
            uint8_t* p = static_cast<uint8_t*>(heap.AllocSized(bytes, t.Id()));
            ASSERT_NE(p, nullptr);
            // Each slot is filled with its index over its size rounded up to whole words (13 bytes
            // becomes 16), so any overlap would overwrite an earlier slot's pattern.
            memset(p, static_cast<int>(slots.size() & 0xFF), (bytes + 3) & ~size_t(3));
            slots.push_back({p, bytes});
        }
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        const size_t granted = (slots[i].bytes + 3) & ~size_t(3);
        for (size_t k = 0; k < granted; ++k) ASSERT_EQ(slots[i].p[k], i & 0xFF) << i;
    }
    // Every other slot back, then the rest: the pool is empty only at the very end.
    for (size_t i = 0; i < slots.size(); i += 2) heap.FreeSized(slots[i].p, slots[i].bytes, t.Id());
    for (size_t i = 1; i < slots.size(); i += 2) {
        EXPECT_GT(heap.GetSmallPool().PageCount(heap), 0u);
        heap.FreeSized(slots[i].p, slots[i].bytes, t.Id());
    }
    EXPECT_EQ(heap.GetSmallPool().PageCount(heap), 0u);
}

TEST(VeskHeapSmallPoolTest, FirstPageSizeAndResetWhenEmptyAreHonoured) {
    TestHeap t;
    VeskHeap& heap = t.Heap();
    VeskHeapSmallPool& pool = heap.GetSmallPool();
    // The first page is sized from 2,000 bytes, and with reset-when-empty off, freeing the only
    // live slot leaves that page in place and the reset count at zero.
    pool.SetFirstPageSize(2000);
    pool.SetResetWhenEmpty(false);
    void* a = heap.AllocSized(12, t.Id());
    EXPECT_EQ(UnitsOf(heap.GetBase() + pool.GetPageList()), VeskHeap::UnitsForBytes(2000));
    heap.FreeSized(a, 12, t.Id());
    EXPECT_EQ(pool.PageCount(heap), 1u);
    EXPECT_EQ(pool.GetResetCount(), 0u);
    EXPECT_EQ(pool.GetLiveCount(), 0u);
}
