#pragma once
// The LZSS decoder picks the widest instructions the processor offers; tests of both of its
// callers run their checks once with those and once with the baseline ones.
#include <gtest/gtest.h>

#include "Libraries/vesksupport2/CVeskLzssCodec.h"

template <class Check>
void ForEachLzssInstructionSet(Check&& check) {
    for (const bool baseline : {false, true}) {
        SCOPED_TRACE(baseline ? "baseline instructions" : "widest instructions");
        CVeskLzssCodec::UseBaselineInstructions(baseline);
        check();
    }
    CVeskLzssCodec::UseBaselineInstructions(false);
}
