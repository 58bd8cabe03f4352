/*
 * Implements waypoint links. Turn radii towards each successor are computed once at
 * initialisation. Vehicles register as occupants in a list. SelectNext picks the next waypoint
 * that is free and on the route. It relies on HasSingleLink, which treats a waypoint as free when
 * it is empty or held only by the asking vehicle.
 */
#include "game/track/CVeskGameObjectWaypoint.h"

#include <cmath>

#include "game/objects/CVeskGameObject.h"

CVeskGameObjectWaypoint::~CVeskGameObjectWaypoint() = default;

void CVeskGameObjectWaypoint::Initialize(CVeskGameFrameInfo*) {
    // Without a predecessor all three radii keep UNSET_TURN_RADIUS, and so does any successor that
    // is null.
    if (!m_pkPrevious) return;
    if (m_pkNext) m_fTurnRadiusNext = TurnRadius(*m_pkPrevious, *this, *m_pkNext);
    if (m_pkBranch1) m_fTurnRadiusBranch1 = TurnRadius(*m_pkPrevious, *this, *m_pkBranch1);
    if (m_pkBranch2) m_fTurnRadiusBranch2 = TurnRadius(*m_pkPrevious, *this, *m_pkBranch2);
}

void CVeskGameObjectWaypoint::AddLink(CVeskGameObject* pkObject) { m_kOccupants.Add(CVeskObjectRef(pkObject)); }

void CVeskGameObjectWaypoint::RemoveLink(CVeskGameObject* pkObject) {
    for (int i = 0; i < m_kOccupants.GetCount(); ++i) {
        if (m_kOccupants[i].Get() == pkObject) {
            m_kOccupants.RemoveAt(i);
            return;
        }
    }
}

bool CVeskGameObjectWaypoint::HasSingleLink(const CVeskGameObject* pkObject) const {
    const int iCount = m_kOccupants.GetCount();
    // An empty waypoint is free for anyone; a second occupant makes it taken even for one of the
    // two.
    return iCount == 0 || (iCount == 1 && m_kOccupants[0].Get() == pkObject);
}

CVeskGameObjectWaypoint* CVeskGameObjectWaypoint::SelectNext(const int aiChoices[3], const CVeskGameObject* pkSelf,
                                                             int iRoute) const {
    for (int i = 0; i < 3; ++i) {
        CVeskGameObjectWaypoint* pkCandidate = nullptr;
        switch (aiChoices[i]) {
            case 0: pkCandidate = m_pkNext; break;
            case 1: pkCandidate = m_pkBranch1; break;
            case 2: pkCandidate = m_pkBranch2; break;
            default: break;
        }
        // A choice naming no link, or a link occupied by another vehicle, falls through to the
        // next of the three choices.
        if (!pkCandidate || !pkCandidate->HasSingleLink(pkSelf)) continue;
        // A route outside 0..31 names no bit of the mask.
        if (iRoute != -1 && (iRoute < 0 || iRoute > 31 || ((static_cast<uint32_t>(pkCandidate->m_iRouteMask) >> iRoute) & 1u) == 0))
            continue;
        return pkCandidate;
    }
    return nullptr;
}

float CVeskGameObjectWaypoint::TurnRadius(const CVeskGameObjectWaypoint& kA, const CVeskGameObjectWaypoint& kB,
                                          const CVeskGameObjectWaypoint& kC) {
    return TurnRadius(kA.m_kPosition, kB.m_kPosition, kC.m_kPosition);
}

float CVeskGameObjectWaypoint::TurnRadius(const SgPoint3& kP1, const SgPoint3& kP2, const SgPoint3& kP3) {
    const SgPoint3 kD1(kP2.x - kP1.x, kP2.y - kP1.y, 0.0f);
    const SgPoint3 kD2(kP3.x - kP2.x, kP3.y - kP2.y, 0.0f);
    const SgPoint3 kM1((kP1.x + kP2.x) * 0.5f, (kP1.y + kP2.y) * 0.5f, 0.0f);
    const SgPoint3 kM2((kP2.x + kP3.x) * 0.5f, (kP2.y + kP3.y) * 0.5f, 0.0f);
    // kS is the unit normal of the first segment, so every point m1 + t s lies on the bisector of
    // p1-p2. t is chosen so that (centre - m2) . d2 = 0, which puts the centre on the bisector of
    // p2-p3 too. For (0,0), (1,1), (2,0): g = -1.414, t = -0.707, the centre is (1,0) and the
    // radius is 1.
    SgPoint3 kS(-kD1.y, kD1.x, 0.0f);
    kS.Unitize();
    const float fG = kS.Dot(kD2);
    // Parallel segments, whether the points run straight on or double back, give g = 0 and the
    // straight radius.
    if (fG == 0.0f) return STRAIGHT_TURN_RADIUS;
    const float fT = (kM2 - kM1).Dot(kD2) / fG;
    const SgPoint3 kCentre = kM1 + kS * fT;
    const float fDx = kCentre.x - kP1.x;
    const float fDy = kCentre.y - kP1.y;
    return std::sqrt(fDx * fDx + fDy * fDy);
}
