#pragma once
// The support library's leak count for TestAddLeakCount: the bytes held in each heap.
#include <string>

#include "Libraries/vesksupport2/VeskHeapHandle.h"
#include "Libraries/vesksupport2/VeskHeapTable.h"
#include "tests/support/TestIsolation.h"

inline void VeskHeapTestCounts(TestCounts& out) {
    const VeskHeapTable* table = VeskHeapTable::Get();
    if (!table) return;
    for (uint32_t id = 0; id < VeskHeapTable::kMaxHeaps; ++id) {
        if (const VeskHeapHandle* handle = table->GetHandle(id)) {
            out.emplace_back("bytes held in heap " + std::to_string(id), handle->GetBytesHeld());
        }
    }
}
