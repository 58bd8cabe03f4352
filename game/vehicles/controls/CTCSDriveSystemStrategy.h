#pragma once
// Traction control: takes drive from spinning wheels and gives it to the gripping ones.
#include "game/vehicles/controls/CDriveSystemStrategy.h"

class CTCSDriveSystemStrategy : public CDriveSystemStrategy {
public:
    // Spin above this lights the TCS lamp.
    static constexpr float kActiveSlip = 0.25f;
    // No spinning wheel loses more of its drive than down to this share.
    static constexpr float kMinKeptShare = 0.125f;

    using CDriveSystemStrategy::CDriveSystemStrategy;
    void Update(const CVeskGameFrameInfo& kInfo) override;
    bool IsActive() const override { return m_ucActive != 0; }
};
