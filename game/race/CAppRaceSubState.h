#pragma once
// The base of the race's sub-states (load, wait for skip, race, finished): each holds the race
// controller.
//
// Until the sub-states themselves exist each finishes on its first update; the race sub-state
// with the result that CApplicationState holds.
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/app/CAppState.h"
#include "game/race/CGameControllerBase.h"

class CAppRaceSubState : public CAppState {
public:
    CAppRaceSubState(const char* pcName, int iNumber, CGameControllerBase* pkController);
    ~CAppRaceSubState() override;

    void Enter() override { ++m_iEnterCount; }
    void Update() override;
    CGameControllerBase* GetController() const { return m_spController.Get(); }
    int GetEnterCount() const { return m_iEnterCount; }

protected:
    virtual int StandInResult() const { return 0; }

private:
    CVeskRCPtr<CGameControllerBase> m_spController;
    int m_iEnterCount = 0;
};
