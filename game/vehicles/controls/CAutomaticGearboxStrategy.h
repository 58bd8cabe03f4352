#pragma once
// Shifts on the engine's revolutions, never twice within the shift time, and limits the throttle
// near the top speed of the gear's direction.
#include "game/objects/CVeskCountdown.h"
#include "game/vehicles/controls/CGearboxStrategy.h"

class CAutomaticGearboxStrategy : public CGearboxStrategy {
public:
    static constexpr float kShiftTime = 0.75f;
    // How close to the speed limits (physics units per second) and to the revolution limit the
    // limiter and the up-shift start.
    static constexpr float kSpeedMargin = 3.0f;
    static constexpr float kRpmMargin = 200.0f;

    explicit CAutomaticGearboxStrategy(CVehicleControllerStrategy* pkOwner) : CGearboxStrategy(pkOwner) {}
    void Update(const CVeskGameFrameInfo& kInfo) override;

    const CVeskCountdown& GetShiftCountdown() const { return m_kShiftCountdown; }

private:
    // Runs out at once, so the first shift need not wait.
    CVeskCountdown m_kShiftCountdown{0.0f};
};
