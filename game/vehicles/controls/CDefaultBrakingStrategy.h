#pragma once
// Every wheel brakes as hard as the pedal asks.
#include "game/vehicles/controls/CBrakingStrategy.h"

class CDefaultBrakingStrategy : public CBrakingStrategy {
public:
    using CBrakingStrategy::CBrakingStrategy;
    void Update(const CVeskGameFrameInfo& kInfo) override;
};
