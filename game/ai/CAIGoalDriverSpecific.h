#pragma once
// A goal that drives through one kind of driver: the driver that owns the goal, typed as the goal
// needs it (not owned).
#include "game/ai/CAIGoal.h"

template <class T>
class CAIGoalDriverSpecific : public CAIGoal {
public:
    CAIGoalDriverSpecific(T* pkDriver, float fWeight) : CAIGoal(fWeight), m_pkDriver(pkDriver) {}

    void Process(const CVeskGameFrameInfo& kInfo) override { ProcessForDriver(kInfo); }
    virtual void ProcessForDriver(const CVeskGameFrameInfo& kInfo) = 0;

    T* GetDriver() const { return m_pkDriver; }

protected:
    T* m_pkDriver;
};
