/*
 * Checks the scratch-pad allocator: a single instance made on first use, with its own heap under
 * the next free heap id, a 16,384-byte chunk size and a 65,536-byte limit. The fixture makes sure
 * the default allocator exists before resetting the instance, so the default heap already holds id
 * 0. UsedBlocks counts the live blocks of one heap through ForEachUsedBlock, which lets each test
 * show that everything made under the pad is freed while the pad is pushed again. The death tests
 * show that a block freed under the wrong allocator aborts, and they check the abort log's text.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/VeskHeapHandle.h"
#include "Libraries/vesksupport2/VeskHeapTable.h"
#include "Libraries/vesksupport2/VeskHeapUsedBlock.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "Libraries/vesksupport2/VeskScratchPadAllocator.h"
#include "tests/Libraries/vesksupport2/VeskHeapTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

using B = VeskHeapUsedBlock;
using VeskMem::CScratchPadAllocator;

class VeskScratchPadAllocatorTest : public ::testing::Test {
protected:
    // The allocation first creates the default allocator, so the pad cannot take heap id 0.
    void SetUp() override {
        VeskMem::FreeObject(VeskMem::AllocObject(1));
        CScratchPadAllocator::ResetForTests();
    }
    // Drops the instance so the next test gets a fresh one.
    void TearDown() override { CScratchPadAllocator::ResetForTests(); }
};

// Callback for ForEachUsedBlock; it ignores the block and adds one to the int passed as context.
void CountBlock(void*, void* context) { ++*static_cast<int*>(context); }

// Counts the heap's blocks that are still in use.
int UsedBlocks(uint32_t heapId) {
    int n = 0;
    VeskMem::ForEachUsedBlock(heapId, CountBlock, &n);
    return n;
}

}  // namespace

TEST_F(VeskScratchPadAllocatorTest, TheFirstRequestMakesTheInstanceWithTheNextFreeHeapId) {
    VeskHeapTable* table = VeskHeapTable::Get();
    uint32_t firstFree = 0;
    while (table->GetHandle(firstFree)) ++firstFree;
    EXPECT_EQ(firstFree, 1u);  // only the default heap is registered

    // Asking twice returns the same instance.
    CScratchPadAllocator* pad = CScratchPadAllocator::GetInstance();
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(CScratchPadAllocator::GetInstance(), pad);
    VeskHeapHandle* handle = pad->GetHeapHandle();
    EXPECT_EQ(handle->GetHeapId(), firstFree);
    EXPECT_EQ(table->GetHandle(firstFree), handle);
    // Unlike the private heaps in the other tests, the pad's heap does not track.
    EXPECT_FALSE(handle->GetTracking());

    // Its heap starts with one chunk of 16,384 + 28 bytes, free on the lists.
    VeskHeap* heap = handle->GetHeap();
    EXPECT_EQ(heap->GetChunkSize(), 16384u);
    EXPECT_EQ(heap->GetByteLimit(), 65536u);
    EXPECT_EQ(heap->GetSmallPool().GetPageSize(), 512u);
    EXPECT_EQ(heap->GetChunkCount(), 1u);
    EXPECT_EQ(heap->GetChunkBytes(), 16412u);
    EXPECT_EQ(UsedBlocks(handle->GetHeapId()), 0);
    // Pushing it does not make another one.
    VeskMem::PushAllocator(pad);
    EXPECT_EQ(VeskMem::GetCurrentAllocator(), pad);
    VeskMem::PopAllocator();
    EXPECT_EQ(CScratchPadAllocator::GetInstance(), pad);
}

TEST_F(VeskScratchPadAllocatorTest, ObjectsMadeUnderItAreFreedWithItPushedAgain) {
    CScratchPadAllocator* pad = CScratchPadAllocator::GetInstance();
    const uint32_t id = pad->GetHeapHandle()->GetHeapId();
    VeskMem::PushAllocator(pad);
    void* object = VeskMem::AllocObject(200);
    void* small = VeskMem::Alloc(12);
    void* sized = VeskMem::Alloc(300);
    VeskMem::PopAllocator();
    EXPECT_EQ(B::HeapId(VeskHeap::ReadHeader(object)), id);
    EXPECT_EQ(UsedBlocks(id), 3);  // the object, the sized block and the pool's page

    // The blocks have to be freed with the pad pushed again, since each free checks the block's
    // heap id against the current allocator.
    VeskMem::PushAllocator(pad);
    VeskMem::FreeObject(object);
    VeskMem::Free(small, 12);
    VeskMem::Free(sized, 300);
    VeskMem::PopAllocator();
    EXPECT_EQ(UsedBlocks(id), 0);
    // Freeing the last small slot counts as one reset of the pad's small pool.
    EXPECT_EQ(pad->GetHeapHandle()->GetHeap()->GetSmallPool().GetResetCount(), 1u);
}

TEST_F(VeskScratchPadAllocatorTest, RequestsBeyondTheByteLimitFail) {
    CScratchPadAllocator* pad = CScratchPadAllocator::GetInstance();
    VeskHeap* heap = pad->GetHeapHandle()->GetHeap();
    VeskMem::PushAllocator(pad);
    // 65,536 - 16,412 = 49,124 bytes of room: a block whose chunk needs more fails.
    EXPECT_EQ(VeskMem::AllocObject(49200), nullptr);
    EXPECT_EQ(VeskMem::Alloc(49200), nullptr);
    std::vector<void*> blocks;
    while (void* p = VeskMem::AllocObject(3000)) blocks.push_back(p);
    // 3000-byte blocks keep coming until the limit stops them, at least 20 before that, and the
    // chunks never pass 65,536 bytes.
    EXPECT_GE(blocks.size(), 20u);
    EXPECT_LE(heap->GetChunkBytes(), 65536u);
    for (void* p : blocks) VeskMem::FreeObject(p);
    VeskMem::PopAllocator();
    EXPECT_EQ(UsedBlocks(pad->GetHeapHandle()->GetHeapId()), 0);
}

using VeskScratchPadAllocatorDeathTest = VeskScratchPadAllocatorTest;

// Freeing a block under an allocator whose heap id differs from the block's own aborts. The abort
// writes the assertion line to VeskLowLevelAbort.log.
TEST_F(VeskScratchPadAllocatorDeathTest, FreeingThroughAnotherHeapEndsTheProgram) {
    TempDir dir(true);
    VeskLogResetForTests();
    const std::string text = std::string(B::kFreeListSource) +
                             " (75): Assertion fails: VeskHeap Free error: block contains wrong heap ID\nAborting...\n";
    CScratchPadAllocator* pad = CScratchPadAllocator::GetInstance();

    // Made under the scratch pad, freed after the pop.
    VeskMem::PushAllocator(pad);
    void* scratch = VeskMem::AllocObject(64);
    VeskMem::PopAllocator();
    // EXPECT_DEATH runs the free in a child process, so in this process scratch is still live.
    EXPECT_DEATH(VeskMem::FreeObject(scratch), "block contains wrong heap ID");
    EXPECT_EQ(ReadWholeFile("VeskLowLevelAbort.log"), text);
    // Removing the log means the second check reads only the second abort's text.
    remove("VeskLowLevelAbort.log");

    // Made under the default allocator, freed while the scratch pad is pushed.
    void* plain = VeskMem::AllocObject(64);
    EXPECT_DEATH(
        {
            VeskMem::PushAllocator(pad);
            VeskMem::FreeObject(plain);
        },
        "block contains wrong heap ID");
    EXPECT_EQ(ReadWholeFile("VeskLowLevelAbort.log"), text);

    // Both blocks are still in use here and are freed under their own allocators.
    VeskMem::FreeObject(plain);
    VeskMem::PushAllocator(pad);
    VeskMem::FreeObject(scratch);
    VeskMem::PopAllocator();
    VeskLogResetForTests();
}
