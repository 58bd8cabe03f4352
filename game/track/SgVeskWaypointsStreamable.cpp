/*
 * Turns the waypoints record into linked heap waypoints and back. Every index in the file is a
 * position in one array. WaypointAt makes a default waypoint for any position not yet reached, so
 * a link may name a waypoint whose own record comes later, and that record then fills the same
 * object. The object owns the array and its waypoints until TakeWaypoints hands them over;
 * DeleteWaypoints frees them on reload and on destruction.
 */
#include "game/track/SgVeskWaypointsStreamable.h"

#include <algorithm>

#include "Libraries/SgSDK/core/SgStream.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "shell/SgVeskStreamCount.h"

SG_IMPLEMENT_RTTI(SgVeskWaypointsStreamable, SgAVObject);

SgVeskWaypointsStreamable::~SgVeskWaypointsStreamable() { DeleteWaypoints(); }

SgObject* SgVeskWaypointsStreamable::CreateObject() { return new SgVeskWaypointsStreamable; }

void SgVeskWaypointsStreamable::DeleteWaypoints() {
    if (!m_pkWaypoints) return;
    for (int i = 0; i < m_pkWaypoints->GetCount(); ++i) delete (*m_pkWaypoints)[i];
    delete m_pkWaypoints;
    m_pkWaypoints = nullptr;
}

CVeskArray<CVeskGameObjectWaypoint*>* SgVeskWaypointsStreamable::TakeWaypoints() {
    CVeskArray<CVeskGameObjectWaypoint*>* pkTaken = m_pkWaypoints;
    m_pkWaypoints = nullptr;
    return pkTaken;
}

CVeskGameObjectWaypoint* SgVeskWaypointsStreamable::WaypointAt(int iPosition) {
    // Growth only adds pointers, so waypoints that are already linked keep their addresses even
    // when the array moves.
    if (!m_pkWaypoints) m_pkWaypoints = new CVeskArray<CVeskGameObjectWaypoint*>;
    while (m_pkWaypoints->GetCount() <= iPosition) m_pkWaypoints->Add(new CVeskGameObjectWaypoint);
    return (*m_pkWaypoints)[iPosition];
}

void SgVeskWaypointsStreamable::LoadBinary(SgStream& kStream) {
    SgAVObject::LoadBinary(kStream);
    DeleteWaypoints();
    const int32_t iCount = kStream.ReadI32();
    if (iCount < 0) {
        kStream.MarkDamaged();
        return;
    }
    // A record is 44 bytes: its eight 32-bit words take 32, which leaves 12 for the position.
    if (!SgVeskCheckCount(kStream, static_cast<uint64_t>(iCount), RECORD_BYTES)) return;
    // Each record names at most NAMES_PER_RECORD waypoints; an index past what the records could
    // number would grow the array out of all proportion to the file.
    const int64_t iMostIndex = std::min<int64_t>(MAX_INDEX, int64_t{iCount} * NAMES_PER_RECORD - 1);
    // -1 is accepted as none. With 2 records the highest accepted index is 2 × 5 - 1 = 9, and
    // 100000 records are capped at MAX_INDEX; the bound is computed in 64 bits because count × 5
    // can overflow 32.
    auto ValidIndex = [&](int32_t iIndex) {
        if (iIndex >= -1 && iIndex <= iMostIndex) return true;
        kStream.MarkDamaged();
        return false;
    };
    for (int32_t i = 0; i < iCount; ++i) {
        int32_t aiHead[4];
        for (int32_t& iValue : aiHead) iValue = kStream.ReadI32();
        SgPoint3 kPosition;
        kPosition.LoadBinary(kStream);
        int32_t aiLinks[4];
        for (int32_t& iValue : aiLinks) iValue = kStream.ReadI32();
        // The whole record is read before any check, so a truncated record makes no waypoint.
        if (kStream.HasReadFault()) return;
        if (!ValidIndex(aiHead[0])) return;
        for (int32_t iLink : aiLinks)
            if (!ValidIndex(iLink)) return;

        CVeskGameObjectWaypoint kDropped;
        // An index of -1 fills a local that is thrown away, yet its links still create the
        // waypoints they name.
        CVeskGameObjectWaypoint* pkWaypoint = aiHead[0] == -1 ? &kDropped : WaypointAt(aiHead[0]);
        pkWaypoint->m_iIndex = aiHead[0];
        pkWaypoint->m_iRouteMask = aiHead[1];
        pkWaypoint->m_iRoadSide = aiHead[2];
        pkWaypoint->m_iChunk = aiHead[3];
        pkWaypoint->m_kPosition = kPosition;
        CVeskGameObjectWaypoint** apkLinks[4] = {&pkWaypoint->m_pkNext, &pkWaypoint->m_pkBranch1,
                                                 &pkWaypoint->m_pkBranch2, &pkWaypoint->m_pkPrevious};
        for (int k = 0; k < 4; ++k) *apkLinks[k] = aiLinks[k] == -1 ? nullptr : WaypointAt(aiLinks[k]);
    }
}

void SgVeskWaypointsStreamable::SaveBinary(SgStream& kStream) {
    SgAVObject::SaveBinary(kStream);
    const int iCount = m_pkWaypoints ? m_pkWaypoints->GetCount() : 0;
    kStream.WriteI32(iCount);
    // Null links are written as -1, the marker the load reads as none.
    auto IndexOf = [](const CVeskGameObjectWaypoint* pkTarget) { return pkTarget ? pkTarget->m_iIndex : -1; };
    for (int i = 0; i < iCount; ++i) {
        const CVeskGameObjectWaypoint* pkWaypoint = (*m_pkWaypoints)[i];
        // Both the waypoint and its links are written by m_iIndex, not by array position.
        kStream.WriteI32(pkWaypoint->m_iIndex);
        kStream.WriteI32(pkWaypoint->m_iRouteMask);
        kStream.WriteI32(pkWaypoint->m_iRoadSide);
        kStream.WriteI32(pkWaypoint->m_iChunk);
        pkWaypoint->m_kPosition.SaveBinary(kStream);
        kStream.WriteI32(IndexOf(pkWaypoint->m_pkNext));
        kStream.WriteI32(IndexOf(pkWaypoint->m_pkBranch1));
        kStream.WriteI32(IndexOf(pkWaypoint->m_pkBranch2));
        kStream.WriteI32(IndexOf(pkWaypoint->m_pkPrevious));
    }
}
