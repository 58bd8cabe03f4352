#pragma once
// Tells the physics how hard the driver steers, so that it can help the car round.
#include "game/vehicles/controls/CSteeringStrategy.h"

class CAidedSteeringStrategy : public CSteeringStrategy {
public:
    using CSteeringStrategy::CSteeringStrategy;
    void Update(const CVeskGameFrameInfo& kInfo) override;
};
