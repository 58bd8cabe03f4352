#pragma once
// The driver steers alone: no steering aid reaches the physics.
#include "game/vehicles/controls/CSteeringStrategy.h"

class CAdvancedSteeringStrategy : public CSteeringStrategy {
public:
    using CSteeringStrategy::CSteeringStrategy;
};
