#pragma once
// The object type registered under "Waypoint": it creates no object from scene nodes; it makes
// default waypoints for whoever asks.
#include "game/objects/CVeskGameObjectType.h"

class CVeskGameObjectWaypoint;

class CVeskGameObjectWaypointType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "Waypoint";

    CVeskGameObjectWaypointType();
    ~CVeskGameObjectWaypointType() override;

    virtual CVeskGameObjectWaypoint* NewWaypoint();
};
