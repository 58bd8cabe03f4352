/*
 * Defines the memory state, constant-initialised: every pointer null, allocator table empty.
 */
#include "Libraries/vesksupport2/VeskHeapGlobals.h"

constinit VeskHeapGlobals g_kVeskHeapGlobals = {nullptr, nullptr, {}, -1, nullptr, nullptr};
