#pragma once
// One waypoint of the track's road: a point linked to its predecessor, its successor along the
// main road and up to two alternative successors at forks, tagged with its routes, its road side
// and its chunk. Despite its name it is no game object; the waypoint system owns it. Vehicles
// register themselves at the waypoint they are at (the occupants).
#include <cstdint>

#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"

class CVeskGameObject;
struct CVeskGameFrameInfo;

class CVeskGameObjectWaypoint : public CVeskObjectVirtualNoCopy {
public:
    // Turn radius of three points in line, and of a link without both neighbours.
    static constexpr float STRAIGHT_TURN_RADIUS = 100000.0f;
    static constexpr float UNSET_TURN_RADIUS = 10000.0f;

    CVeskGameObjectWaypoint() = default;
    ~CVeskGameObjectWaypoint() override;

    // Computes the turn radii towards each successor that has a previous waypoint too.
    virtual void Initialize(CVeskGameFrameInfo* pkInfo);

    void AddLink(CVeskGameObject* pkObject);
    // Removes the first occupant entry naming the object.
    void RemoveLink(CVeskGameObject* pkObject);
    // True when nobody is registered, or only the object.
    bool HasSingleLink(const CVeskGameObject* pkObject) const;
    int GetLinkCount() const { return m_kOccupants.GetCount(); }
    // The first of the three choices (0 next, 1 branch 1, 2 branch 2, other values nothing) that
    // exists, is free for self and, unless route is -1, lies on the route; null when none.
    CVeskGameObjectWaypoint* SelectNext(const int aiChoices[3], const CVeskGameObject* pkSelf, int iRoute) const;
    // The radius of the circle through the three waypoints' positions, in the x-y plane.
    static float TurnRadius(const CVeskGameObjectWaypoint& kA, const CVeskGameObjectWaypoint& kB,
                            const CVeskGameObjectWaypoint& kC);
    static float TurnRadius(const SgPoint3& kP1, const SgPoint3& kP2, const SgPoint3& kP3);

    int32_t m_iIndex = -1;
    int32_t m_iChunk = -1;
    CVeskGameObjectWaypoint* m_pkNext = nullptr;
    CVeskGameObjectWaypoint* m_pkBranch2 = nullptr;
    CVeskGameObjectWaypoint* m_pkBranch1 = nullptr;
    CVeskGameObjectWaypoint* m_pkPrevious = nullptr;
    int32_t m_iRouteMask = 0;
    int32_t m_iRoadSide = -1;
    SgPoint3 m_kPosition;
    CVeskArray<CVeskObjectRef> m_kOccupants;
    CVeskRCPtr<CVeskRC> m_spAttachment;
    float m_fTurnRadiusNext = UNSET_TURN_RADIUS;
    float m_fTurnRadiusBranch1 = UNSET_TURN_RADIUS;
    float m_fTurnRadiusBranch2 = UNSET_TURN_RADIUS;
};
