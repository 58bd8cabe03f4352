#pragma once
// One side of a collision query as it is passed down the two subtrees.
class SgAVObject;

class SgCollisionRecord {
public:
    // First-level result states.
    static constexpr int FIRST_LEVEL_FALSE = 0;
    static constexpr int FIRST_LEVEL_TRUE = 1;
    static constexpr int FIRST_LEVEL_UNKNOWN = 2;

    SgCollisionRecord() = default;
    SgCollisionRecord(SgAVObject* pkRoot, SgAVObject* pkCurrent, int iMaxDepth, int iSplitThreshold)
        : m_pkRoot(pkRoot), m_pkCurrent(pkCurrent), maxDepth(iMaxDepth), splitThreshold(iSplitThreshold) {}

    // Set while the current object's own query runs for this same record.
    bool m_bInDescent = false;
    int m_iFirstLevel = FIRST_LEVEL_UNKNOWN;
    // Whose collision callback reports this side's contacts.
    SgAVObject* m_pkRoot = nullptr;
    // The object tested now: the root or one of its descendants.
    SgAVObject* m_pkCurrent = nullptr;
    // Remaining descent depth in this side's box tree; negative is unlimited.
    int maxDepth = -1;
    // Given to the creation of this side's box tree.
    int splitThreshold = 1;
};
