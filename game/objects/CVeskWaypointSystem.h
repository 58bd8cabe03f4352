#pragma once
// The waypoints of a level. Every level owns one; the track fills it.
#include "Libraries/vesksupport2/CVeskRC.h"

class CVeskWaypointSystem : public CVeskRC {
public:
    CVeskWaypointSystem() = default;
    ~CVeskWaypointSystem() override;
};
