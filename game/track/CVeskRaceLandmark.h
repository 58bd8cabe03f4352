#pragma once
// A landmark of the race track: a node shown only while the camera's chunk lies in one of its
// inclusive chunk ranges.
#include <cstdint>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "game/track/CVeskChunkRange.h"

class CVeskIniSection;

class CVeskRaceLandmark {
public:
    using Range = CVeskChunkRange;

    CVeskRaceLandmark() = default;
    // Held by value in the chunk system's array, which copies when it grows.
    CVeskRaceLandmark(const CVeskRaceLandmark& kOther) : m_spNode(kOther.m_spNode) { m_kRanges.CopyFrom(kOther.m_kRanges); }
    CVeskRaceLandmark& operator=(const CVeskRaceLandmark& kOther) {
        m_spNode = kOther.m_spNode;
        m_kRanges.CopyFrom(kOther.m_kRanges);
        return *this;
    }

    // "FromChunk" and "ToChunk" (default 0): one range when to > from compared unsigned, else the
    // two ranges that wrap over the end of the ring.
    void AddRanges(const CVeskIniSection& kSection);
    bool InRange(int iChunk) const { return ChunkRangesContain(m_kRanges, iChunk); }

    SgPointer<SgNode> m_spNode;
    CVeskArray<Range> m_kRanges;
};
