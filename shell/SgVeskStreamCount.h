#pragma once
// Counts read by the framework's stream classes: a count the rest of the file cannot hold is
// damage, and the load fails as such before anything is allocated for it.
#include <cstddef>
#include <cstdint>

#include "Libraries/SgSDK/core/SgStream.h"

// True when the rest of the file holds uiCount elements of at least uiElementSize bytes;
// otherwise the file is marked damaged (unless it already failed).
inline bool SgVeskCheckCount(SgStream& kStream, uint64_t uiCount, size_t uiElementSize) {
    if (kStream.HasReadFault()) return false;
    if (uiElementSize && uiCount > kStream.GetRemainingBytes() / uiElementSize) {
        kStream.MarkDamaged();
        return false;
    }
    return true;
}
