#pragma once
// Raw access to the words a VeskHeap keeps inside its own memory (headers, list links, footers,
// chunk and page headers), and the AddressSanitizer poisoning of the bytes no caller may touch.
// Under the sanitizer, the heap's own bookkeeping stays poisoned: these accessors are the only code
// that reads or writes it, and they are not instrumented.
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define VESK_HEAP_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VESK_HEAP_ASAN 1
#endif
#endif

#if defined(VESK_HEAP_ASAN)
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#define VESK_HEAP_NO_ASAN __attribute__((no_sanitize_address))
#else
#define VESK_HEAP_NO_ASAN
#endif

namespace VeskHeapMemory {

VESK_HEAP_NO_ASAN inline uint32_t Load(const uint8_t* p) {
    uint32_t v;
    __builtin_memcpy(&v, p, 4);
    return v;
}

VESK_HEAP_NO_ASAN inline void Store(uint8_t* p, uint32_t v) { __builtin_memcpy(p, &v, 4); }

inline void Poison([[maybe_unused]] const void* p, [[maybe_unused]] size_t n) {
#if defined(VESK_HEAP_ASAN)
    ASAN_POISON_MEMORY_REGION(p, n);
#endif
}

inline void Unpoison([[maybe_unused]] const void* p, [[maybe_unused]] size_t n) {
#if defined(VESK_HEAP_ASAN)
    ASAN_UNPOISON_MEMORY_REGION(p, n);
#endif
}

// Objects in a heap may hold the only pointer to memory of the C run time's heap: the leak checker
// must scan the heap's region as it scans globals.
inline void RegisterRoot([[maybe_unused]] const void* p, [[maybe_unused]] size_t n) {
#if defined(VESK_HEAP_ASAN)
    __lsan_register_root_region(p, n);
#endif
}

inline void UnregisterRoot([[maybe_unused]] const void* p, [[maybe_unused]] size_t n) {
#if defined(VESK_HEAP_ASAN)
    __lsan_unregister_root_region(p, n);
#endif
}

}  // namespace VeskHeapMemory
