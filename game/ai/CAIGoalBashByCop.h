#pragma once
// "Bash" of the police: ram close, slow racers.
#include "game/ai/CAIGoalBash.h"

class CAIGoalBashByCop : public CAIGoalBash {
public:
    static constexpr const char* NAME = "GoalBashByCop";

    // Also reads "MaxPlayerSpeed" and "BashRange" of section "GoalBash".
    CAIGoalBashByCop(CAppAIVehicleDriver* pkDriver, float fWeight);
    ~CAIGoalBashByCop() override;

    // The nearer and the slower, the better; nothing from "BashRange" units away or from
    // "MaxPlayerSpeed" metres per second on.
    float RateTarget(const CVeskGameFrameInfo& kInfo, float fDistance, CVehicleDriver* pkCandidate) override;
    const char* GetName() const override { return NAME; }

    // Metres per second; the file's number is truncated.
    int m_iMaxPlayerSpeed = 15;
    // Game units.
    float m_fBashRange = 800.0f;
};
