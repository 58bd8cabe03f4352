#pragma once
// After the finish: the computer takes over the cars, the results are recorded and the post-race
// menu is shown. Its autopilots and menu are prepared ahead, after loading.
//
// Phases: 0 the race's cameras run on, 2 the post-race menu (in a demo run a wait) with the
// countdown to the finish cameras, 1 the finish cameras selected. The phase is the child's number
// until the finish cameras are selected; the menu then stays the child.
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/objects/CVeskCountdown.h"
#include "game/race/CAppRaceSubState.h"
#include "menus/CAppStateMenuFinalize.h"

class CAppAIAutoPilot;
class CVehicleController;

class CAppSubStateGameFinished : public CAppRaceSubState {
public:
    enum { CHILD_CAMERAS = 0, CHILD_FINISH_CAMERAS = 1, CHILD_MENU = 2 };
    // Seconds the post-race menu (or the demo) waits before the finish cameras.
    static constexpr float kMenuDelay = 5.0f;

    explicit CAppSubStateGameFinished(CGameControllerBase* pkController);
    ~CAppSubStateGameFinished() override;

    void Prepare();
    void ReleasePrepared();
    bool IsPrepared() const { return m_bPrepared; }

    void Enter() override;
    void Leave() override;
    void Update() override;
    void Render(int iPass) override;
    void ProcessInput() override;

    // Writes the race's outcome into the league run's racer entries; nothing in a demo run.
    void RecordResults();
    void HandOverToAutopilots();
    void ShowMenu();
    void FinishCameras();

    int GetAutopilotCount() const { return m_kAutopilots.GetCount(); }
    CAppAIAutoPilot* GetAutopilot(int iIndex) const { return m_kAutopilots[iIndex]; }
    CAppStateMenuFinalize* GetMenu() const { return m_spMenu.Get(); }
    const CVeskCountdown& GetCountdown() const { return m_kCountdown; }
    int GetPhase() const { return m_iPhase; }

private:
    // Owned until handed over (then the level owns the driver, the driver its controller).
    CVeskArray<CAppAIAutoPilot*> m_kAutopilots;
    CVeskArray<CVeskRCPtr<CVehicleController>> m_kControllers;
    bool m_bPrepared = false;
    CVeskRCPtr<CAppStateMenuFinalize> m_spMenu;
    CVeskCountdown m_kCountdown{-1.0f};
    int m_iPhase = CHILD_CAMERAS;
};
