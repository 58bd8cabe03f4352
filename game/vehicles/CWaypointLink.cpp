#include "game/vehicles/CWaypointLink.h"

#include "game/objects/CVeskGameObject.h"
#include "game/track/CVeskGameObjectWaypoint.h"

CVeskGameObject* CWaypointLink::GetOwner() const { return static_cast<CVeskGameObject*>(m_kOwner.Get()); }

void CWaypointLink::SetOwner(CVeskGameObject* pkOwner) {
    CVeskGameObject* pkOld = GetOwner();
    if (pkOld && m_pkWaypoint) m_pkWaypoint->RemoveLink(pkOld);
    m_kOwner = static_cast<CVeskObjectWithRefProp*>(pkOwner);
    if (CVeskGameObject* pkNew = GetOwner(); pkNew && m_pkWaypoint) m_pkWaypoint->AddLink(pkNew);
}

void CWaypointLink::SetWaypoint(CVeskGameObjectWaypoint* pkWaypoint) {
    CVeskGameObject* pkOwner = GetOwner();
    if (!pkOwner || pkWaypoint == m_pkWaypoint) return;
    if (m_pkWaypoint) m_pkWaypoint->RemoveLink(pkOwner);
    m_pkWaypoint = pkWaypoint;
    if (m_pkWaypoint) m_pkWaypoint->AddLink(pkOwner);
}

void CWaypointLink::Clear() {
    CVeskGameObject* pkOwner = GetOwner();
    if (!pkOwner || !m_pkWaypoint) return;
    m_pkWaypoint->RemoveLink(pkOwner);
    m_pkWaypoint = nullptr;
}

void CWaypointLink::ForgetOwner() { m_kOwner = static_cast<CVeskObjectWithRefProp*>(nullptr); }
