#pragma once
// An inclusive range of chunk numbers, as landmarks and chunk bridges list them.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"

struct CVeskChunkRange {
    int32_t m_iFrom;
    int32_t m_iTo;
};

// True when from <= chunk <= to for one of the ranges.
inline bool ChunkRangesContain(const CVeskArray<CVeskChunkRange>& kRanges, int iChunk) {
    for (int i = 0; i < kRanges.GetCount(); ++i)
        if (kRanges[i].m_iFrom <= iChunk && iChunk <= kRanges[i].m_iTo) return true;
    return false;
}
