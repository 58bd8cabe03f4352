/*
 * Orders the geometry of one cluster list for drawing, farthest first. SgClusterList is a linked
 * list whose nodes come from VeskMem. Sort fills the shared sort data's records with each object's
 * world bound and projected screen box. Then, on z, y and x in turn, it sorts every current group
 * by box minimum and splits the group where boxes stop overlapping. OrderGroups orders pairs with
 * CompareObjects and larger groups through a precedence matrix. Camera and sort data must be set
 * before Sort, and Reset must follow Sort before Next hands the objects out.
 */
#include "Libraries/SgSDK/render/SgClusterSorter.h"

#include <cstring>
#include <new>
#include <utility>

#include "Libraries/SgSDK/geometry/SgGeometry.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/vesksupport2/VeskMem.h"

namespace {

constexpr unsigned int AXIS_X = 0;
constexpr unsigned int AXIS_Y = 1;
constexpr unsigned int AXIS_Z = 2;

float Component(const SgPoint3& kPoint, unsigned int uiAxis) {
    return uiAxis == AXIS_X ? kPoint.x : (uiAxis == AXIS_Y ? kPoint.y : kPoint.z);
}

float MinKey(const SgSortRecord* pkRecord, unsigned int uiAxis) { return Component(pkRecord->m_kMin, uiAxis); }
float MaxKey(const SgSortRecord* pkRecord, unsigned int uiAxis) { return Component(pkRecord->m_kMax, uiAxis); }

// Bit n lives in byte n / 8 at bit n % 8; for example, bit 10 is bit 2 of byte 1.
bool GetBit(const unsigned char* pucBits, size_t uiBit) { return (pucBits[uiBit >> 3] >> (uiBit & 7)) & 1u; }

void SetBit(unsigned char* pucBits, size_t uiBit, bool bOn) {
    const unsigned char ucMask = static_cast<unsigned char>(1u << (uiBit & 7));
    if (bOn) {
        pucBits[uiBit >> 3] = static_cast<unsigned char>(pucBits[uiBit >> 3] | ucMask);
    } else {
        pucBits[uiBit >> 3] = static_cast<unsigned char>(pucBits[uiBit >> 3] & ~ucMask);
    }
}

}  // namespace

// ---- The list

bool SgClusterList::AddTail(SgGeometry* pkObject) {
    void* pvMemory = VeskMem::Alloc(sizeof(Node));
    if (!pvMemory) return false;
    // Each node links back to the old tail. When allocation fails, the list is unchanged and
    // AddTail reports false.
    Node* pkNode = new (pvMemory) Node{pkObject, nullptr, m_pkTail};
    if (m_pkTail) {
        m_pkTail->m_pkNext = pkNode;
    } else {
        m_pkHead = pkNode;
    }
    m_pkTail = pkNode;
    ++m_uiCount;
    return true;
}

void SgClusterList::RemoveAll() {
    while (Node* pkNode = m_pkHead) {
        m_pkHead = pkNode->m_pkNext;
        // Nodes are freed with the size they were allocated with; the objects they name are left
        // alone.
        VeskMem::Free(pkNode, sizeof(Node));
    }
    m_pkTail = nullptr;
    m_uiCount = 0;
}

// ---- The sorter

SgClusterSorter::~SgClusterSorter() {
    m_spRecordData = nullptr;
    m_spOrderData = nullptr;
    m_spCamera = nullptr;
}

SgCamera* SgClusterSorter::GetCamera() const { return m_spCamera; }

void SgClusterSorter::SetCamera(SgCamera* pkCamera) { m_spCamera = pkCamera; }

void SgClusterSorter::SetSortData(SgSortData* pkData) {
    // One sort data holds both the records and the ordering tables, so both pointers take the same
    // object.
    m_spRecordData = pkData;
    m_spOrderData = pkData;
}

bool SgClusterSorter::CanSort(unsigned int uiCount) const {
    return m_spCamera && m_spRecordData && m_spRecordData->GetCapacity() >= uiCount;
}

void SgClusterSorter::Reset() { m_uiCursor = m_uiRecordCount; }

SgGeometry* SgClusterSorter::Next() {
    if (m_uiCursor == 0 || !m_spRecordData) return nullptr;
    --m_uiCursor;
    return m_spRecordData->GetRecordPointers()[m_uiCursor]->m_pkObject;
}

void SgClusterSorter::Sort(const SgClusterList& kList) {
    // Cleared first, so that an empty or unsortable list leaves Next returning null.
    m_uiRecordCount = 0;
    m_uiCursor = 0;
    const unsigned int uiCount = kList.GetCount();
    if (uiCount == 0 || !CanSort(uiCount)) return;

    SgSortRecord** ppkRecords = m_spRecordData->GetRecordPointers();
    unsigned int i = 0;
    // The records are preallocated in the sort data; the counter keeps the loop within the list's
    // count.
    for (const SgClusterList::Node* pkNode = kList.GetHead(); pkNode && i < uiCount; pkNode = pkNode->m_pkNext, ++i) {
        SgSortRecord* pkRecord = ppkRecords[i];
        pkRecord->m_pkObject = pkNode->m_pkObject;
        pkRecord->m_ucFlags = 0;
        pkRecord->m_kBound = pkNode->m_pkObject->GetWorldBound();
        // With point sorting, each box shrinks to the projection of the bound's centre.
        if (m_bPointSort) pkRecord->m_kBound.m_fRadius = 0.0f;
        m_spCamera->ProjectBound(pkRecord->m_kBound, pkRecord->m_kMin, pkRecord->m_kMax);
    }
    m_uiRecordCount = i;

    // A group's first slot holds its size and its other slots hold 0; at first all records form
    // one group. Example: sizes 3, 0, 0, 1, 2, 0 mean groups 0-2, 3 and 4-5.
    unsigned int* puiGroups = m_spRecordData->GetGroupSizes();
    memset(puiGroups, 0, sizeof(unsigned int) * m_uiRecordCount);
    puiGroups[0] = m_uiRecordCount;

    for (const unsigned int uiAxis : {AXIS_Z, AXIS_Y, AXIS_X}) {
        for (unsigned int uiStart = 0; uiStart < m_uiRecordCount;) {
            // A zero read at a group start counts as a single record.
            const unsigned int uiSize = puiGroups[uiStart] ? puiGroups[uiStart] : 1;
            // Records are only ever swapped within their own group, so groups stay contiguous.
            if (uiSize > 1) SortByMinimum(uiStart, uiStart + uiSize - 1, uiAxis);
            uiStart += uiSize;
        }
        SplitGroups(uiAxis);
    }

    OrderGroups(m_spCamera->GetWorldTranslate());
}

void SgClusterSorter::SortByMinimum(unsigned int uiFirst, unsigned int uiLast, unsigned int uiAxis) {
    SgSortRecord** ppkRecords = m_spRecordData->GetRecordPointers();
    // Partition around the last record's key. The part left of the partition point holds keys not
    // above it, the part right of it keys not below it; ties stay where the scans leave them.
    // The smaller part is sorted by recursion and the larger one by the loop, so that the depth
    // stays logarithmic.
    while (uiFirst < uiLast) {
        // Because the tests are written with !, both scans pass over records equal to the pivot
        // instead of stopping at them.
        const float fPivot = MinKey(ppkRecords[uiLast], uiAxis);
        unsigned int i = uiFirst;
        unsigned int j = uiLast - 1;
        while (i < j) {
            while (i < j && !(MinKey(ppkRecords[i], uiAxis) > fPivot)) ++i;
            if (!(MinKey(ppkRecords[i], uiAxis) > fPivot)) break;
            while (j > i && !(MinKey(ppkRecords[j], uiAxis) < fPivot)) --j;
            if (j <= i) break;
            std::swap(ppkRecords[i], ppkRecords[j]);
        }
        if (i < uiLast && MinKey(ppkRecords[uiLast], uiAxis) < MinKey(ppkRecords[i], uiAxis)) {
            std::swap(ppkRecords[i], ppkRecords[uiLast]);
        }

        // Left part [uiFirst, j], right part [i + 1, uiLast].
        const unsigned int uiLeftSize = j - uiFirst + 1;
        const unsigned int uiRightSize = uiLast - i;
        if (uiLeftSize < uiRightSize) {
            if (j > uiFirst) SortByMinimum(uiFirst, j, uiAxis);
            uiFirst = i + 1;
        } else {
            if (uiLast > i + 1) SortByMinimum(i + 1, uiLast, uiAxis);
            uiLast = j;
        }
    }
}

// Within each group, already sorted by minimum on this axis, a sweep tracks the largest maximum
// seen and starts a new group at the first minimum above it. Example: intervals [0, 2], [1, 5] and
// [6, 7] give sizes 2, 0, 1.
void SgClusterSorter::SplitGroups(unsigned int uiAxis) {
    SgSortRecord** ppkRecords = m_spRecordData->GetRecordPointers();
    unsigned int* puiGroups = m_spRecordData->GetGroupSizes();
    unsigned int uiStart = 0;
    while (uiStart < m_uiRecordCount) {
        const unsigned int uiOldSize = puiGroups[uiStart] ? puiGroups[uiStart] : 1;
        const unsigned int uiEnd = uiStart + uiOldSize;
        unsigned int j = uiStart;
        while (j < uiEnd) {
            const unsigned int uiGroup = j;
            float fMax = MaxKey(ppkRecords[j], uiAxis);
            ++j;
            // Touching intervals, where a minimum equals the running maximum, stay in one group.
            while (j < uiEnd && !(MinKey(ppkRecords[j], uiAxis) > fMax)) {
                const float fRecordMax = MaxKey(ppkRecords[j], uiAxis);
                if (fRecordMax > fMax) fMax = fRecordMax;
                puiGroups[j] = 0;
                ++j;
            }
            puiGroups[uiGroup] = j - uiGroup;
        }
        uiStart = uiEnd;
    }
}

// 1 means A draws before B, -1 means B draws before A, and 0 means no order because the screen
// boxes miss on x or y. A box wholly nearer in z draws later.
int SgClusterSorter::CompareObjects(const SgSortRecord& kA, const SgSortRecord& kB, const SgPoint3& kEye) {
    if (kA.m_kMax.x < kB.m_kMin.x || kB.m_kMax.x < kA.m_kMin.x) return 0;
    if (kA.m_kMax.y < kB.m_kMin.y || kB.m_kMax.y < kA.m_kMin.y) return 0;
    if (kA.m_kMax.z < kB.m_kMin.z) return -1;
    if (kB.m_kMax.z < kA.m_kMin.z) return 1;

    const SgPoint3 d = kA.m_kBound.m_kCenter - kB.m_kBound.m_kCenter;
    const float fRadii = kA.m_kBound.m_fRadius + kB.m_kBound.m_fRadius;
    // When the depth ranges overlap, X splits the segment between the centres in the ratio of the
    // radii (with both radii 0, X is A's centre). The eye's side of the plane through X normal to
    // d decides which object is nearer. Example: A at (0,0,0), B at (0,0,10), radii 1, eye at
    // (0,0,-5) give X (0,0,5) and a dot product of 100 > 0, so the result is -1.
    const float w = fRadii == 0.0f ? 1.0f : kB.m_kBound.m_fRadius / fRadii;
    const SgPoint3 X = kB.m_kBound.m_kCenter + w * d;
    return (kEye - X).Dot(d) > 0.0f ? -1 : 1;
}

void SgClusterSorter::OrderGroups(const SgPoint3& kEye) {
    SgSortRecord** ppkRecords = m_spRecordData->GetRecordPointers();
    const unsigned int* puiGroups = m_spRecordData->GetGroupSizes();
    for (unsigned int uiStart = 0; uiStart < m_uiRecordCount;) {
        const unsigned int uiSize = puiGroups[uiStart] ? puiGroups[uiStart] : 1;
        if (uiSize == 2) {
            // A result of 1 moves A to the later slot, which Next hands out first.
            if (CompareObjects(*ppkRecords[uiStart], *ppkRecords[uiStart + 1], kEye) == 1) {
                std::swap(ppkRecords[uiStart], ppkRecords[uiStart + 1]);
            }
        } else if (uiSize > 2) {
            // Single records keep their slot; larger groups are reordered within their own slots.
            BuildPrecedence(uiStart, uiSize, kEye);
            ExtractOrder(uiStart, uiSize);
        }
        uiStart += uiSize;
    }
}

void SgClusterSorter::BuildPrecedence(unsigned int uiStart, unsigned int uiCount, const SgPoint3& kEye) {
    SgSortData& kData = *m_spOrderData;
    SgSortRecord** ppkWork = kData.GetWork();
    int* piIn = kData.GetInCounts();
    int* piOut = kData.GetOutCounts();
    unsigned char* pucBits = kData.GetPrecedence();
    const size_t m = uiCount;
    for (size_t k = 0; k < m; ++k) {
        ppkWork[k] = kData.GetRecordPointers()[uiStart + k];
        piIn[k] = 0;
        piOut[k] = 0;
    }
    // Bit x * m + y set means work record x must draw before record y; In counts each record's
    // predecessors and Out its successors. For m = 5 the matrix takes (25 + 7) / 8 = 4 bytes.
    memset(pucBits, 0, (m * m + 7) / 8);

    for (size_t i = 0; i < m; ++i) {
        for (size_t j = i + 1; j < m; ++j) {
            // Each pair is compared once, and both of its bits are written.
            const int iOrder = CompareObjects(*ppkWork[i], *ppkWork[j], kEye);
            if (iOrder < 0) {
                SetBit(pucBits, j * m + i, true);
                SetBit(pucBits, i * m + j, false);
                ++piIn[i];
                ++piOut[j];
            } else if (iOrder > 0) {
                SetBit(pucBits, i * m + j, true);
                SetBit(pucBits, j * m + i, false);
                ++piIn[j];
                ++piOut[i];
            } else {
                SetBit(pucBits, i * m + j, false);
                SetBit(pucBits, j * m + i, false);
            }
        }
    }
}

void SgClusterSorter::ExtractOrder(unsigned int uiStart, unsigned int uiCount) {
    SgSortData& kData = *m_spOrderData;
    SgSortRecord** ppkRecords = kData.GetRecordPointers();
    SgSortRecord** ppkWork = kData.GetWork();
    int* piIn = kData.GetInCounts();
    int* piOut = kData.GetOutCounts();
    const unsigned char* pucBits = kData.GetPrecedence();
    const size_t m = uiCount;

    // The last position is drawn first, so it takes a record nothing must precede.
    for (size_t uiPosition = m; uiPosition > 0; --uiPosition) {
        // A pick of m means no record has been found yet; slots are filled from the last back to
        // the first.
        size_t uiPick = m;
        for (size_t k = 0; k < m; ++k) {
            if (piIn[k] == 0) {
                uiPick = k;
                break;
            }
        }
        if (uiPick == m) {
            // A cycle: the record with the fewest remaining predecessors, then the most successors.
            for (size_t k = 0; k < m; ++k) {
                if (piIn[k] <= 0) continue;
                // The chosen record is placed while some of its predecessors still wait, which
                // breaks the cycle at that record.
                if (uiPick == m || piIn[k] < piIn[uiPick] || (piIn[k] == piIn[uiPick] && piOut[k] > piOut[uiPick])) {
                    uiPick = k;
                }
            }
        }
        // Stops when no untaken record is left.
        if (uiPick == m) break;

        ppkRecords[uiStart + uiPosition - 1] = ppkWork[uiPick];
        for (size_t y = 0; y < m; ++y) {
            // Taking a record removes it as a predecessor of each of its successors.
            if (GetBit(pucBits, uiPick * m + y)) --piIn[y];
        }
        piOut[uiPick] = 0;
        // -1 marks the record as taken: both searches skip it, and later decrements only push the
        // value lower.
        piIn[uiPick] = -1;
    }
}
