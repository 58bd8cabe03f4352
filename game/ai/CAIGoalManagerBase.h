#pragma once
// What a driver asks of its goal manager: the best goal of this frame.
#include "Libraries/vesksupport2/CVeskObject.h"

class CAIGoal;
struct CVeskGameFrameInfo;

class CAIGoalManagerBase : public CVeskObjectVirtualNoCopy {
public:
    CAIGoalManagerBase() = default;
    ~CAIGoalManagerBase() override;

    virtual CAIGoal* SelectGoal(const CVeskGameFrameInfo& kInfo) = 0;
};
