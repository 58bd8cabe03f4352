#pragma once
// "Push": close in on a racer, then push it from behind. A candidate is worth more the nearer it
// is and the closer its speed to the own one; the current target is held with a remembered score
// and kept against the others unless one comes within the take-over distance. A push that fails
// (the target gets away or runs too fast) leaves that target ignored for a while.
#include "game/ai/CAIGoalWithTarget.h"

class CVeskGameLevel;

class CAIGoalPush : public CAIGoalWithTarget {
public:
    static constexpr const char* SECTION = "GoalPush";
    // Path flags when the target lies ahead: racers' waypoints, cut-offs and handbrake places.
    static constexpr int PATH_FLAGS_AHEAD = 0x51;
    static constexpr int PATH_FLAGS_BEHIND = 0x1;

    // How DriveTowardsTarget follows the waypoints.
    struct CWaypointDrive {
        int m_iPathFlags = PATH_FLAGS_BEHIND;
        bool m_bBoost = false;
        // Metres per second.
        float m_fMaxSpeed = 10000.0f;
    };

    // Reads section "GoalPush" of the driver's settings file and saves it.
    CAIGoalPush(CAppAIVehicleDriver* pkDriver, float fWeight);
    ~CAIGoalPush() override;

    // The target choice; the result, capped, is remembered for the current target.
    float Evaluate(const CVeskGameFrameInfo& kInfo) override;
    void Activate(const CVeskGameFrameInfo& kInfo) override;
    void Deactivate(const CVeskGameFrameInfo& kInfo) override;
    void ProcessForDriver(const CVeskGameFrameInfo& kInfo) override;
    const char* GetName() const override { return SECTION; }

    float RateTarget(const CVeskGameFrameInfo& kInfo, float fDistance, CVehicleDriver* pkCandidate) override;
    // Not the target of a failed push while it is ignored.
    bool IsTargetAllowed(CVehicleDriver* pkCandidate, const CVeskGameFrameInfo& kInfo) override;
    bool KeepsSameTarget() const override { return m_bKeepSameTarget; }
    float GetTakeoverDistance() const override { return m_fTakeoverDistance; }
    int GetMaxTargetedCount() const override { return m_iMaxTargetedCount; }

    // Follows the waypoints towards the target: ahead at full pace, otherwise holding back to
    // the max factor times the target's speed.
    void DriveTowardsTarget(const CVeskGameFrameInfo& kInfo, float fSpeedFactor, float fMaxSpeedFactor);
    // What DriveTowardsTarget asks of the waypoint following, from the chunks of the target and
    // the own car on a track of that many chunks (0: no wrap).
    static CWaypointDrive PlanDriveTowardsTarget(int iTargetChunk, int iOwnChunk, int iChunkCount, bool bFlipRoadSide,
                                                 float fTargetSpeed, float fOwnSpeed, float fMaxSpeedFactor);
    // The chunk difference wrapped into [-n/2, n/2]; as it is without chunks.
    static int WrapChunkDifference(int iDifference, int iChunkCount);
    // The chunks of the level's race chunk system; 0 without one.
    static int GetTrackChunkCount(const CVeskGameLevel* pkLevel);

    float GetRememberedScore() const { return m_fRememberedScore; }
    float GetFollowTimer() const { return m_fFollowTimer; }
    bool IsPushing() const { return m_bPushing; }
    CVehicleDriver* GetIgnoredTarget() const;
    float GetIgnoreUntil() const { return m_fIgnoreUntil; }

    float m_fFollowTime = 5.0f;
    bool m_bKeepSameTarget = true;
    float m_fMaxRange = 450.0f;
    float m_fMaxRememberedWeight = 0.5f;
    float m_fMaxSpeedDifference = 20.0f;
    float m_fMaxSpeedFactor = 1.0f;
    int m_iMaxTargetedCount = 3;
    float m_fMinDesiredSpeed = 15.0f;
    float m_fMinRange = 20.0f;
    float m_fPlayerOffset = 2.0f;
    float m_fSpeedFactor = 1.0f;
    float m_fStartRange = 100.0f;
    float m_fStartRangeBack = 75.0f;
    float m_fTakeoverDistance = 10.0f;
    // Game units per second.
    float m_fMinTargetSpeed = 6.0f;
    float m_fTargetIgnoreTime = 20.0f;

private:
    float m_fRememberedScore = 0.0f;
    float m_fFollowTimer = 0.0f;
    bool m_bPushing = false;
    CVeskObjectRef m_kIgnoredTarget;
    float m_fIgnoreUntil = 0.0f;
};
