#include "platform/win32/Win32Memory.h"

#include <cstdint>
#include <map>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Region sizes by start address: Linux needs the length to unmap, Win32 callers do not pass it.
std::map<uintptr_t, size_t>& Regions() {
    static std::map<uintptr_t, size_t> regions;
    return regions;
}

constexpr size_t kLargeReservation = size_t(64) << 20;

uintptr_t PageFloor(uintptr_t a) { return a & ~(static_cast<uintptr_t>(Win32PageSize()) - 1); }
uintptr_t PageCeil(uintptr_t a) { return PageFloor(a + Win32PageSize() - 1); }

}  // namespace

size_t Win32PageSize() {
    static const size_t size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

void* VirtualAlloc(void* address, size_t size, unsigned int allocationType, unsigned int protect) {
    if (size == 0) return nullptr;
    const int prot = (protect == PAGE_READWRITE) ? (PROT_READ | PROT_WRITE) : PROT_NONE;
    if (allocationType & MEM_RESERVE) {
        if (address) return nullptr;
        const size_t length = PageCeil(size);
        const int initial = (allocationType & MEM_COMMIT) ? prot : PROT_NONE;
        void* p = mmap(nullptr, length, initial, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED) return nullptr;
        // A large reservation is a heap's address space, filled as it is committed: with 2 MiB pages
        // the kernel takes one fault where it would take 512 (a scene load of tens of megabytes spent
        // most of its time in faults). Only advice; the kernel may decline it.
        if (length >= kLargeReservation) madvise(p, length, MADV_HUGEPAGE);
        Regions()[reinterpret_cast<uintptr_t>(p)] = length;
        return p;
    }
    if (allocationType & MEM_COMMIT) {
        if (!address) return nullptr;
        const uintptr_t start = PageFloor(reinterpret_cast<uintptr_t>(address));
        const uintptr_t end = PageCeil(reinterpret_cast<uintptr_t>(address) + size);
        if (mprotect(reinterpret_cast<void*>(start), end - start, prot) != 0) return nullptr;
        return address;
    }
    return nullptr;
}

bool VirtualFree(void* address, size_t size, unsigned int freeType) {
    if (!address) return false;
    if (freeType & MEM_RELEASE) {
        auto& regions = Regions();
        auto it = regions.find(reinterpret_cast<uintptr_t>(address));
        if (size != 0 || it == regions.end()) return false;
        const size_t length = it->second;
        regions.erase(it);
        return munmap(address, length) == 0;
    }
    if (freeType & MEM_DECOMMIT) {
        const uintptr_t start = PageFloor(reinterpret_cast<uintptr_t>(address));
        const uintptr_t end = PageCeil(reinterpret_cast<uintptr_t>(address) + size);
        void* p = mmap(reinterpret_cast<void*>(start), end - start, PROT_NONE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED, -1, 0);
        return p != MAP_FAILED;
    }
    return false;
}
