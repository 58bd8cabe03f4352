#pragma once
// An accumulator that draws what it takes back to front. Objects are binned by a priority (0-4)
// and a screen region (0-7) into 40 lists, numbered priority + 5 x region. At the end of the pass
// the priority-4 objects are drawn first, in the order they were taken; then region by region,
// and within a region priority by priority (0 to 3), each list is sorted farthest first.
//
// Regions split the view by three planes through the camera: a depth plane (everything beyond it
// is drawn before everything nearer), a side plane (left before right) and a level plane (above
// before below). How many of them are used is the region level, a setting shared by all
// accumulators.
//
// Each object taken carries a copy of the camera's culling plane state, which is put back into the
// camera while the object draws, so that the object is clipped against the planes its ancestors
// had not yet passed.
#include "Libraries/SgSDK/core/SgPlane.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgAccumulator.h"
#include "Libraries/SgSDK/render/SgClusterSorter.h"
#include "Libraries/SgSDK/render/SgSortData.h"

class SgAVObject;
class SgAlphaProperty;
class SgRenderer;

class SgClusterAccumulator : public SgAccumulator {
    SG_DECLARE_RTTI
public:
    static constexpr unsigned int PRIORITIES = 5;
    static constexpr unsigned int REGIONS = 8;
    static constexpr unsigned int LISTS = PRIORITIES * REGIONS;
    // Objects of this priority are not split by region and are drawn in the order taken.
    static constexpr int UNSORTED_PRIORITY = 4;

    // The point-sorting switch goes to every sorter.
    explicit SgClusterAccumulator(bool bPointSort = false);
    ~SgClusterAccumulator() override;

    static SgObject* CreateObject();
    // A new accumulator with point sorting off.
    SgObject* CreateClone() override;

    // Also gives every sorter the camera and places the split planes.
    bool StartAccumulating(SgCamera* pkCamera) override;
    // Draws and empties every list, then lets the camera go; nothing without a camera.
    void FinishAccumulating() override;
    // Takes every object into priority 1, region 0; false when no pass is under way.
    bool RegisterObject(SgGeometry* pkObject) override;

    // Takes the object into the list of the alpha property's sorter priority and the object's
    // region; false when no pass is under way or no list node can be had.
    bool AddObject(SgGeometry* pkObject, const SgAlphaProperty* pkAlpha);
    // The region of an object's world bound by the split planes and the region level.
    unsigned int GetRegion(const SgAVObject* pkObject) const;
    void ComputeSplitPlanes(const SgCamera* pkCamera);
    // Makes the shared sort data when there is none, hands it to the sorters of priorities 0-3 and
    // grows it to the longest of their lists.
    void PrepareSortData();

    // List priority + PRIORITIES x region.
    const SgClusterList& GetList(unsigned int uiIndex) const { return m_akLists[uiIndex < LISTS ? uiIndex : 0]; }
    const SgClusterSorter& GetSorter(unsigned int uiIndex) const { return m_akSorters[uiIndex < LISTS ? uiIndex : 0]; }
    const SgPlane& GetDepthPlane() const { return m_kDepthPlane; }
    const SgPlane& GetSidePlane() const { return m_kSidePlane; }
    const SgPlane& GetLevelPlane() const { return m_kLevelPlane; }
    SgSortData* GetSortData() const { return m_spSortData; }

    // 0 puts every object into region 0; 1-2 split by depth; 3-4 also left and right; 5 and more
    // also above and below.
    static int GetRegionLevel();
    static void SetRegionLevel(int iLevel);
    // The depth plane lies at near + (far - near) / divisor.
    static float GetDepthSplitDivisor();
    static void SetDepthSplitDivisor(float fDivisor);

protected:
    // Adds the object at the tail of the list, with the camera's culling plane state.
    bool Append(unsigned int uiList, SgGeometry* pkObject);

private:
    // Draws each object with its own copy of the culling plane state in the camera.
    void DrawObject(SgRenderer* pkRenderer, SgGeometry* pkObject);
    void DrawList(SgRenderer* pkRenderer, unsigned int uiList);

    SgClusterList m_akLists[LISTS];
    SgClusterSorter m_akSorters[LISTS];
    SgPlane m_kDepthPlane;
    SgPlane m_kSidePlane;
    SgPlane m_kLevelPlane;
    SgPointer<SgSortData> m_spSortData;
};
