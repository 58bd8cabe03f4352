#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Libraries/vesksupport2/VeskHeap.h"
#include "Libraries/vesksupport2/VeskHeapUsedBlock.h"
#include "tests/Libraries/vesksupport2/VeskHeapTestSupport.h"

namespace VeskHeapTestFile {

using B = VeskHeapUsedBlock;

TEST(VeskHeapTest, UnsizedRequestsTakeWholeUnitsWithTheHeader) {
    struct Case {
        size_t bytes;
        uint32_t units;
    };
    const Case cases[] = {{1, 1}, {12, 1}, {13, 2}, {28, 2}, {29, 3}, {100, 7}, {380, 24}, {381, 25}};
    TestHeap t;
    for (const Case& c : cases) {
        EXPECT_EQ(VeskHeap::UnitsForBytes(c.bytes), c.units) << c.bytes;
        void* p = t.handle.AllocObject(c.bytes);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
        EXPECT_EQ(UnitsOf(p), c.units) << c.bytes;
        const uint32_t word = VeskHeap::ReadHeader(p);
        EXPECT_TRUE(B::IsUsed(word));
        EXPECT_EQ(B::HeapId(word), t.Id());
        memset(p, 0xAB, B::UsableBytes(c.units));
    }
    EXPECT_EQ(VeskHeap::UnitsForBytes(0), 1u);
    EXPECT_EQ(VeskHeap::UnitsForBytes(size_t(1) << 40), 0u);
    EXPECT_EQ(t.handle.AllocObject(size_t(1) << 40), nullptr);
    CheckHeap(t.Heap());
}

TEST(VeskHeapTest, FirstBlockOfAFreshHeapIsCutFromOneDefaultChunk) {
    TestHeap t;
    VeskHeap& heap = t.Heap();
    EXPECT_EQ(heap.GetChunkCount(), 0u);
    void* p = heap.AllocUnits(2, t.Id());
    ASSERT_NE(p, nullptr);

    ASSERT_EQ(heap.GetChunkCount(), 1u);
    const VeskHeapChunkInfo chunk = heap.GetChunkInfo(0);
    EXPECT_EQ(chunk.m_uiSize, 4000000u);
    EXPECT_EQ(heap.GetChunkBytes(), 4000000u);
    EXPECT_EQ((reinterpret_cast<uintptr_t>(heap.GetBase()) + chunk.m_uiOffset) % 16, 0u);
    EXPECT_EQ(OffsetOf(heap, p) - 4, chunk.m_uiFirstBlock);

    const uint32_t word = VeskHeap::ReadHeader(p);
    EXPECT_EQ(B::Units(word), 2u);
    EXPECT_TRUE(word & B::kFirstInChunk);
    EXPECT_FALSE(word & B::kLastInChunk);

    // The rest of the 249,998-unit block is listed in class 13 (from 131,072 units).
    EXPECT_EQ(VeskHeap::ClassLowerBound(13), 131072u);
    EXPECT_EQ(heap.ClassListLength(13), 1u);
    EXPECT_EQ(heap.ClassListHeadUnits(13), 249996u);
    const uint32_t rest = heap.HeaderAt(chunk.m_uiFirstBlock + 32);
    EXPECT_EQ(B::Units(rest), 249996u);
    EXPECT_TRUE(rest & B::kLastInChunk);
    EXPECT_FALSE(B::IsUsed(rest));

    heap.FreeBlock(p, t.Id());
    EXPECT_EQ(heap.ClassListHeadUnits(13), 249998u);
    const HeapCensus census = CheckHeap(heap);
    EXPECT_EQ(census.freeBlocks, 1u);
}

TEST(VeskHeapTest, FreedNeighboursMergeAndBit26MarksAFreePredecessor) {
    TestHeap t;
    VeskHeap& heap = t.Heap();
    const uint32_t id = t.Id();
    const uint32_t units[] = {3, 5, 7, 2, 4};
    void* b[5];
    for (int i = 0; i < 5; ++i) b[i] = heap.AllocUnits(units[i], id);
    for (int i = 1; i < 5; ++i) {
        ASSERT_EQ(OffsetOf(heap, b[i]), OffsetOf(heap, b[i - 1]) + 16 * units[i - 1]) << "blocks are adjacent";
    }

    // Between two used blocks: stays separate, its follower learns that it is free.
    heap.FreeBlock(b[1], id);
    EXPECT_EQ(heap.ExactListLength(5), 1u);
    EXPECT_TRUE(VeskHeap::ReadHeader(b[2]) & B::kPrevFree);
    heap.FreeBlock(b[3], id);
    EXPECT_EQ(heap.ExactListLength(2), 1u);
    EXPECT_TRUE(VeskHeap::ReadHeader(b[4]) & B::kPrevFree);
    CheckHeap(heap);

    // Free on both sides: one block of 5 + 7 + 2 units at the first one's place.
    heap.FreeBlock(b[2], id);
    EXPECT_EQ(heap.ExactListLength(5), 0u);
    EXPECT_EQ(heap.ExactListLength(2), 0u);
    EXPECT_EQ(heap.ExactListLength(14), 1u);
    EXPECT_EQ(heap.ExactListHeadUnits(14), 14u);
    EXPECT_EQ(heap.HeaderAt(OffsetOf(heap, b[1]) - 4) & B::kUnitsMask, 14u);
    CheckHeap(heap);

    // Taking the merged block again clears the follower's bit.
    void* again = heap.AllocUnits(14, id);
    EXPECT_EQ(again, b[1]);
    EXPECT_FALSE(VeskHeap::ReadHeader(b[4]) & B::kPrevFree);

    heap.FreeBlock(again, id);
    heap.FreeBlock(b[0], id);
    heap.FreeBlock(b[4], id);
    const HeapCensus census = CheckHeap(heap);
    EXPECT_EQ(census.freeBlocks, 1u);
    EXPECT_EQ(census.usedBlocks, 0u);
    EXPECT_EQ(heap.ClassListHeadUnits(13), 249998u);
}

TEST(VeskHeapTest, ExactListsAreSearchedUpwardAndTheRestIsListedAgain) {
    TestHeap t;
    VeskHeap& heap = t.Heap();
    const uint32_t id = t.Id();
    void* a = heap.AllocUnits(5, id);
    void* guard = heap.AllocUnits(1, id);
    heap.FreeBlock(a, id);
    ASSERT_EQ(heap.ExactListLength(5), 1u);

    void* p = heap.AllocUnits(3, id);
    EXPECT_EQ(p, a);
    EXPECT_EQ(UnitsOf(p), 3u);
    EXPECT_EQ(heap.ExactListLength(5), 0u);
    EXPECT_EQ(heap.ExactListLength(2), 1u);

    // Free lists are last in, first out.
    void* x = heap.AllocUnits(2, id);
    void* g2 = heap.AllocUnits(1, id);
    void* y = heap.AllocUnits(2, id);
    void* g3 = heap.AllocUnits(1, id);
    (void)g2;
    (void)g3;
    heap.FreeBlock(x, id);
    heap.FreeBlock(y, id);
    EXPECT_EQ(heap.AllocUnits(2, id), y);
    EXPECT_EQ(heap.AllocUnits(2, id), x);
    (void)guard;
    CheckHeap(heap);
}

// The mask of non-empty exact lists is read off the list heads: every list from 1 to 24 shows in
// its own bit as it fills and empties, and no other bit is ever set.
TEST(VeskHeapTest, TheExactMaskFollowsEveryExactList) {
    TestHeap t;
    VeskHeap& heap = t.Heap();
    const uint32_t id = t.Id();
    std::vector<void*> blocks(VeskHeap::kExactLists + 1);
    for (uint32_t k = 1; k <= VeskHeap::kExactLists; ++k) {
        blocks[k] = heap.AllocUnits(k, id);
        ASSERT_NE(heap.AllocUnits(1, id), nullptr);  // a used guard after each block
    }
    EXPECT_EQ(heap.GetExactMask(), 0u);
    uint32_t expected = 0;
    for (uint32_t k = VeskHeap::kExactLists; k >= 1; --k) {
        heap.FreeBlock(blocks[k], id);
        expected |= 1u << k;
        EXPECT_EQ(heap.GetExactMask(), expected) << k;
    }
    for (uint32_t k = 1; k <= VeskHeap::kExactLists; ++k) {
        EXPECT_EQ(heap.AllocUnits(k, id), blocks[k]);
        expected &= ~(1u << k);
        EXPECT_EQ(heap.GetExactMask(), expected) << k;
    }
    CheckHeap(heap);
}

TEST(VeskHeapTest, SizeClassesAreSearchedFirstFitFromTheRequestsClass) {
    TestHeap t;
    VeskHeap& heap = t.Heap();
    const uint32_t id = t.Id();
    // Free blocks of 40 and 60 units in class 1 (32 to 63 units), kept apart by used blocks.
    void* a = heap.AllocUnits(40, id);
    heap.AllocUnits(1, id);
    void* b = heap.AllocUnits(60, id);
    heap.AllocUnits(1, id);
    heap.FreeBlock(a, id);
    heap.FreeBlock(b, id);
    ASSERT_EQ(heap.ClassListLength(1), 2u);
    ASSERT_EQ(heap.ClassListHeadUnits(1), 60u);

    // 50 units: the head (60) is the first fit. 45 units: the 40-unit block is too small, so the
    // chunk's big block in class 13 serves it.
    void* p = heap.AllocUnits(50, id);
    EXPECT_EQ(p, b);
    EXPECT_EQ(heap.ExactListLength(10), 1u);
    void* q = heap.AllocUnits(45, id);
    EXPECT_NE(q, a);
    EXPECT_EQ(heap.ClassListLength(1), 1u);
    // 30 units (class 0) goes on to class 1 and takes the 40-unit block.
    void* r = heap.AllocUnits(30, id);
    EXPECT_EQ(r, a);
    EXPECT_EQ(heap.ExactListLength(10), 2u);
    CheckHeap(heap);
}

TEST(VeskHeapTest, TheLastBlockOfAChunkNeverMergesBeyondIt) {
    VeskHeapParams params = DefaultParams();
    params.m_uiChunkSize = 1024;  // one block of (1024 - 28) / 16 = 62 units
    TestHeap t(params);
    VeskHeap& heap = t.Heap();
    const uint32_t id = t.Id();
    void* a = heap.AllocUnits(62, id);
    void* b = heap.AllocUnits(62, id);
    ASSERT_EQ(heap.GetChunkCount(), 2u);
    EXPECT_TRUE(VeskHeap::ReadHeader(a) & B::kLastInChunk);
    // The chunks lie next to each other in the region.
    EXPECT_EQ(heap.GetChunkInfo(0).m_uiOffset, heap.GetChunkInfo(1).m_uiOffset + 1024);

    heap.FreeBlock(a, id);
    heap.FreeBlock(b, id);
    EXPECT_EQ(heap.ClassListLength(1), 2u);
    EXPECT_EQ(UnitsOf(a), 62u);
    EXPECT_EQ(UnitsOf(b), 62u);
    EXPECT_FALSE(VeskHeap::ReadHeader(b) & B::kPrevFree);
    const HeapCensus census = CheckHeap(heap);
    EXPECT_EQ(census.freeBlocks, 2u);
}

TEST(VeskHeapTest, ANewChunkIsHalvedUntilTheRegionHasRoomButNotBelowTheRequest) {
    {
        TestHeap t(DefaultParams(1 << 20));  // 1 MiB of address space
        VeskHeap& heap = t.Heap();
        ASSERT_NE(heap.AllocUnits(2, t.Id()), nullptr);
        ASSERT_EQ(heap.GetChunkCount(), 1u);
        EXPECT_EQ(heap.GetChunkInfo(0).m_uiSize, 1000000u);  // 4,000,000 halved twice
        EXPECT_EQ(heap.GetChunkSize(), 4000000u);
        // The chunk's free block has 62,496 units, and 48,560 bytes of region are left: a block
        // of 62,500 units needs a chunk that cannot be had even at the request's own size.
        EXPECT_EQ(heap.ClassListHeadUnits(11), 62496u);
        EXPECT_EQ(heap.AllocUnits(62500, t.Id()), nullptr);
        EXPECT_EQ(heap.GetChunkCount(), 1u);
        EXPECT_EQ(heap.GetChunkBytes(), 1000000u);
        // With the first chunk used up, 1,000 units get a chunk halved from 4,000,000 down to
        // 31,250 bytes, the first size the room left can take.
        ASSERT_NE(heap.AllocUnits(62000, t.Id()), nullptr);
        ASSERT_NE(heap.AllocUnits(1000, t.Id()), nullptr);
        ASSERT_EQ(heap.GetChunkCount(), 2u);
        EXPECT_EQ(heap.GetChunkInfo(0).m_uiSize, 31250u);
        EXPECT_EQ(heap.AllocUnits(2000, t.Id()), nullptr);
        CheckHeap(heap);
    }
    {
        TestHeap t(DefaultParams(768 << 10));
        VeskHeap& heap = t.Heap();
        const uint32_t units = VeskHeap::UnitsForBytes(700000);
        ASSERT_NE(heap.AllocUnits(units, t.Id()), nullptr);
        // 4,000,000, 2,000,000 and 1,000,000 do not fit; 500,000 is below the request.
        EXPECT_EQ(heap.GetChunkInfo(0).m_uiSize, units * 16 + VeskHeap::kChunkOverhead);
        CheckHeap(heap);
    }
}

TEST(VeskHeapTest, TheByteLimitCapsTheSumOfTheChunkSizes) {
    TestHeap t(ScratchParams());
    VeskHeap& heap = t.Heap();
    const uint32_t id = t.Id();
    // The initial chunk: 16,384 bytes asked plus 28 of overhead, freed onto the lists.
    ASSERT_EQ(heap.GetChunkCount(), 1u);
    EXPECT_EQ(heap.GetChunkBytes(), 16412u);
    EXPECT_EQ(heap.ClassListHeadUnits(6), 1024u);
    EXPECT_EQ(CheckHeap(heap).usedBlocks, 0u);

    // 49,124 bytes of room are left: a block whose chunk needs more fails.
    EXPECT_EQ(heap.AllocBytes(49200, id), nullptr);
    EXPECT_EQ(heap.GetChunkBytes(), 16412u);

    // Filling the heap never takes the chunks past 65,536 bytes.
    std::vector<void*> blocks;
    while (void* p = heap.AllocBytes(5000, id)) blocks.push_back(p);
    EXPECT_LE(heap.GetChunkBytes(), 65536u);
    EXPECT_GT(heap.GetChunkBytes(), 65536u - 5100u);
    EXPECT_EQ(heap.AddChunk(16), 0u);
    for (void* p : blocks) heap.FreeBlock(p, id);
    const HeapCensus census = CheckHeap(heap);
    EXPECT_EQ(census.freeBlocks, heap.GetChunkCount());
}

TEST(VeskHeapTest, AlignedBlocksStartAtMultiplesOfTheAlignment) {
    TestHeap t;
    VeskHeap& heap = t.Heap();
    const uint32_t id = t.Id();
    std::vector<void*> blocks;
    for (uint32_t alignment : {1u, 2u, 4u, 8u, 16u, 32u, 48u, 64u, 256u, 4096u}) {
        for (uint32_t units : {1u, 3u, 30u}) {
            heap.AllocUnits(1, id);  // moves the next free address along
            void* p = heap.AllocAlignedUnits(units, alignment, id);
            ASSERT_NE(p, nullptr) << alignment;
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignment, 0u) << alignment;
            EXPECT_EQ(UnitsOf(p), units);
            EXPECT_EQ(B::HeapId(VeskHeap::ReadHeader(p)), id);
            blocks.push_back(p);
        }
    }
    for (uint32_t bad : {0u, 3u, 24u, 40u}) EXPECT_EQ(heap.AllocAlignedUnits(4, bad, id), nullptr) << bad;
    CheckHeap(heap);
    for (void* p : blocks) heap.FreeBlock(p, id);
    CheckHeap(heap);
}

TEST(VeskHeapTest, ManyMixedAllocationsKeepTheirContentsAndTheHeapWhole) {
    VeskHeapParams params = DefaultParams();
    params.m_uiChunkSize = 64 * 1024;  // several chunks
    TestHeap t(params);
    VeskHeap& heap = t.Heap();
    const uint32_t id = t.Id();
    struct Live {
        uint8_t* p;
        size_t bytes;
        uint8_t fill;
        bool sized;
    };
    std::vector<Live> live;
    uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    for (int step = 0; step < 4000; ++step) {
        if (!live.empty() && next() % 3 == 0) {
            const size_t i = next() % live.size();
            const Live l = live[i];
            size_t k = 0;
            while (k < l.bytes && l.p[k] == l.fill) ++k;
            ASSERT_EQ(k, l.bytes) << "step " << step;
            if (l.sized) {
                heap.FreeSized(l.p, l.bytes, id);
            } else {
                heap.FreeBlock(l.p, id);
            }
            live[i] = live.back();
            live.pop_back();
            continue;
        }
        const uint32_t kind = next() % 4;
        const size_t bytes = kind == 0 ? 1 + next() % 44 : kind == 1 ? 1 + next() % 400 : 1 + next() % 9000;
        Live l{nullptr, bytes, static_cast<uint8_t>(next()), kind == 0 || next() % 2 == 0};
        l.p = static_cast<uint8_t*>(l.sized ? heap.AllocSized(bytes, id)
                                            : kind == 3 ? heap.AllocAlignedUnits(VeskHeap::UnitsForBytes(bytes), 64, id)
                                                        : heap.AllocBytes(bytes, id));
        ASSERT_NE(l.p, nullptr);
        memset(l.p, l.fill, bytes);
        live.push_back(l);
        if (step % 500 == 0) CheckHeap(heap);
    }
    for (const Live& l : live) {
        if (l.sized) {
            heap.FreeSized(l.p, l.bytes, id);
        } else {
            heap.FreeBlock(l.p, id);
        }
    }
    const HeapCensus census = CheckHeap(heap);
    EXPECT_EQ(census.usedBlocks, 0u);
    EXPECT_EQ(census.freeBlocks, heap.GetChunkCount());
    EXPECT_EQ(heap.GetSmallPool().PageCount(heap), 0u);
}

TEST(VeskHeapTest, UsedBlocksAreWalkedNewestChunkFirstThenByAddress) {
    VeskHeapParams params = DefaultParams();
    params.m_uiChunkSize = 1024;
    TestHeap t(params);
    VeskHeap& heap = t.Heap();
    const uint32_t id = t.Id();
    void* a1 = heap.AllocUnits(30, id);
    void* a2 = heap.AllocUnits(30, id);
    void* b1 = heap.AllocUnits(40, id);  // does not fit the first chunk's 2 units left
    void* a3 = heap.AllocUnits(2, id);
    heap.FreeBlock(a2, id);
    std::vector<void*> seen;
    for (void* p = heap.FirstUsedBlock(id); p; p = heap.NextUsedBlock(p, id)) seen.push_back(p);
    EXPECT_EQ(seen, (std::vector<void*>{b1, a1, a3}));
    EXPECT_EQ(heap.FirstUsedBlock(id + 1), nullptr);
}

// The handles' everyday requests take in-line paths beside the general ones (an exact list's head
// popped, a larger exact list's head cut, a size class's head cut in place, a small pool slot
// popped or pushed, a free without free neighbours pushed). Both must leave every block where the
// general rules put it: the same requests on two heaps, one through a handle and one through
// AllocUnits, AllocSized and the general frees, give the same offsets and the same lists. The
// object requests and the sized ones are run apart and mixed.
TEST(VeskHeapTest, InLineRequestsLeaveTheHeapAsTheGeneralPathsDo) {
    enum class Kind { Objects, Sized, Mixed };
    for (const Kind kind : {Kind::Objects, Kind::Sized, Kind::Mixed}) {
        SCOPED_TRACE(static_cast<int>(kind));
        VeskHeapParams params = DefaultParams();
        params.m_uiChunkSize = 64 * 1024;  // the tails of chunks and new chunks come into play
        TestHeap fast(params);
        TestHeap general(params);
        struct Live {
            void* fast = nullptr;
            void* general = nullptr;
            size_t bytes = 0;  // 0: an object request
        };
        std::vector<Live> live(300);
        uint32_t state = 99;
        auto next = [&state] {
            state = state * 1664525u + 1013904223u;
            return state >> 8;
        };
        auto release = [&](Live& l) {
            if (l.bytes) {
                fast.handle.Free(l.fast, l.bytes);
                if (l.bytes > VeskHeapSmallPool::kMaxBytes) {
                    general.Heap().FreeBlockGeneral(l.general, general.Id());
                } else {
                    general.Heap().FreeSized(l.general, l.bytes, general.Id());
                }
            } else {
                fast.handle.FreeObject(l.fast);
                general.Heap().FreeBlockGeneral(l.general, general.Id());
            }
            l = Live{};
        };
        for (int step = 0; step < 20000; ++step) {
            Live& l = live[next() % live.size()];
            if (l.fast) {
                release(l);
                continue;
            }
            // Mostly exact-list sizes, now and then one for the size classes.
            const size_t bytes = next() % 16 == 0 ? 1 + next() % 2000 : 1 + next() % 380;
            const bool sized = kind == Kind::Sized || (kind == Kind::Mixed && next() % 2 == 0);
            if (sized) {
                size_t granted = 0;
                l.fast = next() % 2 ? fast.handle.AllocWithSize(bytes, &granted) : fast.handle.Alloc(bytes);
                l.general = bytes > VeskHeapSmallPool::kMaxBytes
                                ? general.Heap().AllocUnits(VeskHeap::UnitsForBytes(bytes), general.Id())
                                : general.Heap().AllocSized(bytes, general.Id());
                l.bytes = bytes;
            } else {
                l.fast = fast.handle.AllocObject(bytes);
                l.general = general.Heap().AllocUnits(VeskHeap::UnitsForBytes(bytes), general.Id());
            }
            ASSERT_NE(l.fast, nullptr);
            ASSERT_EQ(OffsetOf(fast.Heap(), l.fast), OffsetOf(general.Heap(), l.general)) << "step " << step;
            if (step % 1000 == 0) {
                for (uint32_t units = 1; units <= VeskHeap::kExactLists; ++units) {
                    ASSERT_EQ(fast.Heap().ExactListLength(units), general.Heap().ExactListLength(units))
                        << "step " << step;
                }
                for (uint32_t words = 1; words <= VeskHeapSmallPool::kListCount; ++words) {
                    ASSERT_EQ(fast.Heap().GetSmallPool().ListLength(fast.Heap(), words),
                              general.Heap().GetSmallPool().ListLength(general.Heap(), words))
                        << "step " << step;
                }
                CheckHeap(fast.Heap());
                // The handle's count follows every path a free takes, merges included.
                int64_t held = 0;
                for (const Live& other : live) {
                    if (!other.fast) continue;
                    held += other.bytes && other.bytes <= VeskHeapSmallPool::kMaxBytes
                                ? int64_t((other.bytes + 3) / 4 * 4)
                                : int64_t(B::Units(VeskHeap::ReadHeader(other.fast))) * B::kUnitBytes;
                }
                ASSERT_EQ(fast.handle.GetBytesHeld(), held) << "step " << step;
            }
        }
        for (uint32_t c = 0; c < VeskHeap::kSizeClasses; ++c) {
            EXPECT_EQ(fast.Heap().ClassListLength(c), general.Heap().ClassListLength(c));
            EXPECT_EQ(fast.Heap().ClassListHeadUnits(c), general.Heap().ClassListHeadUnits(c));
        }
        for (Live& l : live) {
            if (l.fast) release(l);
        }
        EXPECT_EQ(fast.handle.GetBytesHeld(), 0);
        EXPECT_EQ(fast.Heap().GetSmallPool().PageCount(fast.Heap()), 0u);
        EXPECT_EQ(CheckHeap(fast.Heap()).freeBlocks, fast.Heap().GetChunkCount());
    }
}

}  // namespace VeskHeapTestFile
