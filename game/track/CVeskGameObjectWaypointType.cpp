/*
 * Registers the waypoint type under its name and hands out new default waypoints, which the caller
 * then owns.
 */
#include "game/track/CVeskGameObjectWaypointType.h"

#include "game/track/CVeskGameObjectWaypoint.h"

CVeskGameObjectWaypointType::CVeskGameObjectWaypointType() : CVeskGameObjectType(TYPE_NAME) {}

CVeskGameObjectWaypointType::~CVeskGameObjectWaypointType() = default;

CVeskGameObjectWaypoint* CVeskGameObjectWaypointType::NewWaypoint() { return new CVeskGameObjectWaypoint; }
