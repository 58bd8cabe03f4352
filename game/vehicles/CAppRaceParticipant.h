#pragma once
// What the race rules ask of a car that takes part in the ranking: its role and player, its race
// position, its lap progress and remaining time, its pose, and the switch that lets collisions
// reach its sound and damage. The race vehicle answers for itself; tests put stand-ins in.
#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgPoint3.h"

class CAppRaceParticipant {
public:
    static constexpr int kRoleCop = 3;
    static constexpr int kRoleFugitive = 4;

    virtual ~CAppRaceParticipant() = default;

    virtual int GetRole() const = 0;
    virtual int GetPlayerId() const = 0;
    virtual int GetRacePosition() const = 0;
    virtual void SetRacePosition(int iPosition) = 0;
    virtual bool IsProgressFinished() const = 0;
    // True when this car's progress is ahead of the other's.
    virtual bool IsAheadOf(const CAppRaceParticipant& kOther) const = 0;
    virtual float GetRemainingTime() const = 0;
    virtual bool IsTotalLoss() const = 0;
    virtual SgPoint3 GetWorldTranslate() const = 0;
    virtual SgMatrix3 GetWorldRotate() const = 0;
    virtual void SetCollisionResponse(bool bOn) = 0;
};
