// Small (pool) and block allocations through the allocator table, beside the C run time's heap.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "Libraries/vesksupport2/VeskMem.h"

namespace {

void BM_SmallAllocFree(benchmark::State& state) {
    const size_t bytes = static_cast<size_t>(state.range(0));
    // The bytes count is passed again to each Free; Free takes a size, unlike FreeObject.
    void* keep = VeskMem::Alloc(bytes);  // keeps the pool from returning its page every round
    for (auto _ : state) {
        void* p = VeskMem::Alloc(bytes);
        benchmark::DoNotOptimize(p);
        VeskMem::Free(p, bytes);
    }
    VeskMem::Free(keep, bytes);
}
// 44 is also the largest size BM_MixedSmall cycles through.
BENCHMARK(BM_SmallAllocFree)->Arg(8)->Arg(44);

void BM_BlockAllocFree(benchmark::State& state) {
    const size_t bytes = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        void* p = VeskMem::AllocObject(bytes);
        benchmark::DoNotOptimize(p);
        VeskMem::FreeObject(p);
    }
}
BENCHMARK(BM_BlockAllocFree)->Arg(64)->Arg(380)->Arg(4000);

void BM_MallocFree(benchmark::State& state) {
    const size_t bytes = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        void* p = malloc(bytes);
        benchmark::DoNotOptimize(p);
        free(p);
    }
}
// The sizes 64 and 4000 match BM_BlockAllocFree for comparison.
BENCHMARK(BM_MallocFree)->Arg(8)->Arg(64)->Arg(4000);

// Many live blocks of mixed sizes, freed in a scattered order: splits, merges and list searches.
void BM_MixedBlocks(benchmark::State& state) {
    const int count = 1000;
    std::vector<void*> blocks(count);
    std::vector<size_t> sizes(count);
    uint32_t seed = 1;
    for (int i = 0; i < count; ++i) {
        // Fixed seed, so every run gets the same sizes. The first step gives 1103527590, whose top
        // bits give (4310654 % 2000) + 16 = 670.
        seed = seed * 1103515245u + 12345u;
        // Sizes range over 16..2015.
        sizes[i] = 16 + (seed >> 8) % 2000;
    }
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) blocks[i] = VeskMem::AllocObject(sizes[i]);
        // All 1000 blocks are live before any is freed. Freeing the even slots first and the odd
        // ones after does not undo the allocations in order.
        for (int i = 0; i < count; i += 2) VeskMem::FreeObject(blocks[i]);
        for (int i = 1; i < count; i += 2) VeskMem::FreeObject(blocks[i]);
    }
    // One item per allocation; each iteration also frees all 1000.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_MixedBlocks);

void BM_MixedSmall(benchmark::State& state) {
    const int count = 1000;
    std::vector<void*> slots(count);
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) slots[i] = VeskMem::Alloc(1 + i % 44);
        // Frees run in reverse order of allocation, each with its slot's size, recomputed with the
        // same formula: 1..44 bytes.
        for (int i = count - 1; i >= 0; --i) VeskMem::Free(slots[i], 1 + i % 44);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_MixedSmall);

}  // namespace
