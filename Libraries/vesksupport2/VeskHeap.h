#pragma once
// The block heap under every allocator of the allocator table. It cuts chunks into blocks of
// 16-byte units, each with a header word (VeskHeapUsedBlock) before its 16-byte aligned data,
// keeps free blocks on exact-size lists (1 to 24 units) and doubling size classes, splits them on
// allocation and merges free neighbours on release. Small sized requests go to its small pool.
//
// All chunks of a heap lie in one address region reserved from the platform; free-list links,
// footers, chunk and page headers hold 32-bit offsets from the region's base, so every header and
// record has the same size as on a 32-bit machine. New chunks commit the pages they need; the
// region is released when the heap dies. "The platform refuses" a chunk when the region has no
// room left for it.
//
// The heap is called by its heap handles, which pass the heap id written into block headers.
#include <bit>
#include <cstddef>
#include <cstdint>

#include "Libraries/vesksupport2/VeskHeapChunk.h"
#include "Libraries/vesksupport2/VeskHeapGlobals.h"
#include "Libraries/vesksupport2/VeskHeapMemory.h"
#include "Libraries/vesksupport2/VeskHeapSmallPool.h"
#include "Libraries/vesksupport2/VeskHeapTable.h"
#include "Libraries/vesksupport2/VeskHeapUsedBlock.h"

struct VeskHeapParams {
    uint32_t m_uiChunkSize = 4000000;
    uint32_t m_uiByteLimit = 0;  // on the sum of the chunk sizes; 0 = none
    uint32_t m_uiPoolPageSize = 10000;
    uint32_t m_uiInitialSize = 0;  // a first chunk with room for this many bytes (0 = none)
    uint64_t m_ulReserveSize = uint64_t(1) << 32;  // address space; at most 4 GiB
};

class VeskHeap {
public:
    static constexpr uint32_t kExactLists = 24;
    static constexpr uint32_t kSizeClasses = 16;
    static constexpr uint32_t kChunkOverhead = 28;  // chunk header and the alignment of the first block
    static constexpr uint64_t kMaxReserve = uint64_t(1) << 32;

    explicit VeskHeap(const VeskHeapParams& params);
    ~VeskHeap();
    VeskHeap(const VeskHeap&) = delete;
    VeskHeap& operator=(const VeskHeap&) = delete;

    // Heaps live in the C run time's heap, never in a heap of their own.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p) noexcept;

    // Units of an unsized request of the given bytes (0 bytes = 1 unit); 0 when too large.
    static uint32_t UnitsForBytes(size_t bytes) {
        using B = VeskHeapUsedBlock;
        if (bytes > size_t(B::kMaxUnits) * B::kUnitBytes - 4) return 0;
        return static_cast<uint32_t>((bytes + 4 + B::kUnitBytes - 1) / B::kUnitBytes);
    }

    // Header blocks. Failures give null.
    void* AllocBytes(size_t bytes, uint32_t heapId);
    // The everyday cases of AllocBytes and FreeBlock, in line (see the end of this file): they give
    // null and 0 when the case is not theirs, having changed nothing. The general paths take every
    // case.
    // They take the used-block tag of the heap id (UsedTag), which their callers keep at hand.
    void* AllocFromExactInLine(size_t bytes, uint32_t tag);
    // A caller that is the registered handle of the heap id passes registered = true: the heap
    // table then holds a handle for the id without being asked.
    uint32_t FreeLoneBlock(void* data, uint32_t tag, bool registered = false) {
        return FreeInLine<false>(data, tag, registered);
    }
    // FreeLoneBlock for the registered handle of the heap id, which also learns of a block that
    // passes the checks but has a free neighbour: kNeedsMerge, having changed nothing. Such a
    // block goes to FreeCheckedBlock, which does not check it again.
    static constexpr uint32_t kNeedsMerge = 0x80000000u;
    uint32_t FreeObjectInLine(void* data, uint32_t tag) { return FreeInLine<true>(data, tag, true); }
    // Marks free, merges and lists a block for which FreeObjectInLine gave kNeedsMerge, and takes
    // its bytes off the count at held.
    void FreeCheckedBlock(void* data, int64_t* held);
    // The header bits of a used block of the heap id, as the checks compare them: heap id and used
    // bit.
    static constexpr uint32_t UsedTag(uint32_t heapId) {
        return (heapId << VeskHeapUsedBlock::kHeapIdShift) | VeskHeapUsedBlock::kUsed;
    }
    void* AllocBytesGeneral(size_t bytes, uint32_t heapId);
    // A sized request above the small pool's sizes served by the exact list of its units or by a
    // cut off the head of a size class; a small one served by the head of the pool's list. Null,
    // having changed nothing, when the case is not one of these; the caller then takes AllocSized.
    void* AllocSizedInLine(size_t bytes, uint32_t heapId);
    // FreeSized of a slot that leaves the pool with live slots, or of a block FreeLoneBlock takes;
    // false, having changed nothing, otherwise. The caller is the registered handle of the heap id.
    bool FreeSizedInLine(void* data, size_t bytes, uint32_t heapId);
    uint32_t FreeBlockGeneral(void* data, uint32_t heapId);
    void* AllocUnits(uint32_t units, uint32_t heapId);
    // Data address a multiple of the alignment (a multiple of 16, or a power of two up to 16).
    void* AllocAlignedUnits(uint32_t units, uint32_t alignment, uint32_t heapId);
    // A new block with the old contents (as far as they fit); the old block is freed. Null leaves
    // the old block as it was. Writes the units of the old block.
    void* ReallocBlock(void* data, size_t bytes, uint32_t heapId, uint32_t* oldUnits);
    // Checks and frees a header block; returns its units. A block that is not a used block of
    // this heap ends the program through the fatal-assertion path.
    uint32_t FreeBlock(void* data, uint32_t heapId);

    // Sized blocks: 1 to 44 bytes from the small pool, larger ones as header blocks.
    void* AllocSized(size_t bytes, uint32_t heapId);
    void FreeSized(void* data, size_t bytes, uint32_t heapId);

    // Adds a chunk with room for a block of the given bytes; returns the header offset of its
    // single free block (not listed), or 0 when no chunk can be had.
    uint32_t AddChunk(uint32_t bytes);
    // Takes a block of the given bytes (rounded up to units) and frees it onto the lists, so that
    // the heap starts with a chunk.
    void AddInitialChunk(uint32_t bytes);

    // Used blocks in chunk-list order, and by address within a chunk; null at the end.
    void* FirstUsedBlock(uint32_t heapId) const;
    void* NextUsedBlock(const void* data, uint32_t heapId) const;

    // True when the address lies in the chunks of this heap.
    bool InChunks(const void* p) const {
        const uint8_t* q = static_cast<const uint8_t*>(p);
        return m_pucBase && q >= m_pucBase + kRegionStart + 4 && q < m_pucBase + m_ulTop;
    }
    // True when the address can be the data of a block of this heap (in its chunks, 16-aligned).
    bool Contains(const void* p) const;

    // Inspection.
    static uint32_t ReadHeader(const void* data) { return VeskHeapMemory::Load(static_cast<const uint8_t*>(data) - 4); }
    static void WriteHeader(void* data, uint32_t word);
    uint8_t* GetBase() const { return m_pucBase; }
    uint64_t GetReserveSize() const { return m_ulReserveSize; }
    uint32_t GetChunkSize() const { return m_uiChunkSize; }
    uint32_t GetByteLimit() const { return m_uiByteLimit; }
    uint64_t GetChunkBytes() const { return m_ulChunkBytes; }
    uint32_t GetChunkCount() const;
    // Chunk by position in the list (0 = newest).
    VeskHeapChunkInfo GetChunkInfo(uint32_t index) const;
    uint32_t HeaderAt(uint32_t offset) const;
    uint32_t ExactListLength(uint32_t units) const;
    uint32_t ClassListLength(uint32_t sizeClass) const;
    // Units of the block at the head of a list (0 = empty).
    uint32_t ExactListHeadUnits(uint32_t units) const;
    uint32_t ClassListHeadUnits(uint32_t sizeClass) const;
    static uint32_t ClassLowerBound(uint32_t sizeClass) { return 16u << sizeClass; }
    uint32_t GetExactMask() const { return ExactMask(); }
    uint32_t GetClassMask() const { return m_uiClassMask; }
    // Bit k set when exact list k is not empty.
    uint32_t ExactMask() const;
    VeskHeapSmallPool& GetSmallPool() { return m_kSmallPool; }
    const VeskHeapSmallPool& GetSmallPool() const { return m_kSmallPool; }

private:
    // The first 16 bytes of a region hold no chunk, so that offset 0 can mean "none". The list
    // operations write a link into the block at offset 0 when there is no block: it lands in these
    // bytes, which nothing reads. The page is writable as soon as the first chunk is, and no block
    // can be listed before that.
    static constexpr uint64_t kRegionStart = 16;
    // No block's data lies below the first 16-byte boundary after the region's unused bytes and a
    // chunk header.
    static constexpr uint64_t kFirstData = kRegionStart + 16;

    // Whether an offset from the base can be the data of a block: in the chunks, at or above
    // kFirstData, a multiple of 16. One test: the offset's distance from kFirstData turned right by
    // four bits is a step count when the distance is a multiple of 16, and far above any count
    // otherwise (or when the offset lies below kFirstData and the distance wraps).
    bool MayBeData(uint64_t offset) const { return std::rotr(offset - kFirstData, 4) < m_ulDataSteps; }
    // The same for the data of a block that lies far enough below the end of the chunks for the
    // header after any exact-list block there to lie inside them.
    bool MayBeLoneData(uint64_t offset) const { return std::rotr(offset - kFirstData, 4) < m_ulLoneSteps; }

    uint8_t* At(uint32_t offset) const { return m_pucBase + offset; }
    uint32_t OffsetOf(const void* p) const {
        return static_cast<uint32_t>(static_cast<const uint8_t*>(p) - m_pucBase);
    }
    uint32_t Header(uint32_t h) const;
    void SetHeader(uint32_t h, uint32_t word);
    // The largest class whose lower bound (16 << c) is not above the size, read off the size's
    // top bit; smaller sizes give class 0.
    static uint32_t ClassIndex(uint32_t units) {
        const uint32_t top = units < ClassLowerBound(0) ? 4u : 31u - static_cast<uint32_t>(__builtin_clz(units | 1));
        return top - 4u < kSizeClasses - 1 ? top - 4u : kSizeClasses - 1;
    }
    uint32_t ClassOf(uint32_t units);
    uint32_t* ListFor(uint32_t units, uint32_t** mask, uint32_t* bit);
    void Push(uint32_t h, uint32_t units);
    void PushOn(uint32_t* head, uint32_t* mask, uint32_t bit, uint32_t h);
    void Unlink(uint32_t h, uint32_t units);
    void UnlinkIn(uint8_t* base, uint32_t h, uint32_t units);
    uint32_t PopExact(uint32_t units);
    uint32_t TakeBlock(uint32_t units);
    void SplitTail(uint32_t h, uint32_t units);
    void MarkUsed(uint32_t h, uint32_t heapId);
    void FreeAndList(uint32_t h);
    void FreeAndListInLine(uint32_t h);
    template <bool kMerge>
    uint32_t FreeInLine(void* data, uint32_t tag, bool registered);
    void* AllocFromExactLists(uint32_t units, uint32_t heapId);
    void* CutClassHead(uint32_t units, uint32_t heapId);
    void* CutExactHead(uint32_t units, uint32_t have, uint32_t heapId);
    void* SplitAndMarkUsed(uint32_t h, uint32_t units, uint32_t heapId);
    void* PopUsed(uint32_t units, uint32_t tag);
    void* CutFront(uint32_t h, uint32_t word, uint32_t units, uint32_t end, uint32_t endWord, uint32_t heapId);
    uint32_t CheckUsedBlock(const void* data, uint32_t heapId) const;
    [[gnu::noinline, gnu::cold]] uint32_t ReportUsedBlock(const void* data, uint32_t heapId) const;
    uint32_t ChunkEnd(uint32_t chunk) const;
    void* UsedFrom(uint32_t chunk, uint32_t h, uint32_t heapId) const;
    uint64_t CommitChunk(uint64_t size);

    uint32_t m_uiChunkList;
    uint32_t m_uiChunkSize;
    uint32_t m_uiByteLimit;
    uint32_t m_auiExact[kExactLists + 1];  // index = units; 0 unused
    uint32_t m_auiClasses[kSizeClasses];
    uint32_t m_uiLastClass;
    VeskHeapSmallPool m_kSmallPool;

    // Bit c set when class c is not empty: the class search skips empty lists. The exact lists keep
    // no such mask (ExactMask reads it off their heads when a search needs it), so that their
    // pushes and pops, the everyday ones, leave it alone; the list operations that choose between
    // an exact list and a class without branches write the exact side's bit into the sink, which
    // nothing reads.
    uint32_t m_uiExactSink;
    uint32_t m_uiClassMask;

    // The address region: chunks are placed one after the other from m_ulTop on.
    uint8_t* m_pucBase;
    uint64_t m_ulReserveSize;
    uint64_t m_ulTop;
    // The 16-byte steps from kFirstData up to m_ulTop: the offsets block data can have (see
    // MayBeData).
    uint64_t m_ulDataSteps;
    // The steps of data offsets at least the largest exact-list block below m_ulTop (MayBeLoneData).
    uint64_t m_ulLoneSteps;
    uint64_t m_ulChunkBytes;
};

// Free blocks keep the next and previous block of their list in their first two data words. A
// link into no block (offset 0) is written into the region's unused first bytes instead of being
// skipped.
inline void VeskHeap::PushOn(uint32_t* head, uint32_t* mask, uint32_t bit, uint32_t h) {
    uint8_t* const base = m_pucBase;
    const uint32_t old = *head;
    *head = h;
    *mask |= bit;
    VeskHeapMemory::Store(base + h + 4, old);
    VeskHeapMemory::Store(base + h + 8, 0);
    VeskHeapMemory::Store(base + old + 8, h);
}

inline uint32_t VeskHeap::PopExact(uint32_t units) {
    uint8_t* const base = m_pucBase;
    const uint32_t h = m_auiExact[units];
    const uint32_t next = VeskHeapMemory::Load(base + h + 4);
    m_auiExact[units] = next;
    VeskHeapMemory::Store(base + next + 8, 0);
    return h;
}

inline void VeskHeap::MarkUsed(uint32_t h, uint32_t heapId) {
    using B = VeskHeapUsedBlock;
    uint8_t* const base = m_pucBase;
    const uint32_t word = VeskHeapMemory::Load(base + h);
    VeskHeapMemory::Store(base + h, (word & ~B::kHeapIdMask) | B::kUsed | (heapId << B::kHeapIdShift));
    if (!B::IsLast(word)) {
        uint8_t* const next = base + h + B::Units(word) * B::kUnitBytes;
        VeskHeapMemory::Store(next, VeskHeapMemory::Load(next) & ~B::kPrevFree);
    }
    VeskHeapMemory::Unpoison(base + h + 4, B::UsableBytes(B::Units(word)));
}

// An allocation that the exact lists serve: the head of the list of its own size popped and marked
// used, or else the head of the first larger list cut (CutExactHead). Null, having changed nothing,
// when no exact list from its size up has a block or in CutExactHead's rare case; the caller then
// takes AllocBytesGeneral. A request of 0 bytes is left to it too.
inline void* VeskHeap::AllocFromExactInLine(size_t bytes, uint32_t tag) {
    using B = VeskHeapUsedBlock;
    // Unsigned: a request of 0 bytes wraps.
    if (bytes - 1 >= B::UsableBytes(kExactLists)) return nullptr;
    const uint32_t units = static_cast<uint32_t>((bytes + 4 + B::kUnitBytes - 1) / B::kUnitBytes);
    // The list's head is known at once, unless the free just before this request pushed on the same
    // list (its list follows from a header that may still be on its way from memory).
    if (m_auiExact[units]) [[likely]] return PopUsed(units, tag);
    // Otherwise the first larger list's head is cut here, as the general path would cut it, which
    // spares the request that path's calls and its second search of the lists.
    uint32_t have = units;
    do {
        if (++have > kExactLists) return nullptr;
    } while (!m_auiExact[have]);
    return CutExactHead(units, have, tag >> B::kHeapIdShift);
}

// The head of the exact list of the units, taken and marked used. A block of an exact list has
// the list's units, so the following block's header is found without waiting for the block's own:
// the two loads go out together.
inline void* VeskHeap::PopUsed(uint32_t units, uint32_t tag) {
    using B = VeskHeapUsedBlock;
    using VeskHeapMemory::Load;
    using VeskHeapMemory::Store;
    uint8_t* const base = m_pucBase;
    uint8_t* const block = base + m_auiExact[units];
    uint8_t* const follower = block + units * B::kUnitBytes;
    const uint32_t next = Load(block + 4);
    const uint32_t word = Load(block);
    m_auiExact[units] = next;
    Store(base + next + 8, 0);
    Store(block, (word & ~B::kHeapIdMask) | tag);
    if (!B::IsLast(word)) Store(follower, Load(follower) & ~B::kPrevFree);
    VeskHeapMemory::Unpoison(block + 4, B::UsableBytes(units));
    return block + 4;
}

// Cuts the free block at h (header word, ending at end, followed by a block with header endWord,
// or ending its chunk) after its first units: the front becomes a used block of the heap id, the
// rest a free block with its footer and the following block's previous-free bit. The caller lists
// the rest. Returns the front's data.
inline void* VeskHeap::CutFront(uint32_t h, uint32_t word, uint32_t units, uint32_t end, uint32_t endWord,
                                uint32_t heapId) {
    using B = VeskHeapUsedBlock;
    using VeskHeapMemory::Store;
    uint8_t* const base = m_pucBase;
    const uint32_t rest = h + units * B::kUnitBytes;
    const uint32_t restUnits = B::Units(word) - units;
    Store(base + h, (word & ~(B::kUnitsMask | B::kLastInChunk | B::kHeapIdMask)) | units | B::kUsed |
                        (heapId << B::kHeapIdShift));
    Store(base + rest, restUnits | (word & B::kLastInChunk));
    Store(base + end - 4, rest);
    if (!B::IsLast(word)) Store(base + end, endWord | B::kPrevFree);
    VeskHeapMemory::Poison(base + rest, uint64_t(restUnits) * B::kUnitBytes);
    VeskHeapMemory::Unpoison(base + h + 4, B::UsableBytes(units));
    return base + h + 4;
}

// Cuts the head of the exact list of have units (more than the request's) after its first units,
// when the block after it is used or it ends its chunk (as it does unless a merge was refused for
// size): the front is used, the rest goes on the exact list of its units. This leaves the heap as
// taking the head, splitting off the rest and freeing it would. Null, having changed nothing,
// otherwise.
inline void* VeskHeap::CutExactHead(uint32_t units, uint32_t have, uint32_t heapId) {
    using B = VeskHeapUsedBlock;
    using VeskHeapMemory::Load;
    uint8_t* const base = m_pucBase;
    const uint32_t h = m_auiExact[have];
    const uint32_t word = Load(base + h);
    const uint32_t end = h + have * B::kUnitBytes;
    const uint32_t endWord = B::IsLast(word) ? B::kUsed : Load(base + end);
    if (!B::IsUsed(endWord)) return nullptr;
    PopExact(have);
    PushOn(&m_auiExact[have - units], &m_uiExactSink, 0, h + units * B::kUnitBytes);
    return CutFront(h, word, units, end, endWord, heapId);
}

// A request that no exact list from its units upward can serve, when the head of the first
// non-empty size class from the units' class on fits it and keeps at least a block of that class
// after the cut: taking the head, splitting off the rest, freeing the rest (which has no free
// neighbour) and pushing it back leaves the rest where the head was. So the head is cut here and
// the rest takes over its links. Null, having changed nothing, in every other case.
inline void* VeskHeap::CutClassHead(uint32_t units, uint32_t heapId) {
    using B = VeskHeapUsedBlock;
    using VeskHeapMemory::Load;
    using VeskHeapMemory::Store;
    const uint32_t from = ClassIndex(units);
    const uint32_t classes = m_uiClassMask & ~((1u << from) - 1);
    if (!classes) return nullptr;
    const uint32_t c = static_cast<uint32_t>(__builtin_ctz(classes));
    uint8_t* const base = m_pucBase;
    const uint32_t h = m_auiClasses[c];
    const uint32_t word = Load(base + h);
    const uint32_t restUnits = B::Units(word) - units;
    // Unsigned: a head smaller than the request wraps to a large count and fails the class test.
    if (restUnits <= kExactLists || restUnits > B::kMaxUnits || ClassIndex(restUnits) != c) return nullptr;
    const uint32_t end = h + B::Units(word) * B::kUnitBytes;
    const uint32_t endWord = B::IsLast(word) ? B::kUsed : Load(base + end);
    if (!B::IsUsed(endWord)) return nullptr;
    m_uiLastClass = from;
    const uint32_t rest = h + units * B::kUnitBytes;
    const uint32_t next = Load(base + h + 4);
    Store(base + rest + 4, next);
    Store(base + rest + 8, 0);
    Store(base + next + 8, rest);
    m_auiClasses[c] = rest;
    // Cuts in a row walk the rest forward through memory that has left the cache since it was
    // last used: its next lines are asked for before the cuts reach them.
    __builtin_prefetch(base + rest + 256, 1);
    return CutFront(h, word, units, end, endWord, heapId);
}

inline void* VeskHeap::AllocSizedInLine(size_t bytes, uint32_t heapId) {
    using B = VeskHeapUsedBlock;
    if (bytes - 1 < VeskHeapSmallPool::kMaxBytes) {
        return m_kSmallPool.AllocFromList(m_pucBase, static_cast<uint32_t>((bytes + 3) / 4));
    }
    // Unsigned: a request of 0 bytes wraps and is left to the general path, which refuses it.
    if (bytes - 1 >= B::UsableBytes(kExactLists)) return nullptr;
    if (void* p = AllocFromExactInLine(bytes, UsedTag(heapId))) return p;
    // With a block on an exact list from its units up, the request is the general path's case.
    const uint32_t units = static_cast<uint32_t>((bytes + 4 + B::kUnitBytes - 1) / B::kUnitBytes);
    if (ExactMask() >> units) return nullptr;
    return CutClassHead(units, heapId);
}

inline bool VeskHeap::FreeSizedInLine(void* data, size_t bytes, uint32_t heapId) {
    if (bytes > VeskHeapSmallPool::kMaxBytes) return FreeLoneBlock(data, UsedTag(heapId), true) != 0;
    return InChunks(data) && m_kSmallPool.FreeKeepingPages(m_pucBase, data, static_cast<uint32_t>((bytes + 3) / 4));
}

inline void* VeskHeap::AllocBytes(size_t bytes, uint32_t heapId) {
    void* p = AllocFromExactInLine(bytes, UsedTag(heapId));
    return p ? p : AllocBytesGeneral(bytes, heapId);
}

// The free of a block that passes the checks and has neither a free neighbour nor more units than
// the exact lists hold: it is marked free and pushed on its list. Returns its units, or 0 without
// having changed anything when the block needs more (a merge, a size class, or the report of a
// rejected block); the caller then takes FreeBlockGeneral. With kMerge, a block that passes the
// checks and needs only a merge gives kNeedsMerge.
template <bool kMerge>
[[gnu::always_inline]] inline uint32_t VeskHeap::FreeInLine(void* data, uint32_t tag, bool registered) {
    using B = VeskHeapUsedBlock;
    using VeskHeapMemory::Load;
    using VeskHeapMemory::Store;
    uint8_t* const base = m_pucBase;
    const uint64_t offset = static_cast<uint64_t>(static_cast<uint8_t*>(data) - base);
    // A block this close to the end of the chunks is left to the general free, so that the header
    // after it lies inside them without a test of its own.
    if (!MayBeLoneData(offset)) return 0;
    uint8_t* const header = static_cast<uint8_t*>(data) - 4;
    const uint32_t word = Load(header);
    // Used, of this heap, not the last of its chunk and without a free predecessor, in one test.
    constexpr uint32_t kTested = B::kHeapIdMask | B::kUsed | B::kPrevFree | B::kLastInChunk;
    const uint32_t units = B::Units(word);
    if ((word & kTested) != tag) [[unlikely]] {
        // A block with a free predecessor that passes the other checks is merged without them
        // being made again.
        if (kMerge && (word & kTested) == (tag | B::kPrevFree) && units - 1 < kExactLists) return kNeedsMerge;
        return 0;
    }
    if (units - 1 >= kExactLists) return 0;
    if (!registered) {
        const VeskHeapTable* table = g_kVeskHeapGlobals.m_pkHeapTable;
        if (!table || !table->GetHandle(tag >> B::kHeapIdShift)) return 0;
    }
    uint8_t* const next = header + units * B::kUnitBytes;
    const uint32_t nextWord = Load(next);
    if (!B::IsUsed(nextWord)) return kMerge ? kNeedsMerge : 0;
    const uint32_t h = static_cast<uint32_t>(offset) - 4;
    Store(header, word & ~B::kUsed);
    Store(next - 4, h);
    Store(next, nextWord | B::kPrevFree);
    // Pushed as PushOn would, with the base kept from before the stores (which, through bytes,
    // could have changed it as far as the compiler knows).
    const uint32_t old = m_auiExact[units];
    m_auiExact[units] = h;
    Store(base + h + 4, old);
    Store(base + h + 8, 0);
    Store(base + old + 8, h);
    VeskHeapMemory::Poison(header, uint64_t(units) * B::kUnitBytes);
    return units;
}

inline uint32_t VeskHeap::FreeBlock(void* data, uint32_t heapId) {
    const uint32_t units = FreeLoneBlock(data, UsedTag(heapId));
    return units ? units : FreeBlockGeneral(data, heapId);
}
