#pragma once
// The LZSS decoder picks the widest instructions the processor offers; tests of both of its
// callers run their checks once with each set the processor has, down to the baseline one.
#include <gtest/gtest.h>

#include <string>

#include "Libraries/vesksupport2/CVeskLzssCodec.h"

template <class Check>
void ForEachLzssInstructionSet(Check&& check) {
    for (int set = 0; set < CVeskLzssCodec::InstructionSetCount(); ++set) {
        SCOPED_TRACE("instruction set " + std::to_string(set));
        CVeskLzssCodec::UseInstructionSet(set);
        check();
    }
    CVeskLzssCodec::UseInstructionSet(0);
}
