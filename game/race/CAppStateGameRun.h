#pragma once
// Phase 2 with a race: steps the race through its sub-states 1 load, 2 intro, 3 line-up,
// 4 countdown, 5 race, 6 finished and 7 end, selecting the directors' camera phases and setting
// the music on the way. The race and finished sub-states are made once and reused.
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/app/CAppState.h"
#include "game/race/CAppSubStateGameFinished.h"
#include "game/race/CAppSubStateGamePlay.h"
#include "game/race/CGameControllerBase.h"
#include "sound/CSndSource.h"

class CAppStateGameRun : public CAppState {
public:
    enum SubState { SUB_LOAD = 1, SUB_INTRO, SUB_LINE_UP, SUB_COUNTDOWN, SUB_RACE, SUB_FINISHED, SUB_END };

    explicit CAppStateGameRun(int iNumber);
    ~CAppStateGameRun() override;

    void Enter() override;
    void Leave() override;
    void Update() override;

    virtual CVeskRCPtr<CGameControllerBase> CreateController();

    // Creates or reuses sub-state n and makes it the child; numbers outside 1 to 7 do nothing.
    void GoToSubState(int iSubState);

    CGameControllerBase* GetController() const { return m_spController.Get(); }
    bool IsLevelIntroduction() const { return m_bLevelIntroduction; }
    CAppSubStateGamePlay* GetRaceSubState() const { return m_spRaceSubState.Get(); }
    CAppSubStateGameFinished* GetFinishedSubState() const { return m_spFinishedSubState.Get(); }

private:
    // After loading: the race and finished sub-states made ahead, then the INI cache purged.
    void PrepareSubStates();
    void SelectPhase(const char* pcPhase);
    bool IsDemoRun() const;
    void ReleaseOutro();

    CVeskRCPtr<CGameControllerBase> m_spController;
    bool m_bLevelIntroduction = false;
    CVeskRCPtr<CAppSubStateGamePlay> m_spRaceSubState;
    CVeskRCPtr<CAppSubStateGameFinished> m_spFinishedSubState;
    // Null while none plays.
    CVeskRCPtr<CSndSource> m_spOutro;
};
