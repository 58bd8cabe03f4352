#pragma once
// The 16-byte header at the start of every chunk of a VeskHeap. Links are 32-bit offsets from the
// base of the heap's address region (0 = none), so the header keeps its size on 64-bit machines.
#include <cstdint>

struct VeskHeapChunk {
    uint32_t m_uiSize;        // bytes granted for the chunk, header included
    uint32_t m_uiNext;        // next chunk of the heap's list
    uint32_t m_uiFirstBlock;  // header of the chunk's first block
    uint8_t m_ucOwned;        // the heap returns the chunk when it dies
    uint8_t m_aucPad[3];
};
static_assert(sizeof(VeskHeapChunk) == 16);

// A copy of a chunk header with its own offset, for inspection.
struct VeskHeapChunkInfo {
    uint32_t m_uiOffset;
    uint32_t m_uiSize;
    uint32_t m_uiFirstBlock;
    bool m_bOwned;
};
