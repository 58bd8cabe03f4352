#pragma once
// The scratch-pad allocator: an allocator of the table over a small private heap, for short-lived
// objects of per-frame work. Its users push it around the work and push it again around the
// release of what they made under it (a block must be freed through its own heap).
#include <cstdint>

#include "Libraries/vesksupport2/VeskMem.h"

namespace VeskMem {

class CScratchPadAllocator : public CAllocator {
public:
    static constexpr uint32_t kChunkSize = 0x4000;
    static constexpr uint32_t kByteLimit = 0x10000;  // on the sum of the chunk sizes
    static constexpr uint32_t kInitialSize = 0x4000;
    static constexpr uint32_t kPoolPageSize = 512;

    // The process's scratch pad, made by the first request (null when no heap can be had).
    static CScratchPadAllocator* GetInstance();
    // Destroys the instance with its heap, unless it is in the allocator table (tests only).
    static void ResetForTests();

private:
    explicit CScratchPadAllocator(VeskHeapHandle* handle) : CAllocator(handle) {}
};

}  // namespace VeskMem
