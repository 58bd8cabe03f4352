#pragma once
// The race itself, with its pause menu; finishes with result 1 at the race's end and 0 when the
// race is left from the pause menu.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/race/CAppRaceSubState.h"
#include "menus/CAppStateMenuPause.h"

class CAppHumanVehicleDriver;

class CAppSubStateGamePlay : public CAppRaceSubState {
public:
    // Child numbers: racing and the pause menu.
    enum { CHILD_RACING = 0, CHILD_PAUSE_MENU = 1 };
    static constexpr int kMaxSavedInputs = 2;

    explicit CAppSubStateGamePlay(CGameControllerBase* pkController);
    ~CAppSubStateGamePlay() override;

    CAppStateMenuPause* GetPauseMenu() const { return m_spPauseMenu.Get(); }
    void SetPauseMenu(CAppStateMenuPause* pkMenu) { m_spPauseMenu = pkMenu; }

    void Enter() override;
    void Leave() override;
    void Update() override;
    void Render(int iPass) override;
    void ProcessInput() override;

    void SetPause(bool bPause);

private:
    struct SavedInput {
        uint8_t m_abyInput[2] = {0, 0};
        CAppHumanVehicleDriver* m_pkDriver = nullptr;
    };

    void RestoreAfterPause();
    void EndRace(int iResult);

    CVeskRCPtr<CAppStateMenuPause> m_spPauseMenu;
    bool m_bSavedPhysicsRunning = false;
    SavedInput m_akSavedInputs[kMaxSavedInputs];
    int m_iSavedInputCount = 0;
};
