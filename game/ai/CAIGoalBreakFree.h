#pragma once
// "BreakFree": gets a stuck or overturned car going again. Each attempt backs up for half of
// "AttemptTime", then drives on along the road; a car still on its roof after an attempt, or one
// that takes too long by the race situation, is respawned on the road.
#include "game/ai/CAIGoalDriverSpecific.h"

class CAIVehicleDriver;

class CAIGoalBreakFree : public CAIGoalDriverSpecific<CAIVehicleDriver> {
public:
    static constexpr const char* SECTION = "GoalBreakFree";
    enum State { STATE_REVERSING = 1, STATE_DRIVING_ON = 2, STATE_RESPAWNING = 3, STATE_CHECKING = 4 };

    // Reads section "GoalBreakFree" of the driver's settings file, writes the stuck limits into
    // the driver and saves the file.
    CAIGoalBreakFree(CAIVehicleDriver* pkDriver, float fWeight);
    ~CAIGoalBreakFree() override;

    // 1 while an attempt runs, else 1 when the car is stuck or overturned.
    float Evaluate(const CVeskGameFrameInfo& kInfo) override;
    void Activate(const CVeskGameFrameInfo& kInfo) override;
    void Deactivate(const CVeskGameFrameInfo& kInfo) override;
    void ProcessForDriver(const CVeskGameFrameInfo& kInfo) override;
    const char* GetName() const override { return SECTION; }

    // The own race progress minus player 1's, in chunks; false without a human player.
    bool GetLeadOverPlayer(const CVeskGameFrameInfo& kInfo, float& fLead) const;

    // Whether the respawn timer has run long enough: far ahead of player 1 a car waits longest,
    // far behind least; without a human player any of the three times will do.
    bool IsRespawnDue(bool bHumanRaces, float fLead, float fTimer) const;

    int GetState() const { return m_iState; }
    float GetAttemptTimer() const { return m_fAttemptTimer; }
    float GetRespawnTimer() const { return m_fRespawnTimer; }
    float GetLastDeactivationTime() const { return m_fLastDeactivation; }

    float m_fAttemptTime = 6.0f;
    float m_fBreakFreeSpeed = 30.0f;
    bool m_bUseRespawn = true;
    int m_iRespawnChunksAhead = 15;
    int m_iRespawnChunksBehind = 13;
    float m_fRespawnTimeAhead = 15.0f;
    float m_fRespawnTimeInRange = 10.0f;
    float m_fRespawnTimeBehind = 0.0f;
    // The stuck time beyond "PerhapsStuckTime" that still does not count as stuck.
    float m_fStuckAllowance = 0.0f;

private:
    int m_iState = STATE_REVERSING;
    float m_fAttemptTimer = 0.0f;
    float m_fRespawnTimer = 0.0f;
    float m_fLastDeactivation = 0.0f;
};
