#pragma once
// The settings and results of one ray pick through a subtree. Owned by its user; the records live
// until the pick is destroyed (or cleared).
#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/SgSDK/core/SgColorA.h"
#include "Libraries/SgSDK/core/SgPoint2.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/core/SgTArray.h"
#include "Libraries/vesksupport2/VeskMem.h"

class SgPick : public CVeskHeapObject {
public:
    enum PickType { FIND_ALL = 0, FIND_FIRST = 1 };
    enum SortType { SORT = 0, NO_SORT = 1 };
    enum IntersectType { BOUND_INTERSECT = 0, TRIANGLE_INTERSECT = 1 };
    enum CoordinateType { MODEL_COORDINATES = 0, WORLD_COORDINATES = 1 };

    class Record : public CVeskHeapObject {
    public:
        SgPointer<SgAVObject> m_spObject;
        // Always null from the engine's own queries.
        SgPointer<SgAVObject> m_spObject2;
        SgPoint3 m_kIntersection;
        // Ray parameter, in units of the direction's length.
        float m_fDistance = 0.0f;
        unsigned short m_usTriangle = 0;
        unsigned short m_usVertexIndex[3] = {0, 0, 0};
        SgPoint2 m_kTexture;
        SgPoint3 m_kNormal;
        SgColorA m_kColor{1.0f, 1.0f, 1.0f, 1.0f};
    };

    SgPick() = default;
    ~SgPick();
    SgPick(const SgPick&) = delete;
    SgPick& operator=(const SgPick&) = delete;

    // Deletes every record.
    void ClearResultsArray();
    // Appends a new record (in the first free slot) and makes it the last one; null when no memory.
    Record* AddRecord(SgAVObject* pkObject);

    const SgTArray<Record*>& GetResults() const { return m_kResults; }
    Record* GetLastRecord() const { return m_pkLastRecord; }

    void SetRoot(SgAVObject* pkRoot) { m_spRoot = pkRoot; }
    SgAVObject* GetRoot() const { return m_spRoot; }

    int m_ePickType = FIND_ALL;
    // Read only together with FIND_FIRST: then NO_SORT stops the query after the first record.
    int m_eSortType = SORT;
    int m_eIntersectType = TRIANGLE_INTERSECT;
    int m_eCoordinateType = WORLD_COORDINATES;
    bool m_bFrontOnly = true;
    bool m_bObserveAppCullFlag = false;
    bool m_bUseOBBs = false;
    bool m_bReturnTexture = false;
    bool m_bReturnNormal = false;
    bool m_bReturnSmoothNormal = false;
    bool m_bReturnColor = false;

private:
    SgPointer<SgAVObject> m_spRoot;
    SgTArray<Record*> m_kResults{1, 1};
    Record* m_pkLastRecord = nullptr;
};
