#pragma once
// Where a race track passes over or under itself: groups of chunk index ranges that belong
// together. A bridge node declares itself in its INI text ([General] "Type" = "ChunkBridge",
// compared exactly) with sections "Range0" to "Range99", each with "From" and "To".
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "game/track/CVeskChunkRange.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"

class SgAVObject;

class CVeskChunkBridge : public CVeskRC {
public:
    static constexpr const char* TYPE_NAME = "ChunkBridge";
    static constexpr int MAX_RANGE_SECTIONS = 100;

    using Range = CVeskChunkRange;

    CVeskChunkBridge() = default;
    ~CVeskChunkBridge() override;

    // A new bridge (no reference taken) when the node's INI text declares one, else null. A range
    // section without "From" or "To" reads the missing value as 0.
    static CVeskChunkBridge* CreateFromNode(SgAVObject* pkNode);

    // True when from <= i <= to for one of the ranges.
    bool InRange(int iChunk) const { return ChunkRangesContain(m_kRanges, iChunk); }

    CVeskArray<Range> m_kRanges;
};

// Appends the node's bridge, when it has one, then does the same for every child node, depth
// first in child order.
void CollectChunkBridges(SgAVObject* pkNode, CVeskArray<CVeskRCPtr<CVeskChunkBridge>>& kBridges);
