/*
 * Keeps an owner's single occupant entry in one waypoint's list in step with the owner and the
 * waypoint. Every change first removes the old entry, found by the owner's reference holder, and
 * only then adds the new one through AddLink. This ordering keeps an owner from appearing twice.
 */
#include "game/vehicles/CWaypointLink.h"

#include "game/objects/CVeskGameObject.h"
#include "game/track/CVeskGameObjectWaypoint.h"

CVeskGameObject* CWaypointLink::GetOwner() const { return static_cast<CVeskGameObject*>(m_kOwner.Get()); }

void CWaypointLink::RemoveFromWaypoint() {
    // The holder is compared, not the object, so the entry can be found even after the owner is
    // gone. Only the first match is removed.
    const CVeskObjectRefProp* pkHolder = m_kOwner.GetRefProp();
    if (!m_pkWaypoint || !pkHolder) return;
    CVeskArray<CVeskObjectRef>& kOccupants = m_pkWaypoint->m_kOccupants;
    for (int i = 0; i < kOccupants.GetCount(); ++i) {
        if (kOccupants[i].GetRefProp() == pkHolder) {
            kOccupants.RemoveAt(i);
            return;
        }
    }
}

void CWaypointLink::SetOwner(CVeskGameObject* pkOwner) {
    // The old owner must leave first, because removal matches that owner's holder.
    if (GetOwner()) RemoveFromWaypoint();
    m_kOwner = static_cast<CVeskObjectWithRefProp*>(pkOwner);
    if (CVeskGameObject* pkNew = GetOwner(); pkNew && m_pkWaypoint) m_pkWaypoint->AddLink(pkNew);
}

void CWaypointLink::SetWaypoint(CVeskGameObjectWaypoint* pkWaypoint) {
    CVeskGameObject* pkOwner = GetOwner();
    // Setting the same waypoint again does nothing, so no duplicate occupant entry is added.
    if (!pkOwner || pkWaypoint == m_pkWaypoint) return;
    RemoveFromWaypoint();
    m_pkWaypoint = pkWaypoint;
    if (m_pkWaypoint) m_pkWaypoint->AddLink(pkOwner);
}

void CWaypointLink::Clear() {
    CVeskGameObject* pkOwner = GetOwner();
    if (!pkOwner || !m_pkWaypoint) return;
    RemoveFromWaypoint();
    m_pkWaypoint = nullptr;
}

void CWaypointLink::Detach() {
    RemoveFromWaypoint();
    m_pkWaypoint = nullptr;
    // The cast picks the handle's raw-pointer assignment, so the link lets go without owning the
    // object.
    m_kOwner = static_cast<CVeskObjectWithRefProp*>(nullptr);
}
