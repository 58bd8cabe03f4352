#pragma once
// The base of the race's sub-states (load, wait for skip, race, finished): each holds the race
// controller and runs it by the same frame step.
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/app/CAppState.h"
#include "game/race/CGameControllerBase.h"

class CAppRaceSubState : public CAppState {
public:
    CAppRaceSubState(const char* pcName, int iNumber, CGameControllerBase* pkController);
    ~CAppRaceSubState() override;

    void Enter() override { ++m_iEnterCount; }
    CGameControllerBase* GetController() const { return m_spController.Get(); }
    int GetEnterCount() const { return m_iEnterCount; }

protected:
    // Nothing while paused; the clock ticks unless stopped, then the controller updates.
    void ControllerStep();
    // The controller's render unless paused.
    void RenderController(int iPass);

private:
    CVeskRCPtr<CGameControllerBase> m_spController;
    int m_iEnterCount = 0;
};
