#pragma once
// Ramming the chased car. A fast target is rammed straight on; a slow one is attacked weaving
// back and forth along its side in a triangle wave. While ramming, the driver's grudges against
// the cars that hit it fade on the goal's own intervals.
#include "game/ai/CAIGoalWithTarget.h"

class CAIGoalBash : public CAIGoalWithTarget {
public:
    static constexpr const char* SECTION = "GoalBash";
    // The weaving's phase is drawn over this period whatever the file says.
    static constexpr float PHASE_PERIOD = 5.0f;
    // Metres per second below which a target counts as standing.
    static constexpr float STANDING_SPEED = 2.0f;

    // Draws the weaving's phase, then reads section "GoalBash" of the driver's settings file and
    // saves it.
    CAIGoalBash(CAppAIVehicleDriver* pkDriver, float fWeight);
    ~CAIGoalBash() override;

    // Claims the target and drives at it with the siren on.
    void ProcessForDriver(const CVeskGameFrameInfo& kInfo) override;
    const char* GetName() const override { return SECTION; }

    // How far along the target's forward axis the weaving aims at game time t.
    float WeaveOffset(float fTime) const;

    float GetPhaseOffset() const { return m_fPhaseOffset; }
    float GetDecrementTimer() const { return m_fDecrementTimer; }
    float GetAdvancedDecrementTimer() const { return m_fAdvancedDecrementTimer; }

    float m_fBashSpeed = 100.0f;
    float m_fDecrementInterval = 20.0f;
    float m_fAdvancedBashThreshold = 30.0f;
    float m_fAdvancedBashInterval = 5.0f;
    float m_fAdvancedBashRange = 50.0f;
    float m_fAdvancedDecrementInterval = 5.0f;

private:
    // Grows by the frame; past the interval every grudge falls by one and it restarts.
    void AdvanceDecrementTimer(float& fTimer, float fInterval, float fStep);

    float m_fPhaseOffset;
    float m_fDecrementTimer = 0.0f;
    float m_fAdvancedDecrementTimer = 0.0f;
};
