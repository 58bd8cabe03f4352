// The block heap under load: 10,000 live blocks of 8 to 256 bytes, each pair freeing a random one
// and allocating a new random size in its place, beside the same pairs on the C run time's
// malloc and free.
#include <cstdlib>
#include <vector>

#include "Libraries/vesksupport2/VeskMem.h"
#include "bench/BenchRatio.h"

namespace {

using namespace PelvorBench;

constexpr int kLive = 10000;
constexpr int kPairs = 20000;

struct PairScript {
    std::vector<size_t> m_kFirst;  // sizes of the blocks made up front
    std::vector<int> m_kSlot;      // which live block each pair frees
    std::vector<size_t> m_kSize;   // and the size it allocates
};

const PairScript& Script() {
    static const PairScript script = [] {
        PairScript s;
        Lcg random(7);
        for (int i = 0; i < kLive; ++i) s.m_kFirst.push_back(8 + random.Below(249));
        for (int i = 0; i < kPairs; ++i) {
            s.m_kSlot.push_back(static_cast<int>(random.Below(kLive)));
            s.m_kSize.push_back(8 + random.Below(249));
        }
        return s;
    }();
    return script;
}

template <class Alloc, class Free>
struct LiveSet {
    LiveSet(Alloc alloc, Free free) : m_fnAlloc(alloc), m_fnFree(free) {
        for (size_t bytes : Script().m_kFirst) m_kBlocks.push_back(m_fnAlloc(bytes));
    }
    ~LiveSet() {
        for (void* p : m_kBlocks) m_fnFree(p);
    }
    void RunPairs() {
        const PairScript& s = Script();
        for (int i = 0; i < kPairs; ++i) {
            void*& slot = m_kBlocks[static_cast<size_t>(s.m_kSlot[static_cast<size_t>(i)])];
            m_fnFree(slot);
            slot = m_fnAlloc(s.m_kSize[static_cast<size_t>(i)]);
            // Through a const reference: GCC can drop the store to the slot behind the writable
            // form's "+m,r" operand once the allocator is inlined here (link-time optimisation).
            benchmark::DoNotOptimize(static_cast<void* const&>(slot));
        }
    }
    Alloc m_fnAlloc;
    Free m_fnFree;
    std::vector<void*> m_kBlocks;
};

void BM_HeapAllocFreePairs(benchmark::State& state) {
    LiveSet heap([](size_t n) { return VeskMem::AllocObject(n); }, [](void* p) { VeskMem::FreeObject(p); });
    LiveSet crt([](size_t n) { return malloc(n); }, [](void* p) { free(p); });
    RunAgainst(state, Ratio::Time, [&] { heap.RunPairs(); }, [&] { crt.RunPairs(); });
    state.SetItemsProcessed(state.iterations() * kPairs);
}
BENCHMARK(BM_HeapAllocFreePairs)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
