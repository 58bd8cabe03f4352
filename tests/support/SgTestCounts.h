#pragma once
// The engine's leak count for TestAddLeakCount: the live engine objects.
#include "Libraries/SgSDK/core/SgRefObject.h"
#include "tests/support/TestIsolation.h"

inline void SgEngineTestCounts(TestCounts& out) {
    out.emplace_back("live engine objects", SgRefObject::GetLiveObjectCount());
}
