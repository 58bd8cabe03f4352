#pragma once
// One game object's registration at one waypoint. While the owner lives and the waypoint is set
// the owner is among the waypoint's occupants, so the waypoint's link count says how many objects
// stand there. Vehicles keep one for where they are and more for the waypoints ahead and behind;
// the cheap traffic cars use the same record.
#include "Libraries/vesksupport2/CVeskObjectRef.h"

class CVeskGameObject;
class CVeskGameObjectWaypoint;

class CWaypointLink {
public:
    CWaypointLink() = default;
    ~CWaypointLink() = default;
    CWaypointLink(const CWaypointLink&) = delete;
    CWaypointLink& operator=(const CWaypointLink&) = delete;

    // Leaves the waypoint, takes the new owner (none when it is gone) and, with a live owner,
    // joins the same waypoint again under it.
    void SetOwner(CVeskGameObject* pkOwner);
    // With a live owner and another waypoint: leaves the old one and joins the new one (null
    // joins none). With a dead owner nothing changes.
    void SetWaypoint(CVeskGameObjectWaypoint* pkWaypoint);
    // With a live owner and a waypoint: leaves it and keeps none.
    void Clear();
    // Leaves the waypoint even when the owner is already on its way out (its handles read null
    // then), and lets go of the owner without the handle's last-handle destruction: the owner's
    // own destructor calls this.
    void Detach();

    CVeskGameObject* GetOwner() const;
    bool IsOwnerAlive() const { return GetOwner() != nullptr; }
    CVeskGameObjectWaypoint* GetWaypoint() const { return m_pkWaypoint; }

private:
    // The waypoint's occupant entry of this link's owner goes; entries are matched by the
    // owner's holder, which stays the same after the owner is gone.
    void RemoveFromWaypoint();

    CVeskObjectRef m_kOwner;
    CVeskGameObjectWaypoint* m_pkWaypoint = nullptr;
};
