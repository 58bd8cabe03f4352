#pragma once
// Eases the brake of each locking wheel by how hard it locks; the eased value carries on to the
// next wheel, so the wheels after a locking one brake more gently too.
#include <cstdint>

#include "game/vehicles/controls/CBrakingStrategy.h"

class CABSBrakingStrategy : public CBrakingStrategy {
public:
    // No locking wheel brakes less than this share of the pedal.
    static constexpr float kMinBrakeShare = 0.2f;

    using CBrakingStrategy::CBrakingStrategy;
    void Update(const CVeskGameFrameInfo& kInfo) override;
    bool IsActive() const override { return m_ucActive != 0; }

private:
    uint8_t m_ucActive = 0;
};
