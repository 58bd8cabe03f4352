#include <gtest/gtest.h>

#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/VeskHeapHandle.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "tests/Libraries/vesksupport2/VeskHeapTestSupport.h"

TEST(VeskMemPointerArray, TheCountBecomesTheWholePointersOfTheGrantedSize) {
    struct Case {
        unsigned int asked;
        unsigned int expected;
    };
    // Small requests are granted in words (exact for whole pointers); 6 pointers (48 bytes) take
    // a 4-unit block of 60 usable bytes, which holds 7; 12 pointers (96 bytes) take 7 units of
    // 108 usable bytes, which hold 13.
    const Case cases[] = {{1, 1}, {3, 3}, {5, 5}, {6, 7}, {12, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        unsigned int count = c.asked;
        void* block = VeskMem::AllocPointerArray(&count);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(count, c.expected);
        // The whole granted room is usable.
        void** pointers = static_cast<void**>(block);
        for (unsigned int i = 0; i < count; ++i) pointers[i] = &pointers[i];
        VeskMem::Free(block, count * sizeof(void*));
    }
}

TEST(VeskMemPointerArray, ARefusedRequestKeepsTheCount) {
    // A private heap with a byte limit refuses what does not fit under it.
    VeskMem::CAllocator* allocator = new VeskMem::CAllocator(new VeskHeapHandle(ScratchParams(), false, 0));
    VeskMem::PushAllocator(allocator);
    unsigned int count = 100000;
    void* block = VeskMem::AllocPointerArray(&count);
    VeskMem::PopAllocator();
    delete allocator;
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(count, 100000u);
    EXPECT_EQ(VeskMem::AllocPointerArray(nullptr), nullptr);
}

TEST(VeskMemPointerArray, PointerArraysGrowThroughTheHeap) {
    CVeskArray<int*> array;
    int values[3000];
    for (int i = 0; i < 3000; ++i) {
        values[i] = i;
        ASSERT_NE(array.Add(&values[i]), nullptr);
        ASSERT_GE(array.GetCapacity(), array.GetCount());
    }
    for (int i = 0; i < 3000; ++i) ASSERT_EQ(*array[i], i);
    array.InsertAt(5, 2, &values[0]);
    EXPECT_EQ(array.GetCount(), 3002);
    EXPECT_EQ(array[6], &values[0]);
    EXPECT_EQ(array[7], &values[5]);
    ASSERT_TRUE(array.Reserve(5000));
    EXPECT_GE(array.GetCapacity(), 5000);
    EXPECT_EQ(*array[3001], 2999);
}

TEST(VeskMemReport, TotalsTheUsedBlocksOfTheSelectedHeaps) {
    const VeskMem::CUsageTotals before = VeskMem::ReportUsage(VeskMem::GetReportOptions());
    void* blocks[4];
    for (void*& block : blocks) block = VeskMem::Alloc(1000);
    const VeskMem::CUsageTotals after = VeskMem::ReportUsage(VeskMem::GetReportOptions());
    // Blocks carry no allocation site: they all share one row of the table.
    EXPECT_EQ(after.m_uiSites, 1u);
    EXPECT_GE(after.m_uiBlocks, before.m_uiBlocks + 4);
    EXPECT_GE(after.m_uiBytes, before.m_uiBytes + 4000);

    VeskMem::CReportOptions none;
    none.m_uiHeapMask = 0;
    const VeskMem::CUsageTotals nothing = VeskMem::ReportUsage(&none);
    EXPECT_EQ(nothing.m_uiSites, 0u);
    EXPECT_EQ(nothing.m_uiBytes, 0u);
    for (void* block : blocks) VeskMem::Free(block, 1000);
    EXPECT_EQ(VeskMem::GetReportOptions(), VeskMem::GetReportOptions());
}
