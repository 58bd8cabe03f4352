/*
 * Defines the waypoint system's destructor, which does nothing beyond the defaults.
 */
#include "game/objects/CVeskWaypointSystem.h"

CVeskWaypointSystem::~CVeskWaypointSystem() = default;
