/*
 * Start chunk and start waypoint are computed lazily, with kNotComputed (-2) meaning "not asked
 * yet". Both getters return the stored value once it has been set. Otherwise they call
 * ComputeStart, which fills both slots from the detection phantoms in one pass. The slots can also
 * be set from outside through the cache setters, and ComputeStart never overwrites a slot that was
 * already filled.
 */
#include "game/race/CAppLevel.h"

#include <cstring>

#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/track/CVeskRaceChunkSystem.h"
#include "game/track/CVeskRaceChunkVizMgr.h"
#include "game/track/CVeskWaypointSystem.h"
#include "game/vehicles/CAppVehicleDetectionPhantomObjectType.h"

namespace {

bool IsStartFunction(const VeskString& kName) {
    // Case matters: the data spells the start phantoms exactly so.
    return std::strcmp(kName.GetText(), "Start") == 0 || std::strcmp(kName.GetText(), "StartFinish") == 0;
}

// Linear scan by squared distance. It returns kNone (-1) for a null or empty system, or when every
// waypoint is null. With the strict comparison, a tie keeps the lower index.
int NearestWaypoint(const CVeskWaypointSystem* pkWaypoints, const SgPoint3& kPoint) {
    int iNearest = CAppLevel::kNone;
    float fNearest = 0.0f;
    for (int i = 0; pkWaypoints && i < pkWaypoints->GetWaypointCount(); ++i) {
        const CVeskGameObjectWaypoint* pkWaypoint = pkWaypoints->GetWaypoint(i);
        if (!pkWaypoint) continue;
        const float fDistance = (pkWaypoint->m_kPosition - kPoint).SqrLength();
        // The first non-null waypoint is taken whatever its distance, so there is always a value
        // to compare against.
        if (iNearest == CAppLevel::kNone || fDistance < fNearest) {
            iNearest = i;
            fNearest = fDistance;
        }
    }
    return iNearest;
}

}  // namespace

CAppLevel::CAppLevel(CTrafficGenerator* pkTrafficGenerator) : CRaceGameLevel(pkTrafficGenerator) {}

CAppLevel::~CAppLevel() = default;

// If ComputeStart fails, kNone is returned without storing anything, so a later call searches
// again.
int CAppLevel::GetStartChunkIndex() {
    if (m_iStartChunk != kNotComputed) return m_iStartChunk;
    if (!ComputeStart()) return kNone;
    return m_iStartChunk;
}

int CAppLevel::GetStartWaypoint() {
    if (m_iStartWaypoint != kNotComputed) return m_iStartWaypoint;
    if (!ComputeStart()) return kNone;
    return m_iStartWaypoint;
}

bool CAppLevel::ComputeStart() {
    auto* pkVizMgr = dynamic_cast<CVeskRaceChunkVizMgr*>(GetVizMgr());
    const CVeskRaceChunkSystem* pkChunks = pkVizMgr ? pkVizMgr->GetChunkSystem() : nullptr;
    // Asked before the visibility manager exists: answer none, but leave the question open.
    if (!pkChunks) return false;
    int iChunk = kNotComputed;
    int iWaypoint = kNotComputed;
    auto* pkType = dynamic_cast<CAppVehicleDetectionPhantomObjectType*>(
        FindObjectType(CAppVehicleDetectionPhantomObjectType::TYPE_NAME));
    if (pkType) {
        const CVeskArray<CVeskObjectRef>& kPhantoms = pkType->GetPhantoms();
        // Each matching phantom overwrites the previous result, so the last start phantom in the
        // list wins. For example, matches giving chunks 4 and then 7 leave 7.
        for (int i = 0; i < kPhantoms.GetCount(); ++i) {
            const auto* pkPhantom = static_cast<const CAppVehicleDetectionPhantomObject*>(kPhantoms[i].Get());
            if (!pkPhantom || !IsStartFunction(pkPhantom->GetFunction())) continue;
            iChunk = pkChunks->FindNearestChunkStart(pkPhantom->GetPhantomPosition());
            iWaypoint = NearestWaypoint(GetWaypointSystem(), pkPhantom->GetPhantomPosition());
        }
    }
    // A failed search is stored as kNone, so later calls return -1 at once instead of searching
    // again.
    if (m_iStartChunk == kNotComputed) m_iStartChunk = iChunk == kNotComputed ? kNone : iChunk;
    if (m_iStartWaypoint == kNotComputed) m_iStartWaypoint = iWaypoint == kNotComputed ? kNone : iWaypoint;
    return true;
}
