/*
 * Registers waypoints under TYPE_NAME; NewWaypoint returns a fresh waypoint object that is not yet
 * bound to a node or level.
 */
#include "game/objects/CVeskGameObjectWaypointType.h"

#include "game/objects/CVeskGameObjectWaypoint.h"

CVeskGameObjectWaypointType::CVeskGameObjectWaypointType() : CVeskGameObjectType(TYPE_NAME) {}

CVeskGameObjectWaypointType::~CVeskGameObjectWaypointType() = default;

CVeskGameObjectWaypoint* CVeskGameObjectWaypointType::NewWaypoint() { return new CVeskGameObjectWaypoint; }
