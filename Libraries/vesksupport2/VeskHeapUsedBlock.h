#pragma once
// The 32-bit header word in front of every block of a VeskHeap, and the texts of the checks that a
// freed block must pass. Headers sit at addresses 16k + 12, so that block data is 16-byte aligned.
#include <cstdint>

struct VeskHeapUsedBlock {
    static constexpr uint32_t kUnitBytes = 16;
    static constexpr uint32_t kUnitsMask = 0x007FFFFF;  // bits 0-22: size in units, header included
    static constexpr uint32_t kMaxUnits = kUnitsMask;
    static constexpr uint32_t kUsed = 1u << 23;
    static constexpr uint32_t kFirstInChunk = 1u << 24;
    static constexpr uint32_t kLastInChunk = 1u << 25;
    static constexpr uint32_t kPrevFree = 1u << 26;
    static constexpr uint32_t kHeapIdShift = 27;
    static constexpr uint32_t kHeapIdMask = 0x1Fu << kHeapIdShift;
    static constexpr uint32_t kMaxHeapIds = 32;

    static constexpr uint32_t Units(uint32_t word) { return word & kUnitsMask; }
    static constexpr uint32_t HeapId(uint32_t word) { return word >> kHeapIdShift; }
    static constexpr bool IsUsed(uint32_t word) { return (word & kUsed) != 0; }
    static constexpr bool IsLast(uint32_t word) { return (word & kLastInChunk) != 0; }
    // Usable bytes of a block of the given units (the header takes 4).
    static constexpr uint32_t UsableBytes(uint32_t units) { return units * kUnitBytes - 4; }

    // The free checks keep the source texts and lines that the logs have always shown.
    static constexpr const char* kWrongHeapIdMessage = "VeskHeap Free error: block contains wrong heap ID";
    static constexpr const char* kFreeListSource = "Libraries/vesksupport2/veskheapfreelist";
    static constexpr int kWrongHeapIdLine = 75;
    static constexpr const char* kUsedBitMessage = "Used block is invalid: Used bit should be ON";
    static constexpr const char* kUsedBlockSource = "Libraries/vesksupport2/VeskHeapUsedBlock";
    static constexpr int kUsedBitLine = 112;
    static constexpr const char* kUnknownHeapIdMessage = "Used block is invalid: heapID is wrong";
    static constexpr int kUnknownHeapIdLine = 120;
    // Checks of our own, for pointers no block of the heap can have: a block whose size runs out of
    // the heap's chunks, and a pointer that lies in none of the heaps.
    static constexpr const char* kBadSizeMessage = "Used block is invalid: size is wrong";
    static constexpr int kBadSizeLine = 128;
    static constexpr const char* kNotInHeapMessage = "VeskHeap Free error: block is not in this heap";
    static constexpr int kNotInHeapLine = 80;
};
