#pragma once
// The work buffers of the cluster sorters, shared by every sorted list of one accumulator: one
// record per object being sorted (its screen box and world bound), the record order, the group
// sizes, and the precedence matrix and counts that order a group of overlapping objects. The
// buffers only grow, so a frame allocates nothing once the longest list has been seen.
#include <cstddef>

#include "Libraries/SgSDK/core/SgBound.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgRefObject.h"

class SgGeometry;

struct SgSortRecord {
    SgGeometry* m_pkObject = nullptr;
    // The screen box: x and y in [-1, 1], z in [0, 1] growing away from the camera.
    SgPoint3 m_kMin;
    SgPoint3 m_kMax;
    SgBound m_kBound;
    unsigned char m_ucFlags = 0;
};

class SgSortData : public SgRefObject {
public:
    SgSortData() = default;
    ~SgSortData() override;

    // Room for at least uiCount records; nothing happens when there is room already. Otherwise
    // every buffer is made anew (records start empty, each record pointer at its own record).
    // False when the storage cannot be had; the capacity is then 0.
    bool SetSize(unsigned int uiCount);
    unsigned int GetCapacity() const { return m_uiCapacity; }

    // The record order the sorters rearrange.
    SgSortRecord** GetRecordPointers() const { return m_ppkRecords; }
    // The size of each group at its first position, 0 elsewhere.
    unsigned int* GetGroupSizes() const { return m_puiGroupSizes; }
    // Bit x * m + y: record x of a group of m must be drawn before record y.
    unsigned char* GetPrecedence() const { return m_pucPrecedence; }
    int* GetInCounts() const { return m_piInCounts; }
    int* GetOutCounts() const { return m_piOutCounts; }
    SgSortRecord** GetWork() const { return m_ppkWork; }
    SgSortRecord* GetRecords() const { return m_pkRecords; }

private:
    void Free();
    size_t PrecedenceBytes() const;

    unsigned int m_uiCapacity = 0;
    SgSortRecord** m_ppkRecords = nullptr;
    unsigned int* m_puiGroupSizes = nullptr;
    unsigned char* m_pucPrecedence = nullptr;
    int* m_piInCounts = nullptr;
    int* m_piOutCounts = nullptr;
    SgSortRecord** m_ppkWork = nullptr;
    SgSortRecord* m_pkRecords = nullptr;
};
