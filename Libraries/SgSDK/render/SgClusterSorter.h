#pragma once
// Orders one list of deferred objects back to front. Each object's bound is projected to a screen
// box; the boxes are sorted and split into groups of overlapping boxes along depth, then y, then
// x; inside each group of two or more the objects are ordered by pairwise nearer-or-farther tests.
// Next then hands the objects out farthest first.
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgSortData.h"

class SgCamera;
class SgGeometry;

// A list of deferred objects with a count: appended at the tail, walked from the head.
class SgClusterList {
public:
    struct Node {
        SgGeometry* m_pkObject;
        Node* m_pkNext;
        Node* m_pkPrev;
    };

    SgClusterList() = default;
    ~SgClusterList() { RemoveAll(); }
    SgClusterList(const SgClusterList&) = delete;
    SgClusterList& operator=(const SgClusterList&) = delete;

    // False when no node can be had.
    bool AddTail(SgGeometry* pkObject);
    void RemoveAll();
    const Node* GetHead() const { return m_pkHead; }
    unsigned int GetCount() const { return m_uiCount; }

private:
    Node* m_pkHead = nullptr;
    Node* m_pkTail = nullptr;
    unsigned int m_uiCount = 0;
};

class SgClusterSorter {
public:
    // With point sorting, bounds are projected with radius 0.
    explicit SgClusterSorter(bool bPointSort = false) : m_bPointSort(bPointSort) {}
    virtual ~SgClusterSorter();

    SgClusterSorter(const SgClusterSorter&) = delete;
    SgClusterSorter& operator=(const SgClusterSorter&) = delete;

    // Fills a record per object of the list, in list order, and orders the records.
    virtual void Sort(const SgClusterList& kList);
    // Starts handing out the records of the last sort.
    virtual void Reset();
    // The next object to draw, from the last record to the first; null after the last one.
    virtual SgGeometry* Next();

    // True when Sort can take a list of this many objects: a camera is set and the sort data has
    // room for them.
    bool CanSort(unsigned int uiCount) const;

    SgCamera* GetCamera() const;
    void SetCamera(SgCamera* pkCamera);
    SgSortData* GetSortData() const { return m_spRecordData; }
    void SetSortData(SgSortData* pkData);
    bool GetPointSort() const { return m_bPointSort; }
    void SetPointSort(bool bPointSort) { m_bPointSort = bPointSort; }
    unsigned int GetRecordCount() const { return m_uiRecordCount; }

    // -1 when a is nearer, 1 when b is nearer, 0 when their screen boxes are apart in x or y, so
    // that their order does not matter.
    static int CompareObjects(const SgSortRecord& kA, const SgSortRecord& kB, const SgPoint3& kEye);

private:
    // Sorts the record order from uiFirst to uiLast (inclusive) by the box minimum on the axis.
    void SortByMinimum(unsigned int uiFirst, unsigned int uiLast, unsigned int uiAxis);
    // Splits every group into runs whose boxes overlap on the axis.
    void SplitGroups(unsigned int uiAxis);
    void OrderGroups(const SgPoint3& kEye);
    void BuildPrecedence(unsigned int uiStart, unsigned int uiCount, const SgPoint3& kEye);
    void ExtractOrder(unsigned int uiStart, unsigned int uiCount);

    SgPointer<SgCamera> m_spCamera;
    unsigned int m_uiRecordCount = 0;
    unsigned int m_uiCursor = 0;
    // Both name the same data: the records, and the work of ordering groups.
    SgPointer<SgSortData> m_spRecordData;
    SgPointer<SgSortData> m_spOrderData;
    bool m_bPointSort;
};
