#pragma once
// Virtual memory: reserving an address region and committing pages inside it. The framework's
// heaps keep all their chunks inside one reserved region so that blocks can link to each other by
// 32-bit offsets from the region's base.
#include <cstddef>

constexpr unsigned int MEM_COMMIT = 0x1000;
constexpr unsigned int MEM_RESERVE = 0x2000;
constexpr unsigned int MEM_DECOMMIT = 0x4000;
constexpr unsigned int MEM_RELEASE = 0x8000;
constexpr unsigned int PAGE_NOACCESS = 0x01;
constexpr unsigned int PAGE_READWRITE = 0x04;

// MEM_RESERVE with a null address reserves a new region (no access); MEM_COMMIT makes pages of a
// reserved region readable and writable (the range is widened to whole pages); both together
// reserve and commit. Returns the start of the range, or null on failure.
void* VirtualAlloc(void* address, size_t size, unsigned int allocationType, unsigned int protect);
// MEM_RELEASE frees a whole region (size must be 0, address its start); MEM_DECOMMIT returns the
// pages of a range to the reserved, inaccessible state.
bool VirtualFree(void* address, size_t size, unsigned int freeType);
// The page size of the platform.
size_t Win32PageSize();
