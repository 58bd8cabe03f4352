/*
 * Exercises the VeskMem front end: the stack of allocators with the default one created lazily at
 * index 0, the null and zero-size paths, how requests are rounded, the byte limit, Realloc,
 * aligned and zero-filled blocks, heap objects and the fatal paths. The allocator table and the
 * default heap are process-wide, so each test either puts back whatever it pushed (PushedAllocator
 * does this for private heaps) or resets the table. Most tests read a heap's bytes-in-use or
 * bytes-held counter before and after, to show that every block was given back. The numbers show
 * units of 16 bytes less a 4-byte header: 12 bytes fit in one unit and 13 need two.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "Libraries/vesksupport2/VeskHeapHandle.h"
#include "Libraries/vesksupport2/VeskHeapTable.h"
#include "Libraries/vesksupport2/VeskHeapUsedBlock.h"
#include "Libraries/vesksupport2/VeskHeapMemory.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "tests/Libraries/vesksupport2/VeskHeapTestSupport.h"
#include "tests/support/TempDir.h"

namespace VeskMemTestFile {

namespace {

using B = VeskHeapUsedBlock;

// The default heap's handle, whose counters the tests compare before and after their allocations.
VeskHeapHandle* DefaultHandle() { return VeskHeapTable::Get()->GetDefaultHandle(); }

// An allocator with a private heap, pushed for the test's lifetime.
struct PushedAllocator {
    // Builds a private heap from DefaultParams(). A limit of 0 matches the value the default heap
    // reports when it has no byte limit.
    explicit PushedAllocator(bool tracking = false, uint32_t limit = 0)
        : allocator(new VeskMem::CAllocator(new VeskHeapHandle(DefaultParams(), tracking, limit))) {
        VeskMem::PushAllocator(allocator);
    }
    // Pops before deleting, so the table never keeps a pointer to a destroyed allocator; deleting
    // it also takes its handle out of the heap table.
    ~PushedAllocator() {
        VeskMem::PopAllocator();
        delete allocator;
    }
    // Reaches the private heap's handle so a test can read that heap's own counters and lists.
    VeskHeapHandle& Handle() { return *allocator->GetHeapHandle(); }
    VeskMem::CAllocator* allocator;
};

}  // namespace

// The default allocator is made by the first allocation, not when the program starts.
TEST(VeskMemTest, TheFirstAllocationPushesTheDefaultAllocatorAtIndexZero) {
    // Another test in the same process may already have made it; only when none exists yet is the
    // table empty, with index -1.
    if (!VeskMem::GetDefaultAllocator()) {
        EXPECT_EQ(VeskMem::GetCurrentAllocator(), nullptr);
        EXPECT_EQ(VeskMem::GetCurrentIndex(), -1);
    }
    void* p = VeskMem::AllocObject(8);
    ASSERT_NE(p, nullptr);
    VeskMem::CAllocator* def = VeskMem::GetDefaultAllocator();
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(VeskMem::GetCurrentIndex(), 0);
    EXPECT_EQ(VeskMem::GetCurrentAllocator(), def);
    EXPECT_EQ(def->GetHeapHandle(), DefaultHandle());
    EXPECT_EQ(def->GetHeapHandle()->GetHeapId(), 0u);
    // The block's header records the heap that owns it, here heap 0.
    EXPECT_EQ(B::HeapId(VeskHeap::ReadHeader(p)), 0u);
    // The default heap: 4,000,000-byte chunks, no byte limit.
    EXPECT_EQ(VeskHeapTable::Get()->GetDefaultHeap()->GetChunkSize(), 4000000u);
    EXPECT_EQ(VeskHeapTable::Get()->GetDefaultHeap()->GetByteLimit(), 0u);
    VeskMem::FreeObject(p);
    // Later allocations keep it there.
    VeskMem::FreeObject(VeskMem::AllocObject(8));
    EXPECT_EQ(VeskMem::GetCurrentIndex(), 0);
}

TEST(VeskMemTest, ZeroSizesAndNullPointers) {
    size_t granted = 99;
    // A refused request still writes 0 to the granted size, which overwrites the 99.
    EXPECT_EQ(VeskMem::AllocWithSize(0, &granted), nullptr);
    EXPECT_EQ(granted, 0u);
    EXPECT_EQ(VeskMem::Alloc(0), nullptr);
    EXPECT_EQ(VeskMem::AllocObject(0), nullptr);
    EXPECT_EQ(VeskMem::AllocAligned(32, 0), nullptr);
    EXPECT_EQ(VeskMem::Realloc(nullptr, 0), nullptr);
    VeskMem::Free(nullptr, 10);
    VeskMem::FreeObject(nullptr);
    AlignedFree(nullptr);
}

// A request of 0 bytes would round to one unit: with a one-unit block ready on its list it still
// gets nothing, and neither it nor a null free touches the list or the count.
TEST(VeskMemTest, ZeroSizesAndNullPointersBesideAReadyOneUnitBlock) {
    PushedAllocator pushed;
    void* before = VeskMem::AllocObject(8);
    void* ready = VeskMem::AllocObject(8);
    void* after = VeskMem::AllocObject(8);
    VeskMem::FreeObject(ready);
    // Both neighbours are still in use, so the freed middle block is the only entry on the
    // one-unit list.
    ASSERT_EQ(pushed.Handle().GetHeap()->ExactListLength(1), 1u);
    const int64_t held = pushed.Handle().GetBytesHeld();

    EXPECT_EQ(VeskMem::AllocObject(0), nullptr);
    VeskMem::FreeObject(nullptr);
    EXPECT_EQ(pushed.Handle().GetHeap()->ExactListLength(1), 1u);
    EXPECT_EQ(pushed.Handle().GetBytesHeld(), held);

    // The next one-unit request takes that same block back, which shows the zero-size request left
    // the list alone.
    EXPECT_EQ(VeskMem::AllocObject(8), ready);
    VeskMem::FreeObject(ready);
    VeskMem::FreeObject(before);
    VeskMem::FreeObject(after);
    // With every block back, the private heap holds no bytes at all.
    EXPECT_EQ(pushed.Handle().GetBytesHeld(), 0);
}

// Requests of up to 44 bytes round up to 4-byte words from the small pool. Larger ones take
// 16-byte units, and the granted size is the units less the 4-byte header; for example, 45 + 4 =
// 49 takes 4 units, or 64 bytes, which grants 60.
TEST(VeskMemTest, SizedRequestsGrantWholeWordsOrWholeUnits) {
    struct Case {
        size_t asked;
        size_t granted;
        uint32_t units;  // 0 = from the small pool
    };
    const Case cases[] = {{1, 4, 0}, {10, 12, 0}, {44, 44, 0}, {45, 60, 4}, {100, 108, 7}, {380, 380, 24}};
    // The default heap's in-use count is taken first, so the final check shows that every block
    // was given back.
    const int32_t before = DefaultHandle()->GetBytesInUse();
    for (const Case& c : cases) {
        size_t granted = 0;
        uint8_t* p = static_cast<uint8_t*>(VeskMem::AllocWithSize(c.asked, &granted));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(granted, c.granted) << c.asked;
        if (c.units) {
            EXPECT_EQ(UnitsOf(p), c.units) << c.asked;
        }
        memset(p, 0x11, granted);  // every granted byte is the caller's
        VeskMem::Free(p, granted);
        // The same size through the plain entry point is freed with the asked size rather than
        // with the granted one.
        void* q = VeskMem::Alloc(c.asked);
        ASSERT_NE(q, nullptr);
        VeskMem::Free(q, c.asked);
    }
    EXPECT_EQ(DefaultHandle()->GetBytesInUse(), before);
}

// 12 bytes plus the header fill one 16-byte unit exactly; 13 spill into a second unit.
TEST(VeskMemTest, UnsizedRequestsTakeUnitsOfTheirSizePlusTheHeader) {
    void* a = VeskMem::AllocObject(12);
    void* b = VeskMem::AllocObject(13);
    EXPECT_EQ(UnitsOf(a), 1u);
    EXPECT_EQ(UnitsOf(b), 2u);
    VeskMem::FreeObject(a);
    VeskMem::FreeObject(b);
}

// The limit is 1000 bytes on a tracking heap. 900 + 4 = 904 rounds up to 57 units, or 912 bytes,
// so a further unsized 100-byte block (112 bytes) would pass the limit.
TEST(VeskMemTest, TheLimitStopsUnsizedButNotSizedRequests) {
    PushedAllocator pushed(true, 1000);
    void* a = VeskMem::AllocObject(900);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(pushed.Handle().GetBytesInUse(), 912);
    // Unsized, aligned and Realloc requests all check the limit and get null.
    EXPECT_EQ(VeskMem::AllocObject(100), nullptr);
    EXPECT_EQ(VeskMem::AllocAligned(16, 100), nullptr);
    // A refused Realloc leaves the old block where it is; it is freed below.
    EXPECT_EQ(VeskMem::Realloc(a, 100), nullptr);
    // Sized requests go past the limit: each 100-byte one takes 112 bytes, bringing the total to
    // 1136.
    void* sized = VeskMem::Alloc(100);
    EXPECT_NE(sized, nullptr);
    size_t granted = 0;
    void* sized2 = VeskMem::AllocWithSize(100, &granted);
    EXPECT_NE(sized2, nullptr);
    EXPECT_EQ(pushed.Handle().GetBytesInUse(), 912 + 112 + 112);
    VeskMem::Free(sized, 100);
    VeskMem::Free(sized2, granted);
    VeskMem::FreeObject(a);
    EXPECT_EQ(pushed.Handle().GetBytesInUse(), 0);
}

TEST(VeskMemTest, ReallocCopiesWhatFitsAndAlwaysMoves) {
    uint8_t* p = static_cast<uint8_t*>(VeskMem::AllocObject(100));  // 7 units, 108 usable
    for (int i = 0; i < 108; ++i) p[i] = static_cast<uint8_t>(i);
    const int32_t before = DefaultHandle()->GetBytesInUse();

    // Smaller: only the new size is copied; the block still moves.
    uint8_t* q = static_cast<uint8_t*>(VeskMem::Realloc(p, 50));
    ASSERT_NE(q, nullptr);
    EXPECT_NE(q, p);
    EXPECT_EQ(UnitsOf(q), 4u);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(q[i], i);
    // 50 + 4 = 54 takes 4 units, so the in-use count drops by 7 units and gains 4.
    EXPECT_EQ(DefaultHandle()->GetBytesInUse(), before - 7 * 16 + 4 * 16);

    // Larger: the old block's usable bytes (60 for 4 units) are copied.
    for (int i = 50; i < 60; ++i) q[i] = static_cast<uint8_t>(150 + i);
    // 300 bytes are more than the 60 that the 4-unit block holds, so only those 60 bytes carry
    // over.
    uint8_t* r = static_cast<uint8_t*>(VeskMem::Realloc(q, 300));
    ASSERT_NE(r, nullptr);
    EXPECT_NE(r, q);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(r[i], i);
    for (int i = 50; i < 60; ++i) ASSERT_EQ(r[i], 150 + i);

    // Same size: still a new block.
    uint8_t* s = static_cast<uint8_t*>(VeskMem::Realloc(r, 300));
    EXPECT_NE(s, r);
    EXPECT_EQ(s[10], 10);

    // Null pointer: a new block; size 0: the block is freed.
    void* t = VeskMem::Realloc(nullptr, 20);
    // 20 + 4 = 24 takes 2 units.
    EXPECT_EQ(UnitsOf(t), 2u);
    EXPECT_EQ(VeskMem::Realloc(t, 0), nullptr);
    EXPECT_EQ(VeskMem::Realloc(s, 0), nullptr);
    // p was counted in the starting figure and has been freed through the chain of Realloc calls,
    // so the count ends 7 units lower.
    EXPECT_EQ(DefaultHandle()->GetBytesInUse(), before - 7 * 16);
}

// AlignedAlloc and AlignedFree are used as a pair. An alignment of 0 or 24 gets null, while the
// powers of two from 1 to 4096 all succeed.
TEST(VeskMemTest, AlignedBlocks) {
    const int32_t before = DefaultHandle()->GetBytesInUse();
    void* p = AlignedAlloc(100, 32);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 32, 0u);
    memset(p, 0x22, 100);
    for (size_t alignment : {1, 4, 16, 64, 256, 4096}) {
        void* q = AlignedAlloc(10, alignment);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(q) % alignment, 0u);
        AlignedFree(q);
    }
    EXPECT_EQ(AlignedAlloc(10, 0), nullptr);
    EXPECT_EQ(AlignedAlloc(10, 24), nullptr);
    AlignedFree(p);
    EXPECT_EQ(DefaultHandle()->GetBytesInUse(), before);

    // VeskMem::AllocAligned also takes 48, and the block keeps the 7 units of an unaligned
    // 100-byte request whatever the alignment.
    for (size_t alignment : {16, 32, 48, 64, 1024}) {
        void* q = VeskMem::AllocAligned(alignment, 100);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(q) % alignment, 0u);
        EXPECT_EQ(UnitsOf(q), 7u);
        VeskMem::FreeObject(q);
    }
    EXPECT_EQ(DefaultHandle()->GetBytesInUse(), before);
}

TEST(VeskMemTest, CountedZeroAllocZeroFills) {
    // Leave non-zero bytes behind in the block that the request will get.
    void* dirty = VeskMem::AllocObject(4 * 50);
    memset(dirty, 0xEE, 4 * 50);
    VeskMem::FreeObject(dirty);
    uint32_t* p = static_cast<uint32_t*>(CountedZeroAlloc(50, 4));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(p[i], 0u);
    VeskMem::FreeObject(p);
    // 4 times SIZE_MAX / 2 does not fit in size_t, and the call gets null.
    EXPECT_EQ(CountedZeroAlloc(SIZE_MAX / 2, 4), nullptr);
    EXPECT_EQ(CountedZeroAlloc(0, 4), nullptr);
}

// A pushed allocator serves AllocObject, Alloc, AllocAligned and small-pool requests alike, until
// it is popped.
TEST(VeskMemTest, PushedAllocatorsServeEveryEntryPointUntilPopped) {
    VeskMem::FreeObject(VeskMem::AllocObject(1));  // the default allocator exists
    VeskMem::CAllocator* def = VeskMem::GetDefaultAllocator();
    const int base = VeskMem::GetCurrentIndex();
    uint32_t id;
    {
        PushedAllocator pushed;
        id = pushed.Handle().GetHeapId();
        // Heap id 0 belongs to the default heap, so a private heap gets another id.
        EXPECT_NE(id, 0u);
        EXPECT_EQ(VeskMem::GetCurrentIndex(), base + 1);
        EXPECT_EQ(VeskMem::GetCurrentAllocator(), pushed.allocator);
        void* a = VeskMem::AllocObject(64);
        void* b = VeskMem::Alloc(100);
        void* c = VeskMem::AllocAligned(64, 10);
        for (void* p : {a, b, c}) EXPECT_EQ(B::HeapId(VeskHeap::ReadHeader(p)), id);
        // Even an 8-byte small-pool request comes from the pushed heap's chunks.
        void* small = VeskMem::Alloc(8);
        EXPECT_TRUE(pushed.Handle().GetHeap()->InChunks(small));

        // Nested: the default allocator pushed again on top.
        VeskMem::PushAllocator(def);
        void* d = VeskMem::AllocObject(64);
        EXPECT_EQ(B::HeapId(VeskHeap::ReadHeader(d)), 0u);
        VeskMem::FreeObject(d);
        VeskMem::PopAllocator();

        VeskMem::FreeObject(a);
        VeskMem::Free(b, 100);
        VeskMem::FreeObject(c);
        VeskMem::Free(small, 8);
    }
    // Popped and destroyed: its handle left the heap table.
    EXPECT_EQ(VeskMem::GetCurrentAllocator(), def);
    EXPECT_EQ(VeskHeapTable::Get()->GetHandle(id), nullptr);
}

// Popping more often than pushing stops at index -1; with the table empty, allocations still come
// from heap 0.
TEST(VeskMemTest, UnpairedPopsStopAtTheEmptyTableAndTheDefaultStillServes) {
    VeskMem::FreeObject(VeskMem::AllocObject(1));
    for (int i = 0; i < 5; ++i) VeskMem::PopAllocator();
    EXPECT_EQ(VeskMem::GetCurrentIndex(), -1);
    EXPECT_EQ(VeskMem::GetCurrentAllocator(), nullptr);
    void* p = VeskMem::AllocObject(10);
    EXPECT_EQ(B::HeapId(VeskHeap::ReadHeader(p)), 0u);
    VeskMem::FreeObject(p);
    // Puts the default allocator back at index 0 for the tests that follow.
    VeskMem::ResetAllocatorTableForTests();
    EXPECT_EQ(VeskMem::GetCurrentIndex(), 0);
    EXPECT_EQ(VeskMem::GetCurrentAllocator(), VeskMem::GetDefaultAllocator());
}

namespace {

// Deriving from CVeskHeapObject sends new and delete, including the array forms, through the
// current allocator.
struct Framework : CVeskHeapObject {
    int values[20] = {};
};

}  // namespace

TEST(VeskMemTest, HeapObjectsAllocateThroughTheCurrentAllocator) {
    PushedAllocator pushed;
    Framework* f = new Framework;
    ASSERT_NE(f, nullptr);
    // The object's header carries the pushed heap's id rather than 0.
    EXPECT_EQ(B::HeapId(VeskHeap::ReadHeader(f)), pushed.Handle().GetHeapId());
    Framework* many = new Framework[3];
    EXPECT_TRUE(pushed.Handle().GetHeap()->InChunks(many));
    delete[] many;
    delete f;
    // A request the heap cannot serve gives null instead of throwing.
    pushed.Handle().SetTracking(true);
    pushed.Handle().SetByteLimit(16);
    EXPECT_EQ(new Framework, nullptr);
}

using VeskMemDeathTest = ::testing::Test;

// The default allocator is already at index 0, and pushing it 100 more times overflows the table,
// which ends the process with that message.
TEST(VeskMemDeathTest, PushingBeyondTheTableEndsTheProgram) {
    // The test runs inside its own temporary directory.
    TempDir dir(true);
    VeskMem::FreeObject(VeskMem::AllocObject(1));
    EXPECT_DEATH(
        {
            for (int i = 0; i < 100; ++i) VeskMem::PushAllocator(VeskMem::GetDefaultAllocator());
        },
        "Allocator table overflow");
}

TEST(VeskMemTest, RunTimeBlocksHeldOnlyByHeapObjectsAreNoLeaks) {
    // The leak checker must see the pointer kept in the default heap.
    void** holder = static_cast<void**>(VeskMem::AllocObject(sizeof(void*)));
    ASSERT_NE(holder, nullptr);
    *holder = malloc(100);
#if defined(VESK_HEAP_ASAN)
    // LeakSanitizer's recoverable check returns 0 when it finds no leak, so the malloc block
    // counts as reachable through the heap block.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
    free(*holder);
    VeskMem::FreeObject(holder);
}

#if defined(VESK_HEAP_ASAN)
// A block is poisoned the moment it is freed, so the sanitizer reports a read through a stale
// pointer, for header blocks and small-pool slots alike.
TEST(VeskMemDeathTest, ReadingAFreedBlockIsReported) {
    // The threadsafe style starts the test binary afresh for each death check.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            auto* object = static_cast<volatile int*>(VeskMem::AllocObject(64));
            VeskMem::FreeObject(const_cast<int*>(object));
            const int value = object[3];
            (void)value;
        },
        "use-after-poison");
    EXPECT_DEATH(
        {
            auto* slot = static_cast<volatile int*>(VeskMem::Alloc(12));
            VeskMem::Free(const_cast<int*>(slot), 12);
            const int value = slot[1];
            (void)value;
        },
        "use-after-poison");
}
#endif

}  // namespace VeskMemTestFile
