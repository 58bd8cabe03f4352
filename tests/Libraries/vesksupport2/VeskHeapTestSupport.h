/*
 * Supplies test heaps and a checker for a heap's block structure. DefaultParams and ScratchParams
 * build parameter sets, TestHeap owns a handle that holds a private heap, and UnitsOf and OffsetOf
 * read a block's size and its byte offset from the region's base. CheckHeap walks each chunk's
 * blocks from the chunk's first block to the one marked last, counting used and free blocks and
 * free units. It then checks that the free-list lengths add up to the free blocks it counted, and
 * that each list's mask bit is set exactly when that list is non-empty.
 */
#pragma once
// Test heaps and a walk that checks the block structure of a heap.
#include <gtest/gtest.h>

#include <cstdint>

#include "Libraries/vesksupport2/VeskHeap.h"
#include "Libraries/vesksupport2/VeskHeapHandle.h"
#include "Libraries/vesksupport2/VeskHeapUsedBlock.h"

// The default heap's parameters in a smaller address region.
inline VeskHeapParams DefaultParams(uint64_t reserve = uint64_t(64) << 20) {
    VeskHeapParams p;
    // Only the reserved address space differs from the default parameters; 64 MiB unless the
    // caller asks for another size.
    p.m_ulReserveSize = reserve;
    return p;
}

// The scratch heap's parameters.
inline VeskHeapParams ScratchParams() {
    VeskHeapParams p;
    p.m_uiChunkSize = 16384;
    // The sum of chunk sizes may not pass 65,536 bytes, and the reserve of 131,072 bytes is twice
    // that limit.
    p.m_uiByteLimit = 65536;
    p.m_uiPoolPageSize = 512;
    p.m_uiInitialSize = 16384;
    p.m_ulReserveSize = 2 * 65536;
    return p;
}

// A registered handle with a private heap.
struct TestHeap {
    // The tracking flag and the limit are passed straight to the handle; by default the heap gets
    // the 64 MiB reserve.
    explicit TestHeap(const VeskHeapParams& params = DefaultParams(), bool tracking = false, uint32_t limit = 0)
        : handle(params, tracking, limit) {}
    VeskHeap& Heap() { return *handle.GetHeap(); }
    uint32_t Id() const { return handle.GetHeapId(); }
    VeskHeapHandle handle;
};

inline uint32_t UnitsOf(const void* data) { return VeskHeapUsedBlock::Units(VeskHeap::ReadHeader(data)); }
inline uint32_t OffsetOf(VeskHeap& heap, const void* data) {
    // This is the same offset scale as HeaderAt and the chunk info, so OffsetOf(p) - 4 is the
    // offset of p's header word.
    return static_cast<uint32_t>(static_cast<const uint8_t*>(data) - heap.GetBase());
}

struct HeapCensus {
    uint32_t usedBlocks = 0;
    uint32_t freeBlocks = 0;
    uint64_t freeUnits = 0;
};

// Walks every chunk block by block and checks what the heap promises: blocks tile the chunk,
// headers lie at 16k + 12, first/last bits, bit 26 and footers agree with the free blocks, free
// neighbours are merged, and the free lists hold exactly the free blocks.
inline HeapCensus CheckHeap(VeskHeap& heap) {
    using B = VeskHeapUsedBlock;
    HeapCensus census;
    const uint32_t chunks = heap.GetChunkCount();
    uint64_t chunkBytes = 0;
    for (uint32_t i = 0; i < chunks; ++i) {
        const VeskHeapChunkInfo chunk = heap.GetChunkInfo(i);
        chunkBytes += chunk.m_uiSize;
        EXPECT_TRUE(chunk.m_bOwned);
        // With an overhead of 28 and a 16-aligned chunk start, the first header lies at 12 mod 16.
        EXPECT_EQ(chunk.m_uiFirstBlock, chunk.m_uiOffset + VeskHeap::kChunkOverhead);
        const uint64_t end = uint64_t(chunk.m_uiOffset) + chunk.m_uiSize;
        uint32_t h = chunk.m_uiFirstBlock;
        bool prevFree = false;
        bool first = true;
        for (;;) {
            const uint32_t word = heap.HeaderAt(h);
            const uint32_t units = B::Units(word);
            // Headers are 4 bytes before 16-aligned data, so each header offset is 12 mod 16.
            EXPECT_EQ((reinterpret_cast<uintptr_t>(heap.GetBase()) + h) % 16, 12u);
            EXPECT_GT(units, 0u);
            EXPECT_EQ((word & B::kFirstInChunk) != 0, first) << "block at " << h;
            EXPECT_EQ((word & B::kPrevFree) != 0, prevFree) << "block at " << h;
            // For example, a header at 28 with 2 units puts the next header at 60.
            const uint64_t next = uint64_t(h) + uint64_t(units) * 16;
            EXPECT_LE(next, end);
            if (B::IsUsed(word)) {
                ++census.usedBlocks;
            } else {
                EXPECT_FALSE(prevFree) << "unmerged free neighbours at " << h;
                // A free block's last 4 bytes must hold the offset of its own header.
                EXPECT_EQ(heap.HeaderAt(static_cast<uint32_t>(next - 4)), h) << "footer of " << h;
                ++census.freeBlocks;
                census.freeUnits += units;
            }
            // This is carried forward so the next block's kPrevFree bit can be checked against it.
            prevFree = !B::IsUsed(word);
            first = false;
            if (B::IsLast(word)) {
                // A last block that ends 16 or more bytes before the chunk's end would leave a
                // whole unit outside every block.
                EXPECT_LT(end - next, 16u) << "last block leaves a unit of the chunk unused";
                break;
            }
            if (next >= end) {
                ADD_FAILURE() << "block at " << h << " runs to the chunk's end without its last bit";
                break;
            }
            h = static_cast<uint32_t>(next);
        }
    }
    EXPECT_EQ(chunkBytes, heap.GetChunkBytes());
    uint32_t listed = 0;
    for (uint32_t k = 1; k <= VeskHeap::kExactLists; ++k) {
        listed += heap.ExactListLength(k);
        EXPECT_EQ((heap.GetExactMask() >> k) & 1, heap.ExactListLength(k) ? 1u : 0u) << "exact list " << k;
    }
    // Only bits 1 to kExactLists may be set; with 24 lists the allowed mask is bits 1 through 24,
    // so bit 0 and the bits above must stay clear.
    EXPECT_EQ(heap.GetExactMask() & ~(((1u << VeskHeap::kExactLists) - 1) << 1), 0u);
    for (uint32_t c = 0; c < VeskHeap::kSizeClasses; ++c) {
        listed += heap.ClassListLength(c);
        EXPECT_EQ((heap.GetClassMask() >> c) & 1, heap.ClassListLength(c) ? 1u : 0u) << "class " << c;
    }
    // A free block that is missing from the lists, or listed twice, makes the totals differ.
    EXPECT_EQ(listed, census.freeBlocks);
    return census;
}
