/*
 * Owns the track's waypoints, which are taken from the scene's "WaypointCollection" node and
 * deleted in the destructor. BuildFromScene takes the waypoints, reads the [WaypointSystem]
 * settings, initializes each indexed waypoint, optionally swaps road sides, and in British mode
 * reverses every link. Nearest-waypoint queries either scan the whole array or scan a window
 * around a hint's index that wraps over the ends of the ring.
 */
#include "game/track/CVeskWaypointSystem.h"

#include <cfloat>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/objects/CVeskGameObjectsState.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/track/SgVeskWaypointsStreamable.h"

namespace {

float SqrDistance(const SgPoint3& kA, const SgPoint3& kB) { return (kA - kB).SqrLength(); }

// Read once and cached in CVeskGameObjectsState. The default is written into the application INI
// and saved. Values outside 0..2, and a missing INI, give 0.
int ReadWaypointDebugFlag() {
    CVeskGameObjectsState& kState = CVeskGameObjectsState::Get();
    if (!kState.m_bWaypointDebugFlagRead) {
        kState.m_bWaypointDebugFlagRead = true;
        int iFlag = 0;
        if (CVeskIniFile* pkIni = CVeskGameObjectsState::GetApplicationIni()) {
            iFlag = pkIni->GetOrAddSection("General")->GetIntOrAdd("GlobalWaypointDebugFlag", 0);
            pkIni->Save();
        }
        kState.m_iWaypointDebugFlag = (iFlag < 0 || iFlag > 2) ? 0 : iFlag;
    }
    return kState.m_iWaypointDebugFlag;
}

}  // namespace

CVeskWaypointSystem::~CVeskWaypointSystem() {
    for (int i = 0; i < m_kWaypoints.GetCount(); ++i) delete m_kWaypoints[i];
    m_kWaypoints.Clear(true);
}

void CVeskWaypointSystem::BuildFromScene(const CVeskGameFrameInfo* pkInfo, CVeskRCPtr<CVeskIniFile> spTrackIni,
                                         SgPointer<SgNode> spSceneRoot, bool bDetach) {
    // A null root or a missing collection leaves the array empty, but the settings are still read.
    SgAVObject* pkFound = spSceneRoot.Get() ? spSceneRoot->GetObjectByName("WaypointCollection") : nullptr;
    if (auto* pkCollection = SgDynamicCast<SgVeskWaypointsStreamable>(pkFound)) {
        // The collection hands over its array. The pointers move into m_kWaypoints, the emptied
        // container is deleted, and the waypoints are now freed by this destructor.
        CVeskArray<CVeskGameObjectWaypoint*>* pkTaken = pkCollection->TakeWaypoints();
        if (pkTaken) {
            for (int i = 0; i < pkTaken->GetCount(); ++i) m_kWaypoints.Add((*pkTaken)[i]);
            delete pkTaken;
        }
        if (bDetach && pkCollection->GetParent()) pkCollection->GetParent()->DetachChild(pkCollection);
    }
    ReadSettings(spTrackIni);
    for (int i = 0; i < m_kWaypoints.GetCount(); ++i) {
        CVeskGameObjectWaypoint* pkWaypoint = m_kWaypoints[i];
        // Waypoints with index -1 are neither initialized nor returned by the full scan.
        if (pkWaypoint->m_iIndex == -1) continue;
        pkWaypoint->Initialize(const_cast<CVeskGameFrameInfo*>(pkInfo));
        if (m_bFlipRoadSide) {
            const int iSide = pkWaypoint->m_iRoadSide;
            // Swaps sides 0 and 1. Any other value, such as 2, becomes -1.
            pkWaypoint->m_iRoadSide = (iSide == 0 || iSide == 1) ? 1 - iSide : -1;
        }
    }
    if (m_bBritishMode) ReverseLinks();
}

void CVeskWaypointSystem::ReadSettings(CVeskRCPtr<CVeskIniFile> spTrackIni) {
    if (spTrackIni.Get()) {
        // Added in memory only: the track INI was saved before and nothing saves it again.
        CVeskIniSection* pkSection = spTrackIni->GetOrAddSection("WaypointSystem");
        m_bBritishMode = pkSection->GetBoolOrAdd("BritishMode", false);
        m_bFlipRoadSide = pkSection->GetBoolOrAdd("FlipRoadSide", false);
        const int iHide = pkSection->GetIntOrAdd("HideWaypoints", 1);
        // An out-of-range value falls back to 1. A nonzero debug flag below then forces 0, which
        // shows the waypoints.
        m_iHideWaypoints = (iHide < 0 || iHide > 2) ? 1 : iHide;
    }
    if (ReadWaypointDebugFlag() != 0) m_iHideWaypoints = 0;
    m_bShowWaypoints = m_iHideWaypoints == 0;
}

// An iSide of -1 accepts any side. Squared distance keeps the same order without a square root,
// and on a tie the earlier waypoint stays.
CVeskGameObjectWaypoint* CVeskWaypointSystem::FindNearestWaypoint(const SgPoint3& kPoint, int iSide) const {
    CVeskGameObjectWaypoint* pkBest = nullptr;
    float fBest = FLT_MAX;
    for (int i = 0; i < m_kWaypoints.GetCount(); ++i) {
        CVeskGameObjectWaypoint* pkWaypoint = m_kWaypoints[i];
        if (pkWaypoint->m_iIndex == -1 || (iSide != -1 && pkWaypoint->m_iRoadSide != iSide)) continue;
        const float fDistance = SqrDistance(kPoint, pkWaypoint->m_kPosition);
        if (!pkBest || fDistance < fBest) {
            pkBest = pkWaypoint;
            fBest = fDistance;
        }
    }
    return pkBest;
}

CVeskGameObjectWaypoint* CVeskWaypointSystem::FindNearestWaypointNear(const SgPoint3& kPoint,
                                                                     const CVeskGameObjectWaypoint* pkHint,
                                                                     int iSide) const {
    const int iCount = m_kWaypoints.GetCount();
    // Small arrays take the full scan with side -1, so any side qualifies.
    if (iCount < WINDOW_MIN_COUNT) return FindNearestWaypoint(kPoint, -1);
    // A hint from outside the array has no window; the whole search stands in.
    if (!pkHint || pkHint->m_iIndex < 0 || pkHint->m_iIndex >= iCount) return FindNearestWaypoint(kPoint, iSide);
    // The hint's m_iIndex is used directly as an array position to centre the window.
    const int iHint = pkHint->m_iIndex;
    CVeskGameObjectWaypoint* pkBest = nullptr;
    float fBest = FLT_MAX;
    auto Examine = [&](int iPosition) {
        // Wraps once each way. Example: with 100 waypoints and hint 98, ahead step 3 gives 101,
        // which becomes 1.
        if (iPosition >= iCount) iPosition -= iCount;
        if (iPosition < 0) iPosition += iCount;
        CVeskGameObjectWaypoint* pkWaypoint = m_kWaypoints[iPosition];
        if (iSide != -1 && pkWaypoint->m_iRoadSide != iSide) return;
        const float fDistance = SqrDistance(kPoint, pkWaypoint->m_kPosition);
        if (!pkBest || fDistance < fBest) {
            pkBest = pkWaypoint;
            fBest = fDistance;
        }
    };
    // Examines WINDOW_AHEAD positions from the hint, the hint included, then WINDOW_BEHIND
    // positions before it. The result is null if none in the window matches the side.
    for (int k = 0; k < WINDOW_AHEAD; ++k) Examine(iHint + k);
    for (int k = 1; k <= WINDOW_BEHIND; ++k) Examine(iHint - k);
    return pkBest;
}

// Example: A.next = B becomes B.next = A, in the same slot. All links are noted and cleared first;
// a single pass would read links that earlier writes had already changed.
void CVeskWaypointSystem::ReverseLinks() {
    const int iCount = m_kWaypoints.GetCount();
    struct Links {
        CVeskGameObjectWaypoint* apk[4];
    };
    CVeskArray<Links> kNoted;
    for (int i = 0; i < iCount; ++i) {
        CVeskGameObjectWaypoint* pkW = m_kWaypoints[i];
        kNoted.Add(Links{{pkW->m_pkNext, pkW->m_pkBranch1, pkW->m_pkBranch2, pkW->m_pkPrevious}});
        pkW->m_pkNext = pkW->m_pkBranch1 = pkW->m_pkBranch2 = pkW->m_pkPrevious = nullptr;
    }
    for (int i = 0; i < iCount; ++i) {
        CVeskGameObjectWaypoint* pkW = m_kWaypoints[i];
        const Links& kLinks = kNoted[i];
        if (kLinks.apk[0]) kLinks.apk[0]->m_pkNext = pkW;
        if (kLinks.apk[1]) kLinks.apk[1]->m_pkBranch1 = pkW;
        if (kLinks.apk[2]) kLinks.apk[2]->m_pkBranch2 = pkW;
        if (kLinks.apk[3]) kLinks.apk[3]->m_pkPrevious = pkW;
    }
}
