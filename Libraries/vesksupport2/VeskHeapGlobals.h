#pragma once
// The process-wide state of the memory subsystem, in one place: the heap table, the default
// allocator, the allocator table and the scratch-pad allocator. It is constant-initialised, so
// allocations made during the start-up of other files find it ready.
class VeskHeapHandle;
class VeskHeapTable;
namespace VeskMem {
class CAllocator;
class CScratchPadAllocator;
}  // namespace VeskMem

struct VeskHeapGlobals {
    static constexpr int kAllocatorTableSize = 32;

    VeskHeapTable* m_pkHeapTable;               // made by the first use
    VeskMem::CAllocator* m_pkDefaultAllocator;  // made by the first allocation
    VeskMem::CAllocator* m_apkAllocators[kAllocatorTableSize];
    int m_iCurrent;                             // top of the allocator table; -1 = empty
    VeskMem::CScratchPadAllocator* m_pkScratchPad;  // made by the first request for it
    // The heap handle of the table's top entry, kept by every change of the table so that the
    // object requests find it with one load; null while the top entry is empty or missing, or its
    // handle has no heap or no heap id.
    VeskHeapHandle* m_pkTopHandle;
};

extern VeskHeapGlobals g_kVeskHeapGlobals;
