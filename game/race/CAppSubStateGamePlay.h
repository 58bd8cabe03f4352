#pragma once
// The race itself, with its pause menu; finishes with result 1 at the race's end and 0 when the
// race is left from the pause menu.
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/race/CAppRaceSubState.h"
#include "menus/CAppStateMenuPause.h"

class CAppSubStateGamePlay : public CAppRaceSubState {
public:
    explicit CAppSubStateGamePlay(CGameControllerBase* pkController);
    ~CAppSubStateGamePlay() override;

    CAppStateMenuPause* GetPauseMenu() const { return m_spPauseMenu.Get(); }
    void SetPauseMenu(CAppStateMenuPause* pkMenu) { m_spPauseMenu = pkMenu; }

protected:
    int StandInResult() const override;

private:
    CVeskRCPtr<CAppStateMenuPause> m_spPauseMenu;
};
