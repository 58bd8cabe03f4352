#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Libraries/vesksupport2/VeskHeapHandle.h"
#include "Libraries/vesksupport2/VeskHeapTable.h"
#include "tests/Libraries/vesksupport2/VeskHeapTestSupport.h"

TEST(VeskHeapHandleTest, TracksBytesInUseBySizeAndUnits) {
    TestHeap t(DefaultParams(), true, 0);
    VeskHeapHandle& h = t.handle;
    struct Case {
        size_t bytes;
        int32_t counted;
    };
    // Small sized requests count whole words; larger ones and unsized blocks count their units.
    const Case sized[] = {{1, 4}, {10, 12}, {44, 44}, {45, 64}, {100, 112}};
    for (const Case& c : sized) {
        const int32_t before = h.GetBytesInUse();
        void* p = h.Alloc(c.bytes);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(h.GetBytesInUse() - before, c.counted) << c.bytes;
        h.Free(p, c.bytes);
        EXPECT_EQ(h.GetBytesInUse(), before) << c.bytes;
    }
    void* a = h.AllocObject(13);
    EXPECT_EQ(h.GetBytesInUse(), 32);
    void* b = h.Realloc(a, 100);
    EXPECT_EQ(h.GetBytesInUse(), 112);
    void* c = h.AllocAligned(64, 20);
    EXPECT_EQ(h.GetBytesInUse(), 112 + 32);
    h.FreeObject(c);
    h.FreeObject(b);
    EXPECT_EQ(h.GetBytesInUse(), 0);

    h.SetTracking(false);
    void* d = h.AllocObject(100);
    EXPECT_EQ(h.GetBytesInUse(), 0);
    h.FreeObject(d);
}

// While tracking is off the count stands still and the limit holds nothing back; switched on again,
// the count goes on from where it stood, whichever blocks come and go.
TEST(VeskHeapHandleTest, TrackingOffHoldsTheCountAndLiftsTheLimit) {
    TestHeap t(DefaultParams(), true, 0);
    VeskHeapHandle& h = t.handle;
    void* a = h.AllocObject(100);  // 7 units: 112 bytes counted
    h.SetTracking(false);
    void* b = h.AllocObject(100);
    h.FreeObject(a);
    EXPECT_EQ(h.GetBytesInUse(), 112);
    h.SetTracking(true);
    EXPECT_EQ(h.GetBytesInUse(), 112);
    void* c = h.AllocObject(13);  // 2 units: 32 bytes
    EXPECT_EQ(h.GetBytesInUse(), 144);
    h.FreeObject(b);  // made while tracking was off, freed while it is on
    EXPECT_EQ(h.GetBytesInUse(), 32);

    h.SetByteLimit(100);
    EXPECT_EQ(h.AllocObject(100), nullptr);
    h.SetTracking(false);
    void* d = h.AllocObject(100);
    EXPECT_NE(d, nullptr);
    h.SetTracking(true);
    EXPECT_EQ(h.AllocObject(100), nullptr);
    EXPECT_EQ(h.GetBytesInUse(), 32);
    h.FreeObject(c);
    h.FreeObject(d);
    EXPECT_EQ(h.GetBytesInUse(), -112);
}

TEST(VeskHeapHandleTest, TheLimitStopsUnsizedRequestsOnly) {
    TestHeap t(DefaultParams(), true, 1000);
    VeskHeapHandle& h = t.handle;
    void* a = h.AllocObject(600);  // 38 units: 608 bytes counted
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(h.GetBytesInUse(), 608);

    // 608 + 600 passes 1,000: every limit-checked request fails, the sized one does not.
    EXPECT_EQ(h.AllocObject(600), nullptr);
    EXPECT_EQ(h.AllocAligned(32, 600), nullptr);
    void* sized = h.Alloc(600);
    EXPECT_NE(sized, nullptr);
    EXPECT_EQ(h.GetBytesInUse(), 608 + 608);
    h.Free(sized, 600);

    // A realloc that fails the limit leaves the old block and the count as they were.
    memset(a, 0x5A, 600);
    EXPECT_EQ(h.Realloc(a, 600), nullptr);
    EXPECT_EQ(static_cast<uint8_t*>(a)[599], 0x5A);
    EXPECT_EQ(h.GetBytesInUse(), 608);
    // Exactly up to the limit is allowed.
    void* b = h.AllocObject(392);
    EXPECT_NE(b, nullptr);
    h.FreeObject(b);
    h.FreeObject(a);
    EXPECT_EQ(h.GetBytesInUse(), 0);
}

TEST(VeskHeapHandleTest, HandlesTakeTheFirstFreeIdAndGiveItBack) {
    VeskHeapTable* table = VeskHeapTable::Get();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetHandle(0), table->GetDefaultHandle());
    EXPECT_EQ(table->GetDefaultHandle()->GetHeapId(), 0u);
    EXPECT_TRUE(table->GetDefaultHandle()->GetTracking());
    EXPECT_EQ(table->GetDefaultHandle()->GetByteLimit(), 0u);

    // Fill every free id with small heaps; one more handle finds none and allocates nothing.
    std::vector<std::unique_ptr<VeskHeapHandle>> handles;
    uint32_t firstFree = 0;
    while (table->GetHandle(firstFree)) ++firstFree;
    for (;;) {
        auto h = std::make_unique<VeskHeapHandle>(DefaultParams(1 << 20), false, 0);
        if (h->GetHeapId() == VeskHeapHandle::kNoHeapId) {
            EXPECT_EQ(h->GetHeap(), nullptr);
            EXPECT_EQ(h->AllocObject(16), nullptr);
            EXPECT_EQ(h->Alloc(16), nullptr);
            break;
        }
        EXPECT_EQ(table->GetHandle(h->GetHeapId()), h.get());
        handles.push_back(std::move(h));
        ASSERT_LE(handles.size(), 32u);
    }
    EXPECT_EQ(handles.front()->GetHeapId(), firstFree);
    EXPECT_EQ(handles.back()->GetHeapId(), 31u);

    // A destroyed handle frees its id for the next one.
    const uint32_t id = handles[0]->GetHeapId();
    handles.erase(handles.begin());
    EXPECT_EQ(table->GetHandle(id), nullptr);
    VeskHeapHandle again(DefaultParams(1 << 20), false, 0);
    EXPECT_EQ(again.GetHeapId(), id);
}

TEST(VeskHeapHandleTest, BlocksCarryTheirHandlesHeapIdAndAreFoundByAddress) {
    TestHeap t;
    void* p = t.handle.AllocObject(64);
    EXPECT_EQ(VeskHeapUsedBlock::HeapId(VeskHeap::ReadHeader(p)), t.Id());
    EXPECT_EQ(VeskHeapTable::Get()->FindHeapContaining(p), &t.Heap());
    int onStack = 0;
    EXPECT_EQ(VeskHeapTable::Get()->FindHeapContaining(&onStack), nullptr);
    t.handle.FreeObject(p);
}
