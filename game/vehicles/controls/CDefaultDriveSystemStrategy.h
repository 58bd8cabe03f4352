#pragma once
// Moves the drive between the axles with the speed, as the tuning's drive distribution says.
#include "game/vehicles/controls/CDriveSystemStrategy.h"

class CDefaultDriveSystemStrategy : public CDriveSystemStrategy {
public:
    using CDriveSystemStrategy::CDriveSystemStrategy;
    void Update(const CVeskGameFrameInfo& kInfo) override;
    bool IsActive() const override { return false; }

    // The front axle's share of the drive at v, a fraction of the top speed.
    static float FrontShare(float fV, float fLow, float fHigh, float fStart, float fStop);
};
