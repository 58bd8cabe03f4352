#include "Libraries/vesksupport2/VeskHeap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Libraries/vesksupport2/VeskHeapMemory.h"
#include "Libraries/vesksupport2/VeskHeapTable.h"
#include "Libraries/vesksupport2/VeskHeapUsedBlock.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "platform/win32/Win32Memory.h"

using VeskHeapMemory::Load;
using VeskHeapMemory::Store;
using B = VeskHeapUsedBlock;

namespace {

// A region that cannot be reserved at the size asked for is tried at half the size, down to this.
constexpr uint64_t kMinReserve = uint64_t(16) << 20;
// The largest chunk whose single block still fits the 23-bit unit count of a header.
constexpr uint64_t kMaxChunk = VeskHeap::kChunkOverhead + uint64_t(B::kMaxUnits) * B::kUnitBytes;

constexpr uint64_t AlignUp(uint64_t v, uint64_t a) { return (v + a - 1) / a * a; }
// The large pages the kernel can back a committed range with (x86-64's 2 MiB).
constexpr uint64_t kLargePageBytes = uint64_t(2) << 20;

[[noreturn]] void Fail(const char* message, const char* source, int line) {
    VeskLowLevelAbort(message, source, line);
}

}  // namespace

void* VeskHeap::operator new(size_t size) noexcept { return malloc(size); }
void VeskHeap::operator delete(void* p) noexcept { free(p); }

VeskHeap::VeskHeap(const VeskHeapParams& params)
    : m_uiChunkList(0),
      m_uiChunkSize(params.m_uiChunkSize),
      m_uiByteLimit(params.m_uiByteLimit),
      m_auiExact{},
      m_auiClasses{},
      m_uiLastClass(0),
      m_kSmallPool(params.m_uiPoolPageSize),
      m_uiExactSink(0),
      m_uiClassMask(0),
      m_pucBase(nullptr),
      m_ulReserveSize(0),
      m_ulTop(kRegionStart),
      m_ulDataSteps(0),
      m_ulLoneSteps(0),
      m_ulChunkBytes(0) {
    uint64_t reserve = std::min(params.m_ulReserveSize, kMaxReserve);
    const uint64_t floor = std::min(reserve, kMinReserve);
    while (reserve > 0) {
        void* base = VirtualAlloc(nullptr, reserve, MEM_RESERVE, PAGE_NOACCESS);
        if (base) {
            m_pucBase = static_cast<uint8_t*>(base);
            m_ulReserveSize = reserve;
            break;
        }
        if (reserve <= floor) break;
        reserve = std::max(reserve / 2, floor);
    }
    if (m_pucBase) VeskHeapMemory::RegisterRoot(m_pucBase, m_ulReserveSize);
}

VeskHeap::~VeskHeap() {
    if (!m_pucBase) return;
    // The sanitizer's shadow of the region must not outlive it: the addresses may be mapped again.
    VeskHeapMemory::Unpoison(m_pucBase, m_ulTop);
    VeskHeapMemory::UnregisterRoot(m_pucBase, m_ulReserveSize);
    VirtualFree(m_pucBase, 0, MEM_RELEASE);
}

uint32_t VeskHeap::Header(uint32_t h) const { return Load(At(h)); }
void VeskHeap::SetHeader(uint32_t h, uint32_t word) { Store(At(h), word); }

void VeskHeap::WriteHeader(void* data, uint32_t word) { Store(static_cast<uint8_t*>(data) - 4, word); }

uint32_t VeskHeap::HeaderAt(uint32_t offset) const { return Header(offset); }

// ---- Free lists ---------------------------------------------------------------------------

// The last class found is kept, as the cached search did.
uint32_t VeskHeap::ClassOf(uint32_t units) {
    m_uiLastClass = ClassIndex(units);
    return m_uiLastClass;
}

// The list of a size, with the mask and bit that follow whether it is empty. An exact size, the
// common case, takes a branch that skips the class's search: each general free asks this up to
// three times, and the instructions of a free decide how many frees the processor keeps in flight
// while their headers come from memory. Whether a block sits at the head of its list or further
// in falls out at random, so UnlinkIn chooses its targets for that without branches.
uint32_t* VeskHeap::ListFor(uint32_t units, uint32_t** mask, uint32_t* bit) {
    if (units <= kExactLists) {
        *mask = &m_uiExactSink;
        *bit = 0;
        return &m_auiExact[units];
    }
    const uint32_t c = ClassIndex(units);
    *mask = &m_uiClassMask;
    *bit = 1u << c;
    return &m_auiClasses[c];
}

uint32_t VeskHeap::ExactMask() const {
#if defined(__SSE2__)
    // Four heads at a time compared with zero, the results packed down to one byte per list and
    // gathered into a bit mask of the empty lists. The last load takes lists 21 to 24, for list 24.
    const __m128i zero = _mm_setzero_si128();
    const auto empty = [&](uint32_t k) {
        return _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&m_auiExact[k])), zero);
    };
    const __m128i low = _mm_packs_epi16(_mm_packs_epi32(empty(0), empty(4)), _mm_packs_epi32(empty(8), empty(12)));
    const __m128i high = _mm_packs_epi16(_mm_packs_epi32(empty(16), empty(20)), _mm_packs_epi32(empty(21), zero));
    const uint32_t lowBits = static_cast<uint32_t>(_mm_movemask_epi8(low));
    const uint32_t highBits = static_cast<uint32_t>(_mm_movemask_epi8(high));
    const uint32_t emptyLists = lowBits | (highBits & 0xFF) << 16 | (highBits >> 11 & 1) << 24;
    return ~emptyLists & (((1u << kExactLists) - 1) << 1);
#else
    uint32_t lists = 0;
    for (uint32_t k = 1; k <= kExactLists; ++k) lists |= static_cast<uint32_t>(m_auiExact[k] != 0) << k;
    return lists;
#endif
}

// Callers pass the block's units, which they have read already.
void VeskHeap::Push(uint32_t h, uint32_t units) {
    uint32_t* mask;
    uint32_t bit;
    uint32_t* head = ListFor(units, &mask, &bit);
    PushOn(head, mask, bit, h);
}

void VeskHeap::Unlink(uint32_t h, uint32_t units) { UnlinkIn(m_pucBase, h, units); }

// The base is passed in so that it stays in a register across the stores into the region.
[[gnu::always_inline]] inline void VeskHeap::UnlinkIn(uint8_t* base, uint32_t h, uint32_t units) {
    const uint32_t next = Load(base + h + 4);
    const uint32_t prev = Load(base + h + 8);
    uint32_t* mask;
    uint32_t bit;
    uint32_t* head = ListFor(units, &mask, &bit);
    Store(prev ? base + prev + 4 : reinterpret_cast<uint8_t*>(head), next);
    *mask &= ~(bit & (0u - static_cast<uint32_t>((prev | next) == 0)));
    Store(base + next + 8, prev);
}

// ---- Blocks --------------------------------------------------------------------------------

// Exact lists from the size upward, then first fit in the size classes from the size's class on.
uint32_t VeskHeap::TakeBlock(uint32_t units) {
    if (units <= kExactLists) {
        if (const uint32_t exact = ExactMask() & ~((1u << units) - 1)) {
            return PopExact(static_cast<uint32_t>(__builtin_ctz(exact)));
        }
    }
    const uint32_t from = ClassOf(units);
    for (uint32_t classes = m_uiClassMask & ~((1u << from) - 1); classes; classes &= classes - 1) {
        const uint32_t c = static_cast<uint32_t>(__builtin_ctz(classes));
        for (uint32_t h = m_auiClasses[c]; h; h = Load(At(h + 4))) {
            const uint32_t have = B::Units(Header(h));
            if (have >= units) {
                Unlink(h, have);
                return h;
            }
        }
    }
    return AddChunk(units * B::kUnitBytes);
}

void VeskHeap::SplitTail(uint32_t h, uint32_t units) {
    const uint32_t word = Header(h);
    const uint32_t have = B::Units(word);
    if (have < units + 1) return;
    SetHeader(h, (word & ~(B::kUnitsMask | B::kLastInChunk)) | units);
    const uint32_t rest = h + units * B::kUnitBytes;
    SetHeader(rest, (have - units) | (word & B::kLastInChunk));
    FreeAndList(rest);
}

// Marks the block free, merges it with free neighbours within its chunk and lists the result.
// The general free takes it in line; the other callers call FreeAndList.
[[gnu::always_inline]] inline void VeskHeap::FreeAndListInLine(uint32_t h) {
    uint8_t* const base = m_pucBase;
    uint32_t word = Load(base + h) & ~B::kUsed;
    uint32_t units = B::Units(word);
    Store(base + h, word);
    // Both neighbours' headers (and their list links beside them) are asked for before either is
    // read, so that the two cache misses overlap instead of following each other.
    if (!B::IsLast(word)) __builtin_prefetch(base + h + units * B::kUnitBytes);
    if (word & B::kPrevFree) __builtin_prefetch(base + Load(base + h - 4));

    // The header of the block that follows the result, read already when that block is the next
    // one. When the next block is merged, its follower has bit 26 set (every free block's follower
    // has), so the header there is left as it is and not read.
    uint32_t endWord = 0;
    bool endMarked = false;
    if (!B::IsLast(word)) {
        const uint32_t next = h + units * B::kUnitBytes;
        const uint32_t nextWord = Load(base + next);
        endWord = nextWord;
        if (!B::IsUsed(nextWord) && units + B::Units(nextWord) <= B::kMaxUnits) {
            UnlinkIn(base, next, B::Units(nextWord));
            units += B::Units(nextWord);
            word = (word & ~(B::kUnitsMask | B::kLastInChunk)) | units | (nextWord & B::kLastInChunk);
            Store(base + h, word);
            endMarked = true;
        }
    }
    if (word & B::kPrevFree) {
        const uint32_t prev = Load(base + h - 4);
        const uint32_t prevWord = Load(base + prev);
        if (B::Units(prevWord) + units <= B::kMaxUnits) {
            UnlinkIn(base, prev, B::Units(prevWord));
            units += B::Units(prevWord);
            word = (prevWord & ~(B::kUnitsMask | B::kLastInChunk)) | units | (word & B::kLastInChunk);
            h = prev;
            Store(base + h, word);
        }
    }

    // The footer lets the following block find this one through its bit 26.
    const uint32_t end = h + units * B::kUnitBytes;
    Store(base + end - 4, h);
    if (!B::IsLast(word) && !endMarked) Store(base + end, endWord | B::kPrevFree);
    uint32_t* mask;
    uint32_t bit;
    uint32_t* head = ListFor(units, &mask, &bit);
    PushOn(head, mask, bit, h);
    VeskHeapMemory::Poison(base + h, uint64_t(units) * B::kUnitBytes);
}

void VeskHeap::FreeAndList(uint32_t h) { FreeAndListInLine(h); }

void* VeskHeap::AllocUnits(uint32_t units, uint32_t heapId) {
    if (units == 0 || units > B::kMaxUnits || !m_pucBase) return nullptr;
    const uint32_t h = TakeBlock(units);
    return h ? SplitAndMarkUsed(h, units, heapId) : nullptr;
}

// The first non-empty exact list from the units upward serves the request, as in TakeBlock; a
// larger block is cut here as SplitTail and FreeAndList would cut it when the block after it is
// used (as it is unless a merge was refused for size) or when the block ends its chunk. Null when
// the exact lists cannot serve.
inline void* VeskHeap::AllocFromExactLists(uint32_t units, uint32_t heapId) {
    const uint32_t lists = ExactMask() & ~((1u << units) - 1);
    if (!lists) return nullptr;
    const uint32_t have = static_cast<uint32_t>(__builtin_ctz(lists));
    if (have != units) {
        if (void* p = CutExactHead(units, have, heapId)) return p;
    }
    return SplitAndMarkUsed(PopExact(have), units, heapId);
}

void* VeskHeap::SplitAndMarkUsed(uint32_t h, uint32_t units, uint32_t heapId) {
    SplitTail(h, units);
    MarkUsed(h, heapId);
    return At(h + 4);
}

void* VeskHeap::AllocBytesGeneral(size_t bytes, uint32_t heapId) {
    const uint32_t units = UnitsForBytes(bytes);
    if (!units) return nullptr;
    if (units <= kExactLists) {
        if (void* p = AllocFromExactLists(units, heapId)) return p;
    }
    if (void* p = CutClassHead(units, heapId)) return p;
    return AllocUnits(units, heapId);
}

void* VeskHeap::AllocAlignedUnits(uint32_t units, uint32_t alignment, uint32_t heapId) {
    if (units == 0 || units > B::kMaxUnits || !m_pucBase) return nullptr;
    // Data addresses are multiples of 16; cutting whole units off the front reaches any multiple
    // of 16, and nothing else above 16.
    if (alignment == 0) return nullptr;
    if (alignment <= B::kUnitBytes ? (alignment & (alignment - 1)) != 0 : alignment % B::kUnitBytes != 0) {
        return nullptr;
    }
    const uint64_t c = (uint64_t(alignment) + B::kUnitBytes - 1) / B::kUnitBytes;
    const uint64_t want = units + 2 * c + 1;
    if (want > B::kMaxUnits) return nullptr;
    uint32_t h = TakeBlock(static_cast<uint32_t>(want));
    if (!h) return nullptr;

    const uint64_t d = reinterpret_cast<uintptr_t>(At(h + 4)) % alignment;
    if (d != 0) {
        const uint32_t e = static_cast<uint32_t>((alignment - d + B::kUnitBytes - 1) / B::kUnitBytes);
        const uint32_t word = Header(h);
        const uint32_t candidate = h + e * B::kUnitBytes;
        // The candidate is marked used before the front piece is freed, so that the front's merge
        // leaves it alone.
        SetHeader(candidate, (B::Units(word) - e) | (word & B::kLastInChunk) | B::kUsed |
                                 (heapId << B::kHeapIdShift));
        SetHeader(h, (word & ~(B::kUnitsMask | B::kLastInChunk)) | e);
        FreeAndList(h);
        h = candidate;
    }
    SplitTail(h, units);
    MarkUsed(h, heapId);
    return At(h + 4);
}

// A block that passes every check is told apart with a few tests; any other is handed to the
// checks one by one (ReportUsedBlock), which report the first that fails as they always did.
[[gnu::always_inline]] inline uint32_t VeskHeap::CheckUsedBlock(const void* data, uint32_t heapId) const {
    const VeskHeapTable* table = g_kVeskHeapGlobals.m_pkHeapTable;
    const uint64_t offset = static_cast<uint64_t>(static_cast<const uint8_t*>(data) - m_pucBase);
    // A heap without a region has no data steps: MayBeData fails for every pointer.
    if (MayBeData(offset) && table && table->GetHandle(heapId)) {
        const uint32_t h = static_cast<uint32_t>(offset) - 4;
        const uint32_t word = Header(h);
        const uint32_t units = B::Units(word);
        if ((word & (B::kHeapIdMask | B::kUsed)) == ((heapId << B::kHeapIdShift) | B::kUsed) && units != 0 &&
            uint64_t(h) + uint64_t(units) * B::kUnitBytes <= m_ulTop) {
            return h;
        }
    }
    return ReportUsedBlock(data, heapId);
}

// The checks one by one, each with its report; reached only when a check fails.
uint32_t VeskHeap::ReportUsedBlock(const void* data, uint32_t heapId) const {
    const VeskHeapTable* table = VeskHeapTable::Get();
    if (!Contains(data)) {
        // A block of another heap is reported by the heap-id check, as it always was; anything
        // else is no block at all.
        const VeskHeap* owner = table ? table->FindHeapContaining(data) : nullptr;
        if (owner && B::HeapId(ReadHeader(data)) != heapId) {
            Fail(B::kWrongHeapIdMessage, B::kFreeListSource, B::kWrongHeapIdLine);
        }
        Fail(B::kNotInHeapMessage, B::kFreeListSource, B::kNotInHeapLine);
    }
    const uint32_t h = OffsetOf(data) - 4;
    const uint32_t word = Header(h);
    if (B::HeapId(word) != heapId) Fail(B::kWrongHeapIdMessage, B::kFreeListSource, B::kWrongHeapIdLine);
    if (!B::IsUsed(word)) Fail(B::kUsedBitMessage, B::kUsedBlockSource, B::kUsedBitLine);
    if (!table || !table->GetHandle(heapId)) {
        Fail(B::kUnknownHeapIdMessage, B::kUsedBlockSource, B::kUnknownHeapIdLine);
    }
    const uint64_t end = uint64_t(h) + uint64_t(B::Units(word)) * B::kUnitBytes;
    if (B::Units(word) == 0 || end > m_ulTop) Fail(B::kBadSizeMessage, B::kUsedBlockSource, B::kBadSizeLine);
    return h;
}

uint32_t VeskHeap::FreeBlockGeneral(void* data, uint32_t heapId) {
    const uint32_t h = CheckUsedBlock(data, heapId);
    const uint32_t units = B::Units(Header(h));
    FreeAndListInLine(h);
    return units;
}

void VeskHeap::FreeCheckedBlock(void* data, int64_t* held) {
    const uint32_t h = OffsetOf(data) - 4;
    const uint32_t units = B::Units(Header(h));
    FreeAndListInLine(h);
    *held -= int64_t(units) * B::kUnitBytes;
}

void* VeskHeap::ReallocBlock(void* data, size_t bytes, uint32_t heapId, uint32_t* oldUnits) {
    // The old block is checked before anything is copied out of it.
    const uint32_t h = CheckUsedBlock(data, heapId);
    const uint32_t units = UnitsForBytes(bytes);
    if (!units) return nullptr;
    void* fresh = AllocUnits(units, heapId);
    if (!fresh) return nullptr;
    const uint32_t old = B::Units(Header(h));
    memcpy(fresh, data, std::min<size_t>(bytes, B::UsableBytes(old)));
    if (oldUnits) *oldUnits = old;
    FreeBlock(data, heapId);
    return fresh;
}

void* VeskHeap::AllocSized(size_t bytes, uint32_t heapId) {
    if (bytes == 0) return nullptr;
    if (bytes > VeskHeapSmallPool::kMaxBytes) return AllocBytes(bytes, heapId);
    const uint32_t words = static_cast<uint32_t>((bytes + 3) / 4);
    if (void* slot = m_kSmallPool.Alloc(*this, words)) return slot;
    if (!m_kSmallPool.AddPage(*this, heapId)) return nullptr;
    return m_kSmallPool.Alloc(*this, words);
}

void VeskHeap::FreeSized(void* data, size_t bytes, uint32_t heapId) {
    if (bytes > VeskHeapSmallPool::kMaxBytes) {
        FreeBlock(data, heapId);
        return;
    }
    // Slots carry no header; a slot outside the heap's chunks cannot be one of its own.
    if (!InChunks(data)) Fail(B::kNotInHeapMessage, B::kFreeListSource, B::kNotInHeapLine);
    m_kSmallPool.Free(*this, data, static_cast<uint32_t>((bytes + 3) / 4), heapId);
}

// ---- Chunks --------------------------------------------------------------------------------

uint64_t VeskHeap::CommitChunk(uint64_t size) {
    const uint64_t start = AlignUp(m_ulTop, 16);
    if (start + size > m_ulReserveSize) return 0;
    // The commit reaches on to the next large-page boundary (the next chunk commits that part
    // again): memory committed up to where it is used can be given whole large pages, where one cut
    // at the chunk's end would take small ones for the rest of that page. Only what is used is
    // touched, and the chunk itself ends where it did.
    const uint64_t baseAddress = reinterpret_cast<uintptr_t>(m_pucBase);
    const uint64_t reach = std::min(AlignUp(baseAddress + start + size, kLargePageBytes) - baseAddress, m_ulReserveSize);
    if (!VirtualAlloc(At(static_cast<uint32_t>(start)), reach - start, MEM_COMMIT, PAGE_READWRITE)) return 0;
    m_ulTop = start + size;
    m_ulDataSteps = (m_ulTop - kFirstData + B::kUnitBytes - 1) / B::kUnitBytes;
    constexpr uint64_t kLoneReach = kFirstData + uint64_t(kExactLists) * B::kUnitBytes;
    m_ulLoneSteps = m_ulTop > kLoneReach ? (m_ulTop - kLoneReach) / B::kUnitBytes : 0;
    return start;
}

uint32_t VeskHeap::AddChunk(uint32_t bytes) {
    if (!m_pucBase) return 0;
    const uint64_t request = uint64_t(bytes) + kChunkOverhead;
    if (request > kMaxChunk) return 0;
    uint64_t size = std::max<uint64_t>(m_uiChunkSize, request);
    if (m_uiByteLimit != 0) {
        if (m_ulChunkBytes >= m_uiByteLimit) return 0;
        const uint64_t room = m_uiByteLimit - m_ulChunkBytes;
        if (room < request) return 0;
        size = std::min(size, room);
    }
    size = std::min(size, kMaxChunk);

    uint64_t start;
    for (;;) {
        start = CommitChunk(size);
        if (start) break;
        if (size == request) return 0;
        size = std::max(size / 2, request);
    }

    const uint32_t chunk = static_cast<uint32_t>(start);
    // The first block's header lies at the first address 16k + 12 after the chunk header.
    const uint32_t first = static_cast<uint32_t>(AlignUp(start + sizeof(VeskHeapChunk) + 4, 16) - 4);
    const uint32_t units = static_cast<uint32_t>((start + size - first) / B::kUnitBytes);
    VeskHeapMemory::Poison(At(chunk), size);
    Store(At(chunk), static_cast<uint32_t>(size));
    Store(At(chunk + 4), m_uiChunkList);
    Store(At(chunk + 8), first);
    Store(At(chunk + 12), 1);  // owned flag and padding
    SetHeader(first, units | B::kFirstInChunk | B::kLastInChunk);
    m_uiChunkList = chunk;
    m_ulChunkBytes += size;
    return first;
}

void VeskHeap::AddInitialChunk(uint32_t bytes) {
    const uint32_t units = (bytes + B::kUnitBytes - 1) / B::kUnitBytes;
    if (units == 0 || units > B::kMaxUnits || !m_pucBase) return;
    const uint32_t h = TakeBlock(units);
    if (!h) return;
    SplitTail(h, units);
    FreeAndList(h);
}

bool VeskHeap::Contains(const void* p) const {
    return InChunks(p) && (static_cast<const uint8_t*>(p) - m_pucBase) % B::kUnitBytes == 0;
}

uint32_t VeskHeap::ChunkEnd(uint32_t chunk) const { return chunk + Load(At(chunk)); }

// ---- Walks and inspection ------------------------------------------------------------------

void* VeskHeap::UsedFrom(uint32_t chunk, uint32_t h, uint32_t heapId) const {
    while (chunk) {
        while (h) {
            const uint32_t word = Header(h);
            if (B::IsUsed(word) && B::HeapId(word) == heapId) return At(h + 4);
            h = B::IsLast(word) ? 0 : h + B::Units(word) * B::kUnitBytes;
        }
        chunk = Load(At(chunk + 4));
        if (chunk) h = Load(At(chunk + 8));
    }
    return nullptr;
}

void* VeskHeap::FirstUsedBlock(uint32_t heapId) const {
    if (!m_uiChunkList) return nullptr;
    return UsedFrom(m_uiChunkList, Load(At(m_uiChunkList + 8)), heapId);
}

void* VeskHeap::NextUsedBlock(const void* data, uint32_t heapId) const {
    if (!Contains(data)) return nullptr;
    const uint32_t h = OffsetOf(data) - 4;
    for (uint32_t chunk = m_uiChunkList; chunk; chunk = Load(At(chunk + 4))) {
        if (h < chunk || h >= ChunkEnd(chunk)) continue;
        const uint32_t word = Header(h);
        const uint32_t next = B::IsLast(word) ? 0 : h + B::Units(word) * B::kUnitBytes;
        if (next) return UsedFrom(chunk, next, heapId);
        const uint32_t after = Load(At(chunk + 4));
        return after ? UsedFrom(after, Load(At(after + 8)), heapId) : nullptr;
    }
    return nullptr;
}

uint32_t VeskHeap::GetChunkCount() const {
    uint32_t n = 0;
    for (uint32_t chunk = m_uiChunkList; chunk; chunk = Load(At(chunk + 4))) ++n;
    return n;
}

VeskHeapChunkInfo VeskHeap::GetChunkInfo(uint32_t index) const {
    uint32_t chunk = m_uiChunkList;
    while (chunk && index--) chunk = Load(At(chunk + 4));
    if (!chunk) return {};
    return {chunk, Load(At(chunk)), Load(At(chunk + 8)), (Load(At(chunk + 12)) & 0xFF) != 0};
}

uint32_t VeskHeap::ExactListLength(uint32_t units) const {
    if (units == 0 || units > kExactLists) return 0;
    uint32_t n = 0;
    for (uint32_t h = m_auiExact[units]; h; h = Load(At(h + 4))) ++n;
    return n;
}

uint32_t VeskHeap::ClassListLength(uint32_t sizeClass) const {
    if (sizeClass >= kSizeClasses) return 0;
    uint32_t n = 0;
    for (uint32_t h = m_auiClasses[sizeClass]; h; h = Load(At(h + 4))) ++n;
    return n;
}

uint32_t VeskHeap::ExactListHeadUnits(uint32_t units) const {
    if (units == 0 || units > kExactLists || !m_auiExact[units]) return 0;
    return B::Units(Header(m_auiExact[units]));
}

uint32_t VeskHeap::ClassListHeadUnits(uint32_t sizeClass) const {
    if (sizeClass >= kSizeClasses || !m_auiClasses[sizeClass]) return 0;
    return B::Units(Header(m_auiClasses[sizeClass]));
}
