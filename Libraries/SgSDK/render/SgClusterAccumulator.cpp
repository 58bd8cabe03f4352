/*
 * Collects geometry during a culling pass and draws it back to front when the pass ends.
 * StartAccumulating gives every sorter the camera and derives the three split planes from the
 * camera's near and far planes and its up axis. AddObject clamps the sorter priority, picks a
 * region with GetRegion, and appends the object to one of the lists along with a copy of the
 * camera's culling plane state. FinishAccumulating sizes the shared sort data, draws and empties
 * every list, and then hands the camera back to the base class. The region level and depth divisor
 * live in SgCameraState, so every accumulator sees the same values.
 */
#include "Libraries/SgSDK/render/SgClusterAccumulator.h"

#include "Libraries/SgSDK/geometry/SgGeometry.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgCameraState.h"
#include "Libraries/SgSDK/render/SgRenderer.h"

SG_IMPLEMENT_RTTI(SgClusterAccumulator, SgAccumulator);

SgClusterAccumulator::SgClusterAccumulator(bool bPointSort) {
    for (SgClusterSorter& kSorter : m_akSorters) kSorter.SetPointSort(bPointSort);
}

// Frees every list node and drops the accumulator's and the sorters' references to sort data and
// camera.
SgClusterAccumulator::~SgClusterAccumulator() {
    for (SgClusterList& kList : m_akLists) kList.RemoveAll();
    m_spSortData = nullptr;
    for (SgClusterSorter& kSorter : m_akSorters) {
        kSorter.SetSortData(nullptr);
        kSorter.SetCamera(nullptr);
    }
}

SgObject* SgClusterAccumulator::CreateObject() { return new SgClusterAccumulator; }

SgObject* SgClusterAccumulator::CreateClone() {
    // The clone starts empty: lists, split planes and sort data are not copied.
    SgClusterAccumulator* pkClone = new SgClusterAccumulator(false);
    if (pkClone) RegisterClone(this, pkClone);
    return pkClone;
}

int SgClusterAccumulator::GetRegionLevel() { return SgCameraState::Get().m_iRegionLevel; }
void SgClusterAccumulator::SetRegionLevel(int iLevel) { SgCameraState::Get().m_iRegionLevel = iLevel; }
float SgClusterAccumulator::GetDepthSplitDivisor() { return SgCameraState::Get().m_fDepthSplitDivisor; }
void SgClusterAccumulator::SetDepthSplitDivisor(float fDivisor) {
    SgCameraState::Get().m_fDepthSplitDivisor = fDivisor;
}

bool SgClusterAccumulator::StartAccumulating(SgCamera* pkCamera) {
    // When the base class refuses the pass, the sorters keep their old camera and the planes stay
    // where they were.
    if (!SgAccumulator::StartAccumulating(pkCamera)) return false;
    for (SgClusterSorter& kSorter : m_akSorters) kSorter.SetCamera(pkCamera);
    // With a null camera the split planes keep the values from the last pass.
    if (pkCamera) ComputeSplitPlanes(pkCamera);
    return true;
}

void SgClusterAccumulator::ComputeSplitPlanes(const SgCamera* pkCamera) {
    const SgPlane& kNear = pkCamera->GetPlane(SgCamera::NEAR_PLANE);
    const SgPlane& kFar = pkCamera->GetPlane(SgCamera::FAR_PLANE);
    const SgPoint3& D = kNear.m_kNormal;
    // The near plane's normal D points into the frustum, so its constant times D lies on the near
    // plane when D is unit length. The far plane, whose normal is -D, gives its point the same
    // way.
    const SgPoint3 kNearPoint = kNear.m_fConstant * D;
    const SgPoint3 kFarPoint = kFar.m_fConstant * (-D);
    // Example: near at 1 and far at 100 along D with divisor 3 puts the split at 1 + 99 / 3 = 34
    // along D.
    const SgPoint3 kSplit = kNearPoint + (kFarPoint - kNearPoint) / GetDepthSplitDivisor();
    m_kDepthPlane = SgPlane(D, kSplit);
    m_kSidePlane = SgPlane(pkCamera->GetWorldUpVector().UnitCross(D), pkCamera->GetWorldTranslate());
    m_kLevelPlane = SgPlane(pkCamera->GetWorldUpVector(), pkCamera->GetWorldTranslate());
}

unsigned int SgClusterAccumulator::GetRegion(const SgAVObject* pkObject) const {
    const int iLevel = GetRegionLevel();
    if (iLevel <= 0) return 0;
    const SgBound& kBound = pkObject->GetWorldBound();
    const SgPoint3& c = kBound.m_kCenter;
    const float r = kBound.m_fRadius;

    // Region 0 is only for a sphere wholly beyond the depth plane. One that reaches or crosses the
    // plane counts as near (region 4 and up) and draws after every far region.
    unsigned int uiRegion = m_kDepthPlane.Distance(c) >= r ? 0 : 4;
    if (iLevel > 2 && m_kSidePlane.Distance(c) <= 0.0f) uiRegion += 2;
    if (iLevel > 4) {
        const float fLevel = m_kLevelPlane.Distance(c);
        // In the near right quarter an object counts as below unless it is wholly above.
        const bool bBelow = uiRegion == 6 ? fLevel < r : fLevel <= 0.0f;
        // Example at level 8: a sphere crossing the depth plane gives 4, and a centre on the
        // negative side of the side plane gives 6. With the centre 0.5 r above the level plane,
        // 0.5 r < r, so the sphere ends in region 7.
        if (bBelow) uiRegion += 1;
    }
    return uiRegion;
}

bool SgClusterAccumulator::Append(unsigned int uiList, SgGeometry* pkObject) {
    // Fails without touching any list when no pass is running, the object is null or the index is
    // out of range.
    if (!m_pkCamera || !pkObject || uiList >= LISTS) return false;
    if (!m_akLists[uiList].AddTail(pkObject)) return false;
    // The copy is the culling state at the moment the object is taken; DrawObject puts it back
    // when the object draws.
    pkObject->SetPlaneState(m_pkCamera->GetPlaneState());
    return true;
}

// Registered objects share one sorted list and are never split by region.
bool SgClusterAccumulator::RegisterObject(SgGeometry* pkObject) { return Append(1, pkObject); }

bool SgClusterAccumulator::AddObject(SgGeometry* pkObject, const SgAlphaProperty* pkAlpha) {
    if (!m_pkCamera || !pkObject || !pkAlpha) return false;
    // Game code sets priorities 0 to 3 (4 for objects not split by region); anything else would
    // name a list that does not exist.
    int iPriority = pkAlpha->GetSorterPriority();
    // Example: priority 7 becomes 4 and goes to list 4; priority 2 in region 5 goes to list 2 + 5
    // x 5 = 27.
    if (iPriority < 0) iPriority = 0;
    if (iPriority > UNSORTED_PRIORITY) iPriority = UNSORTED_PRIORITY;
    const unsigned int uiRegion = iPriority == UNSORTED_PRIORITY ? 0 : GetRegion(pkObject);
    return Append(static_cast<unsigned int>(iPriority) + PRIORITIES * uiRegion, pkObject);
}

void SgClusterAccumulator::PrepareSortData() {
    // If no sort data can be made, the sorters keep what they had, and DrawList draws lists it
    // cannot sort in the order taken.
    if (!m_spSortData) m_spSortData = new SgSortData;
    if (!m_spSortData) return;
    unsigned int uiLongest = 0;
    for (unsigned int uiRegion = 0; uiRegion < REGIONS; ++uiRegion) {
        // Priority-4 lists are left out, since DrawList never sorts them.
        for (unsigned int uiPriority = 0; uiPriority < UNSORTED_PRIORITY; ++uiPriority) {
            const unsigned int uiList = uiPriority + PRIORITIES * uiRegion;
            m_akSorters[uiList].SetSortData(m_spSortData);
            if (m_akLists[uiList].GetCount() > uiLongest) uiLongest = m_akLists[uiList].GetCount();
        }
    }
    m_spSortData->SetSize(uiLongest);
}

void SgClusterAccumulator::DrawObject(SgRenderer* pkRenderer, SgGeometry* pkObject) {
    // Saving and restoring around each draw keeps this object's state from leaking into the next
    // object and into the camera after the pass.
    unsigned int auiSaved[4];
    const unsigned int* puiState = m_pkCamera->GetPlaneState();
    for (unsigned int i = 0; i < 4; ++i) auiSaved[i] = puiState[i];
    m_pkCamera->SetPlaneState(pkObject->GetPlaneState());
    pkRenderer->RenderDeferredObject(m_pkCamera, pkObject);
    m_pkCamera->SetPlaneState(auiSaved);
}

void SgClusterAccumulator::DrawList(SgRenderer* pkRenderer, unsigned int uiList) {
    SgClusterList& kList = m_akLists[uiList];
    SgClusterSorter& kSorter = m_akSorters[uiList];
    // CanSort fails when the sorter has no camera or sort data, or when the list is longer than
    // the sort data's capacity.
    if (uiList % PRIORITIES == UNSORTED_PRIORITY || !kSorter.CanSort(kList.GetCount())) {
        // Unsorted lists, and lists the sort data has no room for, draw in the order taken.
        for (const SgClusterList::Node* pkNode = kList.GetHead(); pkNode; pkNode = pkNode->m_pkNext) {
            if (pkRenderer) DrawObject(pkRenderer, pkNode->m_pkObject);
        }
    } else {
        kSorter.Sort(kList);
        // Next hands the sorted objects out from the last position back to the first.
        kSorter.Reset();
        while (SgGeometry* pkObject = kSorter.Next()) {
            if (pkRenderer) DrawObject(pkRenderer, pkObject);
        }
    }
    // Emptying the list and dropping the sorter's camera leave nothing held between passes; the
    // next StartAccumulating hands the camera out again.
    kList.RemoveAll();
    kSorter.SetCamera(nullptr);
}

void SgClusterAccumulator::FinishAccumulating() {
    if (!m_pkCamera) return;
    // Held: a sorter may hold the last other reference, and it lets the camera go below.
    const SgPointer<SgCamera> spCamera = m_pkCamera;
    // With a null renderer every list is still emptied, just without drawing.
    const SgPointer<SgRenderer> spRenderer = m_pkCamera->GetRenderer();
    PrepareSortData();

    for (unsigned int uiRegion = 0; uiRegion < REGIONS; ++uiRegion) {
        DrawList(spRenderer, UNSORTED_PRIORITY + PRIORITIES * uiRegion);
    }
    // Regions go in ascending order, so far regions 0 to 3 draw before near regions 4 to 7.
    for (unsigned int uiRegion = 0; uiRegion < REGIONS; ++uiRegion) {
        for (unsigned int uiPriority = 0; uiPriority < UNSORTED_PRIORITY; ++uiPriority) {
            DrawList(spRenderer, uiPriority + PRIORITIES * uiRegion);
        }
    }
    SgAccumulator::FinishAccumulating();
}
